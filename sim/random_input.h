// Reproducible random play for soak runs: presses and releases of the game's keys,
// the same for the same seed on every machine (our own generator, no library
// distributions whose results differ between standard libraries).
#pragma once

#include <cstdint>
#include <vector>

#include "replay/input_script.h"

class TRandomInput {
public:
    explicit TRandomInput(uint64_t seed);
    // The events of one turn (often none).
    void EventsForTurn(int64_t turn, std::vector<TScriptEvent>& events);

private:
    uint64_t Next();
    uint64_t state_;
    bool held_[256] = {};
};
