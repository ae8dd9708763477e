// Drawing and showing frames: the cleared surface, the position of a frame in the
// window, full screen, the lost screen, and the display's life with its form.
#include "tests/support/display_fixture.h"

namespace {

using N = DisplayNotification;

// The tests draw on Surface(), show it with Flip or Paint, and then check what arrived: the pixels
// of system.Screen(), the rectangle in LastPresentTarget and the number of Presents.
class Presentation : public DisplayFixture {
protected:
    // A surface of its own size instead of the control's.
    void UseSurfaceSize(int width, int height)
    {
        // With AutoSize on, the surface would take the control's size. The tests call this before
        // Initialize, so the surface is made at the given size straight away.
        dxdraw->AutoSize = false;
        dxdraw->SetSurfaceWidth(width);
        dxdraw->SetSurfaceHeight(height);
    }
};

TEST_F(Presentation, NothingIsReadyBeforeTheFirstShowing)
{
    EXPECT_FALSE(dxdraw->ReadyToDraw());
    // Without an initialized display a Flip is skipped quietly: no error and no frame counted.
    dxdraw->Flip();
    EXPECT_EQ(system.Presents, 0);
    EXPECT_EQ(dxdraw->Surface(), nullptr);
}

TEST_F(Presentation, FirstShowingInitializesOnce)
{
    Listen();
    form->Show();
    EXPECT_TRUE(dxdraw->ReadyToDraw());
    form->Hide();
    form->Show();
    // The form was shown twice, so a second Initialize would add another DisplayInitializing for
    // `first` and make this 2.
    EXPECT_EQ(std::count(log.begin(), log.end(), "first:DisplayInitializing"), 1);
}

TEST_F(Presentation, WithoutAutoInitializeShowingLeavesTheDisplayAlone)
{
    // Has to be set before the form is shown, since the first showing is what initializes the
    // display.
    dxdraw->AutoInitialize = false;
    form->Show();
    EXPECT_FALSE(dxdraw->Initialized());
}

TEST_F(Presentation, CloseRequestFinalizesTheDisplay)
{
    form->Show();
    TPlatformEvent close;
    close.Kind = TPlatformEvent::TKind::CloseRequest;
    // The event goes straight to the form, so the test needs no real window to be closed.
    form->HandleEvent(close);
    EXPECT_FALSE(dxdraw->Initialized());
}

TEST_F(Presentation, WindowedSurfaceHasTheDesktopFormatAndTheControlSize)
{
    for (int bits : {32, 16}) {
        system.DesktopBitCount = bits;
        dxdraw->Initialize();
        EXPECT_EQ(dxdraw->Surface()->BitCount(), bits);
        EXPECT_EQ(dxdraw->PrimarySurface()->BitCount(), bits);
        EXPECT_EQ(dxdraw->SurfaceWidth(), 688);
        EXPECT_EQ(dxdraw->SurfaceHeight(), 453);
        // Released before the next depth is set, so each pass starts a fresh display on a desktop
        // of that depth.
        dxdraw->Finalize();
    }
}

TEST_F(Presentation, FillZeroIsBlackOnTheScreenInEveryPresentation)
{
    struct TCase {
        int DesktopBits;
        bool FullScreen;
        int ExpectedBits;
    };
    // Full screen gives 8 bits even on a 32-bit desktop. There a pixel is a palette index, so a
    // fill with 0 is black only if palette entry 0 is black.
    for (const TCase c : {TCase{32, false, 32}, TCase{16, false, 16}, TCase{32, true, 8}}) {
        SCOPED_TRACE(testing::Message() << c.DesktopBits << " bits desktop, full screen " << c.FullScreen);
        system.DesktopBitCount = c.DesktopBits;
        SetFullScreen(c.FullScreen);
        dxdraw->Initialize();
        TDirectDrawSurface& surface = *dxdraw->Surface();
        ASSERT_EQ(surface.BitCount(), c.ExpectedBits);
        // The screen is made white first; otherwise one that was black from the start would pass
        // the checks below without any copying.
        surface.Fill(surface.ColorMatch(255, 255, 255));
        dxdraw->Flip();
        ASSERT_EQ(CountOther(*system.Screen(), kWhite), 0);

        surface.Fill(0);
        dxdraw->Flip();
        EXPECT_EQ(CountOther(surface, kBlack), 0);
        EXPECT_EQ(CountOther(*system.Screen(), kBlack), 0);
        // The full screen option takes effect at the next Initialize, so the display is released
        // between cases.
        dxdraw->Finalize();
    }
}

TEST_F(Presentation, FrameIsCopiedOneToOneAtTheControlPosition)
{
    dxdraw->Initialize();
    TDirectDrawSurface& surface = *dxdraw->Surface();
    surface.FillRect(Bounds(10, 20, 1, 1), surface.ColorMatch(255, 255, 255));
    dxdraw->Flip();
    EXPECT_EQ(system.LastPresentTarget, Bounds(0, 0, 688, 453));
    EXPECT_EQ(ColorAt(*system.Screen(), 10, 20), kWhite);
    // Exactly one pixel differs from black, so the frame was neither scaled nor shown twice.
    EXPECT_EQ(CountOther(*system.Screen(), kBlack), 1);
}

TEST_F(Presentation, SmallerSurfaceIsCentred)
{
    // The odd width leaves 587 pixels to share out, which tests the rounding: 293 on the left and
    // 294 on the right.
    UseSurfaceSize(101, 50);
    dxdraw->Initialize();
    TDirectDrawSurface& surface = *dxdraw->Surface();
    surface.Fill(surface.ColorMatch(255, 255, 255));
    dxdraw->Flip();
    // (688 - 101) div 2 = 293, (453 - 50) div 2 = 201.
    EXPECT_EQ(system.LastPresentTarget, Bounds(293, 201, 101, 50));
    const TDirectDrawSurface& screen = *system.Screen();
    EXPECT_EQ(ColorAt(screen, 293, 201), kWhite);
    // The last pixel of the frame: 293 + 101 - 1 = 393 and 201 + 50 - 1 = 250. The three black
    // checks that follow lie one pixel outside its edges.
    EXPECT_EQ(ColorAt(screen, 393, 250), kWhite);
    EXPECT_EQ(ColorAt(screen, 292, 201), kBlack);
    EXPECT_EQ(ColorAt(screen, 394, 250), kBlack);
    EXPECT_EQ(ColorAt(screen, 293, 251), kBlack);
    EXPECT_EQ(CountOther(screen, kBlack), 101 * 50);
}

TEST_F(Presentation, LargerSurfaceIsCentredWithANegativeOffsetAndClipped)
{
    // The differences, -113 and -47, are both odd. Rounding down instead of toward zero would give
    // -57 and -24 and shift every pixel checked below.
    UseSurfaceSize(801, 500);
    dxdraw->Initialize();
    TDirectDrawSurface& surface = *dxdraw->Surface();
    // (688 - 801) div 2 = -56 (toward zero), (453 - 500) div 2 = -23.
    surface.FillRect(Bounds(56, 23, 1, 1), surface.ColorMatch(255, 255, 255));
    // Surface pixel (743, 475) lands on (687, 452), the last one inside the window; (56, 23) lands
    // on (0, 0).
    surface.FillRect(Bounds(56 + 687, 23 + 452, 1, 1), surface.ColorMatch(255, 255, 255));
    // The red pixels fall just outside, at (-1, -1) and (688, 0). If either were shown, the count
    // of pixels other than black would exceed 2.
    surface.FillRect(Bounds(55, 22, 1, 1), surface.ColorMatch(255, 0, 0));
    surface.FillRect(Bounds(56 + 688, 23, 1, 1), surface.ColorMatch(255, 0, 0));
    dxdraw->Flip();
    EXPECT_EQ(system.LastPresentTarget, Bounds(-56, -23, 801, 500));
    const TDirectDrawSurface& screen = *system.Screen();
    EXPECT_EQ(ColorAt(screen, 0, 0), kWhite);
    EXPECT_EQ(ColorAt(screen, 687, 452), kWhite);
    EXPECT_EQ(CountOther(screen, kBlack), 2) << "the parts outside the window are cut off";
}

TEST_F(Presentation, WithoutCenterTheFrameStartsAtTheControlCorner)
{
    UseSurfaceSize(100, 50);
    dxdraw->Initialize();
    TDXDrawOptions options = dxdraw->Options();
    // With centring left on, the target would start at (294, 201).
    options.Exclude(TDXDrawOption::doCenter);
    dxdraw->SetOptions(options);  // acts at once
    dxdraw->Flip();
    EXPECT_EQ(system.LastPresentTarget, Bounds(0, 0, 100, 50));
}

TEST_F(Presentation, StretchFillsTheControl)
{
    // 344 x 2 = 688 and 151 x 3 = 453, so the two directions stretch by different factors: the
    // control is filled and the proportions of the frame are not kept.
    UseSurfaceSize(344, 151);
    dxdraw->Initialize();
    TDXDrawOptions options = dxdraw->Options();
    options.Include(TDXDrawOption::doStretch);
    dxdraw->SetOptions(options);
    TDirectDrawSurface& surface = *dxdraw->Surface();
    surface.Fill(surface.ColorMatch(255, 255, 255));
    dxdraw->Flip();
    EXPECT_EQ(system.LastPresentTarget, Bounds(0, 0, 688, 453));
    EXPECT_EQ(CountOther(*system.Screen(), kWhite), 0);
}

TEST_F(Presentation, OptionsOtherThanTheLiveOnesWaitForTheNextInitialize)
{
    dxdraw->Initialize();
    SetFullScreen(true);
    // Even a frame shown after the change stays windowed at 32 bits; the option is only stored so
    // far.
    dxdraw->Flip();
    EXPECT_FALSE(system.FullScreen());
    EXPECT_EQ(dxdraw->Surface()->BitCount(), 32);
    // No Finalize is needed in between: Initialize on a running display starts it anew with the
    // stored options.
    dxdraw->Initialize();
    EXPECT_TRUE(system.FullScreen());
}

TEST_F(Presentation, FlipWaitsForTheVerticalBlankAndPaintDoesNot)
{
    dxdraw->Initialize();
    dxdraw->Flip();
    EXPECT_TRUE(system.LastPresentWaitedVBlank);
    dxdraw->Paint();
    EXPECT_FALSE(system.LastPresentWaitedVBlank);
    // Both calls show a frame; they differ only in the wait.
    EXPECT_EQ(system.Presents, 2);
}

TEST_F(Presentation, PaintShowsTheBackgroundWhileNotInitialized)
{
    dxdraw->Paint();
    // Paint must produce a screen even with no surface to copy. The assertion guards the
    // dereference below.
    ASSERT_NE(system.Screen(), nullptr);
    EXPECT_EQ(CountOther(*system.Screen(), TRgb{240, 240, 240}), 0);
}

TEST_F(Presentation, ControlOfSizeZeroGetsASurfaceOfOnePixel)
{
    SetClientSize(0, 0);
    // The control itself keeps its size of 0; only the surface is raised to 1.
    ASSERT_EQ(dxdraw->Width(), 0);
    dxdraw->Initialize();
    EXPECT_EQ(dxdraw->Surface()->Width(), 1);
    EXPECT_EQ(dxdraw->Surface()->Height(), 1);
    EXPECT_TRUE(dxdraw->ReadyToDraw());
    dxdraw->Flip();
    // Each side is raised separately, so 0 x 10 gives a surface of 1 x 10.
    SetClientSize(0, 10);
    EXPECT_EQ(dxdraw->Surface()->Width(), 1);
    EXPECT_EQ(dxdraw->Surface()->Height(), 10);
}

TEST_F(Presentation, FullScreenGivesTheGameA640x480ScreenWithAPalette)
{
    SetFullScreen(true);
    dxdraw->Initialize();
    // The cast is unchecked, so this holds only while the fixture runs the form on a headless
    // window.
    auto& window = static_cast<THeadlessWindow&>(form->Window());
    EXPECT_TRUE(window.FullScreen());
    EXPECT_EQ(dxdraw->Width(), 640);
    EXPECT_EQ(dxdraw->Height(), 480);
    EXPECT_EQ(dxdraw->Surface()->Width(), 640);
    EXPECT_EQ(dxdraw->Surface()->BitCount(), 8);
    EXPECT_EQ(dxdraw->PrimarySurface()->BitCount(), 8);
    // Compares pointers: both surfaces share one palette object, so an index means the same colour
    // in each.
    EXPECT_EQ(dxdraw->Surface()->Sdl()->format->palette, dxdraw->PrimarySurface()->Sdl()->format->palette);
    // A single entry shows that the first mode was accepted and no other was tried.
    EXPECT_EQ(system.ModesTried, (TDisplayModeList{{640, 480, 8}}));

    // The monitor's size reaching the form does not change the game's screen.
    TPlatformEvent resized;
    resized.Kind = TPlatformEvent::TKind::Resized;
    form->HandleEvent(resized);
    EXPECT_EQ(dxdraw->Width(), 640);
    EXPECT_EQ(dxdraw->Surface()->Width(), 640);

    dxdraw->Finalize();
    // Finalize must undo what full screen changed: the window leaves it, and the control fills the
    // client area of 688 x 453 again.
    EXPECT_FALSE(window.FullScreen());
    EXPECT_EQ(dxdraw->Align(), TAlign::alClient);
    EXPECT_EQ(dxdraw->Width(), 688);
    EXPECT_EQ(dxdraw->Height(), 453);
    SetFullScreen(false);
    dxdraw->Initialize();
    EXPECT_EQ(dxdraw->Surface()->Width(), 688);
    EXPECT_EQ(dxdraw->Surface()->BitCount(), 32);
}

TEST_F(Presentation, FullScreenFallbackModeIsKeptInDisplay)
{
    system.Modes = {{640, 480, 16}, {720, 480, 8}, {1024, 768, 8}, {800, 600, 8}};
    system.RefusedModes = {{640, 480, 8}};
    SetFullScreen(true);
    dxdraw->Initialize();
    // After the refusal, neither list order nor depth alone decides: 720 x 480 is passed over
    // although it has 8 bits, and 800 x 600 is taken although 1024 x 768 stands before it.
    EXPECT_EQ(system.ModesTried, (TDisplayModeList{{640, 480, 8}, {800, 600, 8}}));
    EXPECT_EQ(dxdraw->Display().Width(), 800);
    EXPECT_EQ(dxdraw->Display().Height(), 600);
    EXPECT_EQ(dxdraw->Surface()->Width(), 800);
    EXPECT_EQ(dxdraw->Display().DisplayModes().front(), (TDirectDrawDisplayMode{640, 480, 16}));
    dxdraw->Finalize();
    EXPECT_TRUE(dxdraw->Display().DisplayModes().size() == system.Modes.size())
        << "the list is read again after Finalize";
}

TEST_F(Presentation, LostScreenIsRestoredAndListenersMakeTheirSurfacesAgain)
{
    Listen();
    dxdraw->Initialize();
    // White content makes the clearing visible after the restore.
    dxdraw->Surface()->Fill(dxdraw->Surface()->ColorMatch(255, 255, 255));
    log.clear();
    ASSERT_TRUE(system.LoseScreen());

    EXPECT_TRUE(dxdraw->ReadyToDraw());
    // The display restores its own surfaces, so there is no SurfaceFinalized or
    // SurfaceInitialized. SurfaceRestored alone tells listeners to make theirs again.
    EXPECT_EQ(log, (std::vector<std::string>{"second:SurfaceRestored", "first:SurfaceRestored"}));
    EXPECT_FALSE(dxdraw->PrimarySurface()->IsLost());
    EXPECT_EQ(CountOther(*dxdraw->Surface(), kBlack), 0) << "restored surfaces are cleared";
}

TEST_F(Presentation, FramesAreSkippedWhileTheScreenCannotBeRestored)
{
    Listen();
    dxdraw->Initialize();
    log.clear();
    system.FailRestore = true;
    system.LoseScreen();
    EXPECT_FALSE(dxdraw->ReadyToDraw());
    dxdraw->Flip();
    EXPECT_EQ(system.Presents, 0);
    // Listeners hear nothing until the restore succeeds, so they are not asked to make surfaces on
    // a screen that is still lost.
    EXPECT_TRUE(log.empty());

    system.FailRestore = false;
    // One Flip both restores the screen and shows the frame; the caller need not ask ReadyToDraw
    // first.
    dxdraw->Flip();
    EXPECT_EQ(system.Presents, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"second:SurfaceRestored", "first:SurfaceRestored"}));
}

