// The laser shot's construction, step, hits and end.
#include "game/shoot_sprite.h"

#include "game/form1.h"
#include "game/mechant_sprite.h"
#include "game/player_sprite.h"
#include "skirmish/platform/images/dx_image_list.h"

TShootSprite::TShootSprite(TSprite* parent) : TShootSprite(parent, Form1->DXImageList1->Items().Find("laser")) {}

TShootSprite::TShootSprite(TSprite* parent, TPictureCollectionItem& image) : TImageSprite(parent)
{
    Shooter = PlayerShip;
    ImageItem = &image;
    ChangeZ(2);
    Width = ImageItem->Width();
    Height = ImageItem->Height();
    // 3, not half the shot's width: the shot's centre lies one pixel right of the ship's.
    X = Shooter->X + Shooter->Width / 2 - 3;
    // Starts inside the ship's image, beneath it in the drawing order.
    Y = Shooter->Y + Height;
}

TShootSprite::~TShootSprite()
{
    if (Shooter)
        --Shooter->ShotCount;
}

void TShootSprite::StepMove(int32_t step)
{
    TImageSprite::StepMove(step);
    Y = Y - step * 0.8;  // 12.8 pixels a step, not rounded
    // Hits first: a shot reaching the top edge still destroys what it touches there.
    CheckCollisions();
    if (Y <= 0)
        Kill();
}

void TShootSprite::HandleCollision(TSprite& other, bool& walkDone)
{
    if (auto* enemy = dynamic_cast<TMechantSprite*>(&other)) {
        --EnemiesLeft;
        enemy->Kill();
        Kill();
    }
    walkDone = false;
}
