// Driving one headless game turn by turn.
#include "sim/sim_game.h"

#include "game/form1.h"
#include "skirmish/platform/core/application.h"
#include "skirmish/platform/core/virtual_keys.h"
#include "skirmish/platform/headless/headless_backend.h"

TSimGame::TSimGame(const TSimGameSettings& settings)
{
    auto backend = std::make_unique<THeadlessBackend>();
    backend_ = backend.get();
    backend_->HeadlessWindows().EchoErrorReports = true;
    // The simulated machine has one joystick attached, at rest.
    backend_->HeadlessInput().AttachJoystick();
    TGameSessionSettings session;
    session.Title = "skirmish-sim";
    session.Description = settings.Description;
    session_ = std::make_unique<TGameSession>(std::move(backend), session);
    TGameSessionObserver& observer = *this;
    session_->AddObserver(observer);

    THeadlessWindowSystem& windows = backend_->HeadlessWindows();
    // Another client area is in place before the first showing, so that the display
    // initializes at that size (FormCreate has already placed the ship in the designed one).
    if (settings.ClientWidth != Window().ClientWidth() || settings.ClientHeight != Window().ClientHeight()) {
        windows.PushResize(Window(), settings.ClientWidth, settings.ClientHeight);
        Application().ProcessMessages();
    }
    windows.PushFocus(Window(), true);
    if (settings.BeforeShow)
        settings.BeforeShow(*backend_);
    Form1->Show();
    Application().ProcessMessages();
    if (settings.FullScreen) {
        windows.PushKeyDown(VK::Return, TShiftState{false, true, false});
        Application().ProcessMessages();
    }
}

TSimGame::~TSimGame() { session_.reset(); }

TApplication& TSimGame::Application() const { return session_->Application(); }

TForm1& TSimGame::Form() const { return session_->Form(); }

THeadlessWindow& TSimGame::Window() const { return static_cast<THeadlessWindow&>(Form1->Window()); }

bool TSimGame::Ended() const { return session_->Ended(); }

bool TSimGame::FramesCanRun() const { return Application().IdleHandler() != nullptr; }

const char* TSimGame::Ending() const { return session_->Ending(); }

void TSimGame::Apply(const TScriptEvent& event)
{
    THeadlessWindowSystem& windows = backend_->HeadlessWindows();
    THeadlessInputSystem& input = backend_->HeadlessInput();
    switch (event.Kind) {
    case TScriptEvent::TKind::KeyDown: {
        input.SetKeyDown(event.Key, true);
        held_[event.Key & 0xFF] = true;
        // The key-down message carries the modifiers held at that moment.
        const TShiftState shift{held_[VK::Shift], held_[VK::Menu], held_[VK::Control]};
        windows.PushKeyDown(event.Key, shift);
        break;
    }
    case TScriptEvent::TKind::KeyUp: {
        input.SetKeyDown(event.Key, false);
        held_[event.Key & 0xFF] = false;
        TPlatformEvent up;
        up.Kind = TPlatformEvent::TKind::KeyUp;
        up.Key = event.Key;
        up.Window = &Window();
        windows.Push(up);
        break;
    }
    case TScriptEvent::TKind::Axis: input.SetJoystickAxis(event.Index, event.Value); break;
    case TScriptEvent::TKind::Button: input.SetJoystickButton(event.Index, event.Value != 0); break;
    case TScriptEvent::TKind::Hat: input.SetJoystickHat(event.Value); break;
    case TScriptEvent::TKind::FocusLost: windows.PushFocus(Window(), false); break;
    case TScriptEvent::TKind::FocusGained: windows.PushFocus(Window(), true); break;
    case TScriptEvent::TKind::Resize:
    case TScriptEvent::TKind::Size: windows.PushResize(Window(), event.Value, event.Height); break;
    case TScriptEvent::TKind::Hold:
    case TScriptEvent::TKind::Release: {
        const bool down = event.Kind == TScriptEvent::TKind::Hold;
        input.SetKeyDown(event.Key, down);
        held_[event.Key & 0xFF] = down;
        break;
    }
    case TScriptEvent::TKind::Press: {
        const TShiftState shift{(event.Value & TScriptEvent::ModShift) != 0, (event.Value & TScriptEvent::ModAlt) != 0,
                                (event.Value & TScriptEvent::ModCtrl) != 0};
        windows.PushKeyDown(event.Key, shift);
        break;
    }
    case TScriptEvent::TKind::Close: {
        TPlatformEvent close;
        close.Kind = TPlatformEvent::TKind::CloseRequest;
        close.Window = &Window();
        windows.Push(close);
        break;
    }
    }
}

bool TSimGame::Turn(const std::vector<TScriptEvent>& events)
{
    if (Ended())
        return false;
    ++turns_;
    backend_->HeadlessWindows().Advance(10);
    for (const TScriptEvent& event : events) {
        // A size change is delivered in order: the events before it in the turn are
        // dispatched while the window still has its former size.
        if (event.Kind == TScriptEvent::TKind::Size)
            Application().ProcessMessages();
        Apply(event);
    }
    // A close among the events ends the game before any further frame.
    Application().ProcessMessages();
    if (Ended())
        return false;
    const int64_t before = Frames();
    if (Application().Active())
        Application().DoIdle();
    // A frame that closed the window posted the quit message; reach it now, as the
    // message loop would before its next idle time.
    Application().ProcessMessages();
    return Frames() != before;
}

void TSimGame::Wait(int64_t turns)
{
    if (Ended() || FramesCanRun() || turns <= 0)
        return;
    turns_ += turns;
    // The clock counts milliseconds modulo 2^32, as it does turn by turn.
    backend_->HeadlessWindows().Advance(static_cast<uint32_t>(static_cast<uint64_t>(turns) * 10u));
}

void TSimGame::FrameEnded(bool drawn)
{
    if (OnFrame)
        OnFrame(Frames(), drawn);
}
