// A real game on the headless backend held in a repeatable state for benchmarks: the
// sprites' places are saved once and put back every few frames, so that the measured
// frames always see the same scene (nothing reaches an edge, nothing is hit).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL_surface.h>
#include <benchmark/benchmark.h>

#include "sim/sim_game.h"

class TSprite;
class TSpriteEngine;
class TDirectDrawSurface;

// This thread's CPU time: for start-up, measured once per process-sized run. A reading
// costs about 1.3 µs here, too much to time anything short with it.
double ThreadSeconds();
// The steady clock in seconds, about 20 ns a reading: blocks of frames, of floors and of
// walks are timed with it as a whole.
double Seconds();

enum class TBenchPresentation { Window32, FullScreen8 };
enum class TBenchScene { Start, ThreeShots };

// One keyed copy of a frame: which picture, which part of it, where.
struct TPlacedBlit {
    TDirectDrawSurface* Picture = nullptr;
    SDL_Rect Source{};
    int X = 0;
    int Y = 0;
};

class TBenchGame {
public:
    TBenchGame(TBenchPresentation presentation, TBenchScene scene);
    ~TBenchGame();
    TBenchGame(const TBenchGame&) = delete;
    TBenchGame& operator=(const TBenchGame&) = delete;

    // The game's own frame handler: input, Move(16), FreeKilled, Fill(0), Draw, Flip.
    void Frame();
    // Puts every sprite back where it was when the scene was set up.
    void Restore();
    // Frames that may run between two Restores without changing the scene's make-up.
    static constexpr int kFramesPerRestore = 4;
    // True while the tree holds the sprites of the saved scene (none freed, none added).
    bool SceneIntact() const;

    TSimGame& Game() { return *game_; }
    TDirectDrawSurface& Surface() const;
    // The copies the next Draw makes, in drawing order (visible sprites on the surface).
    std::vector<TPlacedBlit> Blits() const;
    std::string Label() const;

private:
    struct TSaved {
        TSprite* Sprite;
        double X, Y;
        int32_t Direction;
    };
    std::unique_ptr<TSimGame> game_;
    std::vector<TSaved> saved_;
    int32_t spriteCount_ = 0;
    int32_t stepTotal_ = 0;
    int32_t lastShotAt_ = 0;
};

// The floor: a plain SDL loop making the same clear and the same keyed copies onto a
// surface like the game's, from pictures of its own (copies of the game's pixels).
class TFloorFrame {
public:
    enum class TClear { Memset, FillRect };
    // `runLength`: pictures RLE-encoded by SDL; `clear`: memset or SDL_FillRect.
    TFloorFrame(const TDirectDrawSurface& like, const std::vector<TPlacedBlit>& blits, bool runLength, TClear clear);
    ~TFloorFrame();
    TFloorFrame(const TFloorFrame&) = delete;
    TFloorFrame& operator=(const TFloorFrame&) = delete;

    void Clear();
    void Blits();
    void Frame()
    {
        Clear();
        Blits();
    }
    SDL_Surface* Target() const { return target_; }

private:
    struct TCopy {
        SDL_Surface* Picture;
        SDL_Rect Source;
        SDL_Rect Dest;
    };
    // The target's memory is made the way the game's Surface is (large buffers in huge
    // pages), so that the two differ only in what draws on them.
    std::unique_ptr<TDirectDrawSurface> holder_;
    SDL_Surface* target_ = nullptr;
    std::vector<SDL_Surface*> pictures_;
    std::vector<TCopy> copies_;
    TClear clear_;
};

// The copies the engine's next Draw makes onto `surface`, in drawing order.
std::vector<TPlacedBlit> BlitsOf(const TSpriteEngine& engine, const TDirectDrawSurface& surface);

// The engine's Draw onto `surface`, a block of Draws timed as a whole, then a block of the
// floor's keyed copies of the same scene; counters floor_blits_us and ratio (Draw / floor).
void DrawAgainstFloor(benchmark::State& state, TSpriteEngine& engine, TDirectDrawSurface& surface);

// A plain SDL surface holding a copy of `source`'s pixels, in its format and palette,
// keyed with its ColorKey.
SDL_Surface* CopyOfPicture(TDirectDrawSurface& source, bool runLength);
