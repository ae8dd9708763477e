// A program outside the tree that uses the sprite engine alone: a root engine, a row of
// boxes made by NewSprite and a probe that tests itself against them. It prints the hits
// and exits 0 when they are the ones the rectangles give.
#include <cstdio>

#include <skirmish/sprite/sprite.h>
#include <skirmish/sprite/sprite_engine.h>

namespace {

class TBox : public TSprite {
public:
    explicit TBox(TSprite* parent) : TSprite(parent)
    {
        Width = 10;
        Height = 10;
    }
    void HandleCollision(TSprite& /*other*/, bool& /*walkDone*/) override { ++Hits; }
    int Hits = 0;
};

}  // namespace

int main()
{
    TSpriteEngine engine(nullptr);
    for (int i = 0; i < 10; ++i)
        NewSprite<TBox>(&engine)->X = 10 * i;  // boxes side by side from 0 to 100
    TBox* probe = NewSprite<TBox>(&engine);
    probe->X = 25;  // over the boxes at 20 and 30
    probe->Width = 10;
    const int hits = probe->CheckCollisions();
    std::printf("hits %d of %d sprites\n", hits, engine.SpriteCount());
    return hits == 2 && probe->Hits == 2 ? 0 : 1;
}
