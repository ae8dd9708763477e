// The frame timer against the fake clock: interval, its schedule kept through lateness
// under one period and no catch-up beyond, LagCount, the pause while the application
// is inactive, and the 32-bit clock's wrap-around.
#include "skirmish/platform/core/timer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "tests/support/window_only_backend.h"

namespace {

class TimerTest : public ApplicationTest {
protected:
    // A timer as the form description leaves it: Interval 10, running once loaded.
    TDXTimer& StartTimer(uint32_t clock, int interval = 10)
    {
        windows->Set(clock);
        timer = new TDXTimer(app.get());
        timer->SetInterval(interval);
        timer->OnTimer = [this](TComponent*, int lagCount) { lags.push_back(lagCount); };
        timer->Loaded();
        return *timer;
    }

    // One idle moment of the loop after `ms` more milliseconds.
    int IdleAfter(uint32_t ms)
    {
        windows->Advance(ms);
        return app->DoIdle();
    }

    void Focus(bool focused)
    {
        TPlatformEvent event;
        event.Kind = focused ? TPlatformEvent::TKind::FocusGained : TPlatformEvent::TKind::FocusLost;
        windows->Push(event);
        app->ProcessMessages();
    }

    TDXTimer* timer = nullptr;
    std::vector<int> lags;
};

TEST_F(TimerTest, FiresOncePerIntervalAndSaysHowLongTheLoopMaySleep)
{
    StartTimer(1000);
    EXPECT_TRUE(timer->Running());
    EXPECT_EQ(app->IdleHandler(), timer);
    EXPECT_EQ(IdleAfter(0), 10);
    EXPECT_EQ(IdleAfter(9), 1);
    EXPECT_TRUE(lags.empty());
    EXPECT_EQ(IdleAfter(1), 10);  // fired at 1010, next due at 1020
    EXPECT_EQ(lags, std::vector<int>{1});
    EXPECT_EQ(IdleAfter(0), 10);  // at once again: no second firing
    EXPECT_EQ(IdleAfter(4), 6);
    EXPECT_EQ(lags.size(), 1u);
}

TEST_F(TimerTest, LateFiringReportsLagAndMakesNothingUp)
{
    StartTimer(0);
    IdleAfter(35);
    EXPECT_EQ(lags, std::vector<int>{3});  // 35 / 10
    // The period restarts at the late firing: nothing fires until 10 ms after it.
    IdleAfter(0);
    IdleAfter(9);
    EXPECT_EQ(lags.size(), 1u);
    IdleAfter(1);
    EXPECT_EQ(lags, (std::vector<int>{3, 1}));
}

TEST_F(TimerTest, LatenessUnderOnePeriodKeepsTheSchedule)
{
    StartTimer(0);
    EXPECT_EQ(IdleAfter(13), 7);  // 3 ms late: the next firing is still due at 20
    EXPECT_EQ(lags, std::vector<int>{1});
    EXPECT_EQ(IdleAfter(6), 1);
    EXPECT_EQ(lags.size(), 1u);
    EXPECT_EQ(IdleAfter(1), 10);  // at 20, on schedule
    EXPECT_EQ(lags.size(), 2u);
    // 9 ms late, just under a period: the schedule keeps it (the next is due at 40), but
    // no firing comes within half a period of the last (6 whole milliseconds of the clock);
    // the one after is back on the schedule, due at 60.
    EXPECT_EQ(IdleAfter(19), 6);
    EXPECT_EQ(IdleAfter(6), 6);
    EXPECT_EQ(IdleAfter(6), 9);
    EXPECT_EQ(lags, (std::vector<int>{1, 1, 1, 1, 1}));
    // A whole period late: nothing is made up, the period starts again at the firing.
    EXPECT_EQ(IdleAfter(20), 10);
    EXPECT_EQ(lags.back(), 2);
    EXPECT_EQ(IdleAfter(9), 1);
    EXPECT_EQ(lags.size(), 6u);
}

TEST_F(TimerTest, LagCountsFromTheLastFiringNotFromTheCarriedSchedule)
{
    StartTimer(0);
    IdleAfter(19);  // 9 ms late: fires; the next is due at 20
    EXPECT_EQ(IdleAfter(1), 5);  // but not before 25: firings stay half a period apart
    IdleAfter(11);  // at 31: 12 ms since the firing at 19
    EXPECT_EQ(lags, (std::vector<int>{1, 1}));
}

TEST_F(TimerTest, ASecondTimerIsRefusedOnceAndLeftDisabled)
{
    StartTimer(0);
    TDXTimer* first = timer;
    auto* second = new TDXTimer(app.get());
    second->SetName("DXTimer2");
    first->SetName("DXTimer1");
    EXPECT_THROW(second->Loaded(), Exception);
    EXPECT_FALSE(second->Enabled());
    EXPECT_FALSE(second->Running());
    // Reactivation asks nobody again: no error, the first timer keeps the slot.
    Focus(false);
    Focus(true);
    EXPECT_TRUE(windows->ErrorReports().empty());
    EXPECT_EQ(app->IdleHandler(), first);
    IdleAfter(10);
    EXPECT_EQ(lags.size(), 1u);
}

TEST_F(TimerTest, ZeroIntervalFiresAtEveryIdleWithLagAtLeastOne)
{
    StartTimer(500, 0);
    EXPECT_EQ(IdleAfter(0), 0);
    IdleAfter(7);
    EXPECT_EQ(lags, (std::vector<int>{1, 7}));
}

TEST_F(TimerTest, ClockWrapAroundIsJustTenMilliseconds)
{
    StartTimer(0xFFFFFFFAu);
    EXPECT_EQ(IdleAfter(6), 4);  // clock now 0
    EXPECT_TRUE(lags.empty());
    IdleAfter(4);
    EXPECT_EQ(lags, std::vector<int>{1});
}

TEST_F(TimerTest, InactiveApplicationPausesAndReactivationCountsAsLastFiring)
{
    StartTimer(0);
    IdleAfter(10);
    ASSERT_EQ(lags.size(), 1u);
    Focus(false);
    EXPECT_FALSE(app->Active());
    EXPECT_FALSE(timer->Running());
    EXPECT_EQ(app->IdleHandler(), nullptr);
    EXPECT_LT(IdleAfter(1000), 0);  // nothing to do: the loop waits for events only
    EXPECT_EQ(lags.size(), 1u);
    Focus(true);  // reactivated at 1010
    EXPECT_EQ(IdleAfter(9), 1);
    EXPECT_EQ(lags.size(), 1u);
    IdleAfter(1);
    EXPECT_EQ(lags, (std::vector<int>{1, 1}));  // no time made up for the pause
}

TEST_F(TimerTest, WithoutActiveOnlyItRunsInTheBackground)
{
    StartTimer(0);
    timer->SetActiveOnly(false);
    Focus(false);
    IdleAfter(10);
    EXPECT_EQ(lags.size(), 1u);
}

TEST_F(TimerTest, DisabledTimerIsNoIdleHandlerAndRestartsFromNow)
{
    StartTimer(0);
    timer->SetEnabled(false);
    EXPECT_EQ(app->IdleHandler(), nullptr);
    IdleAfter(50);
    EXPECT_TRUE(lags.empty());
    timer->SetEnabled(true);
    IdleAfter(9);
    EXPECT_TRUE(lags.empty());
    IdleAfter(1);
    EXPECT_EQ(lags, std::vector<int>{1});
}

TEST_F(TimerTest, DoesNotStartWhileItsFormIsLoading)
{
    windows->Set(0);
    timer = new TDXTimer(app.get());
    timer->SetLoading(true);
    timer->SetEnabled(true);
    EXPECT_FALSE(timer->Running());
    timer->Loaded();
    EXPECT_TRUE(timer->Running());
}

TEST_F(TimerTest, AnErrorInOnTimerIsReportedAndTheNextFrameComesAsUsual)
{
    StartTimer(0);
    timer->OnTimer = [this](TComponent*, int lagCount) {
        lags.push_back(lagCount);
        if (lags.size() == 1)
            throw std::runtime_error("frame failed");
    };
    IdleAfter(10);
    EXPECT_EQ(windows->ErrorReports(), std::vector<std::string>{"frame failed"});
    IdleAfter(5);
    EXPECT_EQ(lags.size(), 1u);
    IdleAfter(5);
    EXPECT_EQ(lags.size(), 2u);
}

TEST_F(TimerTest, FreedTimerLeavesTheIdleSlot)
{
    StartTimer(0);
    delete timer;
    EXPECT_EQ(app->IdleHandler(), nullptr);
    Focus(false);  // no activation notice reaches the freed timer
    Focus(true);
    EXPECT_LT(IdleAfter(10), 0);
}

}  // namespace
