// The root engine: freeing killed sprites, drawing with a count, and the surface.
#include "sprite/sprite_engine.h"

#include <cassert>

#include "platform/display/surface.h"

TSpriteEngine::TSpriteEngine(TSprite* parent) : TSprite(parent) { isEngine_ = true; }

TSpriteEngine::~TSpriteEngine()
{
    // The tree goes while the KillList still exists: every sprite takes itself off it.
    FreeChildren();
    assert(killList_.empty() && "a sprite of a freed tree stayed on the KillList");
}

void TSpriteEngine::FreeKilled()
{
    // A destruction takes the sprite (and any killed descendant) off the list, so
    // the loop ends when nothing killed is left, including sprites killed meanwhile.
    while (!killList_.empty())
        delete killList_.back();
}

void TSpriteEngine::Draw()
{
    drawnCount_ = 0;
    TSprite::Draw();
}

void TSpriteEngine::AttachSurface(TDirectDrawSurface* surface)
{
    surface_ = surface;
    if (surface) {
        collisionCache_.EngineChanged();  // wrapped rectangles follow the surface's size
        surfaceBounds_ = TRect{0, 0, surface->Width(), surface->Height()};
        Width = surfaceBounds_.Right - surfaceBounds_.Left;
        Height = surfaceBounds_.Bottom - surfaceBounds_.Top;
    }
}
