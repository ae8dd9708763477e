// Installed with sprite.h, which includes it: NewSprite and RegisterSpriteClass, which
// sprite.h declares, with what they tell the engine. Not part of the interface.
#pragma once

#include <utility>

#include "skirmish/sprite/detail/standard_bounds.h"

template <class T, class... Args>
T* NewSprite(TSprite* parent, Args&&... args)
{
    T* sprite = new T(parent, std::forward<Args>(args)...);
    sprite_detail::MarkIfStandardBounds(*sprite);
    return sprite;
}

template <class T>
void RegisterSpriteClass()
{
    sprite_detail::RegisterIfStandardBounds<T>();
}
