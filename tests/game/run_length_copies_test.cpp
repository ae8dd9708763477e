// The fast paths of drawing give the very pixels of the plain ones: keyed copies from
// run-length encoded surfaces against plain keyed copies, on surfaces and in whole game
// frames (screenshots compared byte for byte), in every presentation.
#include <gtest/gtest.h>

#include <SDL_surface.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/form1.h"
#include "skirmish/platform/display/pixel_format.h"
#include "skirmish/platform/display/surface.h"
#include "skirmish/platform/headless/headless_backend.h"
#include "skirmish/platform/headless/headless_display.h"
#include "skirmish/platform/images/dx_image_list.h"
#include "tests/support/script_events.h"
#include "sim/sim_game.h"

namespace {

// The rows of a surface's pixels, without the padding at row ends.
std::vector<uint8_t> PixelBytes(const TDirectDrawSurface& surface)
{
    const SDL_Surface* sdl = surface.Sdl();
    const size_t rowBytes = static_cast<size_t>(sdl->w) * sdl->format->BytesPerPixel;
    std::vector<uint8_t> bytes(rowBytes * static_cast<size_t>(sdl->h));
    for (int y = 0; y < sdl->h; ++y)
        std::memcpy(bytes.data() + rowBytes * static_cast<size_t>(y),
                    static_cast<const uint8_t*>(sdl->pixels) + static_cast<ptrdiff_t>(y) * sdl->pitch, rowBytes);
    return bytes;
}

// A 37 x 25 picture: a ring of colours around a key-coloured middle and key-coloured corners.
void PaintPicture(TDirectDrawSurface& picture, uint32_t key)
{
    picture.Fill(key);
    picture.FillRect(Bounds(3, 2, 31, 21), picture.ColorMatch(200, 40, 40));
    picture.FillRect(Bounds(8, 6, 21, 13), key);
    picture.FillRect(Bounds(12, 9, 4, 4), picture.ColorMatch(40, 200, 90));
    picture.SetColorKey(key);
}

class RunLengthCopies : public ::testing::TestWithParam<int> {};

TEST_P(RunLengthCopies, ClippedKeyedCopiesAreThePlainOnes)
{
    const TPixelFormat format = MakePixelFormat(GetParam());
    TDirectDrawSurface plain(37, 25, format);
    TDirectDrawSurface packed(37, 25, format);
    PaintPicture(plain, 0);
    PaintPicture(packed, 0);
    packed.SetRunLengthCopies(true);

    TDirectDrawSurface a(120, 80, format);
    TDirectDrawSurface b(120, 80, format);
    a.Fill(a.ColorMatch(10, 20, 30));
    b.Fill(b.ColorMatch(10, 20, 30));
    // Inside, across every edge and corner, and a part of the picture only.
    const std::vector<TRect> parts{plain.ClientRect(), Bounds(5, 3, 20, 15)};
    for (const TRect& part : parts)
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{
                 {40, 30}, {-10, 10}, {100, 20}, {50, -12}, {60, 70}, {-20, -15}, {110, 72}, {119, 79}, {120, 0}}) {
            a.Draw(x, y, part, plain, true);
            b.Draw(x, y, part, packed, true);
        }
    EXPECT_EQ(PixelBytes(a), PixelBytes(b));
}

TEST_P(RunLengthCopies, ChangesToAnEncodedPictureShowInTheNextCopies)
{
    const TPixelFormat format = MakePixelFormat(GetParam());
    TDirectDrawSurface picture(37, 25, format);
    PaintPicture(picture, 0);
    picture.SetRunLengthCopies(true);
    TDirectDrawSurface target(60, 40, format);
    target.Fill(0);
    target.Draw(0, 0, picture.ClientRect(), picture, true);  // encodes it

    // Drawn onto, locked and given another key after encoding: each copy follows.
    const uint32_t blue = picture.ColorMatch(0, 0, 255);
    picture.FillRect(Bounds(0, 0, 2, 2), blue);
    TLockedArea locked;
    ASSERT_TRUE(picture.Lock(Bounds(36, 24, 1, 1), locked));
    std::memcpy(locked.Bits, &blue, static_cast<size_t>(locked.BitCount / 8));
    picture.Unlock();
    target.Fill(0);
    target.Draw(0, 0, picture.ClientRect(), picture, true);
    TRect corner = Bounds(0, 0, 1, 1);
    ASSERT_TRUE(target.Lock(corner, locked));
    uint32_t pixel = 0;
    std::memcpy(&pixel, locked.Bits, static_cast<size_t>(locked.BitCount / 8));
    target.Unlock();
    EXPECT_EQ(pixel, blue) << "a fill after encoding reaches the copies";
    ASSERT_TRUE(target.Lock(Bounds(36, 24, 1, 1), locked));
    pixel = 0;
    std::memcpy(&pixel, locked.Bits, static_cast<size_t>(locked.BitCount / 8));
    target.Unlock();
    EXPECT_EQ(pixel, blue) << "a write through a lock after encoding reaches the copies";

    // The blue corner becomes the key: it is left out from then on.
    picture.SetColorKey(blue);
    target.Fill(target.ColorMatch(255, 255, 255));
    target.Draw(0, 0, picture.ClientRect(), picture, true);
    ASSERT_TRUE(target.Lock(corner, locked));
    pixel = 0;
    std::memcpy(&pixel, locked.Bits, static_cast<size_t>(locked.BitCount / 8));
    target.Unlock();
    EXPECT_EQ(pixel, target.ColorMatch(255, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(BitCounts, RunLengthCopies, ::testing::Values(8, 16, 24, 32),
                         [](const auto& info) { return std::to_string(info.param) + "Bits"; });

// A game played by a fixed script, with a screenshot every few frames.
std::vector<std::vector<uint8_t>> PlayAndShoot(bool fullScreen, bool runLength)
{
    TSimGameSettings settings;
    settings.FullScreen = fullScreen;
    TSimGame game(settings);
    std::vector<std::vector<uint8_t>> shots;
    for (int turn = 1; turn <= 90 && !game.Ended(); ++turn) {
        // The pictures' surfaces are made at the first showing and after Alt+Enter.
        if (!runLength)
            for (const char* name : {"vaisseau", "joueur", "laser"})
                if (TDirectDrawSurface* surface = game.Form().DXImageList1->Items().Find(name).PatternSurface(0))
                    surface->SetRunLengthCopies(false);
        std::vector<TScriptEvent> events;
        if (turn == 1)
            events = Events({"down Space", "down Left"});
        if (turn == 30)
            events = Events({"up Left", "down Right"});
        game.Turn(events);
        if (turn % 10 == 0)
            shots.push_back(PixelBytes(*game.Backend().HeadlessDisplay().Screenshot()));
    }
    return shots;
}

class RunLengthFrames : public ::testing::TestWithParam<bool> {};

TEST_P(RunLengthFrames, ScreenshotsAreTheSameWithAndWithoutRunLengthCopies)
{
    const auto fast = PlayAndShoot(GetParam(), true);
    const auto plain = PlayAndShoot(GetParam(), false);
    ASSERT_EQ(fast.size(), 9u);
    ASSERT_EQ(plain.size(), fast.size());
    for (size_t i = 0; i < fast.size(); ++i)
        EXPECT_TRUE(fast[i] == plain[i]) << "screenshot after turn " << (i + 1) * 10 << " differs";
}

INSTANTIATE_TEST_SUITE_P(Presentations, RunLengthFrames, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "FullScreen8" : "Window32"); });

}  // namespace
