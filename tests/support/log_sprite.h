// Helpers of the sprite tests: a sprite that writes what happens to it into a shared
// log, and small surfaces made directly, without a display.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skirmish/platform/display/surface.h"
#include "skirmish/sprite/sprite.h"
#include "skirmish/sprite/sprite_engine.h"

namespace sprite_test {

using TLog = std::vector<std::string>;

// Logs "move <name>", "draw <name>", "hit <other>" and "free <name>"; a test
// may hook extra behaviour into the step, the collision handler and the destructor.
class TLogSprite : public TSprite {
public:
    TLogSprite(TSprite* parent, TLog& log, std::string name) : TSprite(parent), log_(log), name_(std::move(name)) {}
    ~TLogSprite() override
    {
        log_.push_back("free " + name_);
        if (OnFree)
            OnFree(*this);
    }

    void StepMove(int32_t step) override
    {
        log_.push_back("move " + name_);
        if (OnStep)
            OnStep(*this, step);
    }
    void DrawSelf() override { log_.push_back("draw " + name_); }
    void HandleCollision(TSprite& other, bool& walkDone) override
    {
        const auto* named = dynamic_cast<TLogSprite*>(&other);
        log_.push_back("hit " + (named ? named->name_ : std::string("?")));
        if (OnHit)
            OnHit(*this, other, walkDone);
    }

    const std::string& Name() const { return name_; }

    std::function<void(TLogSprite&, int32_t)> OnStep;
    std::function<void(TLogSprite&, TSprite&, bool&)> OnHit;
    std::function<void(TLogSprite&)> OnFree;

private:
    TLog& log_;
    std::string name_;
};

// A surface of the given size in the usual format of 8 (standard palette), 16, 24 or
// 32 bits, made directly without a display.
inline std::unique_ptr<TDirectDrawSurface> MakeSurface(int width, int height, int bits = 32)
{
    TPixelFormat format;
    format.BitCount = bits;
    return std::make_unique<TDirectDrawSurface>(width, height, format);
}

}  // namespace sprite_test
