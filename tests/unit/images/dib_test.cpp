// The picture reader on the game's three stored pictures, on the forms it accepts
// besides, and on a table of broken blocks, each of which must end in its error.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/images/dib.h"
#include "tests/support/dib_blocks.h"
#include "tests/support/stored_pictures.h"

namespace {

using TColour = std::tuple<int, int, int>;  // red, green, blue

// Base of the helpers below: it turns a pixel into a tuple with red first, while TRGBQuad stores
// blue first. A tuple brings equality and ordering, so colours can be compared in one step and
// kept in a std::set.
TColour ColourAt(const TDIB& dib, int x, int y)
{
    const TRGBQuad c = dib.PixelColor(x, y);
    return {c.Red, c.Green, c.Blue};
}

// Black counts as see-through in these tests. Only exact black does: the navy 0, 0, 64 is opaque.
bool IsBlack(const TColour& c) { return c == TColour{0, 0, 0}; }

// A reader error is not caught here, so it ends the calling test as a failure.
TDIB ReadStored(const std::string& name)
{
    TDIB dib;
    dib.ReadPictureData(StoredPictureBlock(name));
    return dib;
}

// Sums the pixels that are not black; an empty picture gives 0.
int OpaqueCount(const TDIB& dib)
{
    int count = 0;
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x)
            count += !IsBlack(ColourAt(dib, x, y));
    return count;
}

// The opaque columns of one row as inclusive spans.
std::vector<std::pair<int, int>> OpaqueSpans(const TDIB& dib, int y)
{
    // Scans from left to right and either lengthens the last span or opens a new one. Opaque
    // columns 6, 7, 30 and 31 give {6, 7} and {30, 31}; a row without opaque pixels gives an empty
    // list.
    std::vector<std::pair<int, int>> spans;
    for (int x = 0; x < dib.Width(); ++x) {
        if (IsBlack(ColourAt(dib, x, y)))
            continue;
        // The emptiness test must come first, since back() on an empty vector is undefined.
        if (!spans.empty() && spans.back().second == x - 1)
            spans.back().second = x;
        else
            spans.push_back({x, x});
    }
    return spans;
}

