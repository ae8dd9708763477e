// The display's notifications: which listeners hear what, in which order.
#include "tests/support/display_fixture.h"

namespace {

using N = DisplayNotification;

// Expected orders here rest on two facts: a notification goes to the newest listener first, and
// Listen leaves `second` newer than `first`. Logs are compared whole, so a surplus or misplaced
// entry fails a test too.
class NotificationOrder : public DisplayFixture {
protected:
    // Both listeners, newest first, for each kind in turn.
    std::vector<std::string> BothHear(std::initializer_list<N> kinds)
    {
        // One kind is finished for both listeners before the next begins: {SurfaceFinalized,
        // DisplayFinalized} gives second and first for SurfaceFinalized, then second and first for
        // DisplayFinalized. It does not fit a log where one listener hears alone or where `first`
        // has become the newest.
        std::vector<std::string> entries;
        for (N kind : kinds) {
            entries.push_back(std::string("second:") + NotificationName(kind));
            entries.push_back(std::string("first:") + NotificationName(kind));
        }
        return entries;
    }
};

TEST_F(NotificationOrder, RegisteringTellsTheSurfaceSizeOnly)
{
    dxdraw->RegisterNotify(&first);
    // The display is still released, so there is nothing but a size to tell. On an initialized
    // display the same call also brings DisplayInitialized and SurfaceRestored.
    EXPECT_EQ(log, Told("first", {N::SurfaceSizeSet}));
}

TEST_F(NotificationOrder, InitializeTellsNewestListenerFirst)
{
    Listen();
    dxdraw->Initialize();
    // The size comes before DisplayInitialized, so a listener knows it by then. SurfaceRestored
    // closes the sequence and is also what follows a lost screen, so a listener can make its own
    // surfaces in that one place.
    EXPECT_EQ(log, BothHear({N::DisplayInitializing, N::SurfaceSizeSet, N::DisplayInitialized, N::SurfaceInitialized,
                             N::SurfaceRestored}));
}

TEST_F(NotificationOrder, FinalizeTellsSurfaceThenDisplay)
{
    Listen();
    dxdraw->Initialize();
    log.clear();
    dxdraw->Finalize();
    // The surface goes before the display it belongs to, the reverse of the order in which
    // Initialize announces them.
    EXPECT_EQ(log, BothHear({N::SurfaceFinalized, N::DisplayFinalized}));
    EXPECT_FALSE(dxdraw->Initialized());
}

TEST_F(NotificationOrder, FinalizeOfANeverInitializedDisplaySendsNothing)
{
    Listen();
    dxdraw->Finalize();
    dxdraw->Finalize();
    EXPECT_TRUE(log.empty());
}

TEST_F(NotificationOrder, RegisteringAgainMakesTheListenerTheNewest)
{
    Listen();
    // `first` was the older one; registering it again moves it ahead of `second`.
    dxdraw->RegisterNotify(&first);
    log.clear();
    // Sends nothing, as the display was not initialized yet, so log[0] below comes from
    // Initialize.
    dxdraw->Finalize();
    dxdraw->Initialize();
    // Stops the test here if entries are missing, because indexing past the end of the vector is
    // undefined.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "first:DisplayInitializing");
    EXPECT_EQ(log[1], "second:DisplayInitializing");
}

TEST_F(NotificationOrder, ListenerRegisteredOnAnInitializedDisplayHearsItAtOnce)
{
    dxdraw->Initialize();
    dxdraw->RegisterNotify(&first);
    // A latecomer gets no SurfaceInitialized; SurfaceRestored tells it that the surface is there
    // to be used.
    EXPECT_EQ(log, Told("first", {N::SurfaceSizeSet, N::DisplayInitialized, N::SurfaceRestored}));
}

TEST_F(NotificationOrder, ListenerUnregisteredFromAnInitializedDisplayHearsFinalizedOnce)
{
    Listen();
    dxdraw->Initialize();
    log.clear();
    dxdraw->UnregisterNotify(&first);
    // The listener is already gone, so this second call must add nothing to the log.
    dxdraw->UnregisterNotify(&first);
    EXPECT_EQ(log, Told("first", {N::DisplayFinalized}));
    log.clear();
    dxdraw->Finalize();
    // The remaining listener still hears the full sequence, and `first` hears no second
    // DisplayFinalized.
    EXPECT_EQ(log, Told("second", {N::SurfaceFinalized, N::DisplayFinalized}));
}

TEST_F(NotificationOrder, UnregisteringFromAFinalizedDisplaySendsNothing)
{
    Listen();
    // DisplayFinalized is the farewell from an initialized display; a released one has nothing to
    // take back.
    dxdraw->UnregisterNotify(&second);
    EXPECT_TRUE(log.empty());
}

TEST_F(NotificationOrder, ListenerRegisteredDuringInitializeHearsTheRestWithTheOthers)
{
    TRecordingListener late("late", log);
    bool registered = false;
    first.Then = [&](TCustomDXDraw& sender, N kind) {
        // The flag keeps `late` from being registered a second time, which would tell it the size
        // and state again.
        if (kind == N::DisplayInitialized && !registered) {
            registered = true;
            sender.RegisterNotify(&late);
        }
    };
    Listen();
    // `late` is caught up inside the callback of `first`. Being the newest, it then hears
    // SurfaceInitialized ahead of `second`.
    dxdraw->Initialize();
    // No SurfaceRestored of its own in the middle of Initialize: it hears the one that ends it.
    const std::vector<std::string> expected{
        "second:DisplayInitializing", "first:DisplayInitializing", "second:SurfaceSizeSet",
        "first:SurfaceSizeSet",       "second:DisplayInitialized", "first:DisplayInitialized",
        "late:SurfaceSizeSet",        "late:DisplayInitialized",   "late:SurfaceInitialized",
        "second:SurfaceInitialized",  "first:SurfaceInitialized",  "late:SurfaceRestored",
        "second:SurfaceRestored",     "first:SurfaceRestored"};
    EXPECT_EQ(log, expected);
    // `late` is a local and dies with this body, while the display belongs to the fixture and
    // would still hold its address.
    dxdraw->UnregisterNotify(&late);
}

TEST_F(NotificationOrder, ListenerUnregisteredByAnotherIsNotToldAgain)
{
    second.Then = [&](TCustomDXDraw& sender, N kind) {
        // `second` hears DisplayInitialized before `first` does, so `first` gets DisplayFinalized
        // in its place and drops out of the rest of the sequence.
        if (kind == N::DisplayInitialized)
            sender.UnregisterNotify(&first);
    };
    Listen();
    dxdraw->Initialize();
    const std::vector<std::string> expected{"second:DisplayInitializing", "first:DisplayInitializing",
                                            "second:SurfaceSizeSet",      "first:SurfaceSizeSet",
                                            "second:DisplayInitialized",  "first:DisplayFinalized",
                                            "second:SurfaceInitialized",  "second:SurfaceRestored"};
    EXPECT_EQ(log, expected);
}

TEST_F(NotificationOrder, ResizeWhileInitializedMakesTheSurfaceAnew)
{
    Listen();
    dxdraw->Initialize();
    TDirectDrawSurface* surface = dxdraw->Surface();
    // White pixels make a reused buffer show up: if they survived the resize, the count of pixels
    // other than black at the end would not be 0.
    surface->Fill(surface->ColorMatch(255, 255, 255));
    log.clear();

    SetClientSize(500, 300);

    // Here the size comes last, after SurfaceInitialized, whereas Initialize tells it before the
    // surface.
    EXPECT_EQ(log, BothHear({N::SurfaceFinalized, N::SurfaceInitialized, N::SurfaceSizeSet}));
    EXPECT_EQ(dxdraw->Surface(), surface) << "listeners keep a valid reference";
    EXPECT_EQ(surface->Width(), 500);
    EXPECT_EQ(surface->Height(), 300);
    EXPECT_EQ(CountOther(*surface, TRgb{0, 0, 0}), 0) << "the new surface is filled with 0";
}

TEST_F(NotificationOrder, SizesBetweenTwoFramesMakeOneSurface)
{
    // Listeners hear every size at once; the surface is made once, at the last size,
    // when the display is next used. Each case: the sizes, then what uses the display.
    struct TCase {
        const char* Name;
        std::vector<std::pair<int, int>> Sizes;
        int Made;  // surfaces made
        int Width, Height;
    };
    // A 16384 x 16384 surface at 32 bits takes 1 GiB, so making one for every size would be
    // costly. The storm ends at 0 x 0, which becomes 1 x 1. Returning to 688 x 453 still makes one
    // surface, since listeners were told that the old one was finalized.
    const TCase cases[] = {
        {"storm", {{16384, 16384}, {0, 0}, {16384, 16384}, {0, 0}, {16384, 16384}, {0, 0}}, 1, 1, 1},
        {"back to the size made", {{16384, 16384}, {688, 453}}, 1, 688, 453},
        {"one size", {{500, 300}}, 1, 500, 300},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Listen();
        dxdraw->Initialize();
        TDirectDrawSurface* surface = dxdraw->Surface();
        surface->Fill(surface->ColorMatch(255, 255, 255));
        // Taken after Initialize, so the surfaces made there do not count towards c.Made.
        const int made = system.SurfacesMade;
        log.clear();
        std::vector<std::string> heard;
        for (const auto& [width, height] : c.Sizes) {
            SetClientSize(width, height);
            // Three kinds for two listeners make six entries per size, so the six sizes of the
            // storm must log 36.
            const auto told = BothHear({N::SurfaceFinalized, N::SurfaceInitialized, N::SurfaceSizeSet});
            heard.insert(heard.end(), told.begin(), told.end());
            // The reported size follows at once although no surface of that size exists yet; a
            // side of 0 is raised to 1.
            EXPECT_EQ(dxdraw->SurfaceWidth(), std::max(width, 1));
            EXPECT_EQ(dxdraw->SurfaceHeight(), std::max(height, 1));
        }
        EXPECT_EQ(log, heard);
        EXPECT_EQ(system.SurfacesMade, made) << "nothing made before the display is used";
        // This is the use that makes the pending surface.
        ASSERT_TRUE(dxdraw->ReadyToDraw());
        EXPECT_EQ(system.SurfacesMade, made + c.Made);
        EXPECT_EQ(dxdraw->Surface(), surface) << "listeners keep a valid reference";
        EXPECT_EQ(surface->Width(), c.Width);
        EXPECT_EQ(surface->Height(), c.Height);
        EXPECT_EQ(CountOther(*surface, TRgb{0, 0, 0}), 0) << "the new surface is filled with 0";
        dxdraw->Finalize();
        // Each case needs a released display at the starting size. Done after Finalize, this
        // stores the size without making a surface.
        SetClientSize(688, 453);
    }
}

TEST_F(NotificationOrder, ResizeToTheSameSizeSendsNothing)
{
    Listen();
    dxdraw->Initialize();
    log.clear();
    // 688 x 453 is the size the control already has.
    SetClientSize(688, 453);
    EXPECT_TRUE(log.empty());
}

TEST_F(NotificationOrder, ResizeWhileFinalizedOnlyStoresTheSize)
{
    Listen();
    SetClientSize(320, 200);
    EXPECT_EQ(log, BothHear({N::SurfaceSizeSet}));
    EXPECT_EQ(dxdraw->SurfaceWidth(), 320);
    EXPECT_EQ(dxdraw->SurfaceHeight(), 200);
    // The surface is made from the size stored while the display was released.
    dxdraw->Initialize();
    EXPECT_EQ(dxdraw->Surface()->Width(), 320);
}

TEST_F(NotificationOrder, ResizeDuringInitializeIsRefusedAndTheNextOneHandled)
{
    first.Then = [&](TCustomDXDraw&, N kind) {
        // The control takes the new size, but the surface stays at 688 because the display is busy
        // with its own sequence.
        if (kind == N::DisplayInitialized)
            SetClientSize(400, 300);
    };
    Listen();
    dxdraw->Initialize();
    EXPECT_EQ(dxdraw->Width(), 400);
    EXPECT_EQ(dxdraw->Surface()->Width(), 688) << "Initialize reads the control's size once";
    first.Then = nullptr;
    // Shows that the refusal does not outlast Initialize: a resize on the settled display reaches
    // the surface again.
    SetClientSize(500, 300);
    EXPECT_EQ(dxdraw->Surface()->Width(), 500);
}

TEST_F(NotificationOrder, DestroyingAnInitializedDisplayFinalizesItFirst)
{
    Listen();
    dxdraw->Initialize();
    log.clear();
    delete dxdraw;
    // Keeps the fixture's pointer from referring to the deleted display.
    dxdraw = nullptr;
    // DisplayDestroying comes after the release, so a listener hears it from a display that is
    // already finalized.
    EXPECT_EQ(log, BothHear({N::SurfaceFinalized, N::DisplayFinalized, N::DisplayDestroying}));
}

TEST_F(NotificationOrder, LoadingTellsTheSurfaceSize)
{
    Listen();
    // Loading a released display tells the size and does not initialize it.
    dxdraw->Loaded();
    EXPECT_EQ(log, BothHear({N::SurfaceSizeSet}));
    EXPECT_EQ(dxdraw->SurfaceWidth(), 688);
    EXPECT_EQ(dxdraw->SurfaceHeight(), 453);
}

}  // namespace
