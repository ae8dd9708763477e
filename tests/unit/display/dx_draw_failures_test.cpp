// Every failure of the display: its class and message, and what is left afterwards.
#include <typeinfo>

#include "skirmish/platform/errors/exceptions.h"
#include "tests/support/display_fixture.h"

namespace {

using N = DisplayNotification;
using TSystem = THeadlessDisplaySystem;

// Makes the display fail in one way after another and checks the error raised and the state left
// behind. A row's Arrange sets failure switches on the headless display system; the parameterized
// test then calls Initialize and expects the same released state for every row. The tests after it
// cover recovery, bad sizes and bit counts, a surface that cannot be remade after a resize, and a
// listener that throws. Expected logs name "second" before "first", since listeners are told in
// the reverse of the order in which they registered.
struct TFailureCase {
    const char* Name;
    std::function<void(TSystem&)> Arrange;
    bool FullScreen;
    // Compared with the thrown object's exact class, so a subclass does not match. A reference can
    // be kept here because type_info objects last until the program ends.
    const std::type_info& ErrorClass;
    const char* Message;
};

// Test names and failure messages show the case by its name, not as raw bytes.
void PrintTo(const TFailureCase& c, std::ostream* os) { *os << c.Name; }

// The two memory rows set both switches, because a surface that finds no video memory is made in
// system memory instead.
const TFailureCase kFailures[] = {
    {"DisplayLayerMissing", [](TSystem& s) { s.FailDevice = TSystem::TDeviceFailure::LibraryNotLoaded; }, false,
     typeid(Exception), "SDL2 video not loaded"},
    {"DeviceCannotBeMade", [](TSystem& s) { s.FailDevice = TSystem::TDeviceFailure::CannotInitialize; }, false,
     typeid(EDirectDrawError), "DirectDraw cannot be initialized"},
    {"DeviceTooOld", [](TSystem& s) { s.FailDevice = TSystem::TDeviceFailure::InterfaceTooOld; }, false,
     typeid(EDirectDrawError), "Necessary since DirectX 6"},
    {"NoFullScreenMode", [](TSystem& s) { s.RefuseAllModes = true; }, true, typeid(EDXDrawError),
     "Display mode cannot be changed (640x480 8bit)"},
    {"ScreenSurfaceCannotBeMade", [](TSystem& s) { s.FailPrimarySurface = true; }, false, typeid(EDXDrawError),
     "Primary Surface cannot be made"},
    {"SurfaceInNoMemory", [](TSystem& s) { s.FailVideoMemory = s.FailSystemMemory = true; }, false,
     typeid(EDXDrawError), "Surface cannot be made"},
    {"SurfaceInNoMemoryFullScreen", [](TSystem& s) { s.FailVideoMemory = s.FailSystemMemory = true; }, true,
     typeid(EDXDrawError), "Surface cannot be made"},
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class InitializeFailure : public DisplayFixture, public ::testing::WithParamInterface<TFailureCase> {};

TEST_P(InitializeFailure, RaisesItsErrorAndLeavesEverythingReleased)
{
    const TFailureCase& c = GetParam();
    Listen();
    SetFullScreen(c.FullScreen);
    c.Arrange(system);

    try {
        dxdraw->Initialize();
        FAIL() << "Initialize succeeded";
    } catch (const Exception& error) {
        EXPECT_EQ(typeid(error), c.ErrorClass);
        EXPECT_STREQ(error.what(), c.Message);
    }

    EXPECT_FALSE(dxdraw->Initialized());
    EXPECT_EQ(dxdraw->Surface(), nullptr);
    EXPECT_EQ(dxdraw->PrimarySurface(), nullptr);
    EXPECT_FALSE(dxdraw->ReadyToDraw());
    EXPECT_FALSE(system.DeviceLive()) << "the display system object is released";
    auto& window = static_cast<THeadlessWindow&>(form->Window());
    EXPECT_FALSE(window.FullScreen()) << "the screen is given back";
    EXPECT_EQ(dxdraw->Align(), TAlign::alClient);
    EXPECT_EQ(dxdraw->Width(), 688);
    // Initialization never completed, so no DisplayFinalized follows the start.
    EXPECT_EQ(log, (std::vector<std::string>{"second:DisplayInitializing", "first:DisplayInitializing"}))
        << "listeners heard only the start";
}

INSTANTIATE_TEST_SUITE_P(Table, InitializeFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DisplayFixture, FailedInitializeCanBeRetriedOnceTheCauseIsGone)
{
    system.FailPrimarySurface = true;
    EXPECT_THROW(dxdraw->Initialize(), EDXDrawError);
    // The retry uses the same control, so anything left over from the failed attempt would show.
    system.FailPrimarySurface = false;
    dxdraw->Initialize();
    EXPECT_TRUE(dxdraw->ReadyToDraw());
}

TEST_F(DisplayFixture, SurfaceFallsBackToSystemMemory)
{
    system.FailVideoMemory = true;
    dxdraw->Initialize();
    EXPECT_TRUE(dxdraw->Initialized());
    EXPECT_EQ(system.SystemMemorySurfaces, 1);
}

TEST(DisplayWithoutForm, InitializeRaisesFormNotFound)
{
    THeadlessBackend backend;
    SetCurrentBackend(&backend);
    {
        // The inner block destroys the control while the backend is still set. Having no owner,
        // the control also has no form to find.
        TDXDraw dxdraw(nullptr);
        try {
            dxdraw.Initialize();
            FAIL() << "Initialize succeeded";
        } catch (const EDXDrawError& error) {
            EXPECT_STREQ(error.what(), "Form not found");
        }
        EXPECT_FALSE(dxdraw.Initialized());
    }
    // The backend is a local of this test, so it must stop being the current one before it goes.
    SetCurrentBackend(nullptr);
}

TEST(DirectDrawDisplay, RefusesOtherBitCountsAndKeepsTheOldValue)
{
    TDirectDrawDisplay display;
    // Starts from a valid value, which each refused one must leave in place.
    display.SetBitCount(16);
    for (int bits : {0, 1, 4, 12, 15, 30, 64, -8}) {
        try {
            display.SetBitCount(bits);
            ADD_FAILURE() << bits << " bits accepted";
        } catch (const EDirectDrawError& error) {
            EXPECT_STREQ(error.what(), "It should be either of 8 or 16 or 24 or 32");
        }
        EXPECT_EQ(display.BitCount(), 16);
    }
    for (int bits : {8, 24, 32}) {
        display.SetBitCount(bits);
        EXPECT_EQ(display.BitCount(), bits);
    }
}

TEST(DirectDrawDisplay, NegativeSizesAreStoredAsZero)
{
    TDirectDrawDisplay display;
    display.SetWidth(-5);
    display.SetHeight(-1);
    EXPECT_EQ(display.Width(), 0);
    EXPECT_EQ(display.Height(), 0);
}

TEST_F(DisplayFixture, ZeroSizedFullScreenRequestCannotChangeTheMode)
{
    // The height and bit count keep their defaults, hence 0x480 and 8bit in the message. The
    // request is turned down before the driver is asked, so ModesTried stays empty.
    dxdraw->Display().SetWidth(0);
    SetFullScreen(true);
    try {
        dxdraw->Initialize();
        FAIL() << "Initialize succeeded";
    } catch (const EDXDrawError& error) {
        EXPECT_STREQ(error.what(), "Display mode cannot be changed (0x480 8bit)");
    }
    EXPECT_TRUE(system.ModesTried.empty());
}

TEST_F(DisplayFixture, SurfaceThatCannotBeMadeAnewAfterAResizeFinalizesTheDisplayWhenNextUsed)
{
    // The surface of a new size is made when the display is next used: a frame (through
    // ReadyToDraw) or a look at Surface. Either one finalizes the display and throws.
    for (const bool byFrame : {true, false}) {
        SCOPED_TRACE(byFrame ? "ReadyToDraw" : "Surface");
        // Registers the same two listeners again on the second pass; the logs expected below still
        // hold one entry from each per notification.
        Listen();
        dxdraw->Initialize();
        log.clear();
        // Switched on after Initialize, so that only the surface remade for the new size fails.
        // The resize itself still announces the new size and raises nothing.
        system.FailVideoMemory = system.FailSystemMemory = true;
        SetClientSize(500, 300);
        EXPECT_EQ(log, (std::vector<std::string>{"second:SurfaceFinalized", "first:SurfaceFinalized",
                                                 "second:SurfaceInitialized", "first:SurfaceInitialized",
                                                 "second:SurfaceSizeSet", "first:SurfaceSizeSet"}));
        EXPECT_EQ(dxdraw->SurfaceWidth(), 500) << "the size is the one announced";
        log.clear();
        try {
            if (byFrame)
                dxdraw->ReadyToDraw();
            else
                dxdraw->Surface();
            FAIL() << "the surface was made";
        } catch (const EDXDrawError& error) {
            EXPECT_STREQ(error.what(), "Surface cannot be made");
        }
        EXPECT_FALSE(dxdraw->Initialized());
        EXPECT_FALSE(system.DeviceLive());
        // After that one error the display is finalized, so a further look gives null and false
        // rather than raising again.
        EXPECT_EQ(dxdraw->Surface(), nullptr);
        EXPECT_FALSE(dxdraw->ReadyToDraw());
        EXPECT_EQ(log, (std::vector<std::string>{"second:SurfaceFinalized", "first:SurfaceFinalized",
                                                 "second:DisplayFinalized", "first:DisplayFinalized"}));
        EXPECT_EQ(dxdraw->SurfaceWidth(), 500) << "the next Initialize makes the size announced";
        // Clears the failure and then returns to the old size, so the second pass can initialize
        // again and its resize to 500 x 300 is a real change.
        system.FailVideoMemory = system.FailSystemMemory = false;
        SetClientSize(688, 453);
    }
}

TEST_F(DisplayFixture, ListenerErrorDuringFinalizeStillReleasesTheDisplay)
{
    // Throws for this one notification, so Initialize is unaffected. As "first" is told last,
    // "second" has already heard it when the error comes.
    first.Then = [](TCustomDXDraw&, N kind) {
        if (kind == N::DisplayFinalized)
            throw EPictureCollectionError("listener failed");
    };
    Listen();
    dxdraw->Initialize();
    EXPECT_THROW(dxdraw->Finalize(), EPictureCollectionError);
    EXPECT_FALSE(dxdraw->Initialized());
    EXPECT_FALSE(system.DeviceLive());
}

}  // namespace
