// TApplication: the message loop with idle processing, activation and the error report.
#include "skirmish/platform/core/application.h"

#include <algorithm>

#include "skirmish/platform/core/backend.h"
#include "skirmish/platform/core/form.h"
#include "skirmish/platform/errors/exceptions.h"

// Runs the program's event loop: Run shows the main form, then takes events from the backend's
// windows one by one and hands them to the form whose window they name. A quit event only ends the
// loop, and a focus event first updates the active state. The idle handler gets its turn when no
// event waits. Standard exceptions from forms, listeners and the idle handler end in the error
// report, so the loop goes on after them. The constructor sets this pointer and the destructor
// clears it.
TApplication* Application = nullptr;

TApplication::TApplication(std::unique_ptr<TBackend> backend) : TComponent(nullptr), backend_(std::move(backend))
{
    if (Application)
        throw EPlatformError("An application already exists");
    if (!backend_)
        throw EPlatformError("The application needs a backend");
    SetCurrentBackend(backend_.get());
    Application = this;
}

TApplication::~TApplication()
{
    // The forms use the backend's windows: they go before it.
    while (ComponentCount() > 0)
        delete Components(ComponentCount() - 1);
    idleHandler_ = nullptr;
    // A backend that someone else has made current stays so; our own is withdrawn before it is
    // destroyed, so that no dangling pointer remains.
    if (HasCurrentBackend() && &CurrentBackend() == backend_.get())
        SetCurrentBackend(nullptr);
    backend_.reset();
    Application = nullptr;
}

void TApplication::FormCreated(TForm* form)
{
    if (!mainForm_)
        mainForm_ = form;
}

void TApplication::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // This arrives from the destructor of TComponent, when the form part is already gone, so the
    // pointer is only compared.
    if (operation == TOperation::opRemove && component == mainForm_)
        mainForm_ = nullptr;
}

void TApplication::Run()
{
    if (!mainForm_)
        return;
    try {
        mainForm_->Show();
    } catch (const std::exception& error) {
        HandleException(error);
    }
    while (!terminated_)
        HandleMessage();
}

void TApplication::Terminate() { backend_->Windows().PostQuit(); }

void TApplication::HandleMessage()
{
    TPlatformEvent event;
    if (backend_->Windows().WaitEvent(event, 0)) {
        Dispatch(event);
        return;
    }
    // Nothing waiting: idle time. Then sleep until an event comes or the idle handler
    // wants to run again, so that the loop never spins.
    const int wait = DoIdle();
    // An answer of 15 waits at most 15 milliseconds, a negative one until an event comes, and 0
    // goes straight back to the loop. The idle handler may have met the quit event through
    // ProcessMessages, and waiting after that could block the end of the program.
    if (wait != 0 && !terminated_ && backend_->Windows().WaitEvent(event, wait < 0 ? -1 : wait))
        Dispatch(event);
}

void TApplication::ProcessMessages()
{
    TPlatformEvent event;
    while (!terminated_ && backend_->Windows().WaitEvent(event, 0))
        Dispatch(event);
}

int TApplication::DoIdle()
{
    if (!idleHandler_)
        return -1;
    try {
        return idleHandler_->ApplicationIdle();
    } catch (const std::exception& error) {
        HandleException(error);
        return 0;
    }
}

void TApplication::Dispatch(const TPlatformEvent& event)
{
    switch (event.Kind) {
    case TPlatformEvent::TKind::Quit: terminated_ = true; return;
    case TPlatformEvent::TKind::FocusGained: SetActive(true); break;
    case TPlatformEvent::TKind::FocusLost: SetActive(false); break;
    default: break;
    }
    if (TForm* form = FormOfWindow(event.Window)) {
        try {
            form->HandleEvent(event);
        } catch (const std::exception& error) {
            HandleException(error);
        }
    }
}

TForm* TApplication::FormOfWindow(const TNativeWindow* window) const
{
    // An event that names no window goes to the main form, if there is one.
    if (!window)
        return mainForm_;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* form = dynamic_cast<TForm*>(Components(i)))
            if (&form->Window() == window)
                return form;
    return nullptr;
}

void TApplication::SetActive(bool active)
{
    if (active_ == active)
        return;
    active_ = active;
    // Walks a copy, as a listener may add or remove listeners during its call. The search skips
    // those removed meanwhile, which may no longer exist; those added meanwhile are not told of
    // this change.
    const std::vector<TActivationListener*> listeners = activationListeners_;
    for (TActivationListener* listener : listeners)
        if (std::find(activationListeners_.begin(), activationListeners_.end(), listener) !=
            activationListeners_.end()) {
            try {
                listener->ApplicationActiveChanged(active);
            } catch (const std::exception& error) {
                HandleException(error);
            }
        }
}

void TApplication::AddActivationListener(TActivationListener* listener)
{
    if (std::find(activationListeners_.begin(), activationListeners_.end(), listener) == activationListeners_.end())
        activationListeners_.push_back(listener);
}

void TApplication::RemoveActivationListener(TActivationListener* listener)
{
    std::erase(activationListeners_, listener);
}

void TApplication::HandleException(const std::exception& error) { ShowErrorMessage(error.what()); }

void TApplication::ShowErrorMessage(const std::string& message)
{
    backend_->Windows().ShowErrorReport(Title.empty() ? "Error" : Title, message);
}
