// The input script that recordings are written in and the simulator reads.
#include "replay/input_script.h"

#include <gtest/gtest.h>

namespace {

// The tests feed script text to ParseInputScript and check either the fields of the returned
// events or the text of the EScriptError it throws. The key names inside those scripts are also
// tested on their own: KeyCodeFromName must undo both KeyNameFromCode and KeyInScript. Texts that
// begin with the recording heading face one more rule, about how their last line ends.
TEST(InputScript, ReadsEveryKindOfEvent)
{
    const auto events = ParseInputScript("# a comment\n"
                                         "\n"
                                         "1 down Alt\n"
                                         "1 down Return   # Alt+Enter\n"
                                         "3 up KP8\n"
                                         "4 axis 0 -32768\n"
                                         "5 button 32 down\n"
                                         "6 hat 4\n"
                                         "7 focus lost\n"
                                         "8 focus gained\n"
                                         "9 resize 0 0\n"
                                         "10 down F12");
    ASSERT_EQ(events.size(), 10u);
    EXPECT_EQ(events[0].Key, 0x12);
    EXPECT_EQ(events[1].Key, 0x0D);
    EXPECT_EQ(events[1].Line, 4);
    EXPECT_EQ(events[2].Kind, TScriptEvent::TKind::KeyUp);
    EXPECT_EQ(events[2].Key, 0x68);
    EXPECT_EQ(events[3].Value, -32768);
    EXPECT_EQ(events[4].Index, 32);
    // For a button, Index holds its number, from 1 to 32, and Value is 1 for down.
    EXPECT_EQ(events[4].Value, 1);
    EXPECT_EQ(events[5].Kind, TScriptEvent::TKind::Hat);
    EXPECT_EQ(events[6].Kind, TScriptEvent::TKind::FocusLost);
    EXPECT_EQ(events[7].Kind, TScriptEvent::TKind::FocusGained);
    EXPECT_EQ(events[8].Kind, TScriptEvent::TKind::Resize);
    EXPECT_EQ(events[9].Key, 0x7B);
    EXPECT_EQ(events[9].Turn, 10);
}

TEST(InputScript, ReadsTheEventsOfRecordings)
{
    const auto events = ParseInputScript("1 hold Shift\n"
                                         "1 release 0x09\n"
                                         "2 press Return Alt\n"
                                         "2 press Escape Ctrl Shift Alt\n"
                                         "2 press A\n"
                                         "3 size 520 400\n"
                                         "4 close\n");
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].Kind, TScriptEvent::TKind::Hold);
    EXPECT_EQ(events[0].Key, 0x10);
    EXPECT_EQ(events[1].Kind, TScriptEvent::TKind::Release);
    EXPECT_EQ(events[1].Key, 0x09);
    EXPECT_EQ(events[2].Kind, TScriptEvent::TKind::Press);
    EXPECT_EQ(events[2].Value, TScriptEvent::ModAlt);
    // The modifiers are bits combined in Value, so the order they are written in (Ctrl Shift Alt
    // here) does not matter; a press without modifiers gives 0.
    EXPECT_EQ(events[3].Value, TScriptEvent::ModShift | TScriptEvent::ModAlt | TScriptEvent::ModCtrl);
    EXPECT_EQ(events[4].Value, 0);
    EXPECT_EQ(events[5].Kind, TScriptEvent::TKind::Size);
    // Size uses two fields: the width goes into Value and the height into Height.
    EXPECT_EQ(events[5].Value, 520);
    EXPECT_EQ(events[5].Height, 400);
    EXPECT_EQ(events[6].Kind, TScriptEvent::TKind::Close);
}

TEST(InputScript, KeysWithoutANameAreWrittenInHexadecimal)
{
    EXPECT_EQ(KeyInScript(0x25), "Left");
    EXPECT_EQ(KeyInScript(0x09), "0x09");
    EXPECT_EQ(KeyInScript(0xDE), "0xDE");
    // Covers named and hexadecimal codes alike. Code 0 is left out because KeyCodeFromName returns
    // it for text that is no key.
    for (int code = 1; code < 256; ++code)
        EXPECT_EQ(KeyCodeFromName(KeyInScript(static_cast<uint16_t>(code))), code) << code;
    // The form is a lower-case 0x and exactly two hexadecimal digits. "0x+1" has the right length,
    // but a lenient number parser would take its sign.
    for (const char* bad : {"0x00", "0x1", "0x100", "0xG1", "0X1B", "0x+1"})
        EXPECT_EQ(KeyCodeFromName(bad), 0) << bad;
}

