// TSprite's part in collisions: starting its engine's collision walk, and the reports that
// keep the engine's copy of the tree exact.
#include <algorithm>
#include <typeinfo>
#include <vector>

#include "skirmish/sprite/detail/engine_parts.h"
#include "skirmish/sprite/sprite.h"
#include "skirmish/sprite/sprite_engine.h"

namespace {

// The classes proven to keep the standard GetBounds (few: a program has a handful of
// sprite classes).
std::vector<const std::type_info*>& StandardClasses()
{
    static std::vector<const std::type_info*> classes;
    return classes;
}

}  // namespace

int32_t TSprite::CheckCollisions()
{
    if (!engine_ || killed_ || !Collidable)
        return 0;
    return sprite_detail::CollisionWalk(*engine_).Run(*this);
}

// Only a root engine keeps a copy of its tree (a nested engine's walks are plain), so a
// sprite reports to its engine's copy only when that engine is a root, and no copy ever
// keeps anything in the sprites of another engine.
void TSprite::ReportGeometryChange()
{
    if (engine_ && !engine_->Parent())
        sprite_detail::CollisionCache(*engine_).SpriteChanged(*this);
    // A root engine that moves (or gets another surface) moves every rectangle of its tree.
    if (isEngine_ && !parent_)
        sprite_detail::CollisionCache(static_cast<TSpriteEngine&>(*this)).EngineChanged();
}

void TSpriteInternals::TreeChanged(TSprite& sprite)
{
    if (sprite.engine_)
        sprite_detail::CollisionCache(*sprite.engine_).TreeChanged();
    if (sprite.isEngine_)
        sprite_detail::CollisionCache(static_cast<TSpriteEngine&>(sprite)).TreeChanged();
}

void TSpriteInternals::AtRest(TSpriteEngine& engine)
{
    sprite_detail::CollisionCache(engine).AllMadeComplete(SpritesMade());
}

void sprite_detail::MarkStandardBounds(TSprite& sprite)
{
    TSpriteInternals::SetStandardBounds(sprite);
    // A copy made while the object was being built asked it at every visit: read it again.
    TSpriteInternals::NoteGeometryChange(sprite);
}

void sprite_detail::RegisterStandardClass(const std::type_info& type)
{
    std::vector<const std::type_info*>& classes = StandardClasses();
    if (std::none_of(classes.begin(), classes.end(), [&](const std::type_info* known) { return *known == type; }))
        classes.push_back(&type);
}

size_t sprite_detail::StandardClassCount() { return StandardClasses().size(); }

bool sprite_detail::IsStandardClass(const std::type_info& type)
{
    const std::vector<const std::type_info*>& classes = StandardClasses();
    return std::any_of(classes.begin(), classes.end(), [&](const std::type_info* known) { return *known == type; });
}
