// The image list bound to the display on the headless backend: surfaces made and freed
// with the display's notifications, drawing in windowed (desktop) and full-screen
// (8-bit) presentation, the memory fallback, and unbinding when either side goes away.
#include <gtest/gtest.h>

#include <sstream>

#include "skirmish/platform/core/form_reader.h"
#include "skirmish/platform/errors/exceptions.h"
#include "tests/support/image_fixture.h"

namespace {

using image_test::ImageListFixture;
using image_test::TSurfaceModel;

// Runs the image list and the display together on the headless backend and compares the drawn
// pixels with a software model. Tests call Initialize with false for windowed or true for full
// screen, draw through DrawAndCheck, and finalize before they initialize in the other
// presentation. Lost screens, missing memory and the count of made surfaces go through the shared
// system object, and ReadyToDraw is the call that restores after a loss. The form test at the end
// stands apart: it builds its own backend, registry and form from text.
class ImageListOnDisplay : public ImageListFixture {
protected:
    // Fills Surface with a colour that no picture uses, draws the three pictures at
    // overlapping places and some across the edges, and checks every pixel.
    void DrawAndCheck(const std::string& what)
    {
        TDirectDrawSurface& surface = Surface();
        // ColorMatch turns the colour into a pixel value of this surface, so the same check works
        // at each depth.
        const uint32_t background = surface.ColorMatch(0, 160, 0);
        surface.Fill(background);
        // clang-format off
        struct {
            const char* name;
            int x, y;
        } const placed[] = {{"joueur", 300, 380}, {"vaisseau", 320, 390}, {"laser", 330, 385},
                            {"vaisseau", -10, -5}, {"joueur", surface.Width() - 30, surface.Height() - 20},
                            {"laser", surface.Width(), 10}};
        // clang-format on
        TSurfaceModel model(surface, background);
        // The model receives the pictures in the drawing order, because a later one covers an
        // earlier one where they overlap.
        for (const auto& p : placed) {
            Item(p.name).DrawPattern(surface, p.x, p.y, 0);
            // The laser at x equal to the width lies wholly outside, so the model leaves it out
            // and the surface must not change for it. The ship at (-10, -5) is placed, and 27 x 20
            // of its 37 x 25 pixels remain visible.
            if (p.x < surface.Width())
                model.Place(Item(p.name).Picture(), p.x, p.y);
        }
        model.ExpectMatches(what);
    }
};

// Writes down what the image items look like when it hears a notification; registered
// before the image list, it hears each notification after the list has.
class TItemProbe : public TDXDrawListener {
public:
    // Keeps a reference, so the item must outlive the probe.
    explicit TItemProbe(TPictureCollectionItem& item) : item_(item) {}
    void DisplayNotify(TCustomDXDraw&, DisplayNotification kind) override
    {
        // Other kinds of notification are ignored. An entry joins the number of the kind, the
        // item's state and its pattern count, as in "2 initialized 0".
        if (kind == DisplayNotification::DisplayInitialized || kind == DisplayNotification::SurfaceRestored ||
            kind == DisplayNotification::DisplayFinalized)
            seen.push_back(std::to_string(static_cast<int>(kind)) +
                           (item_.Initialized() ? " initialized " : " loaded ") + std::to_string(item_.PatternCount()));
    }
    std::vector<std::string> seen;

private:
    TPictureCollectionItem& item_;
};

TEST_F(ImageListOnDisplay, ItemsFollowTheDisplaysNotifications)
{
    // The order of telling is the point here: the listener registered last is told first, so the
    // probe sees the items after the list has changed them.
    TItemProbe probe(Item("vaisseau"));
    dxdraw->RegisterNotify(&probe);
    images->SetDXDraw(dxdraw);  // registered again: after the probe, so told first
    EXPECT_EQ(Item("vaisseau").PatternCount(), 0);

    Initialize(false);
    dxdraw->Finalize();
    // The probe is a local of this test while the display belongs to the fixture, so it must be
    // unregistered before it goes out of scope.
    dxdraw->UnregisterNotify(&probe);
    // Between DisplayInitialized and SurfaceRestored the items have no patterns yet.
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"2 initialized 0", "6 initialized 1", "4 loaded 0"}));
}

