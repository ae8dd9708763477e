// The sprite engine component and its display: the surface following the display's
// initializations, binding and unbinding in every order, and the per-frame calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "skirmish/platform/core/backend.h"
#include "skirmish/platform/core/form.h"
#include "skirmish/platform/core/form_reader.h"
#include "skirmish/platform/display/dx_draw.h"
#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/headless/headless_backend.h"
#include "skirmish/sprite/dx_sprite_engine.h"
#include "tests/support/log_sprite.h"

namespace {

using sprite_test::TLog;
using sprite_test::TLogSprite;

// Drives a sprite engine component through binding, initializing, finalizing, resizing and losing
// its display, and checks which surface the engine holds after each step. The fixture puts one
// display and one component on a form and hangs a logging sprite in the component's engine, so the
// shared log shows whether a move, a draw or a release reached the tree. Tests bind through
// SetDXDraw or SetProperty, and a second fixture goes the whole way from form text. The backend is
// made current before the form is built and stays current until the form is gone.
class DXSpriteEngine : public ::testing::Test {
protected:
    DXSpriteEngine()
    {
        SetCurrentBackend(&backend);
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(229, 107, 696, 480);
        dxdraw = new TDXDraw(form.get());
        dxdraw->SetBounds(0, 0, 688, 453);
        component = new TDXSpriteEngine(form.get());
        sprite = new TLogSprite(&component->Engine(), log, "s");
        sprite->Width = 10;
        sprite->Height = 10;
    }
    ~DXSpriteEngine() override
    {
        // The form goes first, by hand: its component frees the sprite, which still writes "free
        // s" to the log. Left to member destruction, the log, declared after the form, would
        // already be gone.
        form.reset();
        SetCurrentBackend(nullptr);
    }

    const TSpriteEngine& Engine() const { return component->Engine(); }

    // The size passed in is the one left from the last attachment, or 0 x 0 if there has been
    // none: detaching clears the surface but not the bounds.
    void ExpectDetachedWithSize(int width, int height)
    {
        EXPECT_EQ(Engine().Surface(), nullptr);
        EXPECT_EQ(Engine().SurfaceBounds(), (TRect{0, 0, width, height}));
        EXPECT_EQ(Engine().Width, width);
        EXPECT_EQ(Engine().Height, height);
    }

    // The size is read from the display's surface, so this check fits any display; tests that care
    // about the numbers compare them separately.
    void ExpectAttachedTo(const TCustomDXDraw& display)
    {
        // A failed ASSERT leaves this helper only, not the calling test, but it does keep the null
        // surface from being dereferenced below.
        ASSERT_NE(display.Surface(), nullptr);
        EXPECT_EQ(Engine().Surface(), display.Surface());
        const int width = display.Surface()->Width();
        const int height = display.Surface()->Height();
        EXPECT_EQ(Engine().SurfaceBounds(), (TRect{0, 0, width, height}));
        EXPECT_EQ(Engine().Width, width);
        EXPECT_EQ(Engine().Height, height);
    }

