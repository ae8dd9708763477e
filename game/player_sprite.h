// TPlayerSprite: the player's ship. It moves by the input states, fires laser shots,
// stays inside the engine's area and ends the game when an enemy touches it.
#pragma once

#include <cstdint>

#include "skirmish/sprite/image_sprite.h"

class TPlayerSprite : public TImageSprite {
public:
    explicit TPlayerSprite(TSprite* parent);
    ~TPlayerSprite() override;
    void StepMove(int32_t step) override;
    void HandleCollision(TSprite& other, bool& walkDone) override;

    int32_t ShotCount = 0;   // this ship's shots that exist
    int32_t StepTotal = 0;   // sum of the steps taken so far
    int32_t LastShotAt = 0;  // StepTotal when the ship last fired
};