TEST_F(ImageListOnDisplay, PicturesAreDrawnInWindowedAndFullScreenPresentation)
{
    Initialize(false);
    EXPECT_EQ(Surface().BitCount(), 32);
    EXPECT_EQ(Item("vaisseau").PatternRect(0), (TRect{0, 0, 37, 25}));
    EXPECT_EQ(Item("laser").PatternSurface(0)->BitCount(), 32);
    DrawAndCheck("windowed");

    // Alt+Enter: finalized, then initialized in the other presentation without reloading.
    dxdraw->Finalize();
    // Finalizing drops the surfaces but keeps the pictures, which is why the next Initialize needs
    // no reload.
    for (const char* name : {"vaisseau", "joueur", "laser"}) {
        EXPECT_FALSE(Item(name).Initialized()) << name;
        EXPECT_EQ(Item(name).PatternCount(), 0) << name;
    }
    Initialize(true);
    // An assertion that stops the test, since the checks below mean nothing unless the display
    // really changed to 8 bits.
    ASSERT_EQ(Surface().BitCount(), 8);
    EXPECT_EQ(Item("joueur").PatternSurface(0)->BitCount(), 8);
    DrawAndCheck("full screen");

    dxdraw->Finalize();
    // Going back to 32 bits shows that the surfaces are made from the stored pictures and not from
    // the 8-bit surfaces, which have fewer colours.
    Initialize(false);
    DrawAndCheck("windowed again");
}

TEST_F(ImageListOnDisplay, ColourKeyIsBlacksValueOnEveryImageSurface)
{
    for (bool fullScreen : {false, true}) {
        Initialize(fullScreen);
        for (const char* name : {"vaisseau", "joueur", "laser"}) {
            const TDirectDrawSurface* surface = Item(name).PatternSurface(0);
            ASSERT_NE(surface, nullptr);
            // Compared with the surface's own match for black, because the pixel value of a colour
            // depends on the format.
            EXPECT_EQ(surface->ColorKey(), surface->ColorMatch(0, 0, 0)) << name;
        }
        dxdraw->Finalize();
    }
}

TEST_F(ImageListOnDisplay, DesktopsOfOtherDepthsGetPicturesInTheirFormat)
{
    for (int bits : {16, 24, 8}) {
        SCOPED_TRACE(bits);
        // Set before Initialize, because a windowed display takes its depth from the desktop.
        system.DesktopBitCount = bits;
        Initialize(false);
        EXPECT_EQ(Item("laser").PatternSurface(0)->BitCount(), bits);
        DrawAndCheck(std::to_string(bits) + " bits");
        dxdraw->Finalize();
    }
}

TEST_F(ImageListOnDisplay, ALostScreenMakesTheImageSurfacesAnew)
{
    Initialize(false);
    const int made = system.SurfacesMade;
    ASSERT_TRUE(system.LoseScreen());
    EXPECT_TRUE(dxdraw->ReadyToDraw());
    // Three items with one whole-picture pattern each need three new surfaces, and the restore
    // counts no others.
    EXPECT_EQ(system.SurfacesMade, made + 3);
    DrawAndCheck("restored");
}

TEST_F(ImageListOnDisplay, WithoutVideoMemoryTheItemsUseSystemMemory)
{
    // Only video memory fails, so the items fall back and record that by turning SystemMemory on.
    system.FailVideoMemory = true;
    Initialize(false);
    for (const char* name : {"vaisseau", "joueur", "laser"})
        EXPECT_TRUE(Item(name).SystemMemory) << name;
    DrawAndCheck("system memory");
}

TEST_F(ImageListOnDisplay, ASurfaceThatCannotBeMadeReachesWhoeverRestored)
{
    Initialize(false);
    // Both kinds must fail, or the fallback to system memory would hide the error.
    system.FailVideoMemory = system.FailSystemMemory = true;
    ASSERT_TRUE(system.LoseScreen());
    try {
        // The restore runs inside this call, so the item's exception passes through the display to
        // the caller.
        dxdraw->ReadyToDraw();
        ADD_FAILURE() << "no error";
    } catch (const EDirectDrawSurfaceError& e) {
        EXPECT_EQ(std::string(e.what()), "Surface cannot be made");
    }
    // The first item gives up its old surface before it asks for a new one, so the failure leaves
    // it without patterns.
    EXPECT_EQ(Item("vaisseau").PatternCount(), 0);
    EXPECT_EQ(Item("laser").PatternCount(), 1);  // after the failing one: as it was
}

TEST_F(ImageListOnDisplay, BindingToAnInitializedDisplayMakesTheSurfacesAtOnce)
{
    Initialize(false);
    // The display stays initialized, yet unbinding alone must finalize the items.
    images->SetDXDraw(nullptr);
    EXPECT_EQ(images->DXDraw(), nullptr);
    EXPECT_FALSE(Item("laser").Initialized());
    EXPECT_EQ(Item("laser").PatternCount(), 0);

    // No notification is due from a display that is already initialized, so binding has to both
    // initialize and restore the items itself.
    images->SetDXDraw(dxdraw);
    EXPECT_TRUE(Item("laser").Initialized());
    EXPECT_EQ(Item("laser").PatternCount(), 1);
    DrawAndCheck("bound again");
}

