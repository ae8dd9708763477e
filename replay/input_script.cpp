// Reading the simulator's input script.
#include "replay/input_script.h"

#include <charconv>

#include "skirmish/platform/core/virtual_keys.h"
#include "replay/input_file.h"

namespace {

// Turns the text of an input script into a list of events, and translates keys between script
// names and virtual-key codes in both directions. Parsing goes line by line: the comment is cut
// off, the rest is split into words, the first word gives the turn, and the second picks the
// checks for its arguments. The first bad line ends the whole parse with an exception, so a caller
// gets a complete list or none. TGameRecorder writes keys with KeyInScript and the parser reads
// them with KeyCodeFromName, so the two must stay in step: namedKeys serves both, but letters,
// digits, F-keys and keypad digits are worked out separately on each side.
struct TKeyName {
    std::string_view Name;
    uint16_t Code;
};

// Named keys; letters, digits, F-keys and keypad digits are worked out below.
constexpr TKeyName namedKeys[] = {
    {"Left", VK::Left},     {"Right", VK::Right},   {"Up", VK::Up},    {"Down", VK::Down},   {"Space", VK::Space},
    {"Return", VK::Return}, {"Escape", VK::Escape}, {"Alt", VK::Menu}, {"Shift", VK::Shift}, {"Ctrl", VK::Control},
};

// The words are views into `line`, so they are good only while the script's text lives. A carriage
// return counts as a blank, which lets scripts with Windows line ends parse the same.
std::vector<std::string_view> SplitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        // Blanks at the end of a line leave nothing after them; without this test they would add
        // an empty word and upset the argument counts.
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// True only when the whole word is a number that fits an int: "12x" stops before the end and
// fails, and so does a value out of range.
bool ParseInt(std::string_view text, int& value)
{
    if (text.empty())
        return false;
    const char* first = text.data();
    // std::from_chars takes a minus sign but not a plus, so a plus is stepped over here.
    if (*first == '+')
        ++first;
    auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Does not return, so the code after a failed check can rely on what was checked.
[[noreturn]] void Fail(int line, const std::string& what)
{
    throw EScriptError("input script line " + std::to_string(line) + ": " + what);
}

}  // namespace

// The match is exact, case included. Zero means an unknown name, so no key may have code 0.
uint16_t KeyCodeFromName(std::string_view name)
{
    for (const TKeyName& key : namedKeys)
        if (key.Name == name)
            return key.Code;
    // Virtual-key codes of letters and digits equal their ASCII codes.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<uint16_t>(name[0]);
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<uint16_t>(name[0]);
    int number = 0;
    // Two digits are allowed, so "F12" gives VK::F1 + 11. The tests on name[1] refuse "F+1" and
    // "F01", which ParseInt alone would take as 1. A lone "F" has already been returned as the
    // letter.
    if (name.size() >= 2 && name[0] == 'F' && ParseInt(name.substr(1), number) && number >= 1 && number <= 12 &&
        name[1] != '+' && name[1] != '0')
        return static_cast<uint16_t>(VK::F1 + number - 1);
    if (name.size() == 3 && name.substr(0, 2) == "KP" && name[2] >= '0' && name[2] <= '9')
        return static_cast<uint16_t>(VK::Numpad0 + (name[2] - '0'));
    // Keys without a name: 0x and two hexadecimal digits.
    unsigned code = 0;
    if (name.size() == 4 && name.substr(0, 2) == "0x") {
        auto [end, error] = std::from_chars(name.data() + 2, name.data() + 4, code, 16);
        // Both digits must be used up: "0x4G" stops after the 4 and is refused. "0x00" is refused
        // because 0 means unknown.
        if (error == std::errc() && end == name.data() + 4 && code >= 1)
            return static_cast<uint16_t>(code);
    }
    return 0;
}

// Prefers the name, and otherwise writes the form KeyCodeFromName reads back: a nameless 0xE2
// gives "0xE2". Only the low byte is written.
std::string KeyInScript(uint16_t code)
{
    const std::string_view name = KeyNameFromCode(code);
    if (!name.empty())
        return std::string(name);
    static const char digits[] = "0123456789ABCDEF";
    return std::string{'0', 'x', digits[(code >> 4) & 0xF], digits[code & 0xF]};
}

std::string_view KeyNameFromCode(uint16_t code)
{
    // Built once, at the first call, and kept until the program exits, so the views returned below
    // stay valid. Codes without a name keep an empty string.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> table(256);
        for (const TKeyName& key : namedKeys)
            table[key.Code] = std::string(key.Name);
        for (char c = 'A'; c <= 'Z'; ++c)
            table[static_cast<size_t>(c)] = std::string(1, c);
        for (char c = '0'; c <= '9'; ++c)
            table[static_cast<size_t>(c)] = std::string(1, c);
        // Appended rather than "F" + number: GCC 12 warns wrongly about the overlap of
        // the copies in that form.
        for (int f = 1; f <= 12; ++f)
            table[VK::F1 + f - 1] = std::string("F").append(std::to_string(f));
        for (int k = 0; k <= 9; ++k)
            table[VK::Numpad0 + k] = std::string("KP").append(std::to_string(k));
        return table;
    }();
    return code < names.size() ? std::string_view(names[code]) : std::string_view();
}

