/// @file
/// Arithmetic helpers of the sprite engine: truncation of positions to pixels and the
/// positive remainders used by animation and wrap-around.
#pragma once

#include <cstdint>

/// x truncated toward zero, clamped to the 32-bit (64-bit) range; NaN gives 0. Positions
/// far off any surface thus stay far off instead of wrapping around. The 32-bit one is
/// inline: every walk takes it twice per sprite.
inline int32_t TruncToInt32(double x)
{
    if (!(x > -2147483648.0))  // also NaN
        return x != x ? 0 : INT32_MIN;
    if (x >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(x);
}
/// @copydoc TruncToInt32
int64_t TruncToInt64(double x);

/// a + b with two's-complement wrap-around, the way 32-bit pixel arithmetic behaves.
inline int32_t AddWrap(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

/// The remainder of a / m moved into 0 .. m - 1. A modulus of 0 or less leaves a
/// unchanged, so that wrapping over a zero-sized area divides by nothing.
int32_t PositiveModInt(int32_t a, int32_t m);
/// @copydoc PositiveModInt
int64_t PositiveModInt64(int64_t a, int64_t m);

/// The remainder of x / m moved into [0, m), keeping x's fraction; m = 0 gives x.
double PositiveModReal(double x, int32_t m);
