// The root engine: the count and the KillList its sprites keep up, freeing killed
// sprites, drawing with a count, and the surface.
#include "skirmish/sprite/sprite_engine.h"

#include <cassert>

#include "skirmish/platform/display/surface.h"
#include "skirmish/sprite/detail/engine_parts.h"

TSpriteEngine::TSpriteEngine(TSprite* parent)
    : TSprite(parent, TEngineKey{}), parts_(std::make_unique<TSpriteEngineParts>(*this))
{
}

TSpriteEngine::~TSpriteEngine()
{
    // The tree goes while the KillList still exists: every sprite takes itself off it.
    FreeChildren();
    assert(KillList().empty() && "a sprite of a freed tree stayed on the KillList");
}

void TSpriteEngine::FreeKilled()
{
    if (!Parent())
        TSpriteInternals::AtRest(*this);
    // A destruction takes the sprite (and any killed descendant) off the list, so
    // the loop ends when nothing killed is left, including sprites killed meanwhile.
    // Entries freed out of turn are holes, skipped here.
    for (;;) {
        while (!killList_.empty() && !killList_.back()) {
            killList_.pop_back();
            --killHoles_;
        }
        if (killList_.empty())
            break;
        delete killList_.back();
    }
}

void TSpriteEngine::Draw()
{
    if (!Parent())
        TSpriteInternals::AtRest(*this);
    parts_->DrawWalk.Start();
    TSprite::Draw();
}

void TSpriteEngine::AttachSurface(TDirectDrawSurface* surface)
{
    surface_ = surface;
    if (surface) {
        parts_->CollisionCache.EngineChanged();  // wrapped rectangles follow the surface's size
        surfaceBounds_ = TRect{0, 0, surface->Width(), surface->Height()};
        Width = surfaceBounds_.Right - surfaceBounds_.Left;
        Height = surfaceBounds_.Bottom - surfaceBounds_.Top;
    }
}

int32_t TSpriteEngine::HitCount() const { return parts_->CollisionWalk.HitCount(); }
bool TSpriteEngine::WalkDone() const { return parts_->CollisionWalk.WalkDone(); }
const TRect& TSpriteEngine::SourceBounds() const { return parts_->CollisionWalk.SourceBounds(); }
TSprite* TSpriteEngine::CollisionSource() const { return parts_->CollisionWalk.Source(); }
int32_t TSpriteEngine::DrawnCount() const { return parts_->DrawWalk.DrawnCount(); }
const TRect* TSpriteEngine::DrawingBounds(const TSprite& sprite) const { return parts_->DrawWalk.DrawingBounds(sprite); }
