// Placeholder until the display system lands.
#include "platform/sdl/sdl_display.h"

std::unique_ptr<TDisplaySystem> CreateSdlDisplaySystem(TWindowSystem&) { return std::make_unique<TDisplaySystem>(); }
