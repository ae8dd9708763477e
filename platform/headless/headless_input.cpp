// Placeholder until the input system lands.
#include "platform/headless/headless_input.h"

std::unique_ptr<TInputSystem> CreateHeadlessInputSystem(TWindowSystem&) { return std::make_unique<TInputSystem>(); }
