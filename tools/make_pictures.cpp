// make_pictures: turns the text pixel maps in tools/pictures/ into the game's bitmap
// files in assets/ (standard uncompressed .bmp, bottom row first). With --check it
// compares instead of writing, so the test run notices a map and its committed bitmap
// drifting apart.
//
// A map is a few directives and then the rows, one character per pixel:
//   name vaisseau          output file assets/vaisseau.bmp
//   size 37 25             width and height in pixels
//   bits 8                 8 (with a 256-entry colour table, legend order) or 24
//   colour . 0 0 0 text   a legend character, its red, green and blue, a remark
//   rows                   then exactly `height` lines of `width` characters
// Everything after '#' on a directive line is a comment.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Turns each text map of a directory into the bytes of a bitmap file, then either writes them to
// the assets directory or compares them with the file already there. `ReadMap` parses and checks a
// map completely, so `MakeBitmap` can rely on its sizes, characters and colour values without
// checking again. Errors are thrown, and the first one ends the run, while differences found in a
// comparison are counted so that the remaining maps are still reported. The exit status is 0 for
// success, 1 for an error or a difference and 2 for wrong arguments.
struct TColour {
    int Red = 0, Green = 0, Blue = 0;
    bool IsBlack() const { return Red == 0 && Green == 0 && Blue == 0; }
};

// Once `ReadMap` has returned it, there are exactly `Height` rows of `Width` characters, each with
// an entry in `Colours`. `Legend` holds the same characters as `Colours`, but in the order of the
// file; the `std::map` sorts them and would lose the order of the colour table.
struct TPixelMap {
    std::string Name;
    int Width = 0, Height = 0, Bits = 0;
    std::vector<char> Legend;  // legend characters in order: the colour-table order at 8 bits
    std::map<char, TColour> Colours;
    std::vector<std::string> Rows;
};

[[noreturn]] void Fail(const fs::path& file, int line, const std::string& what)
{
    throw std::runtime_error(file.string() + ":" + std::to_string(line) + ": " + what);
}

// Reads directives up to "rows" and takes everything after it as pixels. Rows are checked as they
// arrive, so size and colours must come before them: without a size the height is still 0, and the
// first row already fails as one too many.
TPixelMap ReadMap(const fs::path& file)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error(file.string() + ": cannot be opened");
    TPixelMap map;
    std::string text;
    int line = 0;
    bool inRows = false;
    while (std::getline(in, text)) {
        ++line;
        // Pixel lines are taken whole: '#' starts no comment here, and a trailing space counts as
        // a pixel and makes the row too wide. Empty lines are skipped and do not count as rows.
        if (inRows) {
            if (text.empty())
                continue;
            if (static_cast<int>(map.Rows.size()) == map.Height)
                Fail(file, line, "more rows than the height");
            if (static_cast<int>(text.size()) != map.Width)
                Fail(file, line, "row is not as wide as the picture");
            for (char c : text)
                if (!map.Colours.count(c))
                    Fail(file, line, std::string("character '") + c + "' is not in the legend");
            map.Rows.push_back(text);
            continue;
        }
        // Without a '#', `find` gives `npos` and `substr` keeps the whole line. A line that is
        // blank or only a comment yields no word and is skipped.
        std::istringstream words(text.substr(0, text.find('#')));
        std::string directive;
        if (!(words >> directive))
            continue;
        if (directive == "name") {
            words >> map.Name;
        } else if (directive == "size") {
            words >> map.Width >> map.Height;
        } else if (directive == "bits") {
            words >> map.Bits;
            if (map.Bits != 8 && map.Bits != 24)
                Fail(file, line, "bits must be 8 or 24");
        } else if (directive == "colour") {
            std::string key;
            TColour colour;
            // The key is read as a word, so that "ab" is refused below instead of being taken as
            // 'a'. The remark after the three numbers stays unread.
            words >> key >> colour.Red >> colour.Green >> colour.Blue;
            if (key.size() != 1 || map.Colours.count(key[0]))
                Fail(file, line, "legend needs one new character");
            // Keeps the later casts to a byte exact; 256 would turn into 0.
            for (int v : {colour.Red, colour.Green, colour.Blue})
                if (v < 0 || v > 255)
                    Fail(file, line, "colour values are 0 to 255");
            map.Colours[key[0]] = colour;
            map.Legend.push_back(key[0]);
        } else if (directive == "rows") {
            inRows = true;
            continue;
        } else {
            Fail(file, line, "unknown directive " + directive);
        }
        // A missing or malformed number leaves the stream failed, and later reads on the line keep
        // it so. One check therefore serves the directives above.
        if (words.fail())
            Fail(file, line, "missing value");
    }
    if (map.Name.empty() || map.Width <= 0 || map.Height <= 0 || map.Bits == 0)
        Fail(file, line, "name, size and bits are needed");
    if (static_cast<int>(map.Rows.size()) != map.Height)
        Fail(file, line, "fewer rows than the height");
    // A table position must fit the one byte a pixel has at 8 bits, so 255 is the last usable one.
    if (map.Bits == 8 && map.Legend.size() > 256)
        Fail(file, line, "more than 256 colours at 8 bits");
    // Black is the transparent background; a second black would vanish the same way.
    int blacks = 0;
    for (char c : map.Legend)
        blacks += map.Colours[c].IsBlack();
    if (blacks > 1)
        Fail(file, line, "black may stand for the background only");
    return map;
}

