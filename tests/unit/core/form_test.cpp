// Forms and their window: showing, sizing, closing, keys, placement and the order in
// which a form frees its components.
#include "skirmish/platform/core/form.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "skirmish/platform/core/control.h"
#include "skirmish/platform/core/virtual_keys.h"
#include "tests/support/window_only_backend.h"

namespace {

// Drives a form and its window through the headless backend and checks what the form's components
// hear, and in which order. The probe classes append a line here for the calls they receive, and
// tests compare the whole list, so one extra or misplaced call fails them. User actions are pushed
// as platform events and take effect when ProcessMessages runs, while direct calls on the form act
// at once. The list is a global because probes still write to it from their destructors while the
// application is being freed.
std::vector<std::string> formJournal;

class TProbeControl : public TControl {
public:
    TProbeControl(TComponent* owner, const std::string& name) : TControl(owner) { SetName(name); }
    // The entry is written before the base destructor runs, so "free Display" precedes the lines
    // other components add on being told that it goes.
    ~TProbeControl() override { formJournal.push_back("free " + Name()); }
    void FormShowing() override
    {
        formJournal.push_back(Name() + " showing, window visible " + (ParentForm()->Visible() ? "yes" : "no"));
        if (FailShowing)
            throw std::runtime_error("cannot initialize");
    }
    void FormClosing() override { formJournal.push_back(Name() + " closing"); }
    void Notification(TComponent* component, TOperation operation) override
    {
        TControl::Notification(component, operation);
        if (operation == TOperation::opRemove)
            formJournal.push_back(Name() + " told " + component->Name() + " goes");
    }
    bool FailShowing = false;

protected:
    void Resize() override { formJournal.push_back(Name() + " resized"); }
};

// The counterpart of TProbeControl that is not a control, needed to show that a form frees the two
// kinds in different turns.
class TProbeComponent : public TComponent {
public:
    TProbeComponent(TComponent* owner, const std::string& name) : TComponent(owner) { SetName(name); }
    ~TProbeComponent() override { formJournal.push_back("free " + Name()); }
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation == TOperation::opRemove)
            formJournal.push_back(Name() + " told " + component->Name() + " goes");
    }
};

class FormTest : public ApplicationTest {
protected:
    FormTest()
    {
        formJournal.clear();
        // CreateForm fills the pointer it is given. This first form becomes the main form, which
        // the closing tests depend on.
        app->CreateForm(form);
        form->SetBounds(229, 107, 696, 480);
    }

    THeadlessWindow& Window() { return static_cast<THeadlessWindow&>(form->Window()); }

    void Dispatch(TPlatformEvent::TKind kind)
    {
        TPlatformEvent event;
        event.Kind = kind;
        windows->Push(event);
        app->ProcessMessages();
    }

    TDXForm* form = nullptr;
};

TEST_F(FormTest, OuterSizeLeavesTheDesignedClientArea)
{
    EXPECT_EQ(form->Width(), 696);
    EXPECT_EQ(form->Height(), 480);
    // The frame takes 8 from the width and 27 from the height: 696 - 8 = 688 and 480 - 27 = 453.
    EXPECT_EQ(form->ClientWidth(), 688);
    EXPECT_EQ(form->ClientHeight(), 453);
}

TEST_F(FormTest, ControlsHearOfTheShowingBeforeTheWindowAppearsAndOnlyOnce)
{
    new TProbeControl(form, "Display");
    form->Show();
    form->Show();
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(formJournal, std::vector<std::string>{"Display showing, window visible no"});
}

TEST_F(FormTest, AFailureWhileShowingIsReportedAndTheWindowStillAppears)
{
    auto* display = new TProbeControl(form, "Display");
    display->FailShowing = true;
    // Run needs a quit message to return, so it is queued beforehand. The exception must end up in
    // ErrorReports and not leave Run.
    app->Terminate();
    app->Run();  // shows the main form, then reaches the quit message
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(windows->ErrorReports(), std::vector<std::string>{"cannot initialize"});
}

TEST_F(FormTest, ClientAlignedControlFollowsTheClientAreaAtOnce)
{
    auto* display = new TProbeControl(form, "Display");
    auto* free = new TProbeControl(form, "Free");
    free->SetBounds(5, 6, 70, 80);
    display->SetBounds(0, 0, 10, 10);
    display->SetAlign(TAlign::alClient);
    EXPECT_EQ(display->Width(), 688);
    EXPECT_EQ(display->Height(), 453);
    display->SetBounds(3, 3, 100, 100);  // an aligned control stays aligned
    EXPECT_EQ(display->Left(), 0);
    EXPECT_EQ(display->Width(), 688);

    // The pushed size is that of the client area, so 800 x 600 reaches the control unreduced;
    // being an event, it needs ProcessMessages first.
    windows->PushResize(Window(), 800, 600);
    app->ProcessMessages();
    EXPECT_EQ(display->Width(), 800);
    EXPECT_EQ(display->Height(), 600);
    EXPECT_EQ(free->Width(), 70);

    // SetBounds takes the outer size, so the frame comes off again: 408 - 8 = 400 and 327 - 27 =
    // 300.
    form->SetBounds(0, 0, 408, 327);
    EXPECT_EQ(display->Width(), 400);
    EXPECT_EQ(display->Height(), 300);
}