std::vector<TScriptEvent> ParseInputScript(std::string_view text)
{
    // A recording is written a whole line at a time: one whose last line has no end was
    // cut short (a full disk, a game killed while writing), and its last word may be the
    // beginning of another ("down Left" cut to "down L").
    const bool recording = text.substr(0, kRecordingHeading.size()) == kRecordingHeading;
    std::vector<TScriptEvent> events;
    int lineNumber = 0;
    size_t pos = 0;
    // The bound is inclusive: text ending in a newline gets one more pass with an empty line,
    // which ends the loop below.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        // Tested before the comment is cut off, so a recording cut in the middle of a comment is
        // refused too. Scripts without the heading may leave out the last newline.
        if (recording && end == text.size() && !SplitWords(line).empty())
            Fail(lineNumber, "the line is cut short: the recording ends in the middle of it");
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const std::vector<std::string_view> words = SplitWords(line);
        if (words.empty()) {
            if (end == text.size())
                break;
            continue;
        }

        TScriptEvent event;
        event.Line = lineNumber;
        if (!ParseInt(words[0], event.Turn) || event.Turn < 1)
            Fail(lineNumber, "the turn must be a whole number from 1, not '" + QuotedForMessage(words[0]) + "'");
        if (words.size() < 2)
            Fail(lineNumber, "an event is missing after the turn");
        const std::string_view verb = words[1];
        // `count` leaves out the turn and the verb, hence the 2: "7 up" has two words where three
        // are needed. It must run before words[2] or words[3] is read.
        auto expectArgs = [&](size_t count, const char* usage) {
            if (words.size() != count + 2)
                Fail(lineNumber, std::string("expected: TURN ") + usage);
        };

        // Reads words[2] unchecked, so each caller checks the number of words first.
        auto readKey = [&] {
            event.Key = KeyCodeFromName(words[2]);
            if (event.Key == 0)
                Fail(lineNumber, "unknown key '" + QuotedForMessage(words[2]) + "'");
        };
        if (verb == "down" || verb == "up") {
            expectArgs(1, verb == "down" ? "down KEY" : "up KEY");
            event.Kind = verb == "down" ? TScriptEvent::TKind::KeyDown : TScriptEvent::TKind::KeyUp;
            readKey();
        } else if (verb == "hold" || verb == "release") {
            expectArgs(1, verb == "hold" ? "hold KEY" : "release KEY");
            event.Kind = verb == "hold" ? TScriptEvent::TKind::Hold : TScriptEvent::TKind::Release;
            readKey();
        } else if (verb == "press") {
            // Three words are the least (turn, verb, key), and up to three modifiers may follow.
            if (words.size() < 3 || words.size() > 6)
                Fail(lineNumber, "expected: TURN press KEY [Shift] [Alt] [Ctrl]");
            event.Kind = TScriptEvent::TKind::Press;
            readKey();
            for (size_t i = 3; i < words.size(); ++i) {
                const int bit = words[i] == "Shift"  ? TScriptEvent::ModShift
                                : words[i] == "Alt"  ? TScriptEvent::ModAlt
                                : words[i] == "Ctrl" ? TScriptEvent::ModCtrl
                                                     : 0;
                // The bits gathered so far in Value show a repeat: in "9 press A Shift Shift" the
                // second Shift finds its bit already set.
                if (bit == 0 || (event.Value & bit))
                    Fail(lineNumber, "a modifier is Shift, Alt or Ctrl, each at most once");
                event.Value |= bit;
            }
        } else if (verb == "close") {
            expectArgs(0, "close");
            event.Kind = TScriptEvent::TKind::Close;
        } else if (verb == "axis") {
            expectArgs(2, "axis N VALUE");
            event.Kind = TScriptEvent::TKind::Axis;
            if (!ParseInt(words[2], event.Index) || event.Index < 0 || event.Index > 2)
                Fail(lineNumber, "the axis must be 0, 1 or 2");
            // TGameRecorder clamps positions to this same range before writing them, so a recorded
            // axis line passes.
            if (!ParseInt(words[3], event.Value) || event.Value < -32768 || event.Value > 32767)
                Fail(lineNumber, "the axis value must lie in -32768..32767");
        } else if (verb == "button") {
            expectArgs(2, "button N down|up");
            event.Kind = TScriptEvent::TKind::Button;
            if (!ParseInt(words[2], event.Index) || event.Index < 1 || event.Index > 32)
                Fail(lineNumber, "the button must be 1..32");
            if (words[3] != "down" && words[3] != "up")
                Fail(lineNumber, "a button goes down or up");
            event.Value = words[3] == "down" ? 1 : 0;
        } else if (verb == "hat") {
            expectArgs(1, "hat VALUE");
            event.Kind = TScriptEvent::TKind::Hat;
            // Hundredths of a degree clockwise from forward, as the input system reports
            // them, or -1 for a centred hat.
            if (!ParseInt(words[2], event.Value) || event.Value < -1 || event.Value > 35999)
                Fail(lineNumber, "the hat value must be -1 (centred) or lie in 0..35999");
        } else if (verb == "focus") {
            expectArgs(1, "focus lost|gained");
            if (words[2] == "lost")
                event.Kind = TScriptEvent::TKind::FocusLost;
            else if (words[2] == "gained")
                event.Kind = TScriptEvent::TKind::FocusGained;
            else
                Fail(lineNumber, "focus is lost or gained");
        } else if (verb == "resize" || verb == "size") {
            expectArgs(2, verb == "resize" ? "resize W H" : "size W H");
            event.Kind = verb == "resize" ? TScriptEvent::TKind::Resize : TScriptEvent::TKind::Size;
            // The width travels in Value, the height in Height. Both verbs share the checks and
            // differ only in Kind.
            if (!ParseInt(words[2], event.Value) || event.Value < 0 || event.Value > 16384 ||
                !ParseInt(words[3], event.Height) || event.Height < 0 || event.Height > 16384)
                Fail(lineNumber, "the size must be two whole numbers in 0..16384");
        } else {
            Fail(lineNumber, "unknown event '" + QuotedForMessage(verb) + "'");
        }
        // Events keep the order of their lines, which is also the order within a turn.
        events.push_back(event);
        if (end == text.size())
            break;
    }
    return events;
}
