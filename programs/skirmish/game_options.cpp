// Reading skirmish's command line.
#include "programs/skirmish/game_options.h"

#include <functional>

#include "replay/input_file.h"

namespace {

// One option, for both the parser and the help text. A row has either `Apply` or `File`: the
// parser looks at `File` first and calls `Apply` only when that is null, so a row with neither
// would throw when its option is used.
struct TOptionRow {
    // As the help shows it; anything after the first space is left out when arguments are matched.
    const char* Name;
    const char* Alias;  // or null
    // May hold several lines parted by "\n"; GameUsage indents each of them.
    const char* Help;
    std::function<void(TGameOptions&)> Apply;
    // Options followed by a file name: where the name goes (null for the others).
    std::string TGameOptions::*File = nullptr;
};

// Built on the first call and unchanged afterwards, so pointers to its rows stay valid. The order
// of the rows is their order in the help.
const std::vector<TOptionRow>& OptionRows()
{
    static const std::vector<TOptionRow> rows = {
        {"--pace-to-display", nullptr,
         "show one frame per refresh of the display and wait for it; on a display\n"
         "refreshing under 100 times a second the game then runs slower than designed",
         [](TGameOptions& o) { o.PaceToDisplay = true; }},
        {"--frame-report", nullptr, "at the end, print how many game frames ran and how many a second",
         [](TGameOptions& o) { o.FrameReport = true; }},
        {"--record FILE", nullptr,
         "write the input as it reaches the game into FILE, as an input script that\n"
         "skirmish-sim --input plays again exactly",
         nullptr, &TGameOptions::RecordFile},
        {"--trace FILE", nullptr,
         "write into FILE one JSON line per frame, as skirmish-sim --trace does\n"
         "('-': standard output)",
         nullptr, &TGameOptions::TraceFile},
        {"--help", "-h", "print this help and exit", [](TGameOptions& o) { o.Help = true; }},
        {"--version", nullptr, "print the version and exit", [](TGameOptions& o) { o.Version = true; }},
    };
    return rows;
}

// The option itself, without the " FILE" of its help line.
std::string OptionName(const TOptionRow& row)
{
    // "--record FILE" is cut at position 8 to "--record"; "--help" has no space, and substr with
    // npos keeps all of it.
    const std::string name = row.Name;
    return name.substr(0, name.find(' '));
}

}  // namespace

TGameOptions ParseGameOptions(const std::vector<std::string>& args)
{
    TGameOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const TOptionRow* found = nullptr;
        for (const TOptionRow& row : OptionRows())
            if (arg == OptionName(row) || (row.Alias && arg == row.Alias))
                found = &row;
        if (!found)
            throw EGameUsageError("unknown option '" + QuotedForMessage(arg) + "' (see --help)");
        if (!found->File) {
            found->Apply(options);
            continue;
        }
        // The row's member pointer picks the field of this `options` to fill, so one piece of code
        // serves every option with a file.
        std::string& file = options.*(found->File);
        if (i + 1 >= args.size() || args[i + 1].empty())
            throw EGameUsageError(arg + " needs a file name");
        // A name already there can only come from an earlier use of the same option, since empty
        // names are refused just above.
        if (!file.empty())
            throw EGameUsageError(arg + " is given twice");
        file = args[++i];
    }
    if (options.RecordFile == "-")
        throw EGameUsageError("the recording goes to a file, not to standard output");
    // The first test matters: with neither option given both names are empty and therefore equal,
    // and a plain start would be refused.
    if (!options.RecordFile.empty() && options.RecordFile == options.TraceFile)
        throw EGameUsageError("the recording and the trace need two different files");
    return options;
}

std::string GameUsage()
{
    std::string text = "usage: skirmish [options]\n"
                       "A small shoot-'em-up: arrows or K J H L move, Space or Z fires, Alt+Enter\n"
                       "switches to full screen, Escape quits.\n";
    for (const TOptionRow& row : OptionRows()) {
        std::string name = row.Name;
        if (row.Alias)
            name += std::string(", ") + row.Alias;
        text += "  " + name + "\n";
        std::string help = row.Help;
        // For "ab\ncd" the first pass adds "ab" and moves `start` to 3; the second finds no "\n",
        // so `end` is npos, substr stops at the end of the text by itself, and `start` becomes 5,
        // which ends the loop. An empty help adds no line.
        for (size_t start = 0; start < help.size();) {
            const size_t end = help.find('\n', start);
            text += "      " + help.substr(start, end - start) + "\n";
            start = end == std::string::npos ? help.size() : end + 1;
        }
    }
    return text;
}