// Writes the low byte first, as the bitmap format wants, whatever the machine's own byte order.
// Bits above the lowest 16 are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Low half first: 0x12345678 becomes 78 56 34 12.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Lays out file header, info header, colour table and rows one after another. The map is not const
// because `operator[]` on `Colours` needs it so; nothing is inserted, since `ReadMap` has made
// sure that each character is there.
std::vector<uint8_t> MakeBitmap(TPixelMap& map)
{
    // Rows are padded to a multiple of 4 bytes. For a width of 37 at 8 bits, (296 + 31) / 32 gives
    // 10 units, so 40 bytes; at 24 bits, (888 + 31) / 32 gives 28, so 112 bytes for 111 of pixels.
    const uint32_t rowSize = ((static_cast<uint32_t>(map.Width) * map.Bits + 31) / 32) * 4;
    const uint32_t imageSize = rowSize * static_cast<uint32_t>(map.Height);
    const uint32_t tableSize = map.Bits == 8 ? 256 * 4 : 0;
    // The pixels begin after both headers and the table: at 1078 with 8 bits, at 54 with 24.
    const uint32_t offset = 14 + 40 + tableSize;

    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + imageSize);
    Put32(out, 0);  // reserved
    Put32(out, offset);

    Put32(out, 40);  // info header size
    Put32(out, static_cast<uint32_t>(map.Width));
    Put32(out, static_cast<uint32_t>(map.Height));  // positive: bottom row first
    Put16(out, 1);                                  // planes
    Put16(out, static_cast<uint32_t>(map.Bits));
    Put32(out, 0);  // no compression
    Put32(out, imageSize);
    Put32(out, 0);  // resolution
    Put32(out, 0);
    Put32(out, 0);  // colours used: 0 means all 256 at 8 bits
    Put32(out, 0);  // important colours

    std::map<char, uint8_t> index;
    if (map.Bits == 8) {
        // All 256 entries are written however short the legend is, because `offset` and the zero
        // in the colours-used field both count on a full table. Entries past the legend stay
        // black.
        for (size_t i = 0; i < 256; ++i) {
            TColour colour;
            if (i < map.Legend.size()) {
                colour = map.Colours[map.Legend[i]];
                index[map.Legend[i]] = static_cast<uint8_t>(i);
            }
            // The format stores blue first, here and in the 24-bit pixels below.
            out.push_back(static_cast<uint8_t>(colour.Blue));
            out.push_back(static_cast<uint8_t>(colour.Green));
            out.push_back(static_cast<uint8_t>(colour.Red));
            out.push_back(0);
        }
    }
    // `Rows` runs from the top down, so it is walked backwards to match the positive height.
    for (int y = map.Height - 1; y >= 0; --y) {
        const size_t start = out.size();
        for (char c : map.Rows[static_cast<size_t>(y)]) {
            if (map.Bits == 8) {
                out.push_back(index[c]);
            } else {
                const TColour& colour = map.Colours[c];
                out.push_back(static_cast<uint8_t>(colour.Blue));
                out.push_back(static_cast<uint8_t>(colour.Green));
                out.push_back(static_cast<uint8_t>(colour.Red));
            }
        }
        // Fills up to `rowSize`, for example 3 zero bytes after 37 pixels at 8 bits. Without it
        // the following rows would shift and the sizes in the headers would not match.
        while (out.size() - start < rowSize)
            out.push_back(0);
    }
    return out;
}

int OpaqueCount(TPixelMap& map)
{
    int count = 0;
    for (const std::string& row : map.Rows)
        for (char c : row)
            count += !map.Colours[c].IsBlack();
    return count;
}

// A file that cannot be opened gives an empty vector. As no bitmap is empty, `--check` reports a
// missing asset as differing instead of stopping.
std::vector<uint8_t> ReadFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool check = !args.empty() && args[0] == "--check";
    if (check)
        args.erase(args.begin());
    if (args.size() != 2) {
        std::cerr << "usage: make_pictures [--check] <maps dir> <assets dir>\n";
        return 2;
    }
    try {
        std::vector<fs::path> maps;
        for (const auto& entry : fs::directory_iterator(args[0]))
            if (entry.path().extension() == ".txt")
                maps.push_back(entry.path());
        // A directory is listed in no particular order; sorting keeps the report the same from run
        // to run.
        std::sort(maps.begin(), maps.end());
        if (maps.empty())
            throw std::runtime_error("no pixel maps in " + args[0]);
        int differing = 0;
        for (const fs::path& file : maps) {
            TPixelMap map = ReadMap(file);
            const std::vector<uint8_t> bitmap = MakeBitmap(map);
            // The output takes its name from the map's "name" directive, not from the name of the
            // text file.
            const fs::path target = fs::path(args[1]) / (map.Name + ".bmp");
            if (check) {
                // Compares every byte, headers and padding included, so a bitmap with the same
                // picture saved in another layout also counts as different.
                const bool same = ReadFile(target) == bitmap;
                std::cout << target.string() << (same ? ": matches " : ": DIFFERS from ") << file.string() << "\n";
                differing += !same;
            } else {
                // Binary mode keeps Windows from expanding bytes of value 10 into line ends.
                std::ofstream out(target, std::ios::binary);
                out.write(reinterpret_cast<const char*>(bitmap.data()), static_cast<std::streamsize>(bitmap.size()));
                // A failed open shows up here as well, since the stream stays in its failed state
                // through `write`.
                if (!out)
                    throw std::runtime_error(target.string() + ": cannot be written");
                std::cout << target.string() << ": " << map.Width << " x " << map.Height << ", " << map.Bits
                          << " bits, " << OpaqueCount(map) << " opaque pixels, " << bitmap.size() << " bytes\n";
            }
        }
        return differing ? 1 : 0;
    } catch (const std::exception& error) {
        std::cerr << "make_pictures: " << error.what() << "\n";
        return 1;
    }
}
