// Scripted events for one turn of the simulated game, written as lines of skirmish-sim's
// input script without the turn: Events({"down Right", "down Space"}), {"focus lost"},
// {"resize 300 200"}. Read by the simulator's own script reader.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "replay/input_script.h"

inline std::vector<TScriptEvent> Events(std::initializer_list<std::string_view> lines)
{
    std::string script;
    for (std::string_view line : lines) {
        script += "1 ";
        script += line;
        script += '\n';
    }
    return ParseInputScript(script);
}

// Alt+Enter pressed and released within one turn.
inline std::vector<TScriptEvent> AltEnter() { return Events({"down Alt", "down Return", "up Return", "up Alt"}); }
