// The headless backend's display system.
#pragma once

#include <memory>

#include "platform/display/display_system.h"

class TWindowSystem;

std::unique_ptr<TDisplaySystem> CreateHeadlessDisplaySystem(TWindowSystem& windows);
