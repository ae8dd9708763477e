// The sprite fields against plain values: every expression below runs once on a sprite's
// field and once on a plain double, int32_t or bool, and must give the same result and
// leave the same value, bit for bit (so the sign of a zero counts). Uses that would need
// the field as a plain object must not compile at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <type_traits>

#include "skirmish/sprite/image_sprite.h"
#include "skirmish/sprite/detail/engine_parts.h"
#include "skirmish/sprite/sprite_engine.h"
#include "tests/support/log_sprite.h"

namespace {

template <class T>
uint64_t Bits(T value)
{
    if constexpr (std::is_same_v<T, double>)
        return std::bit_cast<uint64_t>(value);
    else
        return static_cast<uint64_t>(static_cast<int64_t>(value));
}

struct TOutcome {
    uint64_t Result;
    uint64_t Value;
    bool operator==(const TOutcome&) const = default;
};

// Plain function pointers rather than std::function: the cases' lambdas capture nothing,
// and eighty std::function instantiations took most of this file's compile time.
struct TFieldCase {
    std::string Title;
    TOutcome (*OnField)();
    TOutcome (*OnPlain)();
};

void PrintTo(const TFieldCase& c, std::ostream* os) { *os << c.Title; }

// `v` names the field in one run and a plain variable of the field's type in the other.
#define FIELD_CASE(T, Field, start, expression)                                       \
    TFieldCase{#Field " = " #start "; " #expression,                                  \
               [] {                                                                   \
                   TImageSprite sprite(nullptr);                                      \
                   sprite.Field = start;                                              \
                   auto&& v = sprite.Field;                                           \
                   const T result = static_cast<T>(expression);                       \
                   return TOutcome{Bits(result), Bits(static_cast<T>(sprite.Field))}; \
               },                                                                     \
               [] {                                                                   \
                   T v = start;                                                       \
                   const T result = static_cast<T>(expression);                       \
                   return TOutcome{Bits(result), Bits(v)};                            \
               }}

class SpriteFieldExpression : public ::testing::TestWithParam<TFieldCase> {};

TEST_P(SpriteFieldExpression, GivesWhatAPlainValueGives)
{
    EXPECT_EQ(GetParam().OnField(), GetParam().OnPlain());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteFieldExpression,
    ::testing::Values(
        // Integer fields with floating operands: computed in double, then truncated.
        FIELD_CASE(int32_t, Width, 10, v *= 0.5), FIELD_CASE(int32_t, Width, 10, v /= 0.5),
        FIELD_CASE(int32_t, Width, 7, v /= 0.3), FIELD_CASE(int32_t, Width, -7, v += 1.5),
        FIELD_CASE(int32_t, Width, 10, v *= 1.5), FIELD_CASE(int32_t, Width, 10, v *= -0.5),
        FIELD_CASE(int32_t, Height, 3, v -= 0.75), FIELD_CASE(int32_t, Height, 5, v -= 2.5f),
        // Integer operations of their own.
        FIELD_CASE(int32_t, Width, 17, v %= 5), FIELD_CASE(int32_t, Width, -17, v /= 5),
        FIELD_CASE(int32_t, Width, 12, v &= 10), FIELD_CASE(int32_t, Width, 12, v |= 3),
        FIELD_CASE(int32_t, Width, 12, v ^= 5), FIELD_CASE(int32_t, Width, 3, v <<= 4),
        FIELD_CASE(int32_t, Width, -64, v >>= 2), FIELD_CASE(int32_t, Width, 10, v += 'a'),
        FIELD_CASE(int32_t, Width, 10, v += 5000000000LL), FIELD_CASE(int32_t, Width, 10, v -= 3u),
        // Increments: the prefix form gives the new value, the postfix the old one.
        FIELD_CASE(int32_t, Width, 10, v++), FIELD_CASE(int32_t, Width, 10, ++v),
        FIELD_CASE(int32_t, Height, 10, v--), FIELD_CASE(int32_t, Height, 10, --v),
        FIELD_CASE(double, X, 1.5, v++), FIELD_CASE(double, X, 1.5, ++v), FIELD_CASE(double, Y, -0.5, v--),
        FIELD_CASE(double, Y, 0.25, --v),
        // Doubles, the sign of zero included.
        FIELD_CASE(double, X, 0.0, v = -0.0), FIELD_CASE(double, X, -0.0, v = 0.0),
        FIELD_CASE(double, X, 0.0, v *= -1), FIELD_CASE(double, Y, 1.0, v /= 3),
        FIELD_CASE(double, X, 1.0, v += 0.1f), FIELD_CASE(double, X, 7.0, v -= 7),
        FIELD_CASE(double, Y, 2.0, v /= 0.0), FIELD_CASE(double, X, 10.0, v = v * 3 - 0.5),
        // Booleans: the operators the language has for bool.
        FIELD_CASE(bool, Collidable, true, v ^= true), FIELD_CASE(bool, Collidable, false, v ^= true),
        FIELD_CASE(bool, Collidable, true, v &= false), FIELD_CASE(bool, Collidable, false, v |= 2),
        FIELD_CASE(bool, Collidable, true, v += 1), FIELD_CASE(bool, Collidable, true, v -= 1),
        FIELD_CASE(bool, WrapAround, false, v = 5), FIELD_CASE(bool, WrapAround, true, v -= 0.5),
        FIELD_CASE(bool, Visible, true, v ^= true), FIELD_CASE(bool, Movable, true, v = !v)),
    [](const ::testing::TestParamInfo<TFieldCase>& info) { return "Case" + std::to_string(info.index); });

TEST(SpriteField, ExpressionsMixingFieldsReadPlainValues)
{
    TImageSprite sprite(nullptr);
    sprite.X = 2.5;
    sprite.Y = -1.25;
    sprite.Width = 7;
    sprite.Height = 3;
    sprite.X += sprite.Y;  // one field as the operand of another
    EXPECT_EQ(double(sprite.X), 1.25);
    sprite.Width *= sprite.X;  // 7 * 1.25 = 8.75, truncated
    EXPECT_EQ(int32_t(sprite.Width), 8);
    sprite.Height = sprite.X;  // converted as a plain assignment converts
    EXPECT_EQ(int32_t(sprite.Height), 1);
    EXPECT_EQ(std::max<double>(sprite.X, 0.0), 1.25);  // templates with the type given
    EXPECT_EQ(std::to_string(sprite.Width), "8");     // overloads pick the field's type
    EXPECT_EQ(sprite.Width % 3, 2);
    EXPECT_EQ(-sprite.X, -1.25);
    EXPECT_TRUE(!sprite.WrapAround && sprite.Collidable);
    const double snapshot = sprite.X;  // a plain copy of the value
    sprite.X = 9;
    EXPECT_EQ(snapshot, 1.25);
}

// Uses that would need the field as an object of its plain type do not compile.
template <class S>
constexpr bool CanMaxX = requires(S& s) { std::max(s.X, 0.0); };
template <class S>
constexpr bool CanIncrementBool = requires(S& s) { ++s.Collidable; };
template <class S>
constexpr bool CanDecrementBool = requires(S& s) { s.Collidable--; };
template <class S>
constexpr bool CanModuloDouble = requires(S& s) { s.X %= 2; };
template <class S>
constexpr bool CanShiftDouble = requires(S& s) { s.Y <<= 1; };
template <class S>
constexpr bool CanUsePlainForms = requires(S& s) {
    s.X++;
    ++s.Width;
    s.Height--;
    s.Collidable ^= true;
    s.X = -0.0;
};
static_assert(!std::is_copy_constructible_v<decltype(TSprite::X)>, "auto x = s.X copies the field: refused");
static_assert(!std::is_convertible_v<decltype(TSprite::X)&, double&>, "a double& to a field: refused");
static_assert(!CanMaxX<TSprite>, "std::max(s.X, 0.0) would deduce the field's type: refused");
static_assert(!CanIncrementBool<TSprite> && !CanDecrementBool<TSprite>, "bool has no ++ or --");
static_assert(!CanModuloDouble<TSprite> && !CanShiftDouble<TSprite>, "double has no % or <<");
static_assert(CanUsePlainForms<TImageSprite>);

// Every change a compound assignment or an increment makes reaches the engine's copy: a
// walk right after each one sees the sprite where a plain field would have put it.
TEST(SpriteField, ChangesThroughEveryOperatorReachTheCollisionCopy)
{
    auto surface = sprite_test::MakeSurface(200, 150);
    TSpriteEngine engine(nullptr);
    engine.AttachSurface(surface.get());
    TSprite* source = NewSprite<TSprite>(&engine);
    source->Width = 10;
    source->Height = 10;
    TImageSprite* target = NewSprite<TImageSprite>(&engine);
    target->X = 20;
    target->Width = 10;
    target->Height = 10;
    EXPECT_EQ(source->CheckCollisions(), 0);
    target->X -= 12.5;  // 7.5: overlaps
    EXPECT_EQ(source->CheckCollisions(), 1);
    target->X++;  // 8.5
    target->X++;  // 9.5
    target->X++;  // 10.5: touches only
    EXPECT_EQ(source->CheckCollisions(), 0);
    --target->X;
    EXPECT_EQ(source->CheckCollisions(), 1);
    target->Collidable ^= true;
    EXPECT_EQ(source->CheckCollisions(), 0);
    target->Collidable |= true;
    target->Width *= 0.05;  // 0: an empty rectangle hits nothing
    EXPECT_EQ(source->CheckCollisions(), 0);
    target->Width += 1;
    EXPECT_EQ(source->CheckCollisions(), 1);
    EXPECT_TRUE(sprite_detail::CollisionWalk(engine).UsedCopy());
}

}  // namespace
