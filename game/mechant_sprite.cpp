// The enemy ship's construction and step.
#include "game/mechant_sprite.h"

#include <cmath>

#include "game/form1.h"
#include "skirmish/platform/images/dx_image_list.h"

TMechantSprite::TMechantSprite(TSprite* parent) : TImageSprite(parent)
{
    ImageItem = &Form1->DXImageList1->Items().Find("vaisseau");
    ChangeZ(2);
    Width = ImageItem->Width();
    Height = ImageItem->Height();
    Direction = 1;
}

void TMechantSprite::StepMove(int32_t step)
{
    TImageSprite::StepMove(step);
    // A whole number of pixels a step: Int(16 * 0.3) = 4.
    X = X + std::trunc(step * 0.3) * Direction;
    // The bound is the display control's width, read at every step; both tests are
    // strict, so an enemy standing exactly on a bound does not turn yet.
    if (X > Form1->DXDraw1->Width() - Width || X < 0) {
        Direction = -Direction;
        Y = Y + 5;
    }
}
