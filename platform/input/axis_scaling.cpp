// Joystick axis scaling. The rule is stated on 32-bit integers with division
// truncating toward zero; the intermediates are kept in 64 bits, which gives the same
// results wherever 32 bits do not overflow and no undefined behaviour where they would.
#include "skirmish/platform/input/axis_scaling.h"

#include <algorithm>
#include <limits>

namespace {

// numerator / denominator rounded to the nearest integer, halves away from zero.
int64_t DivideRounded(int64_t numerator, int64_t denominator)
{
    int64_t quotient = numerator / denominator;
    const int64_t remainder = numerator % denominator;
    const int64_t twiceRemainder = remainder < 0 ? -2 * remainder : 2 * remainder;
    if (twiceRemainder >= (denominator < 0 ? -denominator : denominator))
        quotient += ((numerator < 0) == (denominator < 0)) ? 1 : -1;
    return quotient;
}

}  // namespace

int32_t ScaleJoystickAxis(int32_t position, int32_t low, int32_t high, int32_t deadZone, int32_t range)
{
    const int64_t half = (int64_t{high} - low) / 2;
    const int64_t offset = position - (low + half);
    const int64_t dead = half * deadZone / 100;
    const int64_t span = half - dead;
    if (span == 0)
        return 0;
    if ((offset < 0 ? -offset : offset) <= dead)
        return 0;
    const int64_t beyond = offset > 0 ? offset - dead : offset + dead;
    const int64_t value = DivideRounded(beyond * range, span);
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
