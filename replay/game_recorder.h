// Records a game as it is played, on any backend: the input as it reached the game,
// written as a skirmish-sim input script, and the trace of every frame, written as
// skirmish-sim writes it. Replaying the script in the simulator runs the same frames
// and gives the same trace, byte for byte.
//
// The simulator runs in turns (the clock moves 10 ms, the turn's events are delivered,
// then the frame timer may run one frame), so the recorder numbers turns the way the
// simulator will run them: every frame is a turn of its own, and the events taken since
// the previous frame belong to it; the turn in which the game goes to the background,
// and the one in which it comes back, run no frame in the simulator, so each closes a
// turn of its own. The keyboard and the joystick are polled by the game: at each
// reading the recorder brings the simulator's keyboard and stick to what the game read,
// with script lines of the same turn, before the frame.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "game/game_session.h"
#include "replay/recording_backend.h"
#include "replay/trace_writer.h"

class TGameRecorder final : private TBackendObserver, private TGameSessionObserver {
public:
    // One output: a stream the caller owns and the name that messages give it.
    struct TOutput {
        std::ostream* Stream = nullptr;  // null: not written
        std::string Name;
        // Why the stream failed, for the message (may be null, or give "").
        std::function<std::string()> Failure;
    };
    // Told once per output that cannot be written any more (the output then stops; the
    // game goes on).
    using TReport = std::function<void(const std::string& message)>;

    TGameRecorder(TOutput script, TOutput trace, TReport report);
    ~TGameRecorder();
    TGameRecorder(const TGameRecorder&) = delete;
    TGameRecorder& operator=(const TGameRecorder&) = delete;

    // Writes the recording's heading line; false when it cannot be written (nothing is
    // reported: the game has not started).
    bool Start();
    // The backend the application is to run on: `backend`, observed. The recorder must
    // outlive it.
    std::unique_ptr<TBackend> Observe(std::unique_ptr<TBackend> backend);
    // Follows the game's frames and foreground tests; after the session is made (on the
    // backend Observe gave) and before its message loop runs. The recorder must outlive
    // the session.
    void Attach(TGameSession& session);
    // The end line of the trace, once the game has ended; flushes both outputs.
    void Finish();

    // True once the output `what` ("recording" or "trace") was given and has failed (and
    // was reported).
    bool Ended(const std::string& what) const;
    // The turn the next events belong to.
    int64_t NextTurn() const { return nextTurn_; }

private:
    void EventTaken(const TPlatformEvent& event) override;
    void KeyboardRead(const TKeyboardSnapshot& keys) override;
    void JoystickRead(bool ok, const TJoystickReading& reading) override;
    void JoystickClosed() override;
    void ForegroundTested(bool foreground) override;
    void FrameEnded(bool drawn) override;

    void Line(const std::string& text);
    void MatchKeyboard(const TKeyboardSnapshot& keys);
    void MatchJoystick(const TJoystickReading& reading);
    void Check(TOutput& output, const char* what);
    bool recordingEnded_ = false;
    bool traceEnded_ = false;

    TOutput script_;
    TOutput trace_;
    TReport report_;
    std::unique_ptr<TTraceWriter> traceWriter_;
    TGameSession* session_ = nullptr;

    int64_t nextTurn_ = 1;
    bool active_ = true;  // the application counts as active from its creation
    bool finished_ = false;  // Finish has run: what the game does afterwards is not recorded

    // What the simulator's machine holds at this point of the script.
    TKeyboardSnapshot keys_{};
    TJoystickReading stick_;
    std::string line_;
};
