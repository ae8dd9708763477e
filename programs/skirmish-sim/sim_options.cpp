// Parsing skirmish-sim's command line.
#include "programs/skirmish-sim/sim_options.h"

#include <charconv>

#include "replay/input_file.h"

namespace {

// Reads the whole of `text` as one decimal number of at least `minimum`. from_chars skips no
// spaces and takes no plus sign, and it reports empty text and overflow as errors; the test of
// `end` refuses leftovers, as in "12x". With a minimum of 0, "-1" is parsed and then refused as an
// int64_t, while for a uint64_t the minus sign itself is the error.
template <typename T>
T ParseNumber(const std::string& option, const std::string& text, T minimum)
{
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < minimum)
        throw EUsageError(option + ": '" + QuotedForMessage(text) + "' is not a valid number");
    return value;
}

}  // namespace

const char* SimUsage()
{
    // The default client size is written out here as well as in TSimOptions; the two must be
    // changed together.
    return "usage: skirmish-sim [options]\n"
           "Runs the game headless with a fake clock (10 ms a turn) and writes what happened.\n"
           "  --turns N           stop after N turns\n"
           "  --frames N          stop after N frames have run\n"
           "  --input FILE        scripted input, one event a line: TURN EVENT ARGS\n"
           "  --random-input SEED random presses and releases of the game's keys\n"
           "  --trace FILE        JSON Lines trace, one object per frame ('-' for standard output)\n"
           "  --screenshot N:FILE the presented screen after frame N, as BMP (repeatable)\n"
           "  --form FILE         read the main window's stored description from FILE\n"
           "                      instead of the one built in (pictures as hex blocks)\n"
           "  --fullscreen        start in the 640x480 8-bit full-screen presentation\n"
           "  --client WxH        client area size (default 688x453)\n"
           "  --restart           start a new game whenever one ends (soak runs)\n"
           "  --bench             print frames run and mean/median/worst ns per frame\n"
           "  --help, --version\n";
}

TSimOptions ParseSimOptions(const std::vector<std::string>& args)
{
    TSimOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the argument after the option and moves `i` onto it, so that the loop's own step
        // goes past both. `arg` is a reference bound before the move and still names the option in
        // messages. Whatever follows is the value, even if it looks like an option: "--trace
        // --bench" traces into a file called "--bench".
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size() || args[i + 1].empty())
                throw EUsageError(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--turns") {
            // 0 is a real limit, not "no limit": the optional is then set, and the run ends before
            // its first turn.
            options.Turns = ParseNumber<int64_t>(arg, value(), 0);
        } else if (arg == "--frames") {
            options.Frames = ParseNumber<int64_t>(arg, value(), 0);
        } else if (arg == "--input") {
            options.InputFile = value();
        } else if (arg == "--form") {
            options.FormFile = value();
        } else if (arg == "--random-input") {
            options.RandomSeed = ParseNumber<uint64_t>(arg, value(), 0);
        } else if (arg == "--trace") {
            options.TraceFile = value();
        } else if (arg == "--screenshot") {
            const std::string& spec = value();
            // Split at the first colon, so the file name may hold more of them: "3:C:\a.bmp" is
            // frame 3 and "C:\a.bmp". Frames are counted from 1, hence the minimum below.
            const size_t colon = spec.find(':');
            if (colon == std::string::npos || colon == 0 || colon + 1 == spec.size())
                throw EUsageError("--screenshot expects N:FILE");
            options.Screenshots.push_back(
                {ParseNumber<int64_t>(arg, spec.substr(0, colon), 1), spec.substr(colon + 1)});
        } else if (arg == "--fullscreen") {
            options.FullScreen = true;
        } else if (arg == "--client") {
            const std::string& size = value();
            const size_t x = size.find('x');
            if (x == std::string::npos)
                throw EUsageError("--client expects WxH");
            // ParseNumber refuses what the search for 'x' lets through: "x480" has an empty width,
            // and "640x480x2" leaves "480x2" as the height. A size of 0 is accepted.
            options.ClientWidth = ParseNumber<int>(arg, size.substr(0, x), 0);
            options.ClientHeight = ParseNumber<int>(arg, size.substr(x + 1), 0);
            if (options.ClientWidth > 16384 || options.ClientHeight > 16384)
                throw EUsageError("--client: at most 16384x16384");
        } else if (arg == "--restart") {
            options.Restart = true;
        } else if (arg == "--bench") {
            options.Bench = true;
        } else if (arg == "--help" || arg == "-h") {
            // Only sets a flag and parsing goes on, so a mistake later on the line is still
            // reported instead of the help.
            options.Help = true;
        } else if (arg == "--version") {
            options.Version = true;
        } else {
            throw EUsageError("unknown option '" + QuotedForMessage(arg) + "'");
        }
    }
    // Checked after the loop so that the order of the two options does not matter. An empty
    // InputFile means the option was absent, as value() accepts no empty name.
    if (!options.InputFile.empty() && options.RandomSeed)
        throw EUsageError("--input and --random-input cannot be combined");
    return options;
}
