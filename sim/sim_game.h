// One game of skirmish on the headless backend, driven turn by turn with a fake clock:
// each turn advances the clock by 10 ms, dispatches that turn's events as window
// messages and then lets the frame timer fire, which runs at most one frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "game/game_session.h"
#include "replay/input_script.h"

class TApplication;
class TForm1;
class THeadlessBackend;
class THeadlessWindow;

struct TSimGameSettings {
    int ClientWidth = 688;
    int ClientHeight = 453;
    bool FullScreen = false;  // as if Alt+Enter were pressed before the first frame
    // The main window's stored description; empty for the one built into the program.
    std::string_view Description;
    // Called once the form is made and before its window is first shown, so that a
    // failure switch of the headless machine can already be set for the display's
    // automatic initialization.
    std::function<void(THeadlessBackend&)> BeforeShow;
};

class TSimGame final : private TGameSessionObserver {
public:
    // Called after each frame handler returned: the frame number (from 1) and whether
    // the display was ready (the frame was drawn and shown).
    using TFrameObserver = std::function<void(int64_t frame, bool drawn)>;

    // Builds the application, reads the stored form (FormCreate runs), shows the window
    // with the input focus and, if asked, switches to full screen. Errors of the form
    // description reach the caller.
    explicit TSimGame(const TSimGameSettings& settings = {});
    ~TSimGame();
    TSimGame(const TSimGame&) = delete;
    TSimGame& operator=(const TSimGame&) = delete;

    // One turn. Returns true when a frame ran in it.
    bool Turn(const std::vector<TScriptEvent>& events);
    // `turns` turns without events while no frame can run (FramesCanRun false): they move
    // the clock and nothing else, so they are done at once, however many.
    void Wait(int64_t turns);
    // Applies one event of the script (usually done by Turn).
    void Apply(const TScriptEvent& event);

    // True once the window has been closed (the quit message was reached).
    bool Ended() const;
    // False while no frame can run until some event changes that: the frame timer is not
    // the application's idle handler (the game is in the background, or the timer is off).
    bool FramesCanRun() const;
    // "won", "lost" or "escape" once Ended.
    const char* Ending() const;

    int64_t Frames() const { return session_->Frames(); }
    int64_t Turns() const { return turns_; }
    TGameSession& Session() const { return *session_; }
    TForm1& Form() const;
    THeadlessBackend& Backend() const { return *backend_; }
    THeadlessWindow& Window() const;

    TFrameObserver OnFrame;

private:
    void FrameEnded(bool drawn) override;
    TApplication& Application() const;

    THeadlessBackend* backend_ = nullptr;  // owned by the session's application
    std::unique_ptr<TGameSession> session_;
    int64_t turns_ = 0;
    bool held_[256] = {};
};
