/// @file
/// TSpriteField: a sprite's position, size or flag that reads and writes like a plain
/// double, int32_t or bool, but tells its sprite when its value changes. The engine's
/// collision cache keeps every sprite's rectangle between walks and refreshes only the
/// sprites that told it.
///
/// Every assignment, compound assignment and increment computes exactly what the built-in
/// operator computes on a plain value of type T (it runs the built-in operator on a copy),
/// so `Width *= 0.5` is computed in double and truncated, as for an int. Uses that would
/// need the field itself as a plain object (`auto x = s.X`, `double& r = s.X`,
/// `std::max(s.X, 0.0)`, passing it to printf's `...`) do not compile; write `double(s.X)`
/// or `+s.X` for the value there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

/// Which field of which class a TSpriteField is; each has its own way back to its sprite.
enum class TSpriteFieldId { X, Y, Width, Height, Collidable, WrapAround };


/// One compound assignment: the built-in operator on a copy of the value, which is then
/// stored. Offered only where the built-in operator takes T and the operand.
#define SKIRMISH_SPRITE_FIELD_COMPOUND(op)                                           \
    /** The built-in compound assignment on a copy of the value, which is then stored. */ \
    template <class U>                                                               \
        requires requires(T value, U&& operand) { value op static_cast<U&&>(operand); } \
    TSpriteField& operator op(U&& operand)                                           \
    {                                                                                \
        T value = value_;                                                            \
        value op static_cast<U&&>(operand);                                          \
        return *this = value;                                                        \
    }

/// A field of type T that tells its sprite of every change of its value.
template <class T, TSpriteFieldId Id>
class TSpriteField {
public:
    /// A field holding `value`.
    constexpr explicit TSpriteField(T value) : value_(value) {}
    /// Never copied out of its sprite: a copy would find no sprite behind it.
    TSpriteField(const TSpriteField&) = delete;

    /// The value, read as a plain field.
    operator T() const { return value_; }  // NOLINT(google-explicit-constructor): reads as a plain field

    /// Stores `value`; a different value is reported to the sprite.
    TSpriteField& operator=(T value);
    /// Stores the value of `other`.
    TSpriteField& operator=(const TSpriteField& other) { return *this = other.value_; }

    SKIRMISH_SPRITE_FIELD_COMPOUND(+=)
    SKIRMISH_SPRITE_FIELD_COMPOUND(-=)
    SKIRMISH_SPRITE_FIELD_COMPOUND(*=)
    SKIRMISH_SPRITE_FIELD_COMPOUND(/=)
    SKIRMISH_SPRITE_FIELD_COMPOUND(%=)
    SKIRMISH_SPRITE_FIELD_COMPOUND(&=)
    SKIRMISH_SPRITE_FIELD_COMPOUND(|=)
    SKIRMISH_SPRITE_FIELD_COMPOUND(^=)
    SKIRMISH_SPRITE_FIELD_COMPOUND(<<=)
    SKIRMISH_SPRITE_FIELD_COMPOUND(>>=)

    /// Increments exist where they exist for T: not for bool (said outright, as one
    /// compiler lets ++ on a bool pass where only its overload is being chosen).
    TSpriteField& operator++()
        requires(!std::is_same_v<T, bool>)
    {
        T value = value_;
        ++value;
        return *this = value;
    }
    /// @copydoc operator++()
    TSpriteField& operator--()
        requires(!std::is_same_v<T, bool>)
    {
        T value = value_;
        --value;
        return *this = value;
    }
    /// @copydoc operator++()
    T operator++(int)
        requires(!std::is_same_v<T, bool>)
    {
        const T old = value_;
        ++*this;
        return old;
    }
    /// @copydoc operator++()
    T operator--(int)
        requires(!std::is_same_v<T, bool>)
    {
        const T old = value_;
        --*this;
        return old;
    }

private:
    T value_;
};

#undef SKIRMISH_SPRITE_FIELD_COMPOUND

#include "skirmish/sprite/detail/field_change.h"
