// The stored settings of the display, read from a form description as the game stores them.
#include "skirmish/platform/core/form_reader.h"
#include "skirmish/platform/errors/exceptions.h"
#include "tests/support/display_fixture.h"

namespace {

// The tests below edit copies of this text by searching for exact pieces of it, such as
// "SurfaceWidth = 688" and "doMono", so a change to its wording or indentation must be carried
// into them.
constexpr const char* kGameDisplay = R"(object Form1: TForm
  object DXDraw1: TDXDraw
    Left = 0
    Top = 0
    Width = 688
    Height = 453
    AutoInitialize = True
    AutoSize = True
    Color = clBtnFace
    Display.FixedBitCount = True
    Display.FixedRatio = True
    Display.FixedSize = False
    Options = [doAllowReboot, doWaitVBlank, doCenter, doHardware, doRetainedMode, doSelectDriver, doRGB, doMono, doDither]
    SurfaceWidth = 688
    SurfaceHeight = 453
    Align = alClient
  end
end
)";

class DisplaySettings : public ::testing::Test {
protected:
    DisplaySettings()
    {
        // The backend is made current before the form exists and stays so until the form is gone.
        SetCurrentBackend(&backend);
        registry.Register("TDXDraw", [](TComponent* owner) -> TComponent* { return new TDXDraw(owner); });
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(229, 107, 696, 480);
    }
    ~DisplaySettings() override
    {
        // Members are destroyed only after this body ends, so without the explicit reset the form
        // and its controls would outlive the current backend.
        form.reset();
        SetCurrentBackend(nullptr);
    }
    TDXDraw* Read(const std::string& text)
    {
        ReadForm(*form, text, registry);
        // The cast gives null both when no component has that name and when it is of another
        // class, which is why callers assert on the result first.
        return dynamic_cast<TDXDraw*>(form->FindComponent("DXDraw1"));
    }

    THeadlessBackend backend;
    TClassRegistry registry;
    std::unique_ptr<TForm> form;
};

TEST_F(DisplaySettings, GameSettingsAreRead)
{
    TDXDraw* dxdraw = Read(kGameDisplay);
    ASSERT_NE(dxdraw, nullptr);
    EXPECT_EQ(dxdraw->Align(), TAlign::alClient);
    EXPECT_EQ(dxdraw->Width(), 688);
    EXPECT_EQ(dxdraw->Height(), 453);
    EXPECT_TRUE(dxdraw->AutoInitialize);
    EXPECT_TRUE(dxdraw->AutoSize);
    EXPECT_EQ(dxdraw->Color, 0xF0F0F0u);
    EXPECT_TRUE(dxdraw->Display().FixedBitCount);
    EXPECT_TRUE(dxdraw->Display().FixedRatio);
    EXPECT_FALSE(dxdraw->Display().FixedSize);
    // The description sets no Display.Width, Display.Height or Display.BitCount, so 640, 480 and 8
    // are what the display holds without being told.
    EXPECT_EQ(dxdraw->Display().Width(), 640);
    EXPECT_EQ(dxdraw->Display().Height(), 480);
    EXPECT_EQ(dxdraw->Display().BitCount(), 8);
    using O = TDXDrawOption;
    EXPECT_EQ(dxdraw->Options(),
              (TDXDrawOptions{O::doAllowReboot, O::doWaitVBlank, O::doCenter, O::doHardware, O::doRetainedMode,
                              O::doSelectDriver, O::doRGB, O::doMono, O::doDither}));
    EXPECT_EQ(dxdraw->SurfaceWidth(), 688);
    EXPECT_EQ(dxdraw->SurfaceHeight(), 453);
    // AutoInitialize was read as True, yet reading the form alone does not initialize the display.
    EXPECT_FALSE(dxdraw->Initialized());
}

TEST_F(DisplaySettings, AutoSizeTakesTheControlSizeWhenLoaded)
{
    std::string text = kGameDisplay;
    // 18 is the length of "SurfaceWidth = 688". Width stays 688 and AutoSize stays True, so the
    // stored 100 has to give way to the control's width.
    text.replace(text.find("SurfaceWidth = 688"), 18, "SurfaceWidth = 100");
    TDXDraw* dxdraw = Read(text);
    ASSERT_NE(dxdraw, nullptr);
    EXPECT_EQ(dxdraw->SurfaceWidth(), 688);
}

TEST_F(DisplaySettings, UnknownOptionIsRefused)
{
    std::string text = kGameDisplay;
    text.replace(text.find("doMono"), 6, "doMagic");
    EXPECT_THROW(Read(text), Exception);
}

TEST_F(DisplaySettings, OddBitCountIsRefused)
{
    std::string text = kGameDisplay;
    // Replacing zero characters inserts: the new line lands just before the SurfaceWidth line,
    // with the same four-space indent.
    text.replace(text.find("    SurfaceWidth"), 0, "    Display.BitCount = 12\n");
    EXPECT_THROW(Read(text), Exception);
}

TEST(DXDrawOptionNames, EveryOptionHasItsNameInOrder)
{
    const char* names[] = {"doFullScreen",   "doNoWindowChange", "doAllowReboot",  "doWaitVBlank", "doAllowPalette256",
                           "doSystemMemory", "doStretch",        "doCenter",       "doFlip",       "do3D",
                           "doHardware",     "doRetainedMode",   "doSelectDriver", "doZBuffer",    "doRGB",
                           "doMono",         "doDither"};
    for (int i = 0; i < 17; ++i) {
        TDXDrawOption option;
        // A failed lookup must stop the test here, since option has no initial value and is read
        // next.
        ASSERT_TRUE(FindDXDrawOption(names[i], option)) << names[i];
        // The position in the table is the expected enumerator value, doFullScreen being 0 and
        // doDither 16, so an option inserted midway shifts all that follow.
        EXPECT_EQ(static_cast<int>(option), i);
        EXPECT_STREQ(DXDrawOptionName(option), names[i]);
    }
}

}  // namespace
