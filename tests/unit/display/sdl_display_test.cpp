// The SDL display system on SDL's dummy video driver: a real SDL window, renderer and
// texture, read back from the renderer.
#include <SDL.h>

#include "display_test_support.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_window.h"

namespace {

// Puts a TDXDraw over the whole client area of a form, draws on the display's surface, flips, and
// reads single pixels back from the window's SDL renderer. The tests choose surface size or full
// screen before calling Initialize and ask for the surface only afterwards. The backend is made
// current before the form is built and stays so until the form is gone, which fixes the order of
// steps in the constructor and destructor.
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
        // Members are destroyed only after this body has run, so the form is released by hand;
        // otherwise it would still exist when the backend is unset.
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
        // A logical size of 0 x 0 turns SDL's logical scaling off, so x and y address real output
        // pixels. The old size is put back below, so that reading a pixel does not change how
        // later frames are shown.
        SDL_RenderSetLogicalSize(Renderer(), 0, 0);
        uint32_t pixel = 0;
        SDL_Rect rect{x, y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(Renderer(), &rect, SDL_PIXELFORMAT_RGB888, &pixel, 4), 0) << SDL_GetError();
        SDL_RenderSetLogicalSize(Renderer(), logicalWidth, logicalHeight);
        // The pixel is packed as 0x00RRGGBB: 0x00FF8000 splits into 255, 128, 0.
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
    // The last white pixel is at 75 + 50 - 1 = 124 and 40 + 20 - 1 = 59; the two black checks lie
    // one column outside, left and right.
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
    int logicalWidth = 0;
    int logicalHeight = 0;
    SDL_RenderGetLogicalSize(Renderer(), &logicalWidth, &logicalHeight);
    EXPECT_EQ(logicalWidth, 640);
    EXPECT_EQ(logicalHeight, 480);

    surface.Fill(surface.ColorMatch(255, 255, 255));
    dxdraw->Flip();
    int outputWidth = 0;
    int outputHeight = 0;
    ASSERT_EQ(SDL_GetRendererOutputSize(Renderer(), &outputWidth, &outputHeight), 0);
    // The centre is inside the picture whatever bars SDL adds to keep 640 x 480 in proportion.
    EXPECT_EQ(OutputAt(outputWidth / 2, outputHeight / 2), (TRgb{255, 255, 255}));

    dxdraw->Finalize();
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes this bit, so finding it clear rules out both kinds of
    // full screen.
    EXPECT_FALSE(SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN);
    options.Exclude(TDXDrawOption::doFullScreen);
    dxdraw->SetOptions(options);
    dxdraw->Initialize();
    EXPECT_EQ(dxdraw->Surface()->Format().SdlFormat, SDL_GetWindowPixelFormat(Window()));
    EXPECT_EQ(dxdraw->Width(), 200);
}

}  // namespace