// A block is 5 bytes of class name, a 40-byte header, 4 bytes per table entry and rows padded to 4
// bytes. For vaisseau, 37 pixels take 40 bytes a row, so 5 + 40 + 1024 + 25 * 40 = 2069. For
// laser, 5 + 40 + 16 * 24 = 429.
TEST(StoredPictures, BlocksHaveTheStoredSizesAndHeaders)
{
    struct {
        const char* name;
        size_t blockSize;
        int width, height, bits, tableEntries, opaque;
    } const cases[] = {
        {"vaisseau", 2069, 37, 25, 8, 256, 340},
        {"joueur", 4945, 66, 57, 8, 256, 2004},
        {"laser", 429, 8, 16, 24, 0, 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> block = StoredPictureBlock(c.name);
        EXPECT_EQ(block.size(), c.blockSize);
        TDIB dib;
        dib.ReadPictureData(block);
        EXPECT_EQ(dib.Width(), c.width);
        EXPECT_EQ(dib.Height(), c.height);
        EXPECT_EQ(dib.BitCount(), c.bits);
        EXPECT_EQ(static_cast<int>(dib.ColorTable().size()), c.tableEntries);
        EXPECT_EQ(OpaqueCount(dib), c.opaque);
    }
}

// Checks both ways: each opaque pixel has a listed colour, and each listed colour occurs at least
// once. The middle greys of joueur are accepted as a range and need not all occur.
TEST(StoredPictures, UseOnlyTheDescribedColours)
{
    const std::set<TColour> vaisseau{{96, 0, 0},  {152, 0, 0},    {192, 0, 0}, {200, 0, 0},    {224, 0, 0},
                                     {255, 0, 0}, {232, 168, 88}, {0, 0, 64},  {232, 232, 232}};
    const std::set<TColour> joueur{{57, 57, 57},    {66, 66, 66},    {82, 82, 82},   {99, 99, 99}, {198, 198, 198},
                                   {214, 214, 214}, {239, 239, 239}, {0, 0, 123},    {0, 0, 140},  {0, 0, 189},
                                   {156, 0, 0},     {255, 0, 0},     {239, 173, 90}, {173, 0, 0},  {231, 0, 0}};
    const std::set<TColour> laser{{248, 248, 248}, {200, 248, 248}, {144, 232, 248}, {72, 184, 240},
                                  {40, 128, 248},  {16, 96, 224},   {0, 56, 168}};
    // Equal parts from 115 to 181. The darker and lighter greys of joueur are listed one by one in
    // its set.
    auto midGrey = [](const TColour& c) {
        const auto [r, g, b] = c;
        return r == g && g == b && r >= 115 && r <= 181;
    };
    struct {
        const char* name;
        // A reference, so the sets above must live as long as this table.
        const std::set<TColour>& colours;
        bool midGreysToo;
    } const cases[] = {{"vaisseau", vaisseau, false}, {"joueur", joueur, true}, {"laser", laser, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TDIB dib = ReadStored(c.name);
        std::set<TColour> used;
        for (int y = 0; y < dib.Height(); ++y)
            for (int x = 0; x < dib.Width(); ++x) {
                const TColour colour = ColourAt(dib, x, y);
                // Black is the background and is in none of the sets, so it is left out before the
                // check.
                if (IsBlack(colour))
                    continue;
                used.insert(colour);
                EXPECT_TRUE(c.colours.count(colour) || (c.midGreysToo && midGrey(colour)))
                    << "(" << std::get<0>(colour) << ", " << std::get<1>(colour) << ", " << std::get<2>(colour)
                    << ") at " << x << ", " << y;
            }
        // Every described colour shows somewhere.
        for (const TColour& colour : c.colours)
            EXPECT_TRUE(used.count(colour)) << std::get<0>(colour);
    }
}

TEST(StoredPictures, EnemyShipHasItsPartsWhereDescribed)
{
    const TDIB dib = ReadStored("vaisseau");
    const TColour peach{232, 168, 88}, navy{0, 0, 64}, grey{232, 232, 232}, bright{255, 0, 0};
    for (int x : {14, 18, 22})
        for (int y : {6, 7})
            EXPECT_EQ(ColourAt(dib, x, y), peach) << x << ", " << y;
    EXPECT_EQ(ColourAt(dib, 18, 16), grey);
    EXPECT_EQ(ColourAt(dib, 19, 17), grey);
    EXPECT_EQ(ColourAt(dib, 16, 16), navy);
    EXPECT_EQ(ColourAt(dib, 21, 19), navy);
    EXPECT_EQ(ColourAt(dib, 18, 21), bright);

    // Head, neck and body are solid; the opaque part spans columns 4..33, rows 4..21.
    struct {
        // Right and bottom are inclusive here, unlike those of TRect, which is why the loops below
        // use <=.
        int left, top, right, bottom;
    } const solid[] = {{14, 4, 23, 9}, {16, 10, 21, 11}, {12, 12, 25, 21}};
    for (const auto& r : solid)
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                EXPECT_FALSE(IsBlack(ColourAt(dib, x, y))) << x << ", " << y;
    for (int y = 0; y < 25; ++y) {
        const auto spans = OpaqueSpans(dib, y);
        if (y < 4 || y > 21) {
            EXPECT_TRUE(spans.empty()) << "row " << y;
        } else {
            // An assertion that stops the test, because front() and back() below need at least one
            // span.
            ASSERT_FALSE(spans.empty()) << "row " << y;
            EXPECT_GE(spans.front().first, 4);
            EXPECT_LE(spans.back().second, 33);
        }
    }
    // The wings meet the body only over rows 14..17 and end in tips at columns 6-7 and 30-31.
    for (int y = 10; y <= 21; ++y) {
        // The body covers columns 12..25, so columns 11 and 26 are the first ones beside it. They
        // are opaque exactly in the rows where a wing touches the body.
        const bool joined = y >= 14 && y <= 17;
        EXPECT_EQ(!IsBlack(ColourAt(dib, 11, y)), joined) << "row " << y;
        EXPECT_EQ(!IsBlack(ColourAt(dib, 26, y)), joined) << "row " << y;
    }
    // In the last two opaque rows only the wing tips remain, two columns on each side; the columns
    // between a tip and the body must be black.
    for (int y : {20, 21}) {
        for (int x = 4; x <= 11; ++x)
            EXPECT_EQ(!IsBlack(ColourAt(dib, x, y)), x == 6 || x == 7) << x << ", " << y;
        for (int x = 26; x <= 33; ++x)
            EXPECT_EQ(!IsBlack(ColourAt(dib, x, y)), x == 30 || x == 31) << x << ", " << y;
    }
}

TEST(StoredPictures, PlayerShipHasTheDescribedOutline)
{
    using Spans = std::vector<std::pair<int, int>>;
    // The entries follow one another without a gap from row 0 to row 56, so the whole picture is
    // covered. Spans are inclusive and mirrored, column x matching 65 - x: {20, 29} goes with {36,
    // 45}. Their lengths add up to the 2004 opaque pixels expected above, so a change to the
    // picture must be made in both places.
    struct {
        int firstRow, lastRow;
        Spans spans;
    } const rows[] = {
        {0, 0, {}},
        {1, 2, {{20, 29}, {36, 45}}},
        {3, 4, {{16, 29}, {36, 49}}},
        {5, 6, {{14, 29}, {36, 51}}},
        {7, 8, {{12, 29}, {36, 53}}},
        {9, 10, {{10, 29}, {36, 55}}},
        {11, 14, {{8, 29}, {36, 57}}},
        {15, 24, {{6, 29}, {36, 59}}},
        {25, 30, {{6, 27}, {38, 59}}},
        {31, 34, {{6, 59}}},
        {35, 36, {{8, 57}}},
        {37, 40, {{10, 55}}},
        {41, 42, {{12, 53}}},
        {43, 44, {{14, 27}, {30, 35}, {38, 51}}},
        {45, 46, {{18, 25}, {28, 37}, {40, 47}}},
        {47, 48, {{22, 25}, {28, 37}, {40, 43}}},
        {49, 50, {{28, 37}}},
        {51, 52, {{30, 35}}},
        {53, 56, {}},
    };
    const TDIB dib = ReadStored("joueur");
    for (const auto& r : rows)
        for (int y = r.firstRow; y <= r.lastRow; ++y)
            EXPECT_EQ(OpaqueSpans(dib, y), r.spans) << "row " << y;
}

TEST(StoredPictures, PlayerShipHasItsBandsFlameAndMarks)
{
    const TDIB dib = ReadStored("joueur");
    // Accepts any of the three blues, so the test fixes where the bands are but not how they are
    // shaded.
    auto isBand = [&](int x, int y) {
        const auto [r, g, b] = ColourAt(dib, x, y);
        return r == 0 && g == 0 && (b == 123 || b == 140 || b == 189);
    };
    struct {
        int left, right, top;
    } const bands[] = {{30, 35, 31}, {28, 37, 35}, {30, 35, 39}};
    // Each band is two rows high: top 31 stands for rows 31 and 32.
    for (const auto& band : bands)
        for (int y = band.top; y <= band.top + 1; ++y)
            for (int x = band.left; x <= band.right; ++x)
                EXPECT_TRUE(isBand(x, y)) << x << ", " << y;

    for (int y : {49, 50}) {
        EXPECT_EQ(ColourAt(dib, 28, y), TColour(156, 0, 0));
        EXPECT_EQ(ColourAt(dib, 37, y), TColour(156, 0, 0));
        EXPECT_EQ(ColourAt(dib, 30, y), TColour(255, 0, 0));
        EXPECT_EQ(ColourAt(dib, 32, y), TColour(239, 173, 90));
        EXPECT_EQ(ColourAt(dib, 33, y), TColour(239, 173, 90));
    }
    for (int y : {51, 52}) {
        EXPECT_EQ(ColourAt(dib, 32, y), TColour(231, 0, 0));
        EXPECT_EQ(ColourAt(dib, 33, y), TColour(231, 0, 0));
    }
    // Two small dark marks on each pod in rows 5..8.
    auto marks = [&](int left, int right) {
        // Counts pixels of the mark's grey, not marks; the checks below ask only for at least one
        // on each side.
        int count = 0;
        for (int y = 5; y <= 8; ++y)
            for (int x = left; x <= right; ++x)
                count += ColourAt(dib, x, y) == TColour(99, 99, 99);
        return count;
    };
    EXPECT_GT(marks(14, 29), 0);
    EXPECT_GT(marks(36, 51), 0);
}

// The widths add up to the 80 opaque pixels expected above: three rows of 4, eleven of 6 and one
// of 2.
TEST(StoredPictures, LaserShotIsACapsuleWithAWhiteCore)
{
    const TDIB dib = ReadStored("laser");
    using Spans = std::vector<std::pair<int, int>>;
    for (int y = 0; y < 16; ++y) {
        // Stays empty for row 15, which no branch below handles, so that row must be all black.
        Spans expected;
        if (y == 0 || y == 12 || y == 13)
            expected = {{2, 5}};
        else if (y >= 1 && y <= 11)
            expected = {{1, 6}};
        else if (y == 14)
            expected = {{3, 4}};
        EXPECT_EQ(OpaqueSpans(dib, y), expected) << "row " << y;
    }
    // The nearly white core fills columns 3 and 4, with a paler blue column on either side of it.
    for (int y = 3; y <= 8; ++y) {
        EXPECT_EQ(ColourAt(dib, 3, y), TColour(248, 248, 248));
        EXPECT_EQ(ColourAt(dib, 4, y), TColour(248, 248, 248));
        EXPECT_EQ(ColourAt(dib, 2, y), TColour(200, 248, 248));
        EXPECT_EQ(ColourAt(dib, 5, y), TColour(200, 248, 248));
    }
    EXPECT_EQ(ColourAt(dib, 2, 0), TColour(0, 56, 168));
    EXPECT_EQ(ColourAt(dib, 3, 14), TColour(0, 56, 168));
}

// Compares the fuzzer's seed files with the stored blocks byte for byte, so a changed picture also
// needs its seed file replaced.
TEST(StoredPictures, SeedCorpusHoldsTheStoredBlocks)
{
    for (const char* name : {"vaisseau", "joueur", "laser"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadWholeFile(std::string(SKIRMISH_SOURCE_DIR) + "/tests/fuzz/corpus/dib/" + name + ".block"),
                  StoredPictureBlock(name));
    }
}

// A negative height means that the first stored row is the top one. The picture is rebuilt in that
// order and must read the same, with a positive Height().
TEST(DIBReader, TopRowFirstGivesTheSamePicture)
{
    for (const char* name : {"vaisseau", "joueur", "laser"}) {
        SCOPED_TRACE(name);
        const TDIB bottomUp = ReadStored(name);
        TDIB topDown;
        // The colour count is 0 here even for the 8-bit pictures, whose table has 256 entries; the
        // table comparison below shows that the reader still takes all of them.
        topDown.ReadPictureData(BuildBlock(bottomUp.Width(), -bottomUp.Height(), bottomUp.BitCount(), 0,
                                           bottomUp.ColorTable(), RowsTopFirst(bottomUp)));
        ASSERT_EQ(topDown.Width(), bottomUp.Width());
        ASSERT_EQ(topDown.Height(), bottomUp.Height());
        EXPECT_EQ(topDown.ColorTable(), bottomUp.ColorTable());
        // ScanLine counts from the top in both pictures, whatever the stored order, so equal y
        // must give equal bytes.
        for (int y = 0; y < bottomUp.Height(); ++y)
            ASSERT_TRUE(std::equal(topDown.ScanLine(y), topDown.ScanLine(y) + topDown.RowSize(), bottomUp.ScanLine(y)))
                << "row " << y;
    }
}

TEST(DIBReader, BlockEndingAfterTheClassNameIsAnEmptyPicture)
{
    // Starts from a loaded picture, so being empty afterwards shows that the read replaced it.
    TDIB dib = ReadStored("laser");
    // The length byte 4 and the four letters of the name, with no header after them.
    dib.ReadPictureData(std::vector<uint8_t>{4, 'T', 'D', 'I', 'B'});
    EXPECT_TRUE(dib.Empty());
    EXPECT_EQ(dib.Width(), 0);
    EXPECT_EQ(dib.Height(), 0);
    // Reading an empty picture is allowed: there is no row to point at, and a pixel comes back as
    // a zeroed quad.
    EXPECT_EQ(dib.ScanLine(0), nullptr);
    EXPECT_EQ(dib.PixelColor(0, 0), TRGBQuad{});
}

TEST(DIBReader, ShortColourTableLeavesUnlistedIndicesBlack)
{
    // 4 x 1 at 8 bits, 2 entries; pixels index 0, 1, 2 and 255.
    const std::vector<TRGBQuad> table{{10, 20, 30, 0}, {40, 50, 60, 0}};
    TDIB dib;
    // Four pixels at 8 bits fill a 4-byte row exactly, so no padding is needed.
    dib.ReadPictureData(BuildBlock(4, 1, 8, 2, table, {0, 1, 2, 255}));
    EXPECT_EQ(dib.ColorTable().size(), 2u);
    EXPECT_EQ(ColourAt(dib, 0, 0), TColour(30, 20, 10));
    EXPECT_EQ(ColourAt(dib, 1, 0), TColour(60, 50, 40));
    // Index 2 is the first one past the two entries and 255 the last possible; neither may read
    // beyond the table.
    EXPECT_EQ(ColourAt(dib, 2, 0), TColour(0, 0, 0));
    EXPECT_EQ(ColourAt(dib, 3, 0), TColour(0, 0, 0));
}

TEST(DIBReader, KeepsTheFirst256EntriesOfALongerTableAndReadsTheRowsAfterIt)
{
    std::vector<TRGBQuad> table(300);
    // The cast wraps at 256, so entry 256 has blue 0 again and only entries 0..255 have blue equal
    // to their index.
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = TRGBQuad{static_cast<uint8_t>(i), 1, 2, 0};
    TDIB dib;
    // The row is two pixels, 7 and 255, and two bytes of padding. Were it looked for right after
    // 256 entries, the pixels would come from entry 256 as 0 and 1, and the colours below would
    // differ.
    dib.ReadPictureData(BuildBlock(2, 1, 8, 300, table, {7, 255, 0, 0}));
    EXPECT_EQ(dib.ColorTable().size(), 256u);
    EXPECT_EQ(ColourAt(dib, 0, 0), TColour(2, 1, 7));
    EXPECT_EQ(ColourAt(dib, 1, 0), TColour(2, 1, 255));
}

// The size field is set to nothing, too little and far too much. The rows must come out the same
// each time, since their length follows from width, height and bit count.
TEST(DIBReader, ReadsExactlyTheRowsWhateverTheStoredDataSizeSays)
{
    const TDIB original = ReadStored("vaisseau");
    for (uint32_t imageSize : {0u, 1u, 999999u}) {
        std::vector<uint8_t> block = StoredPictureBlock("vaisseau");
        Put32(block, block_offset::ImageSize, imageSize);
        block.insert(block.end(), 17, 0xAB);  // bytes after the rows are not part of the picture
        TDIB dib;
        dib.ReadPictureData(block);
        EXPECT_EQ(RowsTopFirst(dib), RowsTopFirst(original)) << imageSize;
    }
}

// The laser block lacks only its last byte, so the fault shows no earlier than in the rows. The
// size and pixels of the picture read before must survive that.
TEST(DIBReader, FailedReadKeepsThePreviousPicture)
{
    TDIB dib = ReadStored("vaisseau");
    std::vector<uint8_t> broken = StoredPictureBlock("laser");
    broken.pop_back();
    EXPECT_THROW(dib.ReadPictureData(broken), EInvalidGraphic);
    EXPECT_EQ(dib.Width(), 37);
    EXPECT_EQ(dib.Height(), 25);
    EXPECT_EQ(OpaqueCount(dib), 340);
}

// The kinds of error told apart below: Invalid and UnknownClass are both EInvalidGraphic and
// differ in their message, while BitCount is EInvalidGraphicOperation.
enum class TFailure { Invalid, BitCount, UnknownClass };

// One way to spoil a good block: breakIt changes a copy of the named picture's block in place.
// bitCount is read only for TFailure::BitCount, where the message must contain it.
struct TBrokenBlock {
    const char* what;
    const char* picture;
    std::function<void(std::vector<uint8_t>&)> breakIt;
    TFailure failure;
    int bitCount = 0;
};

// Changes only the header field; the table and rows stay as they were stored.
void SetBits(std::vector<uint8_t>& b, uint32_t bits) { Put16(b, block_offset::BitCount, bits); }

// Cut lengths are counted from the block's start: 5 bytes of name, 40 of header, then the table.
// Several cases miss by little. A count of 257 moves the rows of vaisseau by 4 bytes and leaves
// 996 of the 1000 needed; height -26 needs 26 * 40 = 1040. For laser, 97 entries take 388 bytes
// where only 384 follow the header.
const TBrokenBlock kBrokenBlocks[] = {
    {"header size field cut", "vaisseau", [](auto& b) { b.resize(5 + 3); }, TFailure::Invalid},
    {"header cut short", "vaisseau", [](auto& b) { b.resize(5 + 39); }, TFailure::Invalid},
    {"header cut short, 24 bits", "laser", [](auto& b) { b.resize(5 + 20); }, TFailure::Invalid},
    {"header size 12", "vaisseau", [](auto& b) { Put32(b, block_offset::HeaderSize, 12); }, TFailure::Invalid},
    {"header size 200", "vaisseau", [](auto& b) { Put32(b, block_offset::HeaderSize, 200); }, TFailure::Invalid},
    {"header size 124", "laser", [](auto& b) { Put32(b, block_offset::HeaderSize, 124); }, TFailure::Invalid},
    {"compression 1", "vaisseau", [](auto& b) { Put32(b, block_offset::Compression, 1); }, TFailure::Invalid},
    {"compression 2", "vaisseau", [](auto& b) { Put32(b, block_offset::Compression, 2); }, TFailure::Invalid},
    {"compression 3", "laser", [](auto& b) { Put32(b, block_offset::Compression, 3); }, TFailure::Invalid},
    {"compression 3 at 32 bits", "laser",
     [](auto& b) {
         // Both fields are wrong for this reader, and the expected error is the one for an invalid
         // block, not the one for the bit count.
         Put32(b, block_offset::Compression, 3);
         SetBits(b, 32);
     },
     TFailure::Invalid},
    {"planes 0", "vaisseau", [](auto& b) { Put16(b, block_offset::Planes, 0); }, TFailure::Invalid},
    {"1 bit", "vaisseau", [](auto& b) { SetBits(b, 1); }, TFailure::BitCount, 1},
    {"4 bits", "vaisseau", [](auto& b) { SetBits(b, 4); }, TFailure::BitCount, 4},
    {"16 bits", "laser", [](auto& b) { SetBits(b, 16); }, TFailure::BitCount, 16},
    {"32 bits", "laser", [](auto& b) { SetBits(b, 32); }, TFailure::BitCount, 32},
    {"0 bits", "laser", [](auto& b) { SetBits(b, 0); }, TFailure::BitCount, 0},
    {"width 0", "vaisseau", [](auto& b) { Put32(b, block_offset::Width, 0); }, TFailure::Invalid},
    {"width -37", "vaisseau", [](auto& b) { Put32(b, block_offset::Width, static_cast<uint32_t>(-37)); },
     TFailure::Invalid},
    {"width INT_MIN", "vaisseau", [](auto& b) { Put32(b, block_offset::Width, 0x80000000u); }, TFailure::Invalid},
    {"width huge", "laser", [](auto& b) { Put32(b, block_offset::Width, 0x7FFFFFFFu); }, TFailure::Invalid},
    {"width just over the cap", "laser", [](auto& b) { Put32(b, block_offset::Width, TDIB::MaxDimension + 1); },
     TFailure::Invalid},
    {"height 0", "vaisseau", [](auto& b) { Put32(b, block_offset::Height, 0); }, TFailure::Invalid},
    {"height huge", "vaisseau", [](auto& b) { Put32(b, block_offset::Height, 0x7FFFFFFFu); }, TFailure::Invalid},
    {"height -huge", "vaisseau", [](auto& b) { Put32(b, block_offset::Height, 0x80000001u); }, TFailure::Invalid},
    {"height INT_MIN", "vaisseau", [](auto& b) { Put32(b, block_offset::Height, 0x80000000u); }, TFailure::Invalid},
    {"within the side cap, over the size cap", "laser",
     [](auto& b) {
         // Each side is exactly at its own limit, which the case with MaxDimension + 1 exceeds, so
         // here it is the two together that are too large.
         Put32(b, block_offset::Width, TDIB::MaxDimension);
         Put32(b, block_offset::Height, TDIB::MaxDimension);
     },
     TFailure::Invalid},
    {"negative height taller than the rows", "vaisseau",
     [](auto& b) { Put32(b, block_offset::Height, static_cast<uint32_t>(-26)); }, TFailure::Invalid},
    {"colour table longer than the block", "vaisseau", [](auto& b) { Put32(b, block_offset::ColorsUsed, 1000); },
     TFailure::Invalid},
    {"colour count 0xFFFFFFFF", "vaisseau", [](auto& b) { Put32(b, block_offset::ColorsUsed, 0xFFFFFFFFu); },
     TFailure::Invalid},
    {"one colour entry too many for the rows", "vaisseau", [](auto& b) { Put32(b, block_offset::ColorsUsed, 257); },
     TFailure::Invalid},
    {"colour table at 24 bits longer than the block", "laser", [](auto& b) { Put32(b, block_offset::ColorsUsed, 97); },
     TFailure::Invalid},
    {"last row byte missing", "vaisseau", [](auto& b) { b.pop_back(); }, TFailure::Invalid},
    {"rows missing, 24 bits", "laser", [](auto& b) { b.resize(b.size() - 24); }, TFailure::Invalid},
    {"no rows at all", "joueur", [](auto& b) { b.resize(5 + 40 + 1024); }, TFailure::Invalid},
    {"colour table cut", "joueur", [](auto& b) { b.resize(5 + 40 + 512); }, TFailure::Invalid},
    {"class name longer than the block", "laser", [](auto& b) { b.resize(5), b[0] = 10; }, TFailure::Invalid},
    {"another picture class", "laser", [](auto& b) { b[2] = 'B', b[3] = 'M', b[4] = 'P'; }, TFailure::UnknownClass},
};

TEST(DIBReader, BrokenBlocksRaiseTheirErrors)
{
    for (const TBrokenBlock& c : kBrokenBlocks) {
        SCOPED_TRACE(c.what);
        // A new copy for each case, so that the changes do not add up.
        std::vector<uint8_t> block = StoredPictureBlock(c.picture);
        c.breakIt(block);
        TDIB dib;
        try {
            dib.ReadPictureData(block);
            // Notes the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "read without an error";
        } catch (const EInvalidGraphicOperation& e) {
            EXPECT_EQ(c.failure, TFailure::BitCount);
            // The message must name the bit count that was put into the header, which shows that
            // the reader refused that very value.
            EXPECT_EQ(std::string(e.what()), Format("Bitcount in invalid (%d)", c.bitCount));
        } catch (const EInvalidGraphic& e) {
            if (c.failure == TFailure::UnknownClass) {
                // The case overwrites the last three letters of TDIB and keeps the T, which gives
                // TBMP.
                EXPECT_EQ(std::string(e.what()), "Picture class 'TBMP' is not supported");
            } else {
                EXPECT_EQ(c.failure, TFailure::Invalid);
                EXPECT_EQ(std::string(e.what()), "DIB is invalid");
            }
        }
        // Nothing of a refused block may remain: a picture that was empty before the read is empty
        // after it.
        EXPECT_TRUE(dib.Empty());
    }
}

}  // namespace
