// Placeholder until the display system lands.
#include "platform/headless/headless_display.h"

std::unique_ptr<TDisplaySystem> CreateHeadlessDisplaySystem(TWindowSystem&) { return std::make_unique<TDisplaySystem>(); }
