// The benchmark game in a repeatable scene, and the floor it is compared with.
#include "bench/bench_game.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <map>
#include <stdexcept>

#include <SDL_pixels.h>

#include "game/form1.h"
#include "game/mechant_sprite.h"
#include "game/player_sprite.h"
#include "game/shoot_sprite.h"
#include "skirmish/platform/display/dx_draw.h"
#include "skirmish/platform/display/surface.h"
#include "skirmish/platform/images/dx_image_list.h"
#include "skirmish/sprite/dx_sprite_engine.h"
#include "skirmish/sprite/image_sprite.h"
#include "skirmish/sprite/sprite_engine.h"

namespace {

// Holds a game in a fixed scene and measures it against plain SDL making the same keyed copies.
// The TBenchGame constructor runs one frame, adds shots if asked and saves the sprites' places,
// which Restore writes back between measured frames. BlitsOf turns the engine's draw order into a
// list of copies, and TFloorFrame duplicates the pictures in that list and replays it onto a
// surface of its own. The saved places hold plain sprite pointers, so Restore may run only while
// those sprites exist.
TSpriteEngine& EngineOf(TSimGame& game) { return game.Form().DXSpriteEngine1->Engine(); }

void Check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

}  // namespace

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Seconds() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

void DrawAgainstFloor(benchmark::State& state, TSpriteEngine& engine, TDirectDrawSurface& surface)
{
    // The list of copies is taken once, which is enough because nothing moves the sprites between
    // the Draws below.
    TFloorFrame floor(surface, BlitsOf(engine, surface), true, TFloorFrame::TClear::Memset);
    // Keyed copies cost the same over a drawn surface as over a cleared one, so a block
    // draws again and again without clearing in between.
    constexpr int block = 16;
    double drawTime = 0;
    double blitTime = 0;
    double drawCpu = 0;  // the same blocks in this thread's CPU time (see FrameAndFloor)
    double blitCpu = 0;
    for (auto _ : state) {
        surface.Fill(0);
        // The CPU clock is read outside the pair of wall clock readings, here and for the floor,
        // so that its own cost stays out of the wall times.
        const double cpuStart = ThreadSeconds();
        const double start = Seconds();
        for (int i = 0; i < block; ++i)
            engine.Draw();
        const double drawn = Seconds() - start;
        const double cpuDrawn = ThreadSeconds();
        floor.Clear();
        const double cpuMiddle = ThreadSeconds();
        const double middle = Seconds();
        for (int i = 0; i < block; ++i)
            floor.Blits();
        blitTime += Seconds() - middle;
        blitCpu += ThreadSeconds() - cpuMiddle;
        drawCpu += cpuDrawn - cpuStart;
        drawTime += drawn;
        // The mean of one Draw: a block of 16 that took 1.6 ms reports 100 µs. The benchmark must
        // be registered with UseManualTime for this to count.
        state.SetIterationTime(drawn / block);
    }
    state.counters["floor_blits_us"] = blitTime / static_cast<double>(state.iterations() * block) * 1e6;
    state.counters["ratio"] = drawTime / blitTime;
    state.counters["cpu_ratio"] = drawCpu / blitCpu;
}

TBenchGame::TBenchGame(TBenchPresentation presentation, TBenchScene scene)
{
    TSimGameSettings settings;
    settings.FullScreen = presentation == TBenchPresentation::FullScreen8;
    game_ = std::make_unique<TSimGame>(settings);
    // One frame through the message loop, so that everything a first frame makes exists.
    game_->Turn({});
    TSpriteEngine& engine = EngineOf(*game_);
    if (scene == TBenchScene::ThreeShots) {
        // Three shots as a held fire button leaves them: 7 steps (89.6 pixels) apart.
        for (int i = 0; i < 3; ++i) {
            ++PlayerShip->ShotCount;
            auto* shot = NewSprite<TShootSprite>(&engine);  // owned by the engine
            // Shots 0, 1 and 2 are moved up by 0, 89.6 and 179.2 pixels.
            shot->Y -= i * 7 * 12.8;
        }
    }
    // Runs after the shots are added, so that they are saved and put back as well. Sprites other
    // than enemies get a Direction of 0, which Restore never writes.
    for (TSprite* sprite : *engine.Children()) {
        auto* enemy = dynamic_cast<TMechantSprite*>(sprite);
        saved_.push_back(TSaved{sprite, sprite->X, sprite->Y, enemy ? enemy->Direction : 0});
    }
    spriteCount_ = engine.SpriteCount();
    stepTotal_ = PlayerShip->StepTotal;
    lastShotAt_ = PlayerShip->LastShotAt;
}

TBenchGame::~TBenchGame() = default;

void TBenchGame::Frame() { game_->Form().DXTimer1Timer(nullptr, 0); }

void TBenchGame::Restore()
{
    for (const TSaved& s : saved_) {
        s.Sprite->X = s.X;
        s.Sprite->Y = s.Y;
        if (auto* enemy = dynamic_cast<TMechantSprite*>(s.Sprite))
            enemy->Direction = s.Direction;
    }
    // Both values go back together, so the steps counted since the last shot are again what they
    // were when saved.
    PlayerShip->StepTotal = stepTotal_;
    PlayerShip->LastShotAt = lastShotAt_;
}

bool TBenchGame::SceneIntact() const
{
    const TSpriteEngine& engine = EngineOf(*game_);
    // A sprite that was killed but not yet freed shows up in the kill list.
    return engine.SpriteCount() == spriteCount_ && engine.KillList().empty() && !game_->Ended();
}

TDirectDrawSurface& TBenchGame::Surface() const { return *game_->Form().DXDraw1->Surface(); }

std::vector<TPlacedBlit> TBenchGame::Blits() const { return BlitsOf(EngineOf(*game_), Surface()); }

