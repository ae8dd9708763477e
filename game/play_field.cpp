// The smallest play field, from the player's ship.
#include "game/play_field.h"

#include "game/form1.h"
#include "game/player_sprite.h"

TPlayFieldSize SmallestPlayField()
{
    if (!PlayerShip)
        return {};
    return {PlayerShip->Width, PlayerShip->Height};
}
