// TShootSprite: a laser shot. It rises from the ship, destroys every enemy it touches
// together with itself, and is removed at the top edge.
#pragma once

#include <cstdint>

#include "skirmish/sprite/image_sprite.h"

class TPictureCollectionItem;
class TPlayerSprite;

class TShootSprite : public TImageSprite {
public:
    explicit TShootSprite(TSprite* parent);
    ~TShootSprite() override;
    void StepMove(int32_t step) override;
    void HandleCollision(TSprite& other, bool& walkDone) override;

    // The ship that fired the shot; not owned. The ship clears it when it is freed first.
    TPlayerSprite* Shooter = nullptr;

private:
    // The image is found before the sprite joins the tree: a missing picture then throws
    // before any sprite exists, so none is freed in the middle of the Move walk.
    TShootSprite(TSprite* parent, TPictureCollectionItem& image);
};
