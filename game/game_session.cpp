// Putting one game together, and telling the observers about its frames.
#include "game/game_session.h"

#include <algorithm>

#include "game/form1.h"
#include "game/form1_description.h"
#include "game/game_classes.h"
#include "skirmish/platform/core/application.h"
#include "skirmish/platform/core/backend.h"
#include "skirmish/platform/core/timer.h"
#include "skirmish/platform/display/dx_draw.h"
#include "skirmish/platform/images/dx_image_list.h"
#include "skirmish/platform/input/dx_input.h"

// Builds the application and main window, then puts itself between the frame timer and the form's
// handler, and behind the input's foreground test. Each firing passes through RunFrameWith, which
// tells the observers before and after the handler runs.
TGameSession::TGameSession(std::unique_ptr<TBackend> backend, const TGameSessionSettings& settings)
    : application_(std::make_unique<TApplication>(std::move(backend)))
{
    application_->Title = settings.Title;
    // CreateForm makes the components by the class names in the description, so the names must be
    // known first.
    RegisterFormComponentClasses();
    application_->Initialize();
    application_->CreateForm(Form1, settings.Description.empty() ? Form1Description() : settings.Description);
    // The handler the description bound stays the frame (a description may bind none: the
    // firing is then a frame that does nothing); the session only runs it.
    Form1->DXTimer1->OnTimer = [this, frame = Form1->DXTimer1->OnTimer](TComponent* sender, int lagCount) {
        RunFrameWith(frame, sender, lagCount);
    };
    Form1->DXInput1->SetForegroundTest([this] { return ForegroundTest(); });
}

// The handlers set above hold this session's address. Members are destroyed in reverse order,
// observers_ before application_, so the application is ended here while the observer list still
// exists.
TGameSession::~TGameSession() { application_.reset(); }

void TGameSession::AddObserver(TGameSessionObserver& observer) { observers_.push_back(&observer); }

void TGameSession::RemoveObserver(TGameSessionObserver& observer)
{
    // Removes every entry of an observer added twice; one never added changes nothing.
    observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer), observers_.end());
}

TForm1& TGameSession::Form() const { return *Form1; }

bool TGameSession::Ended() const { return application_->Terminated(); }

const char* TGameSession::Ending() const { return GameEnding(); }

void TGameSession::ShowShipAsIcon()
{
    const TPictureCollectionItem& ship = Form1->DXImageList1->Items().Find("joueur");
    Form1->Window().SetIcon(ship.Picture(), ship.TransparentColor);
}

void TGameSession::Run() { application_->Run(); }

void TGameSession::RunFrameWith(const TDXTimerEvent& frame, TComponent* sender, int lagCount)
{
    // Counted before the observers are told, so Frames() already includes this frame in
    // FrameStarting.
    ++frames_;
    for (TGameSessionObserver* observer : observers_)
        observer->FrameStarting();
    // Read after FrameStarting, so only the handler's own pictures count: 41 before and 42 after
    // means drawn, 41 and 41 not.
    const int64_t presentsBefore = PresentsSoFar();
    try {
        if (frame)
            frame(sender, lagCount);
    } catch (...) {
        for (TGameSessionObserver* observer : observers_)
            observer->FrameEnded(false);
        throw;
    }
    const bool drawn = PresentsSoFar() != presentsBefore;
    for (TGameSessionObserver* observer : observers_)
        observer->FrameEnded(drawn);
}

int64_t TGameSession::PresentsSoFar() const
{
    // Without a form or display the count stays 0, so the frame is reported as not drawn.
    return Form1 && Form1->DXDraw1 ? Form1->DXDraw1->Presents() : 0;
}

bool TGameSession::ForegroundTest() const
{
    // Read once, so that the observers and the input get the same answer.
    const bool foreground = Form1->Window().HasInputFocus();
    for (TGameSessionObserver* observer : observers_)
        observer->ForegroundTested(foreground);
    return foreground;
}