TEST_F(FormTest, CloseRequestTellsControlsThenEndsTheApplication)
{
    new TProbeControl(form, "Display");
    Dispatch(TPlatformEvent::TKind::CloseRequest);
    EXPECT_EQ(formJournal, std::vector<std::string>{"Display closing"});
    EXPECT_TRUE(app->Terminated());
}

TEST_F(FormTest, ClosingASecondFormOnlyHidesIt)
{
    TForm* other = nullptr;
    app->CreateForm(other);
    other->Show();
    other->Close();
    EXPECT_FALSE(other->Visible());
    // Had Close asked the application to quit, this would handle the request before Terminated is
    // checked.
    app->ProcessMessages();
    EXPECT_FALSE(app->Terminated());
    EXPECT_EQ(app->MainForm(), form);
}

TEST_F(FormTest, KeyDownReachesOnKeyDownWithModifiersAndRepeats)
{
    std::vector<std::pair<uint16_t, TShiftState>> keys;
    form->OnKeyDown = [&](TComponent* sender, uint16_t& key, TShiftState shift) {
        EXPECT_EQ(sender, form);
        keys.emplace_back(key, shift);
    };
    const TShiftState alt{false, true, false};
    windows->PushKeyDown(VK::Return, alt);
    windows->PushKeyDown('A', {}, false);
    // Marked as a repeat, this key must still arrive as a call of its own, which makes three
    // entries.
    windows->PushKeyDown('A', {}, true);
    app->ProcessMessages();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].first, VK::Return);
    EXPECT_EQ(keys[0].second, alt);
    EXPECT_EQ(keys[2].first, 'A');
}

TEST_F(FormTest, AnErrorInAKeyHandlerIsReportedAndTheLoopGoesOn)
{
    int calls = 0;
    form->OnKeyDown = [&](TComponent*, uint16_t&, TShiftState) {
        if (++calls == 1)
            throw std::runtime_error("Display mode cannot be changed (640x480 8bit)");
    };
    windows->PushKeyDown(VK::Return);
    windows->PushKeyDown(VK::Return);
    // Both keys are already queued, so the second call comes from the same run of the loop that
    // caught the first error.
    app->ProcessMessages();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(windows->ErrorReports(), std::vector<std::string>{"Display mode cannot be changed (640x480 8bit)"});
}

TEST_F(FormTest, FreesControlsFirstThenTheRestLastCreatedFirst)
{
    new TProbeComponent(form, "Images");
    new TProbeControl(form, "Display");
    new TProbeComponent(form, "Timer");
    new TProbeComponent(form, "Sprites");
    // Frees the form along with its components and leaves the fixture's form pointer dangling.
    // Display goes first although it was created second; the others follow in reverse order of
    // creation. The components that remain are told in order of creation, and Images, freed last,
    // has nobody left to tell.
    app.reset();
    // clang-format off
    const std::vector<std::string> expected = {
        "free Display",
        "Images told Display goes", "Timer told Display goes", "Sprites told Display goes",
        "free Sprites", "Images told Sprites goes", "Timer told Sprites goes",
        "free Timer", "Images told Timer goes",
        "free Images",
    };
    // clang-format on
    EXPECT_EQ(formJournal, expected);
}

TEST_F(FormTest, PlacementSavedIsRestoredOnceWithItsState)
{
    Window().SetMaximized(true);
    form->SaveWindowPlacement();
    // Undone after saving, so the maximized state found at the end can only come from the saved
    // placement.
    Window().SetMaximized(false);
    // Without a border the client area equals the bounds, so 640 stays 640 instead of shrinking to
    // 632.
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetBounds(0, 0, 640, 480);
    EXPECT_EQ(form->ClientWidth(), 640);
    form->RestoreWindowPlacement();
    form->SetBorderStyle(TFormBorderStyle::bsSizeable);
    EXPECT_EQ(form->Window().BoundsRect(), Bounds(229, 107, 696, 480));
    EXPECT_EQ(form->ClientWidth(), 688);
    TWindowPlacement placement;
    ASSERT_TRUE(form->Window().GetPlacement(placement));
    EXPECT_TRUE(placement.Maximized);

    form->SetBounds(1, 2, 300, 200);
    form->RestoreWindowPlacement();  // forgotten after the first restore
    EXPECT_EQ(form->Window().BoundsRect(), Bounds(1, 2, 300, 200));
}

TEST_F(FormTest, HiddenPointerOfAControlIsTheWindowsPointer)
{
    auto* display = new TProbeControl(form, "Display");
    display->SetCursor(crNone);
    EXPECT_FALSE(Window().CursorVisible());
    display->SetCursor(crDefault);
    EXPECT_TRUE(Window().CursorVisible());
}

}  // namespace
