// One game of skirmish put together: the application on a backend, the main window made
// from its stored description, the player's ship as the window's icon. The programs,
// the recorder, the simulator and the benchmarks all start the game through it and follow
// it through its observers, so that none of them rewires the form's handlers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "skirmish/platform/core/events.h"

class TApplication;
class TBackend;
class TComponent;
class TForm1;

// What a session tells the programs and tools that watch the game. Each is called on
// the game's thread, from inside the message loop.
class TGameSessionObserver {
public:
    // The frame timer fired: the game's frame handler is about to run.
    virtual void FrameStarting() {}
    // The frame handler returned, or threw (then `drawn` is false and the exception goes
    // on to the application); `drawn`: a picture was handed to the screen in it.
    virtual void FrameEnded(bool drawn) { (void)drawn; }
    // The game asked whether it may read its devices; when not (`foreground` false, its
    // window is not in front) it reads a keyboard with no key down and a stick at rest.
    virtual void ForegroundTested(bool foreground) { (void)foreground; }

protected:
    ~TGameSessionObserver() = default;
};

struct TGameSessionSettings {
    std::string Title = "skirmish";  // the application's title
    // The main window's stored description; empty for the one built into the program.
    std::string_view Description;
};

class TGameSession {
public:
    // Makes the application on `backend` and the main window (FormCreate builds the game);
    // the window is not shown yet. Errors of the description reach the caller.
    explicit TGameSession(std::unique_ptr<TBackend> backend, const TGameSessionSettings& settings = {});
    ~TGameSession();
    TGameSession(const TGameSession&) = delete;
    TGameSession& operator=(const TGameSession&) = delete;

    // `observer` is told from now on; it must stay until it is removed or the session ends.
    void AddObserver(TGameSessionObserver& observer);
    void RemoveObserver(TGameSessionObserver& observer);

    // The player's ship as the window's icon, its black left out as in the game.
    void ShowShipAsIcon();
    // Shows the main window and runs the message loop until the window is closed.
    void Run();

    TApplication& Application() const { return *application_; }
    TForm1& Form() const;
    // True once the window has been closed (the quit message was reached).
    bool Ended() const;
    // How the game ended: "won", "lost" or "escape" (the player quit or closed the window).
    const char* Ending() const;
    // Frame timer firings so far (each ran the frame handler, drawn or not).
    int64_t Frames() const { return frames_; }

private:
    void RunFrameWith(const TDXTimerEvent& frame, TComponent* sender, int lagCount);
    bool ForegroundTest() const;
    // Pictures the main window's display has handed to the screen so far.
    int64_t PresentsSoFar() const;

    std::unique_ptr<TApplication> application_;
    std::vector<TGameSessionObserver*> observers_;
    int64_t frames_ = 0;
};
