// Command-line options of skirmish-sim.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "replay/input_file.h"

struct TScreenshotRequest {
    int64_t Frame = 0;
    std::string File;
};

struct TSimOptions {
    std::optional<int64_t> Turns;                 // --turns N: stop after N turns
    std::optional<int64_t> Frames;                // --frames N: stop after N frames have run
    std::string InputFile;                        // --input FILE
    std::string FormFile;                         // --form FILE: another stored description of the main window
    std::optional<uint64_t> RandomSeed;           // --random-input SEED
    std::string TraceFile;                        // --trace FILE ("-" for standard output)
    std::vector<TScreenshotRequest> Screenshots;  // --screenshot N:FILE, repeatable
    bool FullScreen = false;                      // --fullscreen
    int ClientWidth = 688;                        // --client WxH
    int ClientHeight = 453;
    bool Bench = false;    // --bench
    bool Restart = false;  // --restart: start a new game when one ends
    bool Help = false;
    bool Version = false;
};

TSimOptions ParseSimOptions(const std::vector<std::string>& args);
const char* SimUsage();
