// The game's own measure of its speed: the frames that moved the game (frame timer
// firings that found the display ready to draw, as the frame itself tests) and the
// time from the first to the last of them. Counted by watching the session, so the
// game's frames themselves are untouched.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "game/game_session.h"

class TFrameReport final : private TGameSessionObserver {
public:
    // Counts the frames of `session`, which must outlive the counting.
    explicit TFrameReport(TGameSession& session);
    ~TFrameReport();
    TFrameReport(const TFrameReport&) = delete;  // the session keeps this object's address
    TFrameReport& operator=(const TFrameReport&) = delete;

    int64_t Frames() const { return frames_; }
    // "skirmish: 1001 game frames in 10.00 s, 100.0 a second", then a line with the
    // count of periods between frames by whole milliseconds ("10 ms: 950, 11 ms: 40, ...").
    std::string Text() const;

private:
    void FrameStarting() override;

    TGameSession& session_;
    using TClock = std::chrono::steady_clock;
    int64_t frames_ = 0;
    TClock::time_point first_{};
    TClock::time_point last_{};
    std::array<int64_t, 32> periods_{};  // by whole milliseconds; the last counts the longer ones too
};
