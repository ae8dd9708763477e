// Outside bytes read as a skirmish-sim input script. Shared by the fuzzer and the
// regression test that replays its corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "replay/input_script.h"

// Parses the bytes; true when the script was accepted, false when it was refused with
// EScriptError. An accepted event outside the ranges the simulator relies on throws
// std::logic_error, which a fuzzer reports as a crash.
inline bool ParseScriptInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<TScriptEvent> events;
    try {
        events = ParseInputScript(text);
    } catch (const EScriptError&) {
        return false;
    }
    int previousLine = 0;
    for (const TScriptEvent& event : events) {
        auto require = [&](bool ok, const char* what) {
            if (!ok)
                throw std::logic_error("line " + std::to_string(event.Line) + ": " + what);
        };
        require(event.Turn >= 1, "turn below 1");
        require(event.Line > previousLine, "events out of file order");
        previousLine = event.Line;
        switch (event.Kind) {
        case TScriptEvent::TKind::KeyDown:
        case TScriptEvent::TKind::KeyUp:
        case TScriptEvent::TKind::Hold:
        case TScriptEvent::TKind::Release:
        case TScriptEvent::TKind::Press:
            require(event.Key >= 1 && event.Key <= 255, "key code outside 1..255");
            // A recording writes keys this way, so each must read back as the same code.
            require(KeyCodeFromName(KeyInScript(event.Key)) == event.Key, "key does not round-trip");
            if (event.Kind == TScriptEvent::TKind::Press)
                require(event.Value >= 0 && event.Value <= 7, "modifier bits out of range");
            break;
        case TScriptEvent::TKind::Axis:
            require(event.Index >= 0 && event.Index <= 2, "axis outside 0..2");
            require(event.Value >= -32768 && event.Value <= 32767, "axis value out of range");
            break;
        case TScriptEvent::TKind::Button:
            require(event.Index >= 1 && event.Index <= 32, "button outside 1..32");
            require(event.Value == 0 || event.Value == 1, "button neither down nor up");
            break;
        case TScriptEvent::TKind::Hat:
            require(event.Value >= -1 && event.Value <= 35999, "hat value out of range");
            break;
        case TScriptEvent::TKind::Resize:
        case TScriptEvent::TKind::Size:
            require(event.Value >= 0 && event.Value <= 16384 && event.Height >= 0 && event.Height <= 16384,
                    "size out of range");
            break;
        case TScriptEvent::TKind::FocusLost:
        case TScriptEvent::TKind::FocusGained:
        case TScriptEvent::TKind::Close: break;
        }
    }
    return true;
}
