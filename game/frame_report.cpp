// Counting the game's frames.
#include "game/frame_report.h"

#include <algorithm>
#include <cstdio>

#include "game/form1.h"
#include "skirmish/platform/display/dx_draw.h"

TFrameReport::TFrameReport(TGameSession& session) : session_(session)
{
    TGameSessionObserver& observer = *this;
    session.AddObserver(observer);
}

TFrameReport::~TFrameReport()
{
    TGameSessionObserver& observer = *this;
    session_.RemoveObserver(observer);
}

void TFrameReport::FrameStarting()
{
    // The frame's own first test; asking it twice changes nothing. Each frame's time is
    // taken as it starts: how long the frame takes is no part of the period between frames.
    const TForm1& form = session_.Form();
    if (!form.DXDraw1 || !form.DXDraw1->ReadyToDraw())
        return;
    const TClock::time_point now = TClock::now();
    if (frames_++ == 0) {
        first_ = now;
    } else {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - last_).count();
        ++periods_[static_cast<size_t>(std::min<int64_t>(ms, periods_.size() - 1))];
    }
    last_ = now;
}

std::string TFrameReport::Text() const
{
    const double seconds = std::chrono::duration<double>(last_ - first_).count();
    // The first frame starts the clock: n frames span n - 1 frame periods.
    const double rate = seconds > 0 ? static_cast<double>(frames_ - 1) / seconds : 0;
    char text[128];
    std::snprintf(text, sizeof text, "skirmish: %lld game frames in %.2f s, %.1f a second",
                  static_cast<long long>(frames_), seconds, rate);
    std::string report = text;
    std::string periods;
    for (size_t ms = 0; ms < periods_.size(); ++ms) {
        if (periods_[ms] == 0)
            continue;
        std::snprintf(text, sizeof text, "%s%zu%s ms: %lld", periods.empty() ? "" : ", ", ms,
                      ms + 1 == periods_.size() ? "+" : "", static_cast<long long>(periods_[ms]));
        periods += text;
    }
    if (!periods.empty())
        report += "\nskirmish: periods between frames: " + periods;
    return report;
}
