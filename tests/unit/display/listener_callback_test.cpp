// Listeners that call the display back while they hear it: unregistering, finalizing,
// initializing, resizing, or destroying a listener in the middle of a notification.
// The rule (dx_draw.cpp): each call acts at once, or is refused while the display is
// busy, and a sequence goes on only while the display stays in the state it began in.
#include <functional>
#include <optional>
#include <sstream>

#include "tests/support/display_fixture.h"

namespace {

using N = DisplayNotification;

// What the acting listener does, once, when it first hears its notification.
enum class TAction { UnregisterSelf, UnregisterOther, Finalize, Initialize, Resize, DestroyOther, DestroySelf };

// Writes "name:Notification" into a shared log, acts once on `ActOn`, and unregisters
// itself when destroyed, as every listener must.
class TCallingBackListener : public TDXDrawListener {
public:
    using TDestroy = std::function<void(TCallingBackListener*)>;
    using TResize = std::function<void()>;

    TCallingBackListener(std::string name, std::vector<std::string>& log, TCustomDXDraw& display, TDestroy destroy,
                         TResize resize)
        : name_(std::move(name)), log_(log), display_(display), destroy_(std::move(destroy)),
          resize_(std::move(resize))
    {
    }
    ~TCallingBackListener() { display_.UnregisterNotify(this); }
    TCallingBackListener(const TCallingBackListener&) = delete;
    TCallingBackListener& operator=(const TCallingBackListener&) = delete;

    void DisplayNotify(TCustomDXDraw& sender, N kind) override
    {
        log_.push_back(name_ + ":" + NotificationName(kind));
        if (!Action || kind != ActOn)
            return;
        const TAction action = *Action;
        Action.reset();
        switch (action) {
        case TAction::UnregisterSelf: sender.UnregisterNotify(this); break;
        case TAction::UnregisterOther: sender.UnregisterNotify(Other); break;
        case TAction::Finalize: sender.Finalize(); break;
        case TAction::Initialize: sender.Initialize(); break;
        case TAction::Resize: resize_(); break;
        case TAction::DestroyOther: destroy_(Other); break;
        case TAction::DestroySelf: {
            const TDestroy destroy = destroy_;  // outlives this object
            destroy(this);
            return;  // gone: nothing of it may be touched
        }
        }
    }

