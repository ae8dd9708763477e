// TDXTimer: firing from idle time with wrap-safe 32-bit millisecond arithmetic.
#include "skirmish/platform/core/timer.h"

#include <algorithm>
#include <climits>

#include "skirmish/platform/core/backend.h"
#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/core/form.h"
#include "skirmish/platform/core/window_system.h"
#include "skirmish/platform/description/property_values.h"

TDXTimer::TDXTimer(TComponent* owner) : TComponent(owner)
{
    if (Application)
        Application->AddActivationListener(this);
}

TDXTimer::~TDXTimer()
{
    if (Application) {
        if (Application->IdleHandler() == this)
            Application->SetIdleHandler(nullptr);
        Application->RemoveActivationListener(this);
    }
}

uint32_t TDXTimer::Now() { return CurrentBackend().Windows().Milliseconds(); }

void TDXTimer::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    if (!Loading())
        started_ = true;
    UpdateRunning();
}

void TDXTimer::SetActiveOnly(bool activeOnly)
{
    activeOnly_ = activeOnly;
    UpdateRunning();
}

void TDXTimer::Loaded()
{
    TComponent::Loaded();
    started_ = true;
    UpdateRunning();
}

void TDXTimer::ApplicationActiveChanged(bool) { UpdateRunning(); }

void TDXTimer::UpdateRunning()
{
    const bool run = started_ && !Loading() && enabled_ && Application && (!activeOnly_ || Application->Active());
    if (run == running_)
        return;
    if (run && Application->IdleHandler() && Application->IdleHandler() != this) {
        // The application has one idle slot: taking it would silently stop the timer
        // that holds it (the game's frames would never run again). Refused once: the
        // timer is left disabled, so a later reactivation does not ask again.
        enabled_ = false;
        const auto* holder = dynamic_cast<const TComponent*>(Application->IdleHandler());
        throw Exception(Format("%s cannot run: the application's idle time belongs to %s", Name().c_str(),
                               holder ? holder->Name().c_str() : "another handler"));
    }
    running_ = run;
    if (run) {
        // Resuming: no time is made up for the pause, and the moment counts as the last firing.
        lastTime_ = Now();
        lastFiring_ = lastTime_;
        Application->SetIdleHandler(this);
    } else if (Application && Application->IdleHandler() == this) {
        Application->SetIdleHandler(nullptr);
    }
}

// Milliseconds until the timer may fire: the period must be up, and the last firing at
// least half an Interval away (the clock counts whole milliseconds, so one more than half
// is asked of it: two firings never come closer than half an Interval of real time).
uint32_t TDXTimer::WaitLeft(uint32_t now) const
{
    const auto interval = static_cast<uint32_t>(interval_);
    const uint32_t elapsed = now - lastTime_;  // unsigned: right across the clock's wrap
    const uint32_t gap = interval >= 2 ? interval / 2 + 1 : interval;
    const uint32_t sinceFiring = now - lastFiring_;
    const uint32_t period = elapsed < interval ? interval - elapsed : 0;
    const uint32_t spacing = sinceFiring < gap ? gap - sinceFiring : 0;
    return std::max(period, spacing);
}

int TDXTimer::ApplicationIdle()
{
    const uint32_t now = Now();
    if (const uint32_t wait = WaitLeft(now); wait > 0)
        return static_cast<int>(wait);
    const auto interval = static_cast<uint32_t>(interval_);
    // Lateness under one period is carried over: the next firing stays due one Interval
    // after this one was. The loop sleeps between firings, and every wake-up comes a
    // little late (whole-millisecond timeouts, the scheduler), which would otherwise
    // take 5 to 15 % off the frame rate; a loop that polled without sleeping would not
    // lose it. A firing that comes very late is only followed after half an Interval
    // (WaitLeft), while the schedule keeps its rate. Lateness of a whole period or more
    // is not made up: the period starts again now, so a slow machine runs slower and a
    // pause stays a pause.
    const uint32_t late = now - lastTime_ - interval;
    lastTime_ = interval > 0 && late < interval ? now - late : now;
    // LagCount counts from the last actual firing, whatever was carried over.
    const uint32_t sinceFiring = now - lastFiring_;
    lastFiring_ = now;
    uint32_t lag = interval > 0 ? sinceFiring / interval : sinceFiring;
    if (lag < 1)
        lag = 1;
    DoTimer(lag > INT_MAX ? INT_MAX : static_cast<int>(lag));
    if (!running_)
        return 0;
    return static_cast<int>(WaitLeft(Now()));
}

void TDXTimer::DoTimer(int lagCount)
{
    if (OnTimer)
        OnTimer(this, lagCount);
}

bool TDXTimer::SetProperty(const TFormProperty& property)
{
    if (PropertyIs(property, "Interval")) {
        const int32_t interval = ReadInteger(property);
        if (interval < 0)
            InvalidPropertyValue(property);
        SetInterval(interval);
    } else if (PropertyIs(property, "ActiveOnly"))
        SetActiveOnly(ReadBoolean(property));
    else if (PropertyIs(property, "Enabled"))
        SetEnabled(ReadBoolean(property));
    else if (PropertyIs(property, "OnTimer")) {
        TForm* form = OwnerForm(this);
        if (!form)
            throw EReadError("OnTimer needs a form to find its method");
        OnTimer = form->FindMethod<TDXTimerEvent>(ReadIdent(property));
    } else
        return TComponent::SetProperty(property);
    return true;
}
