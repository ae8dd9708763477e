// The root engine: the count and the KillList its sprites keep up, freeing killed
// sprites, drawing with a count, and the surface.
#include "skirmish/sprite/sprite_engine.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include "skirmish/platform/display/surface.h"

TSpriteEngine::TSpriteEngine(TSprite* parent) : TSprite(parent, TEngineKey{}) {}

TSpriteEngine::~TSpriteEngine()
{
    // The tree goes while the KillList still exists: every sprite takes itself off it.
    FreeChildren();
    assert(killList_.empty() && "a sprite of a freed tree stayed on the KillList");
}

void TSpriteEngine::SpriteLeft(TSprite& sprite, TSpriteKey)
{
    --spriteCount_;
    // FreeKilled frees the last entry, so look from the back.
    auto found = std::find(killList_.rbegin(), killList_.rend(), &sprite);
    if (found != killList_.rend())
        killList_.erase(std::next(found).base());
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
    drawWalk_.Start();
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
