/// \file
/// TApplication: the message loop, idle processing, activation, the standard error
/// report and the forms of the program. It owns the backend and makes it current.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "skirmish/platform/core/component.h"
#include "skirmish/platform/core/form_reader.h"
#include "skirmish/platform/core/window_system.h"

class TBackend;
class TForm;

/// The idle handler: called each time the message loop finds no event waiting. Returns
/// how many milliseconds may pass before it wants to be called again (0: at once; the
/// loop then does not wait), or a negative value when only an event can give it work.
class TIdleHandler {
public:
    /// Does the idle work; returns the milliseconds until the next call (see above).
    virtual int ApplicationIdle() = 0;

protected:
    ~TIdleHandler() = default;
};

/// Told when the application becomes active (one of its windows has the input focus) or inactive.
class TActivationListener {
public:
    /// The application became active (true) or inactive.
    virtual void ApplicationActiveChanged(bool active) = 0;

protected:
    ~TActivationListener() = default;
};

/// The program: its message loop, its forms and its backend.
class TApplication : public TComponent {
public:
    /// Takes the backend and makes it the current one.
    explicit TApplication(std::unique_ptr<TBackend> backend);
    /// Frees the forms (while the backend still exists), then the backend.
    ~TApplication() override;

    /// Nothing to prepare here; kept for the program's usual start.
    void Initialize() {}

    /// Creates a form owned by the application, sets `reference` to it, reads its stored
    /// description (if any; OnCreate runs at its end) and makes the first form the main
    /// form. On failure nothing of the form remains, `reference` is null and the error
    /// (EReadError for the description) reaches the caller.
    template <class TFormClass>
    TFormClass* CreateForm(TFormClass*& reference, std::string_view description = {})
    {
        std::unique_ptr<TFormClass> form(new TFormClass(this));
        reference = form.get();
        try {
            if (!description.empty())
                ReadForm(*form, description);
        } catch (...) {
            reference = nullptr;
            throw;
        }
        FormCreated(form.get());
        return form.release();
    }

    /// Shows the main form and runs the message loop until the quit message arrives.
    void Run();
    /// Posts the quit message: the loop stops when it reaches it.
    void Terminate();
    /// True once the quit message has been reached.
    bool Terminated() const { return terminated_; }

    /// One turn of the loop: dispatch one waiting event, or else run the idle handler
    /// and wait as long as it allows.
    void HandleMessage();
    /// Dispatches every waiting event; stops at the quit message.
    void ProcessMessages();
    /// Runs the idle handler once; returns its answer (negative when there is none).
    int DoIdle();

    /// The first form created; closing it ends the program.
    TForm* MainForm() const { return mainForm_; }
    /// True while one of the application's windows has the input focus.
    bool Active() const { return active_; }

    /// The handler the loop calls when no event waits (null: none).
    ///@{
    TIdleHandler* IdleHandler() const { return idleHandler_; }
    void SetIdleHandler(TIdleHandler* handler) { idleHandler_ = handler; }
    ///@}
    /// The listeners told of each change of Active.
    ///@{
    void AddActivationListener(TActivationListener* listener);
    void RemoveActivationListener(TActivationListener* listener);
    ///@}

    /// The standard error report: the exception's message in a message box (standard
    /// error without a desktop).
    ///@{
    void HandleException(const std::exception& error);
    void ShowErrorMessage(const std::string& message);
    ///@}

    /// The backend the application owns.
    TBackend& Backend() const { return *backend_; }
    /// Caption of the error report.
    std::string Title;

    void Notification(TComponent* component, TOperation operation) override;

private:
    void FormCreated(TForm* form);
    void Dispatch(const TPlatformEvent& event);
    void SetActive(bool active);
    TForm* FormOfWindow(const TNativeWindow* window) const;

    std::unique_ptr<TBackend> backend_;
    TForm* mainForm_ = nullptr;
    TIdleHandler* idleHandler_ = nullptr;
    std::vector<TActivationListener*> activationListeners_;
    bool active_ = true;  // counts as active from its creation
    bool terminated_ = false;
};

/// The application of the process, set while one exists.
extern TApplication* Application;
