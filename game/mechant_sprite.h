// TMechantSprite: an enemy ship. It drifts sideways 4 pixels a step and, each time it
// passes the left or right edge of the display control, turns round and drops 5 pixels.
#pragma once

#include <cstdint>

#include "skirmish/sprite/image_sprite.h"

class TMechantSprite : public TImageSprite {
public:
    explicit TMechantSprite(TSprite* parent);
    void StepMove(int32_t step) override;

    int32_t Direction = 1;  // +1 moving right, -1 moving left
};