TEST_F(Presentation, ListenerErrorOnRestoreReachesTheCaller)
{
    // `first` is the older listener and SurfaceRestored the last kind, so the error strikes at the
    // very end of Initialize, when the display is already complete.
    first.Then = [](TCustomDXDraw&, N kind) {
        if (kind == N::SurfaceRestored)
            throw EDirectDrawSurfaceError("Surface cannot be made");
    };
    Listen();
    EXPECT_THROW(dxdraw->Initialize(), EDirectDrawSurfaceError);
    EXPECT_TRUE(dxdraw->Initialized()) << "a listener's failure does not undo the display";
    system.LoseScreen();
    // The restore tells SurfaceRestored again, and the error must come out of ReadyToDraw rather
    // than turn into a false result.
    EXPECT_THROW(dxdraw->ReadyToDraw(), EDirectDrawSurfaceError);
    first.Then = nullptr;
    // Neither error may leave the display stuck as busy: once the listener stops throwing, frames
    // can be drawn again.
    EXPECT_TRUE(dxdraw->ReadyToDraw());
}

TEST_F(Presentation, ScreenFollowsTheWindowsClientArea)
{
    dxdraw->Initialize();
    SetClientSize(300, 200);
    // The screen's size is checked after a frame has been shown at the new client size.
    dxdraw->Flip();
    EXPECT_EQ(system.Screen()->Width(), 300);
    EXPECT_EQ(system.Screen()->Height(), 200);
}

}  // namespace
