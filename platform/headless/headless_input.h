// The headless backend's input system.
#pragma once

#include <memory>

#include "platform/input/input_system.h"

class TWindowSystem;

std::unique_ptr<TInputSystem> CreateHeadlessInputSystem(TWindowSystem& windows);
