/// \file
/// TDXTimer: the frame timer. It is no system timer: while it runs it is the
/// application's idle handler and fires OnTimer from idle time, at most once per
/// Interval milliseconds, keeping to its schedule through lateness under one Interval
/// (but never firing twice within half an Interval) and without making up for lost time
/// beyond that. OnTimer's LagCount is the milliseconds since the last firing divided by
/// Interval. With ActiveOnly it runs only while the application is active; back in
/// front, the moment of reactivation counts as its last firing. Between firings it tells
/// the loop how long it may sleep. Enabling a second timer while another one runs is
/// refused once: it is left disabled.
#pragma once

#include <cstdint>

#include "skirmish/platform/core/application.h"
#include "skirmish/platform/core/component.h"
#include "skirmish/platform/core/events.h"

/// The frame timer, which fires OnTimer from the application's idle time.
class TDXTimer : public TComponent, public TIdleHandler, public TActivationListener {
public:
    /// An enabled timer of 1000 ms that starts once its form has loaded.
    explicit TDXTimer(TComponent* owner);
    ~TDXTimer() override;

    /// The milliseconds between firings (kept at 0 or more).
    ///@{
    int Interval() const { return interval_; }
    void SetInterval(int interval) { interval_ = interval < 0 ? 0 : interval; }
    ///@}
    /// Whether the timer runs only while the application is active.
    ///@{
    bool ActiveOnly() const { return activeOnly_; }
    void SetActiveOnly(bool activeOnly);
    ///@}
    /// Whether the timer runs: setting it starts or stops the timer (once the form has
    /// loaded).
    ///@{
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    ///@}
    /// True while the timer is the application's idle handler.
    bool Running() const { return running_; }

    TDXTimerEvent OnTimer;  ///< run at each firing with the lag count

    void Loaded() override;
    bool SetProperty(const TFormProperty& property) override;

    int ApplicationIdle() override;
    void ApplicationActiveChanged(bool active) override;

protected:
    /// One firing: runs OnTimer.
    virtual void DoTimer(int lagCount);

private:
    void UpdateRunning();
    uint32_t WaitLeft(uint32_t now) const;
    static uint32_t Now();

    int interval_ = 1000;
    bool activeOnly_ = true;
    bool enabled_ = true;
    bool started_ = false;  // Loaded, or Enabled set outside of loading
    bool running_ = false;
    uint32_t lastTime_ = 0;    // start of the current period: when the last firing was due
    uint32_t lastFiring_ = 0;  // the clock at the last firing (or at resumption), for LagCount
};
