// The shortest program on the engine: a window with one sprite that crosses it and
// bounces back at its edges. `first_sprite N` stops after N frames (the tests run it so).
#include <cstdlib>
#include <memory>

#include <skirmish/kit/sprite_program.h>
#include <skirmish/platform/core/rect.h>
#include <skirmish/platform/display/surface.h>
#include <skirmish/platform/sdl/sdl_backend.h>
#include <skirmish/sprite/sprite.h>
#include <skirmish/sprite/sprite_engine.h>

// A square that moves 2 pixels a frame and turns back at the surface's edges. Draw
// walks call DrawSelf, which paints the sprite's rectangle in white.
class TBox : public TSprite {
public:
    explicit TBox(TSprite* parent) : TSprite(parent)
    {
        Width = 32;
        Height = 32;
        Y = 100;
    }
    void StepMove(int32_t step) override
    {
        TSprite::StepMove(step);
        if (X + Width + speed_ > Engine()->SurfaceBounds().Right || X + speed_ < 0)
            speed_ = -speed_;
        X += speed_;
    }
    void DrawSelf() override
    {
        TRect bounds;
        GetBounds(bounds);
        Engine()->Surface()->FillRect(bounds, 0xFFFFFF);
    }

private:
    double speed_ = 2;
};

int main(int argc, char** argv)
{
    TSpriteProgram program(std::make_unique<TSdlBackend>(), {.Caption = "First sprite"});
    NewSprite<TBox>(&program.Engine());
    const long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
    program.OnFrame = [frames](TSpriteProgram& p, int64_t frame) {
        if (frame == frames)
            p.Close();
    };
    program.Run();
    return 0;
}
