// The message loop: events before idle time, the quit message, activation, routing of
// window events to their form.
#include "skirmish/platform/core/application.h"

#include <gtest/gtest.h>

#include <vector>

#include "skirmish/platform/core/form.h"
#include "tests/support/window_only_backend.h"

namespace {

// Turns the application's message loop over a headless window system and checks what it does.
// Tests queue platform events, let the loop handle them and read the results from counters, the
// simulated clock or the senders seen by key handlers. The idle handler here counts its calls and
// returns a preset answer, which the loop takes as the time it may wait. Handlers are locals of a
// test while the application belongs to the fixture, so a test that sets one takes it off again
// before it returns.
class TCountingIdle : public TIdleHandler {
public:
    int ApplicationIdle() override
    {
        ++Calls;
        return Answer;
    }
    int Calls = 0;
    int Answer = 0;
};

class LoopTest : public ApplicationTest {
protected:
    TPlatformEvent Event(TPlatformEvent::TKind kind, TNativeWindow* window = nullptr)
    {
        TPlatformEvent event;
        event.Kind = kind;
        event.Window = window;
        return event;
    }
};

TEST_F(LoopTest, IdleRunsOnlyWhenNoEventIsWaiting)
{
    TCountingIdle idle;
    app->SetIdleHandler(&idle);
    windows->Push(Event(TPlatformEvent::TKind::Exposed));
    app->HandleMessage();
    EXPECT_EQ(idle.Calls, 0);
    // The queue is empty now, so this call reaches the idle handler; the first one was used up by
    // the event.
    app->HandleMessage();
    EXPECT_EQ(idle.Calls, 1);
    app->SetIdleHandler(nullptr);
}

TEST_F(LoopTest, SleepsAsLongAsTheIdleHandlerAllows)
{
    TCountingIdle idle;
    idle.Answer = 7;
    app->SetIdleHandler(&idle);
    // Waiting moves the simulated clock, so 100 plus the allowed 7 gives 107.
    windows->AdvanceClockOnWait = true;
    windows->Set(100);
    app->HandleMessage();
    EXPECT_EQ(windows->Milliseconds(), 107u);
    idle.Answer = 0;  // "call me again at once": no wait at all
    app->HandleMessage();
    EXPECT_EQ(windows->Milliseconds(), 107u);
    app->SetIdleHandler(nullptr);
}

TEST_F(LoopTest, QuitStopsTheLoopAfterTheEventsBeforeIt)
{
    TForm* form = nullptr;
    app->CreateForm(form);
    int keys = 0;
    form->OnKeyDown = [&](TComponent*, uint16_t&, TShiftState) { ++keys; };
    windows->PushKeyDown('A');
    app->Terminate();
    app->Terminate();  // closing twice changes nothing
    // Queued behind the quit message, so the loop ends before reaching it and the key count stays
    // at 1.
    windows->PushKeyDown('B');
    TCountingIdle idle;
    app->SetIdleHandler(&idle);
    app->Run();
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(idle.Calls, 0);  // no idle time once the quit message is waiting
    app->SetIdleHandler(nullptr);
}

TEST_F(LoopTest, ActiveFollowsTheInputFocus)
{
    EXPECT_TRUE(app->Active());  // active from the start
    windows->Push(Event(TPlatformEvent::TKind::FocusLost));
    app->ProcessMessages();
    EXPECT_FALSE(app->Active());
    windows->Push(Event(TPlatformEvent::TKind::FocusGained));
    app->ProcessMessages();
    EXPECT_TRUE(app->Active());
}

TEST_F(LoopTest, WindowEventsGoToTheFormOfTheirWindow)
{
    TForm* first = nullptr;
    TForm* second = nullptr;
    app->CreateForm(first);
    app->CreateForm(second);
    EXPECT_EQ(app->MainForm(), first);
    std::vector<TComponent*> senders;
    first->OnKeyDown =
        second->OnKeyDown = [&](TComponent* sender, uint16_t&, TShiftState) { senders.push_back(sender); };
    TPlatformEvent key = Event(TPlatformEvent::TKind::KeyDown, &second->Window());
    key.Key = 'X';
    windows->Push(key);
    // Without a window the key goes to the main form, which is the first one created.
    key.Window = nullptr;
    windows->Push(key);
    app->ProcessMessages();
    EXPECT_EQ(senders, (std::vector<TComponent*>{second, first}));
}

TEST_F(LoopTest, FreedMainFormIsForgotten)
{
    TForm* form = nullptr;
    app->CreateForm(form);
    delete form;
    EXPECT_EQ(app->MainForm(), nullptr);
}

// Uses no fixture, because a second application is refused while the fixture's own exists. The
// inner block ends the application's life so that the cleared globals can be checked after it.
TEST(Application, OwnsAndPublishesItsBackend)
{
    auto backend = std::make_unique<TWindowOnlyBackend>();
    TBackend* raw = backend.get();
    {
        TApplication app(std::move(backend));
        EXPECT_EQ(Application, &app);
        EXPECT_EQ(&CurrentBackend(), raw);
        EXPECT_THROW(TApplication(std::make_unique<TWindowOnlyBackend>()), EPlatformError);
    }
    EXPECT_EQ(Application, nullptr);
    EXPECT_FALSE(HasCurrentBackend());
}

}  // namespace