TEST(InputScript, KeyNamesRoundTrip)
{
    for (const char* name : {"Left", "Right", "Up", "Down", "Space", "Return", "Escape", "Alt", "Shift", "Ctrl", "F1",
                             "F10", "A", "Z", "0", "9", "KP0", "KP9"}) {
        const uint16_t code = KeyCodeFromName(name);
        ASSERT_NE(code, 0) << name;
        EXPECT_EQ(KeyNameFromCode(code), name);
    }
    // Names match exactly: case counts, F01 is not F1, function keys stop at F12 and keypad digits
    // at KP9, and Return has no second name.
    for (const char* bad : {"", "a", "F0", "F13", "F01", "KP10", "Enter", "AB"})
        EXPECT_EQ(KeyCodeFromName(bad), 0) << bad;
}

TEST(InputScript, BadLinesNameTheirLine)
{
    const struct {
        const char* Text;
        const char* Fragment;
    } cases[] = {
        {"0 down A", "line 1"},
        {"x down A", "line 1"},
        {"\n\n2 down Enter", "line 3: unknown key 'Enter'"},
        {"1 jump", "line 1: unknown event 'jump'"},
        {"1", "line 1"},
        {"1 axis 3 0", "axis"},
        {"1 axis 0 32768", "axis value"},
        {"1 button 0 down", "button"},
        {"1 button 33 down", "button"},
        {"1 button 1 pressed", "down or up"},
        {"1 focus away", "lost or gained"},
        {"1 resize 10", "resize W H"},
        {"1 resize -1 10", "size"},
        {"1 down A B", "down KEY"},
        {"99999999999999999999 down A", "turn"},
        {"1 hold", "hold KEY"},
        {"1 release A B", "release KEY"},
        {"1 press", "press KEY"},
        {"1 press A Alt Alt", "each at most once"},
        {"1 press A Meta", "Shift, Alt or Ctrl"},
        {"1 press A Shift Alt Ctrl Shift", "press KEY"},
        {"1 close now", "close"},
        {"1 size 10", "size W H"},
        {"1 down 0x00", "unknown key"},
        // A byte-order mark before the first turn: the message shows it.
        {"\xEF\xBB\xBF" "1 down A\n", "line 1: the turn must be a whole number from 1, not '\\xEF\\xBB\\xBF1'"},
        // A recording cut in the middle of its last line is refused, not read as
        // another key ("down Left" cut to "down L").
        {"# A game of skirmish as it was played; skirmish-sim --input FILE plays it again.\n1 down Left\n2 down L",
         "line 3: the line is cut short"},
        {"# A game of skirmish as it was played; skirmish-sim --input FILE plays it again.\n1 down Left\n2 up Left",
         "line 3: the line is cut short"},
    };
    for (const auto& c : cases) {
        try {
            ParseInputScript(c.Text);
            // Reached when the parser threw nothing. ADD_FAILURE lets the remaining cases run.
            ADD_FAILURE() << "accepted: " << c.Text;
        } catch (const EScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Fragment), std::string::npos) << e.what();
        }
    }
}

// Only a recording must end with a whole line: a script written by hand may end without
// one, and a recording that ends on a whole line (or on blanks) is read.
TEST(InputScript, OnlyRecordingsMustEndOnAWholeLine)
{
    // The first text ends just like a refused recording, but without the heading "down L" is
    // simply the L key. The others carry the heading and have nothing but blanks, if that, after
    // their last newline.
    const std::string heading(kRecordingHeading);
    for (const std::string& text : {std::string("1 down Left\n2 down L"), heading + "1 down Left\n",
                                   heading + "1 down Left\n  ", heading})
        EXPECT_NO_THROW(ParseInputScript(text)) << text;
}

TEST(InputScript, HatTakesHundredthsOfADegreeOrCentred)
{
    // 9000 is 90 degrees and 35999 the largest angle, since 36000 would be the full circle again.
    // -1 stands for centred, so -2 is the first refused value below.
    const auto events = ParseInputScript("1 hat 0\n2 hat 9000\n3 hat 31500\n4 hat -1\n5 hat 35999");
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[1].Value, 9000);
    EXPECT_EQ(events[3].Value, -1);
    for (const char* bad : {"1 hat 36000", "1 hat -2", "1 hat", "1 hat up"})
        EXPECT_THROW(ParseInputScript(bad), EScriptError) << bad;
}

}  // namespace
