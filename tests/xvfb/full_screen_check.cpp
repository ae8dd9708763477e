// Checks a screenshot of the game in full screen: a binary PPM (P6) of the whole screen
// on standard input; as arguments the game's screen size and the game column and row
// where the drawing is expected to begin on the left (in the bottom 20 game rows) and
// end at the bottom. The game's picture must fill the screen's height (or width) with
// its aspect kept and black bars beside it, its drawn pixels must begin and end where
// those game pixels lie on the screen, and every pixel of the game's screen must take
// the same room: each edge
// between black and a colour, placed to a fraction of a pixel by the blend of the pixel
// it crosses, lies on the grid of the game's pixels (left + k * scale). Prints what it
// measured; exit status 0 when every check holds.
//   convert shot.png ppm:- | full_screen_check 640 480 6 475
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct TImage {
    int Width = 0;
    int Height = 0;
    std::vector<unsigned char> Rgb;
    int Sum(int x, int y) const
    {
        const unsigned char* p = &Rgb[(static_cast<size_t>(y) * Width + x) * 3];
        return p[0] + p[1] + p[2];
    }
};

bool ReadPpm(std::istream& in, TImage& image)
{
    std::string magic;
    int maxValue = 0;
    in >> magic >> image.Width >> image.Height >> maxValue;
    in.get();
    if (magic != "P6" || maxValue != 255 || image.Width <= 0 || image.Height <= 0)
        return false;
    image.Rgb.resize(static_cast<size_t>(image.Width) * image.Height * 3);
    in.read(reinterpret_cast<char*>(image.Rgb.data()), static_cast<std::streamsize>(image.Rgb.size()));
    return in.gcount() == static_cast<std::streamsize>(image.Rgb.size());
}

constexpr int kBlack = 24;     // sum of R, G and B at or below which a pixel counts as black
constexpr int kBright = 150;   // the colour beside an edge must be at least this bright
constexpr int kSteady = 12;    // ... and this steady over three pixels
constexpr double kOffGrid = 0.3;  // output pixels an edge may lie off the grid

struct TEdgeStats {
    int Measured = 0;
    int Blended = 0;  // edges with a pixel between black and the colour
    double WorstOffGrid = 0;
    int WorstLine = 0;  // where the worst one is: the line and the place along it
    int WorstAt = 0;
};

// Edges from black to a steady colour along one line, read through `at(i)` for i in
// [begin, end); `origin` is where the game's pixel 0 begins on that axis.
template <class TAt>
void MeasureLine(TAt at, int line, int begin, int end, double origin, double scale, TEdgeStats& stats)
{
    for (int i = begin + 1; i + 3 < end; ++i) {
        if (at(i - 1) > kBlack || at(i) <= kBlack)
            continue;
        // The colour must hold from the next pixel on (two game pixels of one colour),
        // so that pixel i is a blend of black and that colour alone.
        const int plateau = at(i + 2);
        if (plateau < kBright || std::abs(at(i + 1) - plateau) > kSteady || std::abs(at(i + 3) - plateau) > kSteady)
            continue;
        // Pixel i is covered by the colour to the fraction t: the edge lies at i + 1 - t.
        const double t = std::min(1.0, static_cast<double>(at(i)) / plateau);
        const double edge = i + 1 - t;
        const double cells = (edge - origin) / scale;
        const double off = std::abs(cells - std::round(cells)) * scale;
        ++stats.Measured;
        if (t < 0.97)
            ++stats.Blended;
        if (off > stats.WorstOffGrid) {
            stats.WorstOffGrid = off;
            stats.WorstLine = line;
            stats.WorstAt = i;
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: full_screen_check GAME_WIDTH GAME_HEIGHT FIRST_COLUMN LAST_ROW < screen.ppm\n");
        return 2;
    }
    const int gameWidth = std::atoi(argv[1]);
    const int gameHeight = std::atoi(argv[2]);
    const int firstColumn = std::atoi(argv[3]);
    const int lastRow = std::atoi(argv[4]);
    TImage image;
    if (gameWidth <= 0 || gameHeight <= 0 || !ReadPpm(std::cin, image)) {
        std::fprintf(stderr, "full_screen_check: no P6 picture on standard input\n");
        return 2;
    }
    // The expected place: the largest fit with the aspect kept, centred.
    const double scale = std::min(static_cast<double>(image.Width) / gameWidth,
                                  static_cast<double>(image.Height) / gameHeight);
    const int width = static_cast<int>(std::lround(gameWidth * scale));
    const int height = static_cast<int>(std::lround(gameHeight * scale));
    const int left = (image.Width - width) / 2;
    const int top = (image.Height - height) / 2;
    std::printf("screen %dx%d: game picture expected at %d,%d size %dx%d (scale %.4g)\n", image.Width, image.Height,
                left, top, width, height, scale);

    bool ok = true;
    auto failed = [&](const std::string& what) {
        std::printf("FAIL: %s\n", what.c_str());
        ok = false;
    };

    // Black outside the picture; the lowest drawn pixel, and the leftmost one in the
    // bottom 20 game rows (where only the ship is).
    const int expectedMinX = static_cast<int>(std::floor(left + firstColumn * scale));
    const int expectedMaxY = static_cast<int>(std::ceil(top + (lastRow + 1) * scale)) - 1;
    const int bandTop = static_cast<int>(std::floor(top + (lastRow - 19) * scale));
    int outside = 0;
    int minX = image.Width, maxX = -1, minY = image.Height, maxY = -1;
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) {
            if (image.Sum(x, y) <= kBlack)
                continue;
            if (x < left || x >= left + width || y < top || y >= top + height)
                ++outside;
            if (y >= bandTop)
                minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    std::printf("drawn pixels: leftmost in the bottom band %d, rightmost %d, y %d..%d; %d outside the picture\n",
                minX, maxX, minY, maxY, outside);
    if (outside > 0)
        failed("pixels outside the picture are not black");
    if (minX != expectedMinX)
        failed("the leftmost drawn pixel is not at " + std::to_string(expectedMinX) + ", where game column " +
               std::to_string(firstColumn) + " begins");
    if (maxY != expectedMaxY)
        failed("the lowest drawn pixel is not at " + std::to_string(expectedMaxY) + ", where game row " +
               std::to_string(lastRow) + " ends");

    // Equal pixel sizes: edges across rows and down columns lie on the grid.
    TEdgeStats across, down;
    for (int y = top; y < top + height; ++y)
        MeasureLine([&](int x) { return image.Sum(x, y); }, y, left, left + width, left, scale, across);
    for (int x = left; x < left + width; ++x)
        MeasureLine([&](int y) { return image.Sum(x, y); }, x, top, top + height, top, scale, down);
    for (const auto& [name, stats] : {std::pair{"across", across}, std::pair{"down", down}}) {
        std::printf("edges %s: %d measured, %d blended, worst %.3f pixels off the grid (line %d at %d)\n", name,
                    stats.Measured, stats.Blended, stats.WorstOffGrid, stats.WorstLine, stats.WorstAt);
        if (stats.Measured < 50)
            failed(std::string("too few edges ") + name + " to judge");
        else if (stats.WorstOffGrid > kOffGrid)
            failed(std::string("edges ") + name + " off the grid of equal pixels");
    }
    std::printf(ok ? "full_screen_check: ok\n" : "full_screen_check: failed\n");
    return ok ? 0 : 1;
}
