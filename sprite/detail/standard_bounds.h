// Installed with sprite.h, whose NewSprite (detail/new_sprite.h) includes it: which sprite
// classes keep the standard GetBounds. Not part of the interface.
#pragma once

#include <type_traits>
#include <typeinfo>

#include "skirmish/platform/core/rect.h"

class TSprite;
class TImageSprite;

namespace sprite_detail {

// Classes whose own GetBounds reads nothing but fields that report their changes (and the
// engine's surface rectangle): TSprite's and TImageSprite's.
template <class C>
inline constexpr bool IsStandardBoundsClass = std::is_same_v<C, TSprite> || std::is_same_v<C, TImageSprite>;

template <class M>
struct TMemberClass;
template <class C, class F>
struct TMemberClass<F C::*> {
    using Type = C;
};

// Whether an object of exactly class T gets its rectangle from a standard GetBounds: the
// GetBounds that T's name lookup finds is declared by a standard class. A GetBounds of T's
// own, or of any class between T and the standard one, is found first and says no.
template <class T>
constexpr bool KeepsStandardBounds()
{
    if constexpr (requires { &T::GetBounds; }) {
        using Declaring = typename TMemberClass<decltype(&T::GetBounds)>::Type;
        return std::is_same_v<decltype(&T::GetBounds), void (Declaring::*)(TRect&) const> &&
               IsStandardBoundsClass<Declaring>;
    } else {
        return false;
    }
}

// Marks a complete sprite as keeping the standard GetBounds, so that the copy reads it
// again with its rectangle kept.
void MarkStandardBounds(TSprite& sprite);
// Every complete sprite of exactly this class keeps the standard GetBounds.
void RegisterStandardClass(const std::type_info& type);

template <class T>
void RegisterIfStandardBounds()
{
    if constexpr (KeepsStandardBounds<T>()) {
        static const bool registered = (RegisterStandardClass(typeid(T)), true);
        (void)registered;
    }
}

// Marks `sprite` when its class is exactly T and T keeps the standard GetBounds (NewSprite
// calls it on what it made), and registers T. Any other sprite is left as it is, so no
// call can make the walks trust a rectangle they must ask for.
template <class T>
void MarkIfStandardBounds(T& sprite)
{
    if constexpr (KeepsStandardBounds<T>()) {
        if (typeid(sprite) == typeid(T)) {
            RegisterIfStandardBounds<T>();
            MarkStandardBounds(sprite);
        }
    }
}

}  // namespace sprite_detail
