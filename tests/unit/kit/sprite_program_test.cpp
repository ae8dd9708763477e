// A program's window made in code: its client area and surface, its frames (moving,
// freeing, drawing, showing), its pictures, and its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "skirmish/kit/sprite_program.h"
#include "skirmish/platform/core/application.h"
#include "skirmish/platform/core/form.h"
#include "skirmish/platform/core/virtual_keys.h"
#include "skirmish/platform/display/dx_draw.h"
#include "skirmish/platform/headless/headless_backend.h"
#include "skirmish/platform/images/dx_image_list.h"
#include "skirmish/sprite/image_sprite.h"
#include "skirmish/sprite/sprite_engine.h"
#include "tests/support/pixels.h"

namespace {

// A BMP file of 4 x 2 pixels, 24 bits, every pixel `rgb`.
std::vector<uint8_t> SolidBmp(uint32_t rgb)
{
    std::vector<uint8_t> file = {'B', 'M', 86, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                                 40, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
                                 32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int pixel = 0; pixel < 8; ++pixel) {
        file.push_back(static_cast<uint8_t>(rgb));
        file.push_back(static_cast<uint8_t>(rgb >> 8));
        file.push_back(static_cast<uint8_t>(rgb >> 16));
    }
    return file;
}

class SpriteProgram : public ::testing::Test {
protected:
    SpriteProgram()
    {
        auto made = std::make_unique<THeadlessBackend>();
        made->HeadlessWindows().AdvanceClockOnWait = true;
        backend = made.get();
        program = std::make_unique<TSpriteProgram>(std::move(made), settings);
    }

    // Runs until `frames` frames have run, then closes the window.
    void RunFrames(int64_t frames)
    {
        program->OnFrame = [this, frames](TSpriteProgram& p, int64_t frame) {
            seenFrames.push_back(frame);
            if (frame == frames)
                p.Close();
        };
        program->Run();
    }

    TSpriteProgramSettings settings{.Caption = "Test", .ClientWidth = 200, .ClientHeight = 100, .ActiveOnly = false};
    THeadlessBackend* backend = nullptr;
    std::unique_ptr<TSpriteProgram> program;
    std::vector<int64_t> seenFrames;
};

TEST_F(SpriteProgram, HasTheClientAreaAndSurfaceAskedFor)
{
    RunFrames(1);
    EXPECT_EQ(program->Form().ClientWidth(), 200);
    EXPECT_EQ(program->Form().ClientHeight(), 100);
    ASSERT_NE(program->Display().Surface(), nullptr);
    EXPECT_EQ(program->Engine().SurfaceBounds(), (TRect{0, 0, 200, 100}));
}

TEST_F(SpriteProgram, EachFrameMovesFreesDrawsAndShows)
{
    TPictureCollectionItem& item = program->AddImage("red", SolidBmp(0xFF0000));
    auto* moving = NewSprite<TImageSprite>(&program->Engine());
    moving->ImageItem = &item;
    moving->Width = 4;
    moving->Height = 2;
    // Counts its steps where the test can read them after it is gone, and kills itself
    // in its second: the same frame's FreeKilled frees it before OnFrame runs.
    struct TStepper : TSprite {
        TStepper(TSprite* parent, int& steps) : TSprite(parent), steps_(steps) {}
        void StepMove(int32_t step) override
        {
            TSprite::StepMove(step);
            EXPECT_EQ(step, 16);
            if (++steps_ == 2)
                Kill();
        }
        int& steps_;
    };
    int steps = 0;
    NewSprite<TStepper>(&program->Engine(), steps);
    int spritesAfterSecondFrame = -1;
    program->OnFrame = [&](TSpriteProgram& p, int64_t frame) {
        moving->X = 10 * frame;
        if (frame == 2)
            spritesAfterSecondFrame = p.Engine().SpriteCount();
        if (frame == 3)
            p.Close();
    };
    program->Run();

    EXPECT_EQ(program->Frames(), 3);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(spritesAfterSecondFrame, 1);  // the stepper killed itself and was freed
    EXPECT_EQ(backend->HeadlessDisplay().Presents, 3);
    const std::unique_ptr<TDirectDrawSurface> screen = backend->HeadlessDisplay().Screenshot();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ColorAt(*screen, 30, 0), (TRgb{255, 0, 0}));  // drawn where the third frame put it
    EXPECT_EQ(ColorAt(*screen, 20, 0), kBlack);              // cleared where the second did
}

TEST_F(SpriteProgram, APictureThatCannotBeReadAddsNothing)
{
    const std::vector<uint8_t> whole = SolidBmp(0xFF0000);
    const std::vector<uint8_t> truncated(whole.begin(), whole.begin() + 30);
    EXPECT_ANY_THROW(program->AddImage("broken", truncated));
    EXPECT_EQ(program->Images().Items().Count(), 0);

    program->AddImage("Ship", SolidBmp(0x00FF00));
    const TPictureCollectionItem& found = program->Images().Items().Find("ship");
    EXPECT_EQ(found.Width(), 4);
    EXPECT_EQ(found.Height(), 2);
}

TEST_F(SpriteProgram, EscapeClosesTheWindow)
{
    backend->HeadlessWindows().PushKeyDown(VK::Escape);
    program->Run();  // returns: the key closed the window before any frame asked to
    EXPECT_TRUE(program->Application().Terminated());
}

}  // namespace