    std::optional<TAction> Action;
    N ActOn = N::DisplayInitialized;
    TCallingBackListener* Other = nullptr;

private:
    std::string name_;
    std::vector<std::string>& log_;
    TCustomDXDraw& display_;
    TDestroy destroy_;
    TResize resize_;
};

// What starts the sequence the listeners hear.
enum class TTrigger {
    Initialize,    // on a released display
    Finalize,      // on an initialized display
    Resize,        // the client area becomes 500 x 300 on an initialized display
    Restore,       // the screen is lost and the next ReadyToDraw restores it
    Registration,  // the acting listener registers again on an initialized display
    Load,          // the display, released, is loaded
};

struct TCallbackCase {
    const char* Name;
    TTrigger Trigger;
    N ActOn;
    TAction Action;
    const char* Heard;  // the log after the trigger, entries separated by spaces
    bool Initialized;   // the display after the trigger
};

// "newer" registered last hears first and acts; "older" hears after it. Each entry is
// "listener:Notification".
const TCallbackCase kCallbackCases[] = {
    // Unregistering: the listener hears DisplayFinalized and nothing more.
    {"UnregisterSelfDuringInitialize", TTrigger::Initialize, N::DisplayInitialized, TAction::UnregisterSelf,
     "newer:DisplayInitializing older:DisplayInitializing newer:SurfaceSizeSet older:SurfaceSizeSet "
     "newer:DisplayInitialized newer:DisplayFinalized older:DisplayInitialized older:SurfaceInitialized "
     "older:SurfaceRestored",
     true},
    {"UnregisterOtherDuringResize", TTrigger::Resize, N::SurfaceFinalized, TAction::UnregisterOther,
     "newer:SurfaceFinalized older:DisplayFinalized newer:SurfaceInitialized newer:SurfaceSizeSet", true},
    {"UnregisterSelfDuringFinalize", TTrigger::Finalize, N::SurfaceFinalized, TAction::UnregisterSelf,
     "newer:SurfaceFinalized newer:DisplayFinalized older:SurfaceFinalized older:DisplayFinalized", false},

    // Finalizing: done at once; the sequence under way ends there, also for the
    // listeners not told its present notification yet.
    {"FinalizeDuringInitialize", TTrigger::Initialize, N::DisplayInitialized, TAction::Finalize,
     "newer:DisplayInitializing older:DisplayInitializing newer:SurfaceSizeSet older:SurfaceSizeSet "
     "newer:DisplayInitialized newer:SurfaceFinalized older:SurfaceFinalized newer:DisplayFinalized "
     "older:DisplayFinalized",
     false},
    {"FinalizeDuringInitializeOnItsLastNotification", TTrigger::Initialize, N::SurfaceRestored, TAction::Finalize,
     "newer:DisplayInitializing older:DisplayInitializing newer:SurfaceSizeSet older:SurfaceSizeSet "
     "newer:DisplayInitialized older:DisplayInitialized newer:SurfaceInitialized older:SurfaceInitialized "
     "newer:SurfaceRestored newer:SurfaceFinalized older:SurfaceFinalized newer:DisplayFinalized "
     "older:DisplayFinalized",
     false},
    {"FinalizeDuringResize", TTrigger::Resize, N::SurfaceInitialized, TAction::Finalize,
     "newer:SurfaceFinalized older:SurfaceFinalized newer:SurfaceInitialized newer:SurfaceFinalized "
     "older:SurfaceFinalized newer:DisplayFinalized older:DisplayFinalized",
     false},
    {"FinalizeDuringRestore", TTrigger::Restore, N::SurfaceRestored, TAction::Finalize,
     "newer:SurfaceRestored newer:SurfaceFinalized older:SurfaceFinalized newer:DisplayFinalized "
     "older:DisplayFinalized",
     false},
    {"FinalizeDuringRegistration", TTrigger::Registration, N::DisplayInitialized, TAction::Finalize,
     "newer:SurfaceSizeSet newer:DisplayInitialized newer:SurfaceFinalized older:SurfaceFinalized "
     "newer:DisplayFinalized older:DisplayFinalized",
     false},
    {"FinalizeDuringFinalizeDoesNothingMore", TTrigger::Finalize, N::SurfaceFinalized, TAction::Finalize,
     "newer:SurfaceFinalized older:SurfaceFinalized newer:DisplayFinalized older:DisplayFinalized", false},

    // Initializing: refused while the display is busy, done at once when it is settled.
    {"InitializeDuringInitializeIsRefused", TTrigger::Initialize, N::DisplayInitialized, TAction::Initialize,
     "newer:DisplayInitializing older:DisplayInitializing newer:SurfaceSizeSet older:SurfaceSizeSet "
     "newer:DisplayInitialized older:DisplayInitialized newer:SurfaceInitialized older:SurfaceInitialized "
     "newer:SurfaceRestored older:SurfaceRestored",
     true},
    {"InitializeDuringFinalizeIsRefused", TTrigger::Finalize, N::DisplayFinalized, TAction::Initialize,
     "newer:SurfaceFinalized older:SurfaceFinalized newer:DisplayFinalized older:DisplayFinalized", false},
    {"InitializeDuringResizeIsRefused", TTrigger::Resize, N::SurfaceSizeSet, TAction::Initialize,
     "newer:SurfaceFinalized older:SurfaceFinalized newer:SurfaceInitialized older:SurfaceInitialized "
     "newer:SurfaceSizeSet older:SurfaceSizeSet",
     true},
    {"InitializeDuringLoadIsDoneAndEndsTheLoadNotice", TTrigger::Load, N::SurfaceSizeSet, TAction::Initialize,
     "newer:SurfaceSizeSet newer:DisplayInitializing older:DisplayInitializing newer:SurfaceSizeSet "
     "older:SurfaceSizeSet newer:DisplayInitialized older:DisplayInitialized newer:SurfaceInitialized "
     "older:SurfaceInitialized newer:SurfaceRestored older:SurfaceRestored",
     true},

    // Resizing: refused while busy (the surface keeps the size being told).
    {"ResizeDuringResizeIsRefused", TTrigger::Resize, N::SurfaceInitialized, TAction::Resize,
     "newer:SurfaceFinalized older:SurfaceFinalized newer:SurfaceInitialized older:SurfaceInitialized "
     "newer:SurfaceSizeSet older:SurfaceSizeSet",
     true},
    {"ResizeDuringFinalizeIsRefused", TTrigger::Finalize, N::SurfaceFinalized, TAction::Resize,
     "newer:SurfaceFinalized older:SurfaceFinalized newer:DisplayFinalized older:DisplayFinalized", false},
    {"ResizeDuringRestoreIsRefused", TTrigger::Restore, N::SurfaceRestored, TAction::Resize,
     "newer:SurfaceRestored older:SurfaceRestored", true},

    // Destroying a listener: its destructor unregisters it, and it is never called again.
    {"DestroyOtherDuringInitialize", TTrigger::Initialize, N::DisplayInitialized, TAction::DestroyOther,
     "newer:DisplayInitializing older:DisplayInitializing newer:SurfaceSizeSet older:SurfaceSizeSet "
     "newer:DisplayInitialized older:DisplayFinalized newer:SurfaceInitialized newer:SurfaceRestored",
     true},
    {"DestroySelfDuringInitialize", TTrigger::Initialize, N::SurfaceInitialized, TAction::DestroySelf,
     "newer:DisplayInitializing older:DisplayInitializing newer:SurfaceSizeSet older:SurfaceSizeSet "
     "newer:DisplayInitialized older:DisplayInitialized newer:SurfaceInitialized newer:DisplayFinalized "
     "older:SurfaceInitialized older:SurfaceRestored",
     true},
    {"DestroyOtherDuringFinalize", TTrigger::Finalize, N::SurfaceFinalized, TAction::DestroyOther,
     "newer:SurfaceFinalized older:DisplayFinalized newer:DisplayFinalized", false},
};

void PrintTo(const TCallbackCase& c, std::ostream* os) { *os << c.Name; }

std::vector<std::string> HeardEntries(const char* heard)
{
    std::vector<std::string> entries;
    std::istringstream words(heard);
    for (std::string word; words >> word;)
        entries.push_back(word);
    return entries;
}

class ListenerCallback : public DisplayFixture, public ::testing::WithParamInterface<TCallbackCase> {
protected:
    ListenerCallback()
    {
        older = MakeListener("older");
        newer = MakeListener("newer");
        dxdraw->RegisterNotify(older.get());
        dxdraw->RegisterNotify(newer.get());
        log.clear();
    }
    ~ListenerCallback() override
    {
        // The listeners go before the display they are registered with.
        newer.reset();
        older.reset();
    }

