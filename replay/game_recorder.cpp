// The recorder: turns as the simulator runs them, script lines for what the game took
// in, and the trace after each frame.
#include "replay/game_recorder.h"

#include <algorithm>

#include "game/form1.h"
#include "skirmish/platform/core/virtual_keys.h"
#include "replay/input_script.h"

namespace {

TShiftState ShiftOf(const TKeyboardSnapshot& keys)
{
    return TShiftState{keys[VK::Shift], keys[VK::Menu], keys[VK::Control]};
}

}  // namespace

TGameRecorder::TGameRecorder(TOutput script, TOutput trace, TReport report)
    : script_(std::move(script)), trace_(std::move(trace)), report_(std::move(report))
{
    if (trace_.Stream)
        traceWriter_ = std::make_unique<TTraceWriter>(*trace_.Stream);
}

bool TGameRecorder::Start()
{
    if (!script_.Stream)
        return true;
    *script_.Stream << kRecordingHeading;
    return static_cast<bool>(script_.Stream->flush());
}

TGameRecorder::~TGameRecorder() = default;

std::unique_ptr<TBackend> TGameRecorder::Observe(std::unique_ptr<TBackend> backend)
{
    TBackendObserver& observer = *this;
    return std::make_unique<TRecordingBackend>(std::move(backend), observer);
}

void TGameRecorder::Attach(TGameSession& session)
{
    session_ = &session;
    TGameSessionObserver& observer = *this;
    session.AddObserver(observer);
}

void TGameRecorder::Line(const std::string& text)
{
    if (!script_.Stream)
        return;
    line_ = std::to_string(nextTurn_);
    line_ += ' ';
    line_ += text;
    line_ += '\n';
    *script_.Stream << line_;
}

void TGameRecorder::EventTaken(const TPlatformEvent& event)
{
    switch (event.Kind) {
    case TPlatformEvent::TKind::KeyDown: {
        // The simulator's "down" holds the key and sends its message with the modifiers
        // then held; when that is not what the game got, the message goes alone.
        TKeyboardSnapshot held = keys_;
        held[event.Key & 0xFF] = true;
        if (ShiftOf(held) == event.Shift) {
            keys_ = held;
            Line("down " + KeyInScript(event.Key));
        } else {
            std::string text = "press " + KeyInScript(event.Key);
            if (event.Shift.Shift)
                text += " Shift";
            if (event.Shift.Alt)
                text += " Alt";
            if (event.Shift.Ctrl)
                text += " Ctrl";
            Line(text);
        }
        break;
    }
    case TPlatformEvent::TKind::KeyUp:
        keys_[event.Key & 0xFF] = false;
        Line("up " + KeyInScript(event.Key));
        break;
    case TPlatformEvent::TKind::FocusGained:
        Line("focus gained");
        // Back in front, the frame timer starts its period again: no frame in this turn.
        if (!active_) {
            active_ = true;
            ++nextTurn_;
        }
        break;
    case TPlatformEvent::TKind::FocusLost:
        Line("focus lost");
        if (active_) {
            active_ = false;
            ++nextTurn_;
        }
        break;
    case TPlatformEvent::TKind::Resized: {
        // The size the form reads when it lines up its controls, which is the window's
        // size now (a later resize may already be under way).
        int width = event.Width, height = event.Height;
        if (event.Window) {
            width = event.Window->ClientWidth();
            height = event.Window->ClientHeight();
        }
        // "size": the window changes in order with the turn's other events, as here.
        Line("size " + std::to_string(width) + " " + std::to_string(height));
        break;
    }
    case TPlatformEvent::TKind::CloseRequest: Line("close"); break;
    default: break;  // nothing the game takes in
    }
}

void TGameRecorder::MatchKeyboard(const TKeyboardSnapshot& keys)
{
    for (int code = 1; code < 256; ++code) {
        if (keys[code] == keys_[code])
            continue;
        keys_[code] = keys[code];
        Line((keys[code] ? "hold " : "release ") + KeyInScript(static_cast<uint16_t>(code)));
    }
}

void TGameRecorder::MatchJoystick(const TJoystickReading& reading)
{
    const TJoystickAxisReading* now[] = {&reading.X, &reading.Y, &reading.Z};
    TJoystickAxisReading* had[] = {&stick_.X, &stick_.Y, &stick_.Z};
    for (int axis = 0; axis < 3; ++axis) {
        const int32_t position = std::clamp<int32_t>(now[axis]->Position, -32768, 32767);
        if (position != had[axis]->Position) {
            had[axis]->Position = position;
            Line("axis " + std::to_string(axis) + " " + std::to_string(position));
        }
    }
    const int32_t hat = reading.Hat >= 0 && reading.Hat < 36000 ? reading.Hat : JoystickHatCentred;
    if (hat != stick_.Hat) {
        stick_.Hat = hat;
        Line("hat " + std::to_string(hat));
    }
    for (int button = 1; button <= JoystickButtonCount; ++button) {
        const uint32_t bit = uint32_t{1} << (button - 1);
        if ((reading.Buttons & bit) != (stick_.Buttons & bit)) {
            stick_.Buttons ^= bit;
            Line("button " + std::to_string(button) + ((reading.Buttons & bit) ? " down" : " up"));
        }
    }
}

void TGameRecorder::KeyboardRead(const TKeyboardSnapshot& keys) { MatchKeyboard(keys); }

void TGameRecorder::JoystickRead(bool ok, const TJoystickReading& reading)
{
    // A read that fails leaves the stick released for the game.
    MatchJoystick(ok ? reading : TJoystickReading{});
}

// A stick that is closed (unplugged, most often while pushed or with a button held) is
// read no more: for the game it is at rest from then on. The simulator's stick, which
// stays attached, is brought to rest so that its next reading is the same.
void TGameRecorder::JoystickClosed()
{
    if (!finished_)
        MatchJoystick(TJoystickReading{});
}

// The game reads no device while its window is not in front: what it reads then is a
// keyboard with no key down and a stick at rest.
void TGameRecorder::ForegroundTested(bool foreground)
{
    if (foreground)
        return;
    MatchKeyboard(TKeyboardSnapshot{});
    MatchJoystick(TJoystickReading{});
}

void TGameRecorder::FrameEnded(bool drawn)
{
    if (traceWriter_ && session_) {
        traceWriter_->WriteFrame(session_->Form(), nextTurn_, session_->Frames(), drawn);
        Check(trace_, "trace");
    }
    Check(script_, "recording");
    ++nextTurn_;
}

void TGameRecorder::Finish()
{
    finished_ = true;
    if (traceWriter_) {
        traceWriter_->WriteEnd(GameEnding(), session_ ? session_->Frames() : 0);
        Check(trace_, "trace");
    }
    Check(script_, "recording");
}

void TGameRecorder::Check(TOutput& output, const char* what)
{
    if (!output.Stream)
        return;
    if (output.Stream->flush())
        return;
    output.Stream = nullptr;
    (&output == &trace_ ? traceEnded_ : recordingEnded_) = true;
    if (&output == &trace_)
        traceWriter_.reset();
    const std::string why = output.Failure ? output.Failure() : std::string();
    if (report_)
        report_(std::string("cannot write the ") + what + " '" + output.Name + "': " + (why.empty() ? "" : why + "; ") +
                "it stops here, the game goes on");
}

bool TGameRecorder::Ended(const std::string& what) const
{
    return what == "trace" ? traceEnded_ : recordingEnded_;
}
