// The game's own measure of its speed: the frames that moved the game (frame timer
// firings that found the display ready to draw, as the frame itself tests) and the
// time from the first to the last of them. Counted around the form's frame handler,
// so the game's frames themselves are untouched.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

class TForm1;

class TFrameReport {
public:
    // Wraps the frame timer's handler of `form`, which must outlive the counting.
    explicit TFrameReport(TForm1& form);
    TFrameReport(const TFrameReport&) = delete;  // the handler keeps this object's address
    TFrameReport& operator=(const TFrameReport&) = delete;

    int64_t Frames() const { return frames_; }
    // "skirmish: 1001 game frames in 10.00 s, 100.0 a second", then a line with the
    // count of periods between frames by whole milliseconds ("10 ms: 950, 11 ms: 40, ...").
    std::string Text() const;

private:
    using TClock = std::chrono::steady_clock;
    int64_t frames_ = 0;
    TClock::time_point first_{};
    TClock::time_point last_{};
    std::array<int64_t, 32> periods_{};  // by whole milliseconds; the last counts the longer ones too
};
