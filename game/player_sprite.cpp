// The player ship's construction, step and reaction to enemies.
#include "game/player_sprite.h"

#include "game/form1.h"
#include "game/mechant_sprite.h"
#include "game/shoot_sprite.h"
#include "skirmish/platform/images/dx_image_list.h"
#include "skirmish/platform/input/dx_input.h"
#include "skirmish/sprite/sprite_engine.h"

TPlayerSprite::TPlayerSprite(TSprite* parent) : TImageSprite(parent)
{
    ImageItem = &Form1->DXImageList1->Items().Find("joueur");
    ChangeZ(2);
    Width = ImageItem->Width();
    Height = ImageItem->Height();
    ShotCount = 0;
    // Centred on the bottom edge of the display control.
    X = (Form1->DXDraw1->Width() - Width) / 2;
    Y = Form1->DXDraw1->Height() - Height;
}

TPlayerSprite::~TPlayerSprite()
{
    // Shots keep a plain link to their ship; cut it so that a shot outliving the ship
    // (an enemy rammed it while shots were in flight) never touches freed memory.
    if (Engine())
        if (const auto* siblings = Engine()->Children())
            for (TSprite* sprite : *siblings)
                if (auto* shot = dynamic_cast<TShootSprite*>(sprite); shot && shot->Shooter == this)
                    shot->Shooter = nullptr;
    if (PlayerShip == this)
        PlayerShip = nullptr;
}

void TPlayerSprite::StepMove(int32_t step)
{
    TImageSprite::StepMove(step);

    const double a = step * 0.3;  // not rounded: 4.8 for a step of 16
    const InputStates& states = Form1->DXInput1->CurrentStates();
    if (states.Contains(StateRight))
        X = X + a;
    if (states.Contains(StateLeft))
        X = X - a;
    if (states.Contains(StateUp))
        Y = Y - a;
    if (states.Contains(StateDown))
        Y = Y + a;

    // The firing test sees the total of the previous steps only.
    if (states.Contains(StateButton1) && ShotCount < 3 && StepTotal - LastShotAt >= 100) {
        ++ShotCount;
        try {
            NewSprite<TShootSprite>(Engine());  // the engine owns the shot
        } catch (...) {
            // No shot exists to lower the count again: without this, three failed shots
            // would leave the ship unable to fire for good.
            --ShotCount;
            throw;
        }
        LastShotAt = StepTotal;
    }
    StepTotal += step;

    // Clamp to the engine's area, in this order: with an area narrower than the ship
    // the second test wins.
    const TSpriteEngine& engine = *Engine();
    if (X < 0)
        X = 0;
    if (X > engine.Width - Width)
        X = engine.Width - Width;
    if (Y < 0)
        Y = 0;
    if (Y > engine.Height - Height)
        Y = engine.Height - Height;

    CheckCollisions();
}

void TPlayerSprite::HandleCollision(TSprite& other, bool& walkDone)
{
    if (dynamic_cast<TMechantSprite*>(&other)) {
        Kill();
        Form1->Close();
    }
    walkDone = false;
}
