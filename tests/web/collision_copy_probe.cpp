// Run under node in the browser build: the collision walks of a tree made by NewSprite run
// on the engine's copy there too (the same C++ decides it with every compiler).
#include <cstdio>

#include "skirmish/sprite/image_sprite.h"
#include "skirmish/sprite/detail/engine_parts.h"
#include "skirmish/sprite/sprite_engine.h"

namespace {

class TShip : public TImageSprite {
public:
    using TImageSprite::TImageSprite;
};

}  // namespace

int main()
{
    TSpriteEngine engine(nullptr);
    TShip* source = nullptr;
    for (int i = 0; i < 50; ++i) {
        TShip* ship = NewSprite<TShip>(&engine);
        ship->X = i * 12;
        ship->Width = 10;
        ship->Height = 10;
        source = ship;
    }
    const int hits = source->CheckCollisions();
    const bool onCopy = sprite_detail::CollisionWalk(engine).UsedCopy() && sprite_detail::StandardBounds(*source);
    std::printf("hits %d, walk on the copy: %s\n", hits, onCopy ? "yes" : "no");
    return onCopy && hits == 0 ? 0 : 1;
}
