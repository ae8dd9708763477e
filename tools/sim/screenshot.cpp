// Writing the headless screen to a BMP file with SDL's own writer.
#include "tools/sim/screenshot.h"

#include <SDL_error.h>
#include <SDL_surface.h>

#include <stdexcept>

#include "platform/display/surface.h"
#include "platform/headless/headless_backend.h"

void SaveScreenshot(const THeadlessDisplaySystem& display, const std::string& path)
{
    const std::unique_ptr<TDirectDrawSurface> shot = display.Screenshot();
    if (!shot)
        throw std::runtime_error("no screen to take a screenshot of");
    if (SDL_SaveBMP(shot->Sdl(), path.c_str()) != 0)
        throw std::runtime_error("cannot write the screenshot '" + path + "': " + SDL_GetError());
}