    THeadlessBackend backend;
    std::unique_ptr<TForm> form;
    TDXDraw* dxdraw = nullptr;             // owned by the form
    TDXSpriteEngine* component = nullptr;  // owned by the form
    TLog log;
    TLogSprite* sprite = nullptr;  // owned by the engine
};

TEST_F(DXSpriteEngine, BeforeTheFirstInitializeThereIsNothingToDrawOn)
{
    component->SetDXDraw(dxdraw);
    ExpectDetachedWithSize(0, 0);
    component->Draw();
    // The engine is also drawn directly, past the component, because its own Draw has to cope with
    // a null surface too.
    component->Engine().Draw();
    EXPECT_EQ(Engine().DrawnCount(), 0);
    EXPECT_TRUE(log.empty());
}

// The binding exists before there is a surface, so the attachment has to come from the display's
// notification during Initialize.
TEST_F(DXSpriteEngine, InitializingTheBoundDisplayAttachesItsSurface)
{
    component->SetDXDraw(dxdraw);
    dxdraw->Initialize();
    ExpectAttachedTo(*dxdraw);
    EXPECT_EQ(Engine().Width, 688);
    EXPECT_EQ(Engine().Height, 453);
    component->Draw();
    EXPECT_EQ(log, (TLog{"draw s"}));
    EXPECT_EQ(Engine().DrawnCount(), 1);
}

// No Initialize follows the assignment, so SetDXDraw itself has to notice the ready display and
// pass its surface on.
TEST_F(DXSpriteEngine, BindingToAnInitializedDisplayAttachesDuringTheAssignment)
{
    dxdraw->Initialize();
    component->SetDXDraw(dxdraw);
    EXPECT_EQ(component->DXDraw(), dxdraw);
    ExpectAttachedTo(*dxdraw);
}

// The display stays initialized throughout; the empty log therefore comes from the missing link
// and not from a missing surface.
TEST_F(DXSpriteEngine, UnbindingDetachesButKeepsTheSize)
{
    dxdraw->Initialize();
    component->SetDXDraw(dxdraw);
    component->SetDXDraw(nullptr);
    EXPECT_EQ(component->DXDraw(), nullptr);
    ExpectDetachedWithSize(688, 453);
    component->Draw();
    EXPECT_TRUE(log.empty()) << "no display, no drawing";
}

// Assigning the same display twice must not end in the detached state that the unbinding half of a
// rebind would leave.
TEST_F(DXSpriteEngine, RebindingTheSameDisplayAttachesAgain)
{
    dxdraw->Initialize();
    component->SetDXDraw(dxdraw);
    component->SetDXDraw(dxdraw);
    EXPECT_EQ(component->DXDraw(), dxdraw);
    ExpectAttachedTo(*dxdraw);
}

TEST_F(DXSpriteEngine, FinalizeDetachesAndANewInitializeTakesTheNewSize)
{
    component->SetDXDraw(dxdraw);
    dxdraw->Initialize();
    // Finalize takes the surface away but leaves the link in place, which is why the second
    // Initialize below attaches without another SetDXDraw.
    dxdraw->Finalize();
    ExpectDetachedWithSize(688, 453);
    component->Draw();
    EXPECT_TRUE(log.empty()) << "a finalized display is not drawn on";

    dxdraw->SetBounds(0, 0, 320, 240);
    dxdraw->Initialize();
    // Checked first so that a display which ignored the new bounds is not mistaken for an engine
    // that kept 688 x 453.
    ASSERT_EQ(dxdraw->Surface()->Width(), 320);
    ASSERT_EQ(dxdraw->Surface()->Height(), 240);
    ExpectAttachedTo(*dxdraw);
    EXPECT_EQ(Engine().Width, 320);
    EXPECT_EQ(Engine().Height, 240);
}

TEST_F(DXSpriteEngine, WithoutADisplayMoveAndFreeKilledStillRun)
{
    component->Move(16);
    EXPECT_EQ(log, (TLog{"move s"}));
    component->Draw();
    EXPECT_EQ(log, (TLog{"move s"}));
    // After FreeKilled the fixture's sprite pointer dangles; nothing may use it from here on.
    sprite->Kill();
    component->FreeKilled();
    EXPECT_EQ(log, (TLog{"move s", "free s"}));
    EXPECT_EQ(Engine().ChildCount(), 0);
}

TEST_F(DXSpriteEngine, MovingToAnotherDisplayFollowsTheNewOne)
{
    // The second display gets a form of its own so that it can be destroyed while the fixture's
    // form, with the component on it, lives on.
    auto otherForm = std::make_unique<TForm>(nullptr);
    auto* other = new TDXDraw(otherForm.get());
    other->SetBounds(0, 0, 200, 100);
    dxdraw->Initialize();
    other->Initialize();
    component->SetDXDraw(dxdraw);
    component->SetDXDraw(other);
    ExpectAttachedTo(*other);
    dxdraw->Finalize();
    ExpectAttachedTo(*other);  // the old display no longer reaches the engine
    otherForm.reset();
    EXPECT_EQ(component->DXDraw(), nullptr);
}

TEST_F(DXSpriteEngine, ADisplayDestroyedFirstUnbindsTheEngine)
{
    component->SetDXDraw(dxdraw);
    dxdraw->Initialize();
    // The form still owns the display at this point, so the display must leave the form's list as
    // it dies; otherwise the fixture's destructor would delete it a second time.
    delete dxdraw;
    dxdraw = nullptr;
    EXPECT_EQ(component->DXDraw(), nullptr);
    ExpectDetachedWithSize(688, 453);
    component->Draw();
    component->Move(16);
    EXPECT_EQ(log, (TLog{"move s"}));
}

TEST_F(DXSpriteEngine, ADisplayOfAnotherOwnerDestroyedFirstUnbindsTheEngine)
{
    // Display and component share no owner here, so the unbinding cannot depend on a common form
    // passing the news on.
    auto otherForm = std::make_unique<TForm>(nullptr);
    auto* other = new TDXDraw(otherForm.get());
    other->SetBounds(0, 0, 64, 48);
    other->Initialize();
    component->SetDXDraw(other);
    ExpectAttachedTo(*other);
    otherForm.reset();
    EXPECT_EQ(component->DXDraw(), nullptr);
    EXPECT_EQ(Engine().Surface(), nullptr);
}

TEST_F(DXSpriteEngine, AComponentDestroyedFirstIsNeverCalledByTheDisplayAgain)
{
    // Decided behaviour: the component unregisters in its destructor. The display's
    // later notifications must not reach the freed component (the sanitizers check).
    dxdraw->Initialize();
    component->SetDXDraw(dxdraw);
    log.clear();
    delete component;
    component = nullptr;
    EXPECT_EQ(log, (TLog{"free s"})) << "the tree goes with the component";
    // The display was still initialized when the component died, so this sequence sends it through
    // both kinds of change with the old listener gone.
    dxdraw->Finalize();
    dxdraw->Initialize();
    dxdraw->Finalize();
}

TEST_F(DXSpriteEngine, TheStoredLinkBindsTheDisplay)
{
    dxdraw->Initialize();
    TFormProperty property;
    property.Name = "DXDraw";
    property.Value.Kind = TFormValue::TKind::Component;
    property.Value.Text = "DXDraw1";
    // The reference is already resolved, as the form reader would hand it over; no component on
    // this form has been given the name in Text.
    property.Value.Reference = dxdraw;
    EXPECT_TRUE(component->SetProperty(property));
    EXPECT_EQ(component->DXDraw(), dxdraw);
    ExpectAttachedTo(*dxdraw);
}

// Two kinds of refusal are kept apart: a bad value for the known property throws, while an unknown
// property name returns false so that the caller can decide what to do.
TEST_F(DXSpriteEngine, AStoredLinkToSomethingElseIsRefused)
{
    TFormProperty property;
    property.Name = "DXDraw";
    property.Value.Kind = TFormValue::TKind::Component;
    property.Value.Text = "DXSpriteEngine1";
    property.Value.Reference = component;
    EXPECT_THROW(component->SetProperty(property), EReadError);
    property.Value.Kind = TFormValue::TKind::Identifier;
    property.Value.Text = "Nowhere";
    property.Value.Reference = nullptr;
    EXPECT_THROW(component->SetProperty(property), EReadError);
    EXPECT_EQ(component->DXDraw(), nullptr);
    property.Name = "Tag";
    EXPECT_FALSE(component->SetProperty(property));
}

TEST_F(DXSpriteEngine, ANilLinkUnbinds)
{
    component->SetDXDraw(dxdraw);
    TFormProperty property;
    property.Name = "DXDraw";
    property.Value.Kind = TFormValue::TKind::Identifier;
    // The word "nil" is the identifier that is accepted without a component behind it; "Nowhere"
    // in the test above throws.
    property.Value.Text = "nil";
    EXPECT_TRUE(component->SetProperty(property));
    EXPECT_EQ(component->DXDraw(), nullptr);
}

// The component as the stored form description creates and links it.
class DXSpriteEngineStored : public ::testing::Test {
protected:
    DXSpriteEngineStored()
    {
        SetCurrentBackend(&backend);
        // The factories are looked up by the class names used in the form text. The form's own
        // class needs no entry, since the form already exists and is passed to ReadForm.
        registry.Register("TDXDraw", [](TComponent* owner) -> TComponent* { return new TDXDraw(owner); });
        registry.Register("TDXSpriteEngine",
                          [](TComponent* owner) -> TComponent* { return new TDXSpriteEngine(owner); });
        form = std::make_unique<TForm>(nullptr);
    }
    ~DXSpriteEngineStored() override
    {
        form.reset();
        SetCurrentBackend(nullptr);
    }

