// Registration of the game's component classes.
#include "game/game_classes.h"

#include "platform/core/form_reader.h"
#include "platform/core/timer.h"
#include "platform/display/dxdraw.h"
#include "platform/images/dx_image_list.h"
#include "platform/input/dxinput.h"
#include "sprite/dx_sprite_engine.h"

void RegisterFormComponentClasses()
{
    RegisterComponentClass<TDXDraw>("TDXDraw");
    RegisterComponentClass<TDXImageList>("TDXImageList");
    RegisterComponentClass<TDXTimer>("TDXTimer");
    RegisterComponentClass<TDXSpriteEngine>("TDXSpriteEngine");
    RegisterComponentClass<TDXInput>("TDXInput");
}
