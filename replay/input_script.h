// The simulator's input script: one event a line, "TURN EVENT ARGS", turns counting
// from 1, blank lines and # comments allowed.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct TScriptEvent {
    enum class TKind {
        KeyDown,  // down KEY: held, and its key-down message with the modifiers then held
        KeyUp,    // up KEY: released, and its key-up message
        Axis,
        Button,
        Hat,
        FocusLost,
        FocusGained,
        Resize,
        Hold,     // hold KEY: held in the keyboard state only, no message
        Release,  // release KEY: released in the keyboard state only, no message
        Press,    // press KEY [Shift] [Alt] [Ctrl]: the key-down message only, with those modifiers
        Close,    // close: the user asks to close the window (close box, Alt+F4)
        Size,     // size W H: like resize, but the window changes when the event is delivered
    };
    // Modifier bits of Press.
    static constexpr int ModShift = 1;
    static constexpr int ModAlt = 2;
    static constexpr int ModCtrl = 4;

    int Turn = 0;
    TKind Kind = TKind::KeyDown;
    uint16_t Key = 0;  // KeyDown, KeyUp, Hold, Release, Press: virtual-key code
    int Index = 0;     // Axis: 0..2; Button: 1..32
    int Value = 0;     // Axis: -32768..32767; Hat: 1/100 degree or -1; Button: 1 down, 0 up; Resize, Size: width;
                       // Press: modifier bits
    int Height = 0;    // Resize, Size
    int Line = 0;
};

// A line that cannot be read; the message names the line.
class EScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The first line of a recording made by the game (skirmish --record). A script that begins
// with it must end with a whole line: its last line without an end is refused as cut short.
inline constexpr std::string_view kRecordingHeading =
    "# A game of skirmish as it was played; skirmish-sim --input FILE plays it again.\n";

// Parses a whole script. Events come back in file order; the simulator sorts them by
// turn with a stable sort, so events of one turn keep their order.
std::vector<TScriptEvent> ParseInputScript(std::string_view text);

// The virtual-key code of a key name of the script (Left, Space, F1, A, 7, KP4...), or of
// a code written in hexadecimal (0x01 to 0xFF, for keys without a name); 0 otherwise.
uint16_t KeyCodeFromName(std::string_view name);
// The script name of a virtual-key code, or an empty view when the code has none.
std::string_view KeyNameFromCode(uint16_t code);
// How a script writes a key: its name, else its code as 0xNN.
std::string KeyInScript(uint16_t code);