    THeadlessBackend backend;
    TClassRegistry registry;
    std::unique_ptr<TForm> form;
};

TEST_F(DXSpriteEngineStored, TheStoredDescriptionLinksTheDisplay)
{
    ReadForm(*form,
             "object Form1: TForm\n"
             "  object DXDraw1: TDXDraw\n"
             "    Width = 64\n"
             "    Height = 48\n"
             "  end\n"
             "  object DXSpriteEngine1: TDXSpriteEngine\n"
             "    DXDraw = DXDraw1\n"
             "  end\n"
             "end\n",
             registry);
    auto* display = dynamic_cast<TDXDraw*>(form->FindComponent("DXDraw1"));
    auto* engine = dynamic_cast<TDXSpriteEngine*>(form->FindComponent("DXSpriteEngine1"));
    ASSERT_NE(display, nullptr);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->DXDraw(), display);
    // Initializing after loading shows that the stored link also delivers notifications and is not
    // just a pointer that was set.
    display->Initialize();
    EXPECT_EQ(engine->Engine().Surface(), display->Surface());
    EXPECT_EQ(engine->Engine().Width, display->Surface()->Width());
}

TEST_F(DXSpriteEngineStored, ALinkToAnotherKindOfComponentIsAReadError)
{
    // The name does resolve, to the engine component itself, so it is the type of the target that
    // is refused.
    EXPECT_THROW(ReadForm(*form,
                          "object Form1: TForm\n"
                          "  object DXSpriteEngine1: TDXSpriteEngine\n"
                          "    DXDraw = DXSpriteEngine1\n"
                          "  end\n"
                          "end\n",
                          registry),
                 EReadError);
    // A failed read leaves nothing half built: the component created before the link was resolved
    // is gone again.
    EXPECT_EQ(form->ComponentCount(), 0);
}