TEST_F(ImageListOnDisplay, DestroyingTheDisplayUnbindsTheList)
{
    Initialize(false);
    delete dxdraw;
    // Cleared so that the fixture keeps no pointer to the freed display.
    dxdraw = nullptr;
    EXPECT_EQ(images->DXDraw(), nullptr);
    // The list and its collection each report a display, and both links must be gone.
    EXPECT_EQ(images->Items().DXDraw(), nullptr);
    EXPECT_FALSE(Item("joueur").Initialized());
    EXPECT_EQ(Item("joueur").PatternCount(), 0);
    // The width comes from the picture, which does not depend on the display.
    EXPECT_EQ(Item("joueur").Width(), 66);
}

TEST_F(ImageListOnDisplay, DestroyingTheListUnbindsItFromTheDisplay)
{
    Initialize(false);
    delete images;
    images = nullptr;
    // The display no longer tells the freed list anything.
    dxdraw->Finalize();
    // Initializing again, losing the screen and restoring send further notifications, which would
    // reach the list if it were still registered.
    Initialize(false);
    ASSERT_TRUE(system.LoseScreen());
    EXPECT_TRUE(dxdraw->ReadyToDraw());
}

// The list read from a stored form description, as the game's form holds it.
TEST(ImageListInAForm, LoadsItsItemsAndBindsToTheDisplay)
{
    auto hex = [](const std::vector<uint8_t>& bytes) {
        std::ostringstream out;
        for (size_t i = 0; i < bytes.size(); ++i) {
            // True for the first byte as well, so the data starts on a line of its own and breaks
            // after 32 bytes.
            if (i % 32 == 0)
                out << "\n          ";
            static const char digits[] = "0123456789ABCDEF";
            // High half first: the byte 0x4A becomes "4A".
            out << digits[bytes[i] >> 4] << digits[bytes[i] & 15];
        }
        return out.str();
    };
    std::string text = "object Form1: TForm\n"
                       "  Width = 696\n"
                       "  Height = 480\n"
                       "  object DXDraw1: TDXDraw\n"
                       "    Width = 688\n"
                       "    Height = 453\n"
                       "    Align = alClient\n"
                       "  end\n"
                       "  object DXImageList1: TDXImageList\n"
                       "    DXDraw = DXDraw1\n"
                       "    Items = <";
    // The three items differ only in name and picture data.
    for (const char* name : {"vaisseau", "joueur", "laser"})
        text += std::string("\n      item\n        Name = '") + name +
                "'\n        PatternHeight = 0\n        PatternWidth = 0\n        Picture.Data = {" +
                hex(StoredPictureBlock(name)) +
                "}\n        SystemMemory = False\n        Transparent = True\n        TransparentColor = clBlack\n"
                "      end";
    text += ">\n    Left = 32\n    Top = 16\n  end\nend\n";

    // Declared outside the inner block, so the form and its components are destroyed while the
    // backend still exists.
    THeadlessBackend backend;
    SetCurrentBackend(&backend);
    {
        TClassRegistry registry;
        // The reader creates components by the class names in the text, so both names must be
        // registered before ReadForm.
        registry.Register("TDXDraw", [](TComponent* owner) { return new TDXDraw(owner); });
        registry.Register("TDXImageList", [](TComponent* owner) { return new TDXImageList(owner); });
        TForm form(nullptr);
        ReadForm(form, text, registry);
        auto* images = dynamic_cast<TDXImageList*>(form.FindComponent("DXImageList1"));
        auto* dxdraw = dynamic_cast<TDXDraw*>(form.FindComponent("DXDraw1"));
        ASSERT_NE(images, nullptr);
        // The text gives the link only as the name DXDraw1, which the reader must turn into the
        // component itself.
        EXPECT_EQ(images->DXDraw(), dxdraw);
        ASSERT_EQ(images->Items().Count(), 3);
        EXPECT_EQ(images->Items().Find("LASER").Width(), 8);
        EXPECT_EQ(images->Items().Find("vaisseau").Height(), 25);
        dxdraw->Initialize();
        // Nothing calls the list here, so the surface shows that loading also registered it for
        // the display's notifications.
        EXPECT_EQ(images->Items().Find("joueur").PatternCount(), 1);
    }
    // The backend is a local, so the global pointer to it is cleared before it goes away.
    SetCurrentBackend(nullptr);
}

}  // namespace
