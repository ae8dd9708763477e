// TSpriteField: a sprite's position, size or flag that reads and writes like a plain
// field, but tells its sprite when its value changes. The engine's collision cache keeps
// every sprite's rectangle between walks and refreshes only the sprites that told it.
#pragma once

#include <cstdint>

class TSprite;

// Which field of which class a TSpriteField is; each has its own way back to its sprite.
enum class TSpriteFieldId { X, Y, Width, Height, Collidable, WrapAround };

// The sprite that holds the field at `field` (defined next to each class).
template <TSpriteFieldId Id>
TSprite& OwnerOfField(void* field);

// Tells the sprite (and through it the engine) that its rectangle may have changed.
void NoteGeometryChange(TSprite& sprite);

namespace sprite_field {
// Changes of any sprite's field so far: a rectangle worked out while this stays the same
// is still exact (everything runs on the user-interface thread).
inline uint64_t Changes = 0;
}  // namespace sprite_field

template <class T, TSpriteFieldId Id>
class TSpriteField {
public:
    constexpr explicit TSpriteField(T value) : value_(value) {}
    // Never copied out of its sprite: a copy would find no sprite behind it. Write
    // `double x = sprite.X;` where a plain value is wanted.
    TSpriteField(const TSpriteField&) = delete;

    operator T() const { return value_; }  // NOLINT(google-explicit-constructor): reads as a plain field

    TSpriteField& operator=(T value)
    {
        if (value_ != value) {
            value_ = value;
            ++sprite_field::Changes;
            NoteGeometryChange(OwnerOfField<Id>(this));
        }
        return *this;
    }
    TSpriteField& operator=(const TSpriteField& other) { return *this = other.value_; }
    TSpriteField& operator+=(T delta) { return *this = static_cast<T>(value_ + delta); }
    TSpriteField& operator-=(T delta) { return *this = static_cast<T>(value_ - delta); }
    TSpriteField& operator*=(T factor) { return *this = static_cast<T>(value_ * factor); }
    TSpriteField& operator/=(T divisor) { return *this = static_cast<T>(value_ / divisor); }

private:
    T value_;
};
