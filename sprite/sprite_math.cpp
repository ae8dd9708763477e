// Truncation and positive remainders of the sprite engine.
#include "skirmish/sprite/sprite_math.h"

#include <cmath>
#include <limits>

int64_t TruncToInt64(double x)
{
    if (std::isnan(x))
        return 0;
    // 2^63 is exactly representable; anything at or beyond it clamps.
    constexpr double limit = 9223372036854775808.0;
    if (x <= -limit)
        return std::numeric_limits<int64_t>::min();
    if (x >= limit)
        return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(x);
}

int32_t PositiveModInt(int32_t a, int32_t m) { return static_cast<int32_t>(PositiveModInt64(a, m)); }

int64_t PositiveModInt64(int64_t a, int64_t m)
{
    if (m <= 0)
        return a;
    int64_t r = a % m;  // truncated division: r has the sign of a
    if (r < 0)
        r += m;
    return r;
}

double PositiveModReal(double x, int32_t m)
{
    if (m == 0)
        return x;
    const int64_t t = TruncToInt64(x);
    // The one quotient that does not fit: a clamped huge negative x divided by -1.
    const int64_t q =
        (m == -1 && t == std::numeric_limits<int64_t>::min()) ? std::numeric_limits<int64_t>::max() : t / m;
    double r = x - static_cast<double>(q) * m;
    if (r < 0)
        r += m;
    return r;
}
