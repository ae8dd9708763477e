// Internal to the SDL backend, which sdl_backend.h does not expose: not in the API reference.
/// \file
/// Owners for every SDL object the backend makes: each handle is freed by its own SDL
/// call when its owner goes. Surfaces and palettes belong to the display's pixels and
/// have their owners there (platform/display/sdl_pixel_handles.h).
#pragma once

#include <memory>

#include <SDL_joystick.h>
#include <SDL_render.h>

#include "skirmish/platform/display/sdl_pixel_handles.h"

struct TSdlRendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct TSdlTextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
struct TSdlJoystickDeleter {
    void operator()(SDL_Joystick* joystick) const { SDL_JoystickClose(joystick); }
};

using TSdlRendererPtr = std::unique_ptr<SDL_Renderer, TSdlRendererDeleter>;
using TSdlTexturePtr = std::unique_ptr<SDL_Texture, TSdlTextureDeleter>;
using TSdlJoystickPtr = std::unique_ptr<SDL_Joystick, TSdlJoystickDeleter>;
