// Placeholder until the input system lands.
#include "platform/sdl/sdl_input.h"

std::unique_ptr<TInputSystem> CreateSdlInputSystem(TWindowSystem&) { return std::make_unique<TInputSystem>(); }
