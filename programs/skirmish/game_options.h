// Command-line options of the game program, skirmish. Each option is one row of a
// table in game_options.cpp, which also gives --help its text.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

struct TGameOptions {
    bool PaceToDisplay = false;  // --pace-to-display: one frame per refresh of the display
    bool FrameReport = false;    // --frame-report: the frames run and their rate, at the end
    bool Help = false;           // --help, -h
    bool Version = false;        // --version
    std::string RecordFile;      // --record FILE: the input as it reached the game, as a skirmish-sim script
    std::string TraceFile;  // --trace FILE: one JSON line per frame, as skirmish-sim writes them ("-": standard output)
};

// A command line that cannot be read; the message says what is wrong.
class EGameUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The options of `args` (the arguments after the program's name).
TGameOptions ParseGameOptions(const std::vector<std::string>& args);
// The text of --help.
std::string GameUsage();