std::vector<TPlacedBlit> BlitsOf(const TSpriteEngine& engine, const TDirectDrawSurface& surface)
{
    std::vector<TPlacedBlit> blits;
    for (TSprite* sprite : *engine.DrawOrder()) {
        auto* image = dynamic_cast<TImageSprite*>(sprite);
        TRect bounds;
        sprite->GetBounds(bounds);
        // Anything that is not an image sprite is skipped first, since the other tests read
        // through the pointer.
        if (!image || !image->Visible || !image->ImageItem || !RectsOverlap(bounds, engine.SurfaceBounds()))
            continue;
        TRect place;
        image->GetImageRect(place);
        // The comparison is strict: on a surface 640 wide a Left of 641 is dropped, while 640
        // stays in the list and SDL clips it to nothing.
        if (place.Left > surface.Width() || place.Top > surface.Height())
            continue;
        // Read once, so that the source rectangle and the picture belong to the same pattern.
        const int pattern = image->CurrentPattern();
        const TRect from = image->ImageItem->PatternRect(pattern);
        blits.push_back(TPlacedBlit{image->ImageItem->PatternSurface(pattern),
                                    SDL_Rect{from.Left, from.Top, from.Width(), from.Height()}, place.Left, place.Top});
    }
    return blits;
}

std::string TBenchGame::Label() const
{
    const TDirectDrawSurface& surface = Surface();
    // For example "640x480x8 sprites=51".
    return std::to_string(surface.Width()) + "x" + std::to_string(surface.Height()) + "x" +
           std::to_string(surface.BitCount()) + " sprites=" + std::to_string(EngineOf(*game_).SpriteCount());
}

// The caller owns the returned surface and must free it with SDL_FreeSurface.
SDL_Surface* CopyOfPicture(TDirectDrawSurface& source, bool runLength)
{
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(
        0, source.Width(), source.Height(), SDL_BITSPERPIXEL(source.Format().SdlFormat), source.Format().SdlFormat);
    Check(copy != nullptr, "floor picture");
    if (source.Format().Palette)
        Check(SDL_SetSurfacePalette(copy, source.Format().Palette) == 0, "floor palette");
    TLockedArea locked;
    Check(source.Lock(source.ClientRect(), locked), "picture lock");
    // Only the pixels of a row are copied, because the two pitches may differ: 37 pixels of 4
    // bytes are 148 bytes, whatever padding follows.
    const size_t rowBytes = static_cast<size_t>(copy->w) * copy->format->BytesPerPixel;
    for (int y = 0; y < copy->h; ++y)
        std::memcpy(static_cast<uint8_t*>(copy->pixels) + static_cast<ptrdiff_t>(y) * copy->pitch,
                    locked.Bits + static_cast<ptrdiff_t>(y) * locked.Pitch, rowBytes);
    source.Unlock();
    // SDL gives surfaces with an alpha channel a blending mode by default; without it, pixels that
    // differ from the key simply overwrite the target.
    Check(SDL_SetSurfaceBlendMode(copy, SDL_BLENDMODE_NONE) == 0, "floor blend mode");
    Check(SDL_SetColorKey(copy, SDL_TRUE, source.ColorKey()) == 0, "floor colour key");
    // Comes after the pixels are written, because an RLE-encoded surface may be accessed only
    // under a lock.
    if (runLength)
        Check(SDL_SetSurfaceRLE(copy, 1) == 0, "floor RLE");
    return copy;
}

TFloorFrame::TFloorFrame(const TDirectDrawSurface& like, const std::vector<TPlacedBlit>& blits, bool runLength,
                         TClear clear)
    : clear_(clear)
{
    holder_ = std::make_unique<TDirectDrawSurface>(like.Width(), like.Height(), like.Format());
    target_ = holder_->Sdl();
    std::map<TDirectDrawSurface*, SDL_Surface*> copyOf;
    for (const TPlacedBlit& blit : blits) {
        // A picture seen for the first time gets a null entry here and is copied once; fifty
        // sprites sharing one picture share one copy.
        SDL_Surface*& picture = copyOf[blit.Picture];
        if (!picture) {
            picture = CopyOfPicture(*blit.Picture, runLength);
            pictures_.push_back(picture);
        }
        copies_.push_back(TCopy{picture, blit.Source, SDL_Rect{blit.X, blit.Y, blit.Source.w, blit.Source.h}});
    }
}

// Frees only the picture copies; the target belongs to holder_.
TFloorFrame::~TFloorFrame()
{
    for (SDL_Surface* picture : pictures_)
        SDL_FreeSurface(picture);
}

void TFloorFrame::Clear()
{
    if (clear_ == TClear::FillRect) {
        SDL_FillRect(target_, nullptr, 0);
        return;
    }
    auto* bits = static_cast<uint8_t*>(target_->pixels);
    const size_t rowBytes = static_cast<size_t>(target_->w) * target_->format->BytesPerPixel;
    // Rows without padding form one block, so a single memset does: 640 pixels of 4 bytes with a
    // pitch of 2560. Otherwise each row is cleared alone and its padding left untouched.
    if (rowBytes == static_cast<size_t>(target_->pitch)) {
        std::memset(bits, 0, rowBytes * static_cast<size_t>(target_->h));
        return;
    }
    for (int y = 0; y < target_->h; ++y)
        std::memset(bits + static_cast<ptrdiff_t>(y) * target_->pitch, 0, rowBytes);
}

void TFloorFrame::Blits()
{
    for (TCopy& copy : copies_) {
        SDL_Rect dest = copy.Dest;  // SDL writes the clipped rectangle back
        SDL_BlitSurface(copy.Picture, &copy.Source, target_, &dest);
    }
}
