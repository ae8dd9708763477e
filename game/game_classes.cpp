// Registration of the game's component classes.
#include "game/game_classes.h"

#include "platform/core/form_reader.h"
#include "platform/core/timer.h"
#include "platform/display/dxdraw.h"

void RegisterGameClasses()
{
    RegisterComponentClass<TDXDraw>("TDXDraw");
    RegisterComponentClass<TDXTimer>("TDXTimer");
}
