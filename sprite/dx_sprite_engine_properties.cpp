// TDXSpriteEngine, the sprite engine component as placed on a form: its stored settings.
#include "skirmish/sprite/dx_sprite_engine.h"

#include "skirmish/platform/description/property_values.h"

bool TDXSpriteEngine::SetProperty(const TFormProperty& property)
{
    if (!PropertyIs(property, "DXDraw"))
        return TCustomDXSpriteEngine::SetProperty(property);
    TComponent* target = ReadComponentRef(property);  // nil gives none
    auto* display = dynamic_cast<TCustomDXDraw*>(target);
    if (target && !display)
        InvalidPropertyValue(property);  // a component, but not a display
    SetDXDraw(display);
    return true;
}
