// The SDL keyboard snapshot: held scancodes become the virtual-key codes that the key
// table speaks, under SDL's default (US) layout of the dummy video driver.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "platform/core/virtual_keys.h"
#include "platform/input/key_assigns.h"
#include "platform/sdl/sdl_input.h"
#include "tests/unit/input/input_test_support.h"

namespace {

// Each case marks scancodes as held in an SDL-style state array, runs
// KeyboardSnapshotFromScancodes over it and compares all 256 flags, so a stray code fails as
// surely as a missing one. The second test works backwards: it presses the scancodes one at a
// time, gathers the codes they yield and looks up each used entry of the built-in key table in
// that set. Both keep a TSdlForTest alive around the conversions.
struct TKeyCase {
    const char* Name;
    std::vector<SDL_Scancode> Held;
    // A set, because two keys may share one code: Return and keypad Enter held together expect
    // just VK::Return.
    std::set<int> Codes;
};

// GoogleTest finds this by argument lookup; without it a failure would print the case as raw
// bytes.
void PrintTo(const TKeyCase& c, std::ostream* os) { *os << c.Name; }

const TKeyCase keyCases[] = {
    {"Nothing", {}, {}},
    {"LetterAndArrow", {SDL_SCANCODE_K, SDL_SCANCODE_UP}, {'K', VK::Up}},
    {"KeypadDirections",
     {SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_4, SDL_SCANCODE_KP_6},
     {0x68, 0x62, 0x64, 0x66}},
    {"BothEnterKeys", {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER}, {VK::Return}},
    {"KeypadEnter", {SDL_SCANCODE_KP_ENTER}, {VK::Return}},
    {"F2", {SDL_SCANCODE_F2}, {0x71}},
    {"FireKeys", {SDL_SCANCODE_Z, SDL_SCANCODE_SPACE, SDL_SCANCODE_X}, {'Z', VK::Space, 'X'}},
    {"EscapeAndAlts", {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT}, {VK::Escape, VK::Menu}},
    {"HeldCapsLock", {SDL_SCANCODE_CAPSLOCK}, {VK::Capital}},
    {"KeyWithoutCode", {SDL_SCANCODE_MUTE}, {}},
};

class SdlKeyboardSnapshot : public testing::TestWithParam<TKeyCase> {
protected:
    TSdlForTest Sdl;
};

TEST_P(SdlKeyboardSnapshot, HeldScancodesGiveVirtualKeys)
{
    const TKeyCase& c = GetParam();
    std::array<Uint8, SDL_NUM_SCANCODES> state{};
    for (SDL_Scancode scancode : c.Held)
        state[scancode] = 1;
    TKeyboardSnapshot keys;
    keys.fill(true);  // every flag is written
    KeyboardSnapshotFromScancodes(state.data(), SDL_NUM_SCANCODES, keys);
    for (int code = 0; code < 256; ++code)
        EXPECT_EQ(keys[static_cast<size_t>(code)], c.Codes.count(code) == 1) << "code " << code;
}

// The case name becomes part of the test name, so it must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Keys, SdlKeyboardSnapshot, testing::ValuesIn(keyCases),
                         [](const testing::TestParamInfo<TKeyCase>& info) { return std::string(info.param.Name); });

// Every code of the built-in table is reachable from some key.
TEST(SdlKeyboardTable, EveryDefaultBindingHasAKey)
{
    TSdlForTest sdl;
    std::set<int> reachable;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        std::array<Uint8, SDL_NUM_SCANCODES> state{};
        state[static_cast<size_t>(scancode)] = 1;
        TKeyboardSnapshot keys{};
        KeyboardSnapshotFromScancodes(state.data(), SDL_NUM_SCANCODES, keys);
        // Starts at 1 because 0 marks an unused slot in the table, which the check below skips.
        for (int code = 1; code < 256; ++code)
            if (keys[static_cast<size_t>(code)])
                reachable.insert(code);
    }
    for (const TKeyAssign& row : DefaultKeyAssigns())
        for (uint32_t code : row)
            if (code != 0) {
                EXPECT_EQ(reachable.count(static_cast<int>(code)), 1u) << "code " << code;
            }
}

}  // namespace
