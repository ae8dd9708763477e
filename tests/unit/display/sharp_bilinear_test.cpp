// The one-pass sharp-bilinear scaler against a per-pixel model of the two passes it
// stands for: the picture enlarged by the whole factor with repeated pixels, then
// sampled bilinearly at each output pixel's centre.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "skirmish/platform/display/sharp_bilinear.h"

namespace {

struct TPicture {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;  // output pixels, also what an 8-bit picture's indices stand for
    std::vector<uint8_t> Indices;  // the same picture as 8-bit indices into `Palette`
    std::vector<uint32_t> Palette;
};

// A picture of random colours from a 256-entry palette, the same for the same seed.
TPicture RandomPicture(int width, int height, uint32_t seed)
{
    TPicture picture{width, height, {}, {}, std::vector<uint32_t>(256)};
    uint32_t state = seed;
    const auto next = [&] { return state = state * 1664525u + 1013904223u; };
    for (uint32_t& colour : picture.Palette)
        colour = next();
    for (int i = 0; i < width * height; ++i) {
        const uint8_t index = static_cast<uint8_t>(next() >> 24);
        picture.Indices.push_back(index);
        picture.Pixels.push_back(picture.Palette[index]);
    }
    return picture;
}

// Channel `shift` of output pixel (x, y) as the two passes give it, unrounded.
double ModelChannel(const TPicture& picture, int x, int y, int targetWidth, int targetHeight, int scale, int shift)
{
    const auto axis = [scale](int i, int source, int target, int& first, int& second, double& weight) {
        const int enlarged = source * scale;
        double u = (i + 0.5) * enlarged / target - 0.5;
        u = std::clamp(u, 0.0, static_cast<double>(enlarged - 1));
        const int e = static_cast<int>(std::floor(u));
        weight = u - e;
        first = e / scale;
        second = std::min(e + 1, enlarged - 1) / scale;
    };
    int x0, x1, y0, y1;
    double fx, fy;
    axis(x, picture.Width, targetWidth, x0, x1, fx);
    axis(y, picture.Height, targetHeight, y0, y1, fy);
    const auto at = [&](int px, int py) {
        return static_cast<double>((picture.Pixels[static_cast<size_t>(py * picture.Width + px)] >> shift) & 0xFF);
    };
    const double upper = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
    const double lower = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
    return upper * (1 - fy) + lower * fy;
}

struct TScaleCase {
    int Width, Height, TargetWidth, TargetHeight, Scale;
};

// clang-format off
const TScaleCase kScaleCases[] = {
    {16, 12,  36,  27, 2},  // 2.25: 640 x 480 on 1920 x 1080, in small
    { 8,  6,  36,  27, 4},  // 4.5: 640 x 480 on 3840 x 2160
    { 5,  4,  20,  16, 4},  // a whole factor: plain repeated pixels
    { 6,  5,   6,   5, 1},  // one to one
    { 9,  7,  13,  10, 1},  // under twice: smoothed all the way
    {10,  8,   7,   5, 1},  // smaller than the picture
    { 1,  1,   3,   2, 1},  // one pixel
    { 7,  3,  30,   9, 3},  // the factor set by the height; the width's rest is larger
};
// clang-format on

TEST(SharpBilinear, MatchesTheTwoPassesForEveryKindOfFit)
{
    for (const TScaleCase& c : kScaleCases) {
        const TPicture picture = RandomPicture(c.Width, c.Height, static_cast<uint32_t>(c.TargetWidth * 7 + c.Scale));
        TSharpBilinearScaler scaler;
        scaler.Configure(c.Width, c.Height, c.TargetWidth, c.TargetHeight, c.Scale);
        ASSERT_EQ(scaler.TargetWidth(), c.TargetWidth);
        ASSERT_EQ(scaler.TargetHeight(), c.TargetHeight);
        const int pitch = c.TargetWidth * 4 + 8;  // a target wider than the picture's rectangle
        for (const bool indexed : {true, false}) {
            std::vector<uint8_t> target(static_cast<size_t>(pitch) * c.TargetHeight, 0xAB);
            if (indexed)
                scaler.Scale(picture.Indices.data(), c.Width, picture.Palette.data(), target.data(), pitch);
            else
                scaler.Scale(reinterpret_cast<const uint8_t*>(picture.Pixels.data()), c.Width * 4, nullptr,
                             target.data(), pitch);
            const bool whole = c.TargetWidth == c.Width * c.Scale && c.TargetHeight == c.Height * c.Scale;
            for (int y = 0; y < c.TargetHeight; ++y) {
                const uint8_t* row = target.data() + static_cast<size_t>(y) * pitch;
                for (int x = 0; x < c.TargetWidth; ++x) {
                    uint32_t pixel;
                    std::memcpy(&pixel, row + 4 * x, 4);
                    for (int shift = 0; shift < 32; shift += 8) {
                        const double model = ModelChannel(picture, x, y, c.TargetWidth, c.TargetHeight, c.Scale, shift);
                        // Weights in 256ths, each pass rounded: a little over one step
                        // at most; a whole factor copies exactly.
                        ASSERT_NEAR((pixel >> shift) & 0xFF, model, whole ? 0 : 1.5)
                            << c.Width << "x" << c.Height << " onto " << c.TargetWidth << "x" << c.TargetHeight
                            << " by " << c.Scale << (indexed ? ", indexed" : ", 32-bit") << ": pixel " << x << ","
                            << y << " channel at bit " << shift;
                    }
                }
                // Nothing beyond the rectangle is written.
                for (int i = c.TargetWidth * 4; i < pitch; ++i)
                    ASSERT_EQ(row[i], 0xAB);
            }
        }
    }
}

// Scaling only the rows that read a changed picture row gives the same output as
// scaling everything, and reports exactly the output rows written.
TEST(SharpBilinear, ChangedRowsOnlyRewriteTheRowsThatReadThem)
{
    const int width = 16, height = 12, targetWidth = 36, targetHeight = 27, scale = 2;
    TPicture before = RandomPicture(width, height, 1);
    TPicture after = before;
    const int changed[] = {0, 5, 6, 11};
    std::vector<uint8_t> flags(height, 0);
    for (int row : changed) {
        flags[row] = 1;
        for (int x = 0; x < width; ++x)
            after.Indices[static_cast<size_t>(row * width + x)] ^= 0x5A;
    }
    TSharpBilinearScaler scaler;
    scaler.Configure(width, height, targetWidth, targetHeight, scale);
    const int pitch = targetWidth * 4;
    std::vector<uint8_t> partial(static_cast<size_t>(pitch) * targetHeight);
    std::vector<uint8_t> full(partial.size());
    scaler.Scale(before.Indices.data(), width, before.Palette.data(), partial.data(), pitch);
    const auto bands = scaler.Scale(after.Indices.data(), width, after.Palette.data(), partial.data(), pitch,
                                    flags.data());
    scaler.Scale(after.Indices.data(), width, after.Palette.data(), full.data(), pitch);
    EXPECT_EQ(partial, full);

    const auto taps = SharpBilinearTaps(height, targetHeight, scale);
    std::vector<bool> written(targetHeight, false);
    for (const auto& [first, end] : bands) {
        ASSERT_LT(first, end);
        for (int y = first; y < end; ++y)
            written[static_cast<size_t>(y)] = true;
    }
    for (int y = 0; y < targetHeight; ++y) {
        const TSharpBilinearTap tap = taps[static_cast<size_t>(y)];
        const bool reads = flags[tap.First] || (tap.Weight != 0 && flags[tap.First + 1]);
        EXPECT_EQ(written[static_cast<size_t>(y)], reads) << "output row " << y;
    }
}

// Every picture pixel takes the same room: along an axis, the taps' total weight on
// each picture pixel is target / source, to within an eighth of an output pixel (where
// the output pixels' centres fall against the picture's pixels). Nearest pixels would
// give some picture pixels a whole output pixel more than others.
TEST(SharpBilinear, EveryPicturePixelTakesTheSameRoom)
{
    for (const TScaleCase& c : kScaleCases) {
        if (c.TargetWidth < c.Width * 2)
            continue;  // under twice there are no hard edges to keep
        const auto taps = SharpBilinearTaps(c.Width, c.TargetWidth, c.Scale);
        std::vector<double> room(static_cast<size_t>(c.Width), 0);
        for (const TSharpBilinearTap& tap : taps) {
            room[static_cast<size_t>(tap.First)] += (256.0 - tap.Weight) / 256;
            if (tap.Weight)
                room[static_cast<size_t>(tap.First + 1)] += tap.Weight / 256.0;
        }
        const double expected = static_cast<double>(c.TargetWidth) / c.Width;
        // The outer pixels lose half a blended pixel to the clamped edge at most.
        for (int i = 1; i + 1 < c.Width; ++i)
            EXPECT_NEAR(room[static_cast<size_t>(i)], expected, 0.125)
                << c.Width << " onto " << c.TargetWidth << ": pixel " << i;
    }
}

}  // namespace
