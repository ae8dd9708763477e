/// \file
/// Scaling of one joystick axis reading into -range..+range with a dead zone around
/// the centre. Pure, so the rule can be checked on its own.
#pragma once

#include <cstdint>

/// position: the raw reading; low, high: the axis's reported minimum and maximum;
/// deadZone: percent of the travel from the centre to either end (0 to 100);
/// range: the scaled value at either end (0 or more).
/// The centre is low + (high - low) div 2; inside the dead zone the value is 0, and
/// beyond it the value grows linearly to +-range, rounded half away from zero.
int32_t ScaleJoystickAxis(int32_t position, int32_t low, int32_t high, int32_t deadZone, int32_t range);
