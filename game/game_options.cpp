// Reading skirmish's command line.
#include "game/game_options.h"

#include <functional>

namespace {

// One table of rows drives both the parsing of the command line and the help text, so an option
// added there is accepted and documented together. Each row carries the function that sets its
// field in TGameOptions.
struct TOptionRow {
    const char* Name;
    const char* Alias;  // or null
    const char* Help;
    std::function<void(TGameOptions&)> Apply;
};

const std::vector<TOptionRow>& OptionRows()
{
    // Built at the first call and kept until the program ends, so the parser may hold pointers to
    // its rows.
    static const std::vector<TOptionRow> rows = {
        {"--pace-to-display", nullptr,
         "show one frame per refresh of the display and wait for it; on a display\n"
         "refreshing under 100 times a second the game then runs slower than designed",
         [](TGameOptions& o) { o.PaceToDisplay = true; }},
        {"--frame-report", nullptr,
         "at the end, print how many game frames ran and how many a second",
         [](TGameOptions& o) { o.FrameReport = true; }},
        {"--help", "-h", "print this help and exit", [](TGameOptions& o) { o.Help = true; }},
        {"--version", nullptr, "print the version and exit", [](TGameOptions& o) { o.Version = true; }},
    };
    return rows;
}

}  // namespace

TGameOptions ParseGameOptions(const std::vector<std::string>& args)
{
    TGameOptions options;
    for (const std::string& arg : args) {
        const TOptionRow* found = nullptr;
        for (const TOptionRow& row : OptionRows())
            if (arg == row.Name || (row.Alias && arg == row.Alias))
                found = &row;
        // The first unknown argument ends the parsing, and the options gathered so far are dropped
        // with the exception. An empty argument matches no row and ends here too.
        if (!found)
            throw EGameUsageError("unknown option '" + arg + "' (see --help)");
        found->Apply(options);
    }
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
        // Indents each line of the help. For "ab\ncd" the first pass takes "ab" and moves start to
        // 3; the second finds no newline, takes the rest and sets start to 5, the size, which ends
        // the loop.
        for (size_t start = 0; start < help.size();) {
            const size_t end = help.find('\n', start);
            text += "      " + help.substr(start, end - start) + "\n";
            start = end == std::string::npos ? help.size() : end + 1;
        }
    }
    return text;
}
