// Installed with sprite.h, which includes it: the way from each reporting field back to
// its sprite, and the bookkeeping the library keeps in TSprite and TSpriteEngine. Not part
// of the interface; nothing here is for sprite classes to use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "skirmish/sprite/sprite_field.h"

class TSprite;
class TSpriteEngine;
class TSpriteEngineParts;

// The library's own access to the private state of sprites and engines (sprite.cpp,
// sprite_collisions.cpp, sprite_engine.cpp and the walks).
class TSpriteInternals {
public:
    // A field of the rectangle changed: the first change since the collision copy last read
    // the sprite tells the copy. Any other call only makes the copy read the sprite once more.
    static void NoteGeometryChange(TSprite& sprite);

    static bool StandardBounds(const TSprite& sprite);
    static void SetStandardBounds(TSprite& sprite);
    static bool ChangeReported(const TSprite& sprite);
    static void SetChangeReported(TSprite& sprite, bool reported);
    static int32_t CacheSlot(const TSprite& sprite);
    static void SetCacheSlot(TSprite& sprite, int32_t slot);
    static uint64_t Serial(const TSprite& sprite);
    static int64_t Placement(const TSprite& sprite);
    // Place in the parent's DrawOrder once that is sorted.
    static int32_t DrawIndex(const TSprite& sprite);
    static void SetKillIndex(TSprite& sprite, size_t index);
    // Sprites made so far, over all trees: the last one made has this serial.
    static uint64_t SpritesMade();

    static TSpriteEngineParts& Parts(TSpriteEngine& engine);
    static const TSpriteEngineParts& Parts(const TSpriteEngine& engine);

    // The engine's count and KillList, kept by its sprites.
    static void Joined(TSpriteEngine& engine);
    static void Left(TSpriteEngine& engine, TSprite& sprite);
    static void Killed(TSpriteEngine& engine, TSprite& sprite);
    // The tree below `sprite` gained or lost a sprite.
    static void TreeChanged(TSprite& sprite);
    // A Move, Draw or FreeKilled of the root `engine` starts: no constructor of a sprite of
    // its tree is running (none of them is started from a constructor), so every sprite
    // made so far is complete and its class is the one it keeps.
    static void AtRest(TSpriteEngine& engine);
};

namespace sprite_detail {

inline void NoteGeometryChange(TSprite& sprite) { TSpriteInternals::NoteGeometryChange(sprite); }

}  // namespace sprite_detail

#define SKIRMISH_SPRITE_FIELD_OWNER(Id, Owner, Fields)                                   \
    namespace sprite_detail {                                                            \
    template <>                                                                          \
    inline TSprite& OwnerOfField<TSpriteFieldId::Id>(void* field)                        \
    {                                                                                    \
        return SpriteOfFieldIn<Owner, Fields>(field, offsetof(Fields, Id));              \
    }                                                                                    \
    }
SKIRMISH_SPRITE_FIELD_OWNER(X, TSprite, TSpriteFields)
SKIRMISH_SPRITE_FIELD_OWNER(Y, TSprite, TSpriteFields)
SKIRMISH_SPRITE_FIELD_OWNER(Width, TSprite, TSpriteFields)
SKIRMISH_SPRITE_FIELD_OWNER(Height, TSprite, TSpriteFields)
SKIRMISH_SPRITE_FIELD_OWNER(Collidable, TSprite, TSpriteFields)

inline void TSpriteInternals::NoteGeometryChange(TSprite& sprite)
{
    if (!sprite.changeReported_)
        sprite.ReportGeometryChange();
}
inline bool TSpriteInternals::StandardBounds(const TSprite& sprite) { return sprite.standardBounds_; }
inline void TSpriteInternals::SetStandardBounds(TSprite& sprite) { sprite.standardBounds_ = true; }
inline bool TSpriteInternals::ChangeReported(const TSprite& sprite) { return sprite.changeReported_; }
inline void TSpriteInternals::SetChangeReported(TSprite& sprite, bool reported) { sprite.changeReported_ = reported; }
inline int32_t TSpriteInternals::CacheSlot(const TSprite& sprite) { return sprite.cacheSlot_; }
inline void TSpriteInternals::SetCacheSlot(TSprite& sprite, int32_t slot) { sprite.cacheSlot_ = slot; }
inline uint64_t TSpriteInternals::Serial(const TSprite& sprite) { return sprite.serial_; }
inline int64_t TSpriteInternals::Placement(const TSprite& sprite) { return sprite.placement_; }
inline int32_t TSpriteInternals::DrawIndex(const TSprite& sprite) { return sprite.drawIndex_; }
inline void TSpriteInternals::SetKillIndex(TSprite& sprite, size_t index)
{
    sprite.killIndex_ = static_cast<uint32_t>(index);
}
