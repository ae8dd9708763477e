// The SDL display system on SDL's dummy video driver: a real SDL window, renderer and
// texture, read back from the renderer.
#include <SDL.h>

#include "skirmish/platform/sdl/sdl_backend.h"
#include "skirmish/platform/sdl/sdl_display_device.h"
#include "skirmish/platform/sdl/sdl_frame_presenter.h"
#include "skirmish/platform/sdl/sdl_window.h"
#include "tests/support/display_fixture.h"

namespace {

class SdlDisplay : public ::testing::Test {
protected:
    SdlDisplay()
    {
        SetCurrentBackend(&backend);
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(100, 100, 208, 127);  // client area 200 x 100
        dxdraw = new TDXDraw(form.get());
        dxdraw->SetAlign(TAlign::alClient);
    }
    ~SdlDisplay() override
    {
        form.reset();
        SetCurrentBackend(nullptr);
    }

    SDL_Window* Window() const { return static_cast<TSdlWindow&>(form->Window()).Handle(); }
    SDL_Renderer* Renderer() const { return SDL_GetRenderer(Window()); }

    // The renderer's output at (x, y), in output pixels.
    TRgb OutputAt(int x, int y)
    {
        // Read in output coordinates, whatever logical size the display set.
        int logicalWidth = 0;
        int logicalHeight = 0;
        SDL_RenderGetLogicalSize(Renderer(), &logicalWidth, &logicalHeight);
        SDL_RenderSetLogicalSize(Renderer(), 0, 0);
        uint32_t pixel = 0;
        SDL_Rect rect{x, y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(Renderer(), &rect, SDL_PIXELFORMAT_RGB888, &pixel, 4), 0) << SDL_GetError();
        SDL_RenderSetLogicalSize(Renderer(), logicalWidth, logicalHeight);
        return TRgb{uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)};
    }

    TSdlBackend backend;
    std::unique_ptr<TForm> form;
    TDXDraw* dxdraw = nullptr;
};

TEST_F(SdlDisplay, WindowedFrameIsShownOneToOneInTheDesktopFormat)
{
    dxdraw->Initialize();
    ASSERT_TRUE(dxdraw->ReadyToDraw());
    TDirectDrawSurface& surface = *dxdraw->Surface();
    EXPECT_EQ(surface.Width(), 200);
    EXPECT_EQ(surface.Height(), 100);
    EXPECT_EQ(surface.Format().SdlFormat, SDL_GetWindowPixelFormat(Window()));

    surface.Fill(0);
    surface.FillRect(Bounds(10, 20, 1, 1), surface.ColorMatch(255, 255, 255));
    dxdraw->Flip();
    EXPECT_EQ(OutputAt(10, 20), (TRgb{255, 255, 255}));
    EXPECT_EQ(OutputAt(11, 20), (TRgb{0, 0, 0}));
}

TEST_F(SdlDisplay, SmallerSurfaceIsCentredWithBlackAround)
{
    dxdraw->AutoSize = false;
    dxdraw->SetSurfaceWidth(50);
    dxdraw->SetSurfaceHeight(20);
    dxdraw->Initialize();
    TDirectDrawSurface& surface = *dxdraw->Surface();
    surface.Fill(surface.ColorMatch(255, 255, 255));
    dxdraw->Flip();
    // (200 - 50) div 2 = 75, (100 - 20) div 2 = 40.
    EXPECT_EQ(OutputAt(75, 40), (TRgb{255, 255, 255}));
    EXPECT_EQ(OutputAt(124, 59), (TRgb{255, 255, 255}));
    EXPECT_EQ(OutputAt(74, 40), (TRgb{0, 0, 0}));
    EXPECT_EQ(OutputAt(125, 59), (TRgb{0, 0, 0}));
}

TEST_F(SdlDisplay, FullScreenShowsAn8BitScreenScaledToTheMonitorAndComesBack)
{
    TDXDrawOptions options = dxdraw->Options();
    options.Include(TDXDrawOption::doFullScreen);
    dxdraw->SetOptions(options);
    dxdraw->Initialize();

    EXPECT_TRUE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(dxdraw->Width(), 640);
    EXPECT_EQ(dxdraw->Height(), 480);
    TDirectDrawSurface& surface = *dxdraw->Surface();
    EXPECT_EQ(surface.BitCount(), 8);

    surface.Fill(surface.ColorMatch(255, 255, 255));
    dxdraw->Flip();
    FinishSdlPresents();  // full screen is shown by a thread of its own
    int outputWidth = 0;
    int outputHeight = 0;
    ASSERT_EQ(SDL_GetRendererOutputSize(Renderer(), &outputWidth, &outputHeight), 0);
    const TFullScreenFit fit = FitFullScreen(outputWidth, outputHeight, 640, 480);
    EXPECT_EQ(OutputAt(outputWidth / 2, outputHeight / 2), (TRgb{255, 255, 255}));
    EXPECT_EQ(OutputAt(fit.Target.Left, fit.Target.Top), (TRgb{255, 255, 255}));
    EXPECT_EQ(OutputAt(fit.Target.Right - 1, fit.Target.Bottom - 1), (TRgb{255, 255, 255}));
    if (fit.Target.Left > 0) {
        EXPECT_EQ(OutputAt(fit.Target.Left - 1, outputHeight / 2), (TRgb{0, 0, 0}));
    }

    dxdraw->Finalize();
    EXPECT_FALSE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN);
    options.Exclude(TDXDrawOption::doFullScreen);
    dxdraw->SetOptions(options);
    dxdraw->Initialize();
    EXPECT_EQ(dxdraw->Surface()->Format().SdlFormat, SDL_GetWindowPixelFormat(Window()));
    EXPECT_EQ(dxdraw->Width(), 200);
}

