// A real game, played for a few hundred frames in the window and in full screen: a frame
// that creates and frees no sprite allocates nothing, neither through operator new nor
// through SDL's allocator, and a frame that fires allocates the one shot and nothing more.
// This binary replaces the global operator new to count every allocation.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "game/form1.h"
#include "game/player_sprite.h"
#include "game/shoot_sprite.h"
#include "skirmish/platform/core/timer.h"
#include "skirmish/sprite/dx_sprite_engine.h"
#include "skirmish/sprite/sprite_engine.h"
#include "tests/support/script_events.h"
#include "sim/sim_game.h"

namespace {

bool counting = false;
long allocations = 0;
std::vector<size_t> sizes;  // of the counted allocations, reserved before counting

void Count(size_t size)
{
    if (!counting)
        return;
    ++allocations;
    if (sizes.size() < sizes.capacity())
        sizes.push_back(size);
}

SDL_malloc_func sdlMalloc;
SDL_calloc_func sdlCalloc;
SDL_realloc_func sdlRealloc;
SDL_free_func sdlFree;

void* SDLCALL CountingMalloc(size_t size)
{
    Count(size);
    return sdlMalloc(size);
}
void* SDLCALL CountingCalloc(size_t count, size_t size)
{
    Count(count * size);
    return sdlCalloc(count, size);
}
void* SDLCALL CountingRealloc(void* memory, size_t size)
{
    Count(size);
    return sdlRealloc(memory, size);
}
void SDLCALL PlainFree(void* memory) { sdlFree(memory); }

// SDL's allocator is counted from before SDL makes anything.
const bool sdlCounted = [] {
    SDL_GetMemoryFunctions(&sdlMalloc, &sdlCalloc, &sdlRealloc, &sdlFree);
    return SDL_SetMemoryFunctions(CountingMalloc, CountingCalloc, CountingRealloc, PlainFree) == 0;
}();

}  // namespace

void* operator new(size_t size)
{
    Count(size);
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
// Every pointer reaching these came from the operator new above, which takes it from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace {

struct TFrameRecord {
    long Allocations = 0;
    std::vector<size_t> Sizes;
    int Created = 0;  // sprites added to the tree
    int Freed = 0;    // sprites taken out of it
};

class GameFrameAllocations : public ::testing::TestWithParam<bool> {};

TEST_P(GameFrameAllocations, OnlyANewShotAllocatesAndOnlyItself)
{
    ASSERT_TRUE(sdlCounted);
    TSimGameSettings settings;
    settings.FullScreen = GetParam();
    TSimGame game(settings);
    TSpriteEngine& engine = game.Form().DXSpriteEngine1->Engine();

    // Every frame is recorded around the game's own handler: what it allocated, and how
    // many sprites it added (shots fired) and freed.
    std::vector<TFrameRecord> frames;
    frames.reserve(1000);
    sizes.reserve(64);
    TDXTimerEvent handler = game.Form().DXTimer1->OnTimer;
    game.Form().DXTimer1->OnTimer = [&](TComponent* sender, int lagCount) {
        const int32_t before = engine.SpriteCount();
        const int32_t lastShot = PlayerShip ? PlayerShip->LastShotAt : 0;
        sizes.clear();
        allocations = 0;
        counting = true;
        handler(sender, lagCount);
        counting = false;
        TFrameRecord record;
        record.Allocations = allocations;
        record.Sizes = sizes;
        record.Created = PlayerShip && PlayerShip->LastShotAt != lastShot ? 1 : 0;
        record.Freed = before + record.Created - engine.SpriteCount();
        frames.push_back(std::move(record));
    };

    // Fire held all along while the ship sweeps left and right, so that shots are made,
    // fly, hit enemies and leave the top edge.
    for (int turn = 1; turn <= 400 && !game.Ended(); ++turn) {
        std::vector<TScriptEvent> events;
        if (turn == 1)
            events = Events({"down Space", "down Left"});
        if (turn % 80 == 40)
            events = Events({"up Left", "down Right"});
        if (turn % 80 == 0)
            events = Events({"up Right", "down Left"});
        game.Turn(events);
    }

    ASSERT_GE(frames.size(), 300u);
    int quiet = 0;
    int firing = 0;
    int freeing = 0;
    // The first frame may still make what a first frame makes (SDL's copy plans).
    for (size_t i = 1; i < frames.size(); ++i) {
        const TFrameRecord& f = frames[i];
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        if (f.Freed > 0) {
            ++freeing;
            continue;
        }
        if (f.Created == 0) {
            ++quiet;
            EXPECT_EQ(f.Allocations, 0);
        } else {
            ++firing;
            ASSERT_FALSE(f.Sizes.empty());
            EXPECT_EQ(f.Sizes[0], sizeof(TShootSprite));
            // The first shot is also the first drawing of the laser picture, which SDL
            // encodes into runs then, once for the display's life.
            if (firing == 1)
                continue;
            std::string made;
            for (size_t size : f.Sizes) {
                made += ' ';
                made += std::to_string(size);
            }
            EXPECT_EQ(f.Allocations, 1) << "a new shot allocates itself and nothing more; made:" << made;
        }
    }
    // The run really covered every kind of frame.
    EXPECT_GT(quiet, 100);
    EXPECT_GT(firing, 10);
    EXPECT_GT(freeing, 5);
}

INSTANTIATE_TEST_SUITE_P(Presentations, GameFrameAllocations, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "FullScreen8" : "Window32"); });

}  // namespace
