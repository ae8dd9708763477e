// A broken stored form description or picture block: the start stops with an error
// that names the line and what is wrong, nothing of the game is left behind, and the
// programs that read descriptions (skirmish-sim, and the build's embedding helper)
// exit with a non-zero status and a message instead of crashing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "game/form1_description.h"
#include "skirmish/platform/core/application.h"
#include "skirmish/platform/errors/exceptions.h"
#include "tests/support/sim_game_support.h"

namespace {

using namespace faults;

// The line (from 1) of text position `at`.
int LineAt(const std::string& text, size_t at)
{
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// Cuts the first picture block down to its first `bytes` bytes; the block's line.
int TruncateFirstPicture(std::string& text, size_t bytes)
{
    const size_t open = text.find("Picture.Data = {");
    if (open == std::string::npos)
        return 0;
    const size_t start = open + 16;
    const size_t close = text.find('}', start);
    text.erase(start + 2 * bytes, close - start - 2 * bytes);
    return LineAt(text, open);
}

struct TBreakage {
    const char* Label;
    const char* From;  // first occurrence in the game's description ...
    const char* To;    // ... replaced by this (unless Cut is set)
    const char* What;  // the message after "Line N: "
    size_t Cut = 0;    // or: the first picture block cut down to this many bytes
};

// The enemy picture's block starts with the class name (04 "TDIB") and its 40-byte
// header: size 28000000, width 25000000 (37), height 19000000 (25), planes 0100, bits 0800.
const TBreakage kBreakages[] = {
    {"PictureHeaderSize", "{04544449422800000025", "{04544449420C00000025", "DIB is invalid"},
    {"PictureBitCount", "{045444494228000000250000001900000001000800", "{045444494228000000250000001900000001000700",
     "Bitcount in invalid (7)"},
    {"PictureCompression", "{04544449422800000025000000190000000100080000000000",
     "{04544449422800000025000000190000000100080007000000", "DIB is invalid"},
    {"PictureHugeWidth", "{04544449422800000025000000", "{045444494228000000FFFFFF7F", "DIB is invalid"},
    {"PictureHeaderCut", nullptr, nullptr, "DIB is invalid", 20},
    {"PictureRowsCut", nullptr, nullptr, "DIB is invalid", 2000},
    {"PictureOddDigits", "{0454444942", "{045444494", "Odd number of hex digits in binary value"},
    {"UnknownClass", ": TDXTimer", ": TDXTimer2", "Class TDXTimer2 not found"},
    {"UnknownProperty", "Interval = 10", "Intervall = 10", "Property Intervall of DXTimer1 does not exist"},
    {"BadValue", "Interval = 10", "Interval = True", "Invalid property value for Interval"},
    {"UnknownItemSetting", "PatternHeight = 0", "PatternHight = 0",
     "Property PatternHight of an image item does not exist"},
    {"UnterminatedString", "Caption = 'Form1'", "Caption = 'Form1", "Unterminated string"},
    // Numbers at the edges: the smallest 64-bit value, and a window whose right edge
    // would leave 32 bits.
    {"SmallestNumber", "Left = 229", "Left = -$8000000000000000", "Invalid property value for Left"},
    {"WindowTooWide", "Width = 696", "Width = 2147483647", "Invalid property value for Width"},
    {"DisplayFarOff", "    Top = 0", "    Top = 2147483000", "Invalid property value for Top"},
    // A second frame timer would take the application's one idle slot from the first.
    {"SecondTimer", "  object DXSpriteEngine1", "  object DXTimer2: TDXTimer\n  end\n  object DXSpriteEngine1",
     "DXTimer2 cannot run: the application's idle time belongs to DXTimer1"},
};

// The game's description with the case's damage; the line of the damage (0: not found).
int Broken(const TBreakage& breakage, std::string& text)
{
    text = std::string(Form1Description());
    if (breakage.Cut)
        return TruncateFirstPicture(text, breakage.Cut);
    const size_t at = text.find(breakage.From);
    if (at == std::string::npos)
        return 0;
    text.replace(at, std::string_view(breakage.From).size(), breakage.To);
    return LineAt(text, at);
}

class BrokenDescription : public ::testing::TestWithParam<TBreakage> {};

TEST_P(BrokenDescription, StopsTheStartWithTheLineAndWhatIsWrong)
{
    std::string text;
    const int line = Broken(GetParam(), text);
    ASSERT_GT(line, 0) << "the game's description no longer holds what the case breaks";
    TSimGameSettings settings;
    settings.Description = text;
    try {
        TSimGame game(settings);
        FAIL() << "the broken description was read";
    } catch (const EReadError& error) {
        EXPECT_STREQ(error.what(), ("Line " + std::to_string(line) + ": " + GetParam().What).c_str());
    }
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(PlayerShip, nullptr);
    EXPECT_EQ(Application, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Breakages, BrokenDescription, ::testing::ValuesIn(kBreakages),
                         [](const ::testing::TestParamInfo<TBreakage>& info) { return info.param.Label; });

// ---- The programs ----

struct TRun {
    int Status = -1;  // exit status, or 128 + signal
    std::string Errors;
};

TRun RunProgram(const std::string& command)
{
    const std::filesystem::path errors =
        std::filesystem::temp_directory_path() / ("faults_stderr_" + std::to_string(::getpid()) + ".txt");
    const int raw = std::system((command + " >/dev/null 2>" + errors.string()).c_str());
    TRun run;
    if (raw != -1 && WIFEXITED(raw))
        run.Status = WEXITSTATUS(raw);
    else if (raw != -1 && WIFSIGNALED(raw))
        run.Status = 128 + WTERMSIG(raw);
    std::ifstream in(errors);
    std::stringstream text;
    text << in.rdbuf();
    run.Errors = text.str();
    std::filesystem::remove(errors);
    return run;
}

class TScratchDir {
public:
    TScratchDir() : path_(std::filesystem::temp_directory_path() / ("faults_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(path_);
    }
    ~TScratchDir() { std::filesystem::remove_all(path_); }
    std::string Write(const std::string& name, const std::string& content) const
    {
        const auto file = path_ / name;
        std::ofstream(file, std::ios::binary) << content;
        return file.string();
    }
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

TEST_P(BrokenDescription, SimulatorExitsWithTheMessage)
{
    std::string text;
    const int line = Broken(GetParam(), text);
    ASSERT_GT(line, 0);
    TScratchDir dir;
    const std::string form = dir.Write("form1.dfm", text);
    const TRun run = RunProgram(std::string(SKIRMISH_SIM) + " --form " + form + " --frames 5");
    EXPECT_EQ(run.Status, 1) << run.Errors;
    EXPECT_EQ(run.Errors, "skirmish-sim: Line " + std::to_string(line) + ": " + GetParam().What + "\n");
}

TEST(BrokenDescription, SimulatorRunsTheGamesOwnDescriptionFromAFile)
{
    TScratchDir dir;
    const std::string form = dir.Write("form1.dfm", std::string(Form1Description()));
    const TRun run = RunProgram(std::string(SKIRMISH_SIM) + " --form " + form + " --frames 5");
    EXPECT_EQ(run.Status, 0) << run.Errors;
}

struct TEmbedCase {
    const char* Label;
    const char* Description;
    const char* Picture;  // written as pictures/bad.bmp when not null
    const char* What;
};

const TEmbedCase kEmbedCases[] = {
    {"MissingPicture", "object Form1: TForm1\n  Picture.Data = {@pictures/none.bmp}\nend\n", nullptr,
     "line 2: cannot open "},
    {"NotABitmap", "object Form1: TForm1\n\n  Picture.Data = {@pictures/bad.bmp}\nend\n", "GIF89a....", "line 3: "},
    {"UnterminatedReference", "object Form1: TForm1\n  Picture.Data = {@pictures/bad.bmp\nend\n", "BM", "line 2: "},
};

class BrokenEmbedding : public ::testing::TestWithParam<TEmbedCase> {};

// The build's helper that embeds the description and its pictures stops the build with
// the line of the bad reference.
TEST_P(BrokenEmbedding, HelperExitsWithTheLine)
{
    TScratchDir dir;
    std::filesystem::create_directories(dir.Path() + "/pictures");
    if (GetParam().Picture)
        dir.Write("pictures/bad.bmp", GetParam().Picture);
    const std::string description = dir.Write("form.dfm", GetParam().Description);
    const TRun run = RunProgram(std::string(SKIRMISH_EMBED_FORM_PATH) + " " + description + " " + dir.Path() + " " +
                                dir.Path() + "/out.cpp Description");
    EXPECT_EQ(run.Status, 1) << run.Errors;
    EXPECT_EQ(run.Errors.rfind("embed_form: " + description + ": " + GetParam().What, 0), 0u) << run.Errors;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/out.cpp"));
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenEmbedding, ::testing::ValuesIn(kEmbedCases),
                         [](const ::testing::TestParamInfo<TEmbedCase>& info) { return info.param.Label; });

}  // namespace