    std::unique_ptr<TCallingBackListener> MakeListener(const std::string& name)
    {
        return std::make_unique<TCallingBackListener>(
            name, log, *dxdraw,
            [this](TCallingBackListener* listener) {
                if (listener == older.get())
                    older.reset();
                else if (listener == newer.get())
                    newer.reset();
            },
            [this] { SetClientSize(400, 200); });
    }

    // Brings the display to where the trigger starts, lets `newer` act, and pulls the trigger.
    void Run(const TCallbackCase& c)
    {
        if (c.Trigger != TTrigger::Initialize && c.Trigger != TTrigger::Load)
            dxdraw->Initialize();
        if (c.Trigger == TTrigger::Registration)
            dxdraw->UnregisterNotify(newer.get());  // registering again keeps it the newer
        log.clear();
        newer->Action = c.Action;
        newer->ActOn = c.ActOn;
        newer->Other = older.get();
        switch (c.Trigger) {
        case TTrigger::Initialize: dxdraw->Initialize(); break;
        case TTrigger::Finalize: dxdraw->Finalize(); break;
        case TTrigger::Resize: SetClientSize(500, 300); break;
        case TTrigger::Restore:
            ASSERT_TRUE(system.LoseScreen());
            dxdraw->ReadyToDraw();
            break;
        case TTrigger::Registration: dxdraw->RegisterNotify(newer.get()); break;
        case TTrigger::Load: dxdraw->Loaded(); break;
        }
    }

    std::unique_ptr<TCallingBackListener> older;  // registered first: hears last
    std::unique_ptr<TCallingBackListener> newer;  // registered next: hears first, and acts
};

TEST_P(ListenerCallback, HearsTheRuleAndLeavesTheDisplayConsistent)
{
    const TCallbackCase& c = GetParam();
    Run(c);
    EXPECT_EQ(log, HeardEntries(c.Heard));
    EXPECT_EQ(dxdraw->Initialized(), c.Initialized);
    EXPECT_EQ(system.DeviceLive(), c.Initialized) << "released with the display, not before";
    EXPECT_EQ(dxdraw->Surface() != nullptr, c.Initialized);
    // Settled again: a frame can be drawn exactly when the display is initialized, and
    // what is left of it works on.
    EXPECT_EQ(dxdraw->ReadyToDraw(), c.Initialized);
    log.clear();
    dxdraw->Finalize();
    dxdraw->Initialize();
    EXPECT_TRUE(dxdraw->ReadyToDraw());
    EXPECT_EQ(dxdraw->Surface()->Width(), dxdraw->Width()) << "the next Initialize reads the control's size";
}

INSTANTIATE_TEST_SUITE_P(Table, ListenerCallback, ::testing::ValuesIn(kCallbackCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A listener destroyed during a notification and a new one registered in its place: the
// new one (which may well get the old one's address) hears what registering tells it,
// then the next notifications, but never the rest of the notification under way.
TEST_F(DisplayFixture, ListenerRegisteredInPlaceOfADestroyedOneHearsOnlyTheNextNotifications)
{
    auto doomed = std::make_unique<TRecordingListener>("doomed", log);
    std::unique_ptr<TRecordingListener> replacement;
    dxdraw->RegisterNotify(doomed.get());
    dxdraw->RegisterNotify(&first);
    log.clear();
    first.Then = [&](TCustomDXDraw& sender, N kind) {
        if (kind != N::DisplayInitialized || replacement)
            return;
        sender.UnregisterNotify(doomed.get());
        doomed.reset();
        replacement = std::make_unique<TRecordingListener>("replacement", log);
        sender.RegisterNotify(replacement.get());
    };
    dxdraw->Initialize();
    const std::vector<std::string> expected{
        "first:DisplayInitializing",       "doomed:DisplayInitializing", "first:SurfaceSizeSet",
        "doomed:SurfaceSizeSet",           "first:DisplayInitialized",   "doomed:DisplayFinalized",
        "replacement:SurfaceSizeSet",      "replacement:DisplayInitialized", "replacement:SurfaceInitialized",
        "first:SurfaceInitialized",        "replacement:SurfaceRestored", "first:SurfaceRestored"};
    EXPECT_EQ(log, expected);
    dxdraw->UnregisterNotify(replacement.get());
    dxdraw->UnregisterNotify(&first);
}

}  // namespace
