// The classes the game's stored description names, and the names of its sprite classes.
#include "game/game_classes.h"

#include "game/mechant_sprite.h"
#include "game/player_sprite.h"
#include "game/shoot_sprite.h"
#include "skirmish/platform/core/form_reader.h"
#include "skirmish/platform/core/timer.h"
#include "skirmish/platform/display/dx_draw.h"
#include "skirmish/platform/images/dx_image_list.h"
#include "skirmish/platform/input/dx_input.h"
#include "skirmish/sprite/dx_sprite_engine.h"

// Ties class names to C++ types in both directions. Registration lets a form be made from the
// names in its description, so it has to come before the form is created; a chain of casts turns a
// sprite back into its name.
void RegisterFormComponentClasses()
{
    RegisterComponentClass<TDXDraw>("TDXDraw");
    RegisterComponentClass<TDXImageList>("TDXImageList");
    RegisterComponentClass<TDXTimer>("TDXTimer");
    RegisterComponentClass<TDXSpriteEngine>("TDXSpriteEngine");
    RegisterComponentClass<TDXInput>("TDXInput");
}

const char* SpriteClassName(const TSprite& sprite)
{
    // A cast also succeeds for derived classes, so TImageSprite is tested after them: tested
    // first, it would claim a shot too.
    if (dynamic_cast<const TMechantSprite*>(&sprite))
        return "TMechantSprite";
    if (dynamic_cast<const TPlayerSprite*>(&sprite))
        return "TPlayerSprite";
    if (dynamic_cast<const TShootSprite*>(&sprite))
        return "TShootSprite";
    if (dynamic_cast<const TImageSprite*>(&sprite))
        return "TImageSprite";
    return "TSprite";
}