// Full screen at a size that needs a whole factor and a smoothed rest: 80 x 40 on the
// dummy driver's output, which stays the window's 200 x 100, is 2.5 times: 2 with hard
// edges and 1.25 smoothed. Every
// column of the game's screen then takes the same room on the output (the same total
// brightness across a row, 2.5 white pixels' worth) and stays crisp (its middle pure
// white), whatever its place against the output's pixels.
TEST_F(SdlDisplay, FullScreenGivesEveryPixelTheSameRoomAndKeepsItCrisp)
{
    dxdraw->Display().SetWidth(80);
    dxdraw->Display().SetHeight(40);
    dxdraw->Display().SetBitCount(32);
    TDXDrawOptions options = dxdraw->Options();
    options.Include(TDXDrawOption::doFullScreen);
    dxdraw->SetOptions(options);
    dxdraw->Initialize();
    ASSERT_TRUE(dxdraw->ReadyToDraw());
    TDirectDrawSurface& surface = *dxdraw->Surface();
    ASSERT_EQ(surface.Width(), 80);
    int outputWidth = 0;
    int outputHeight = 0;
    ASSERT_EQ(SDL_GetRendererOutputSize(Renderer(), &outputWidth, &outputHeight), 0);
    const TFullScreenFit fit = FitFullScreen(outputWidth, outputHeight, 80, 40);
    ASSERT_FALSE(fit.Whole);
    ASSERT_GE(fit.WholeScale, 2) << "the dummy driver's screen is " << outputWidth << "x" << outputHeight;
    const double scale = static_cast<double>(fit.Target.Width()) / 80;

    // Single white columns, far enough apart to be told apart, at every phase.
    surface.Fill(0);
    const int columns[] = {10, 15, 20, 25, 30, 35, 40, 45};
    for (int x : columns)
        surface.FillRect(Bounds(x, 0, 1, 40), surface.ColorMatch(255, 255, 255));
    dxdraw->Flip();
    FinishSdlPresents();  // full screen is shown by a thread of its own
    const int row = fit.Target.Top + fit.Target.Height() / 2;
    for (int x : columns) {
        const int from = fit.Target.Left + static_cast<int>(x * scale) - 2;
        int total = 0;
        int peak = 0;
        for (int out = from; out < from + 8; ++out) {
            const TRgb pixel = OutputAt(out, row);
            total += pixel.R;
            peak = std::max<int>(peak, pixel.R);
        }
        EXPECT_NEAR(total, scale * 255, 0.06 * scale * 255) << "column " << x;
        EXPECT_GE(peak, 250) << "column " << x;
    }
}

