// The full-screen presenter's phases on SDL's dummy video driver, with a put of our own
// that writes down what goes on the screen and fails when asked: the first frame takes
// the framebuffer and puts it whole, a resize while running restarts on the new
// framebuffer, a failed put makes it stale and the next frame restarts it, an uncovered
// window gets a whole put, and destroyed with a frame pending it ends without showing it.
#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "skirmish/platform/display/pixel_format.h"
#include "skirmish/platform/display/surface.h"
#include "skirmish/platform/sdl/sdl_frame_presenter.h"

namespace {

using namespace std::chrono_literals;
using TPhase = TSdlFramePresenter::TPhase;

const char* PhaseName(TPhase phase)
{
    switch (phase) {
    case TPhase::Idle: return "Idle";
    case TPhase::Running: return "Running";
    case TPhase::Stale: return "Stale";
    case TPhase::Stopping: return "Stopping";
    case TPhase::Ended: return "Ended";
    }
    return "?";
}

// What a put showed: its rectangles as "x,y WxH", one after another ("none": no put yet).
std::string Shows(const std::vector<SDL_Rect>& rects)
{
    std::string shown;
    for (const SDL_Rect& r : rects)
        shown += (shown.empty() ? "" : " ") + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                 std::to_string(r.w) + "x" + std::to_string(r.h);
    return shown;
}

// Public: the cases' steps reach into it.
class FramePresenterTest : public ::testing::Test {
public:
    FramePresenterTest()
    {
        EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("presenter", 0, 0, 400, 240, SDL_WINDOW_HIDDEN);
        EXPECT_TRUE(window) << SDL_GetError();
        frame.Fill(frame.ColorMatch(40, 80, 120));
    }
    ~FramePresenterTest() override
    {
        presenter.reset();
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // A presenter at `refreshRate` Hz whose puts are written down and fail while
    // failPuts is above zero.
    void MakePresenter(int refreshRate = 60)
    {
        presenter = std::make_unique<TSdlFramePresenter>(
            window, frame.Width(), frame.Height(), refreshRate, [this](SDL_Window* w, const SDL_Rect* rects, int count) {
                const std::lock_guard<std::mutex> lock(mutex);
                puts.push_back(Shows(std::vector<SDL_Rect>(rects, rects + count)));
                put.notify_all();
                if (failPuts > 0) {
                    --failPuts;
                    return -1;
                }
                return SDL_UpdateWindowSurfaceRects(w, rects, count);
            });
    }
    size_t PutCount()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        return puts.size();
    }
    // From here on the puts are those of the step looked at.
    void Mark()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        mark = puts.size();
    }
    // The puts since the mark, one to a line ("none" for none).
    std::string PutsSinceMark()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        std::string shown;
        for (size_t i = mark; i < puts.size(); ++i)
            shown += puts[i] + "\n";
        return shown.empty() ? "none" : shown;
    }
    // Waits (a minute at most: a condition, not a time) for more than `count` puts.
    bool PutsAfter(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return put.wait_for(lock, 60s, [&] { return puts.size() > count; });
    }
    // A frame handed and shown (or its put failed).
    void Present()
    {
        presenter->Hand(frame);
        presenter->Finish();
    }

    SDL_Window* window = nullptr;
    TDirectDrawSurface frame{64, 48, MakePixelFormat(32)};
    std::unique_ptr<TSdlFramePresenter> presenter;
    std::mutex mutex;
    std::condition_variable put;
    std::vector<std::string> puts;  // what each put showed
    size_t mark = 0;
    int failPuts = 0;
};

TEST_F(FramePresenterTest, EachEventLeadsToItsPhaseAndPut)
{
    struct TCase {
        const char* Name;
        std::function<void(FramePresenterTest&)> Act;
        TPhase After;
        // A put the last step made: when the thread starts it puts the whole framebuffer,
        // with or without the first frame (the thread may run before the frame is in).
        const char* Put;
    };
    const TCase cases[] = {
        {"made, before any frame", [](FramePresenterTest&) {}, TPhase::Idle, "none"},
        {"the first frame starts it and puts the whole framebuffer",
         [](FramePresenterTest& t) {
             t.Mark();
             t.Present();
         },
         TPhase::Running, "0,0 400x240"},
        {"a frame that changes part of the picture puts only that part",
         [](FramePresenterTest& t) {
             t.Present();
             t.frame.FillRect(TRect{0, 0, 8, 8}, t.frame.ColorMatch(255, 255, 255));
             t.Mark();
             t.Present();
         },
         TPhase::Running, "40,0 320x40"},  // 64 x 48 at 5 times, between bars
        {"a resize while running restarts on the new framebuffer",
         [](FramePresenterTest& t) {
             t.Present();
             SDL_SetWindowSize(t.window, 500, 300);
             t.Mark();
             t.Present();
         },
         TPhase::Running, "0,0 500x300"},
        {"a failed put makes it stale",
         [](FramePresenterTest& t) {
             t.failPuts = 1;
             t.Mark();
             t.Present();
         },
         TPhase::Stale, "0,0 400x240"},
        {"the next frame after a failed put restarts it",
         [](FramePresenterTest& t) {
             t.failPuts = 1;
             t.Present();
             ASSERT_EQ(t.presenter->Phase(), TPhase::Stale);
             t.Mark();
             t.Present();
         },
         TPhase::Running, "0,0 400x240"},
        {"an uncovered window gets a whole put without a new frame",
         [](FramePresenterTest& t) {
             t.Present();
             t.frame.FillRect(TRect{0, 0, 8, 8}, t.frame.ColorMatch(255, 255, 255));
             t.Mark();
             t.Present();
             ASSERT_EQ(t.PutsSinceMark(), "40,0 320x40\n");
             const size_t before = t.PutCount();
             t.Mark();
             t.presenter->Exposed();
             EXPECT_TRUE(t.PutsAfter(before));
         },
         TPhase::Running, "0,0 400x240"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        puts.clear();
        mark = 0;
        failPuts = 0;
        frame.Fill(frame.ColorMatch(40, 80, 120));
        SDL_SetWindowSize(window, 400, 240);
        MakePresenter();
        c.Act(*this);
        EXPECT_STREQ(PhaseName(presenter->Phase()), PhaseName(c.After));
        const std::string made = PutsSinceMark();
        if (std::string(c.Put) == "none") {
            EXPECT_EQ(made, "none");
        } else {
            EXPECT_NE(made.find(std::string(c.Put) + "\n"), std::string::npos) << made;
        }
        presenter.reset();
    }
}

// At 1 Hz the thread waits a second after each put before it takes the next frame: a frame
// handed meanwhile is still in the mailbox when the presenter is destroyed, which ends it
// at once and never shows it.
TEST_F(FramePresenterTest, DestroyedWithAFramePendingItEndsWithoutShowingIt)
{
    MakePresenter(1);
    Present();
    const size_t shown = PutCount();
    frame.Fill(frame.ColorMatch(255, 255, 255));
    presenter->Hand(frame);
    presenter.reset();
    EXPECT_EQ(PutCount(), shown);
}

}  // namespace