TEST_F(DXSpriteEngine, DrawingPaintsOnTheDisplaysSurface)
{
    // Fills its own bounds with white. It uses the engine's surface without a null check, which
    // holds because drawing does not reach the sprites without a surface.
    struct TPainter : TSprite {
        using TSprite::TSprite;
        void DrawSelf() override
        {
            TRect bounds;
            GetBounds(bounds);
            Engine()->Surface()->FillRect(bounds, Engine()->Surface()->ColorMatch(255, 255, 255));
        }
    };
    component->SetDXDraw(dxdraw);
    dxdraw->Initialize();
    TDirectDrawSurface& surface = *dxdraw->Surface();
    surface.Fill(0);
    auto* painter = new TPainter(&component->Engine());
    painter->X = 5;
    painter->Y = 6;
    painter->Width = 3;
    painter->Height = 2;
    component->Draw();
    // The count covers the fixture's logging sprite as well as the painter.
    EXPECT_EQ(Engine().DrawnCount(), 2);
    TLockedArea locked;
    // Locks the single pixel at (5, 6), the top left corner of the painter's rectangle, which runs
    // to (8, 8) exclusive.
    ASSERT_TRUE(surface.Lock(TRect{5, 6, 6, 7}, locked));
    uint32_t pixel = 0;
    // Puts the pixel together low byte first from as many bytes as the format has: at 16 bits,
    // Bits[0] | Bits[1] << 8.
    for (int i = 0; i < locked.BitCount / 8; ++i)
        pixel |= uint32_t{locked.Bits[i]} << (8 * i);
    surface.Unlock();
    EXPECT_EQ(pixel, surface.ColorMatch(255, 255, 255));
}

}  // namespace
