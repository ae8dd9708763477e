// TSpriteField: a sprite's position, size or flag that reads and writes like a plain
// double, int32_t or bool, but tells its sprite when its value changes. The engine's
// collision cache keeps every sprite's rectangle between walks and refreshes only the
// sprites that told it.
//
// Every assignment, compound assignment and increment computes exactly what the built-in
// operator computes on a plain value of type T (it runs the built-in operator on a copy),
// so `Width *= 0.5` is computed in double and truncated, as for an int. Uses that would
// need the field itself as a plain object (`auto x = s.X`, `double& r = s.X`,
// `std::max(s.X, 0.0)`, passing it to printf's `...`) do not compile; write `double(s.X)`
// or `+s.X` for the value there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

class TSprite;

// Which field of which class a TSpriteField is; each has its own way back to its sprite.
enum class TSpriteFieldId { X, Y, Width, Height, Collidable, WrapAround };

// The sprite that holds the field at `field` (defined next to the standard-layout struct
// that holds each field).
template <TSpriteFieldId Id>
TSprite& OwnerOfField(void* field);

// Tells the sprite (and through it the engine) that its rectangle may have changed.
void NoteGeometryChange(TSprite& sprite);

namespace sprite_field {
// Changes of any sprite's field so far: a rectangle worked out while this stays the same
// is still exact (everything runs on the user-interface thread).
inline uint64_t Changes = 0;
}  // namespace sprite_field

// One compound assignment: the built-in operator on a copy of the value, which is then
// stored. Offered only where the built-in operator takes T and the operand.
#define SKIRMISH_SPRITE_FIELD_COMPOUND(op)                                           \
    template <class U>                                                               \
        requires requires(T value, U&& operand) { value op static_cast<U&&>(operand); } \
    TSpriteField& operator op(U&& operand)                                           \
    {                                                                                \
        T value = value_;                                                            \
        value op static_cast<U&&>(operand);                                          \
        return *this = value;                                                        \
    }

template <class T, TSpriteFieldId Id>
class TSpriteField {
public:
    constexpr explicit TSpriteField(T value) : value_(value) {}
    // Never copied out of its sprite: a copy would find no sprite behind it.
    TSpriteField(const TSpriteField&) = delete;

    operator T() const { return value_; }  // NOLINT(google-explicit-constructor): reads as a plain field

    TSpriteField& operator=(T value)
    {
        // -0.0 and 0.0 give the same rectangle: stored as given, but no change to report.
        const bool changed = value_ != value;
        value_ = value;
        if (changed) {
            ++sprite_field::Changes;
            NoteGeometryChange(OwnerOfField<Id>(this));
        }
        return *this;
    }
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

    // Increments exist where they exist for T: not for bool (said outright, as one
    // compiler lets ++ on a bool pass where only its overload is being chosen).
    TSpriteField& operator++()
        requires(!std::is_same_v<T, bool>)
    {
        T value = value_;
        ++value;
        return *this = value;
    }
    TSpriteField& operator--()
        requires(!std::is_same_v<T, bool>)
    {
        T value = value_;
        --value;
        return *this = value;
    }
    T operator++(int)
        requires(!std::is_same_v<T, bool>)
    {
        const T old = value_;
        ++*this;
        return old;
    }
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

// The sprite of a field held by `Fields`, a standard-layout struct that `Owner` derives
// from: `offset` is offsetof(Fields, the field).
template <class Owner, class Fields>
TSprite& SpriteOfFieldIn(void* field, std::size_t offset)
{
    auto* fields = reinterpret_cast<Fields*>(static_cast<char*>(field) - offset);
    return static_cast<Owner&>(*fields);
}
