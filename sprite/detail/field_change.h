// Installed with sprite_field.h, which includes it: how a field reports its change (the
// assignment that sprite_field.h declares).
// Not part of the interface; nothing here is for sprite classes to use.
#pragma once

#include <cstddef>
#include <cstdint>

class TSprite;

namespace sprite_detail {

// Changes of any sprite's field so far: a rectangle worked out while this stays the same
// is still exact (everything runs on the user-interface thread).
inline uint64_t fieldChanges = 0;

// The sprite that holds the field at `field` (defined next to the standard-layout struct
// that holds each field).
template <TSpriteFieldId Id>
TSprite& OwnerOfField(void* field);

// Tells the sprite (and through it the engine) that its rectangle may have changed.
inline void NoteGeometryChange(TSprite& sprite);

// A field of kind Id at `field` took another value.
template <TSpriteFieldId Id>
void FieldChanged(void* field)
{
    ++fieldChanges;
    NoteGeometryChange(OwnerOfField<Id>(field));
}

// The sprite of a field held by `Fields`, a standard-layout struct that `Owner` derives
// from: `offset` is offsetof(Fields, the field).
template <class Owner, class Fields>
TSprite& SpriteOfFieldIn(void* field, std::size_t offset)
{
    auto* fields = reinterpret_cast<Fields*>(static_cast<char*>(field) - offset);
    return static_cast<Owner&>(*fields);
}

}  // namespace sprite_detail

template <class T, TSpriteFieldId Id>
TSpriteField<T, Id>& TSpriteField<T, Id>::operator=(T value)
{
    // -0.0 and 0.0 give the same rectangle: stored as given, but no change to report.
    const bool changed = value_ != value;
    value_ = value;
    if (changed)
        sprite_detail::FieldChanged<Id>(this);
    return *this;
}