// Full screen through the renderer (paced to the display, so no presenter thread) at
// every depth: a screen the renderer has no texture format for is converted while it is
// written into the texture. 100 x 50 on the 200 x 100 output is exactly twice: each of
// the game's pixels becomes 2 x 2 output pixels of exactly its colour.
TEST(SdlDisplayThroughTheRenderer, FullScreenAtEveryDepthShowsEachPixelsOwnColour)
{
    for (const int bitCount : {8, 16, 24, 32}) {
        SCOPED_TRACE(std::to_string(bitCount) + " bits");
        TSdlBackend backend(TSdlBackendSettings{true});
        SetCurrentBackend(&backend);
        {
            TForm form(nullptr);
            form.SetBounds(100, 100, 208, 127);  // client area 200 x 100
            auto* dxdraw = new TDXDraw(&form);
            dxdraw->SetAlign(TAlign::alClient);
            dxdraw->Display().SetWidth(100);
            dxdraw->Display().SetHeight(50);
            dxdraw->Display().SetBitCount(bitCount);
            TDXDrawOptions options = dxdraw->Options();
            options.Include(TDXDrawOption::doFullScreen);
            dxdraw->SetOptions(options);
            dxdraw->Initialize();
            ASSERT_TRUE(dxdraw->ReadyToDraw());
            SDL_Renderer* renderer = SDL_GetRenderer(static_cast<TSdlWindow&>(form.Window()).Handle());
            int outputWidth = 0;
            int outputHeight = 0;
            ASSERT_EQ(SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight), 0);
            const TFullScreenFit fit = FitFullScreen(outputWidth, outputHeight, 100, 50);
            ASSERT_TRUE(fit.Whole) << "the dummy driver's screen is " << outputWidth << "x" << outputHeight;

            TDirectDrawSurface& surface = *dxdraw->Surface();
            ASSERT_EQ(surface.BitCount(), bitCount);
            struct TDot {
                int X, Y;
                uint8_t R, G, B;
            };
            const TDot dots[] = {{0, 0, 255, 0, 0}, {1, 0, 0, 255, 0}, {2, 0, 0, 0, 255}, {50, 25, 255, 255, 255},
                                 {99, 49, 200, 120, 40}};
            surface.Fill(0);
            for (const TDot& dot : dots)
                surface.FillRect(Bounds(dot.X, dot.Y, 1, 1), surface.ColorMatch(dot.R, dot.G, dot.B));
            dxdraw->Flip();
            for (const TDot& dot : dots) {
                // What the screen's format holds for the colour (the palette's nearest).
                uint8_t r = 0, g = 0, b = 0;
                SDL_GetRGB(surface.ColorMatch(dot.R, dot.G, dot.B), surface.Sdl()->format, &r, &g, &b);
                uint32_t pixel = 0;
                const SDL_Rect at{fit.Target.Left + dot.X * fit.WholeScale + 1, fit.Target.Top + dot.Y * fit.WholeScale + 1,
                                  1, 1};
                ASSERT_EQ(SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_RGB888, &pixel, 4), 0) << SDL_GetError();
                EXPECT_EQ((TRgb{uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)}), (TRgb{r, g, b}))
                    << "at " << dot.X << ", " << dot.Y;
            }
        }
        SetCurrentBackend(nullptr);
    }
}

TEST(FullScreenFit, FitsWithTheAspectKeptAndCentred)
{
    struct TCase {
        int OutputWidth, OutputHeight, Width, Height;
        TRect Target;
        int WholeScale;
        bool Whole;
    };
    // clang-format off
    const TCase cases[] = {
        {1920, 1080, 640, 480, Bounds(240, 0, 1440, 1080), 2, false},  // 2.25: the usual screen
        {1280,  960, 640, 480, Bounds(0, 0, 1280, 960),    2, true},   // exactly twice
        {1280, 1024, 640, 480, Bounds(0, 32, 1280, 960),   2, true},   // bars above and below
        {2560, 1440, 640, 480, Bounds(320, 0, 1920, 1440), 3, true},
        {1024,  768, 640, 480, Bounds(0, 0, 1024, 768),    1, false},  // 1.6: smoothed alone
        { 640,  480, 640, 480, Bounds(0, 0, 640, 480),     1, true},
        { 320,  240, 640, 480, Bounds(0, 0, 320, 240),     1, false},  // smaller than the game
        {1000,  100, 640, 480, Bounds(433, 0, 133, 100),   1, false},  // a thin strip
        {   0,    0, 640, 480, Bounds(0, 0, 0, 0),         1, true},
    };
    // clang-format on
    for (const TCase& c : cases) {
        const TFullScreenFit fit = FitFullScreen(c.OutputWidth, c.OutputHeight, c.Width, c.Height);
        SCOPED_TRACE(std::to_string(c.OutputWidth) + "x" + std::to_string(c.OutputHeight));
        EXPECT_EQ(fit.Target, c.Target);
        EXPECT_EQ(fit.WholeScale, c.WholeScale);
        EXPECT_EQ(fit.Whole, c.Whole);
    }
}

TEST(VBlankWait, OnlyOnDisplaysFastEnoughForTheFrameTimerOrWhenAsked)
{
    struct TCase {
        bool Asked, Pace;
        int RefreshRate;
        bool Waits;
    };
    // clang-format off
    const TCase cases[] = {
        {true,  false,   0, false},  // unknown rate: taken as slow
        {true,  false,  60, false},
        {true,  false,  99, false},
        {true,  false, 100, true},
        {true,  false, 144, true},
        {true,  true,   60, true},   // --pace-to-display
        {true,  true,    0, true},
        {false, true,  144, false},  // a present that does not ask never waits
        {false, false, 144, false},
    };
    // clang-format on
    for (const TCase& c : cases)
        EXPECT_EQ(WaitsForVBlank(c.Asked, c.Pace, c.RefreshRate), c.Waits)
            << "asked " << c.Asked << ", pace " << c.Pace << ", " << c.RefreshRate << " Hz";
}

}  // namespace
