// The SDL keyboard snapshot: held scancodes become the virtual-key codes that the key
// table speaks, under SDL's default (US) layout of the dummy video driver.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "skirmish/platform/core/virtual_keys.h"
#include "skirmish/platform/input/key_assigns.h"
#include "skirmish/platform/sdl/sdl_input.h"
#include "skirmish/platform/sdl/sdl_keymap.h"
#include "tests/support/sdl_input_fixture.h"

namespace {

struct TKeyCase {
    const char* Name;
    std::vector<SDL_Scancode> Held;
    std::set<int> Codes;
};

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

// The code of a key from its place (scancode) and what the layout puts there (keycode).
struct TLayoutCase {
    const char* Name;
    SDL_Scancode Place;
    int32_t LayoutKey;
    int Code;
};

void PrintTo(const TLayoutCase& c, std::ostream* os) { *os << c.Name; }

// clang-format off
const TLayoutCase layoutCases[] = {
    // Latin layouts keep their letters, wherever the letter lies.
    {"UsK",                    SDL_SCANCODE_K,         SDLK_k,    'K'},
    {"AzertyZOnTheWKey",       SDL_SCANCODE_W,         SDLK_z,    'Z'},
    {"AzertyAOnTheQKey",       SDL_SCANCODE_Q,         SDLK_a,    'A'},
    {"AzertyMOnTheSemicolon",  SDL_SCANCODE_SEMICOLON, SDLK_m,    'M'},
    {"AzertyCommaOnTheMKey",   SDL_SCANCODE_M,         SDLK_COMMA, 0xBC},
    {"QwertzYOnTheZKey",       SDL_SCANCODE_Z,         SDLK_y,    'Y'},
    {"QwertzZOnTheYKey",       SDL_SCANCODE_Y,         SDLK_z,    'Z'},
    {"DvorakXOnTheBKey",       SDL_SCANCODE_B,         SDLK_x,    'X'},
    // Accented Latin letters stay the layout's own: no code, as before.
    {"CzechSOnTheDigit3",      SDL_SCANCODE_3,         0x0161,    0},
    {"TurkishGBreveOnTheEKey", SDL_SCANCODE_E,         0x011F,    0},
    // Other scripts: the letter of the place.
    {"RussianK",               SDL_SCANCODE_K,         0x043B,    'K'},  // л
    {"RussianJ",               SDL_SCANCODE_J,         0x043E,    'J'},  // о
    {"RussianH",               SDL_SCANCODE_H,         0x0440,    'H'},  // р
    {"RussianL",               SDL_SCANCODE_L,         0x0434,    'L'},  // д
    {"RussianZ",               SDL_SCANCODE_Z,         0x044F,    'Z'},  // я
    {"RussianX",               SDL_SCANCODE_X,         0x0447,    'X'},  // ч
    {"GreekK",                 SDL_SCANCODE_K,         0x03BA,    'K'},  // κ
    {"GreekZ",                 SDL_SCANCODE_Z,         0x03B6,    'Z'},  // ζ
    {"HebrewX",                SDL_SCANCODE_X,         0x05E1,    'X'},  // ס
    {"ArabicH",                SDL_SCANCODE_H,         0x0627,    'H'},  // ا
    {"ThaiL",                  SDL_SCANCODE_L,         0x0E2A,    'L'},
    {"NoCharacterOnALetter",   SDL_SCANCODE_J,         SDLK_UNKNOWN, 'J'},
    // Only letter places take the place's letter; other keys follow the layout.
    {"RussianOnTheSemicolon",  SDL_SCANCODE_SEMICOLON, 0x0436,    0},    // ж
    {"RussianDigit",           SDL_SCANCODE_1,         SDLK_1,    '1'},
    {"GreekSemicolonOnTheQKey", SDL_SCANCODE_Q,        SDLK_SEMICOLON, 0xBA},
    {"ArrowsUnderAnyLayout",   SDL_SCANCODE_UP,        SDLK_UP,   VK::Up},
    {"SpaceUnderAnyLayout",    SDL_SCANCODE_SPACE,     SDLK_SPACE, VK::Space},
    {"KeypadUnderAnyLayout",   SDL_SCANCODE_KP_8,      SDLK_KP_8, 0x68},
    {"UnknownPlaceAndKey",     SDL_SCANCODE_UNKNOWN,   SDLK_UNKNOWN, 0},
};
// clang-format on

class KeyUnderLayout : public testing::TestWithParam<TLayoutCase> {};

TEST_P(KeyUnderLayout, GivesTheVirtualKey)
{
    const TLayoutCase& c = GetParam();
    EXPECT_EQ(VirtualKeyOfKey(c.Place, c.LayoutKey), c.Code);
}

INSTANTIATE_TEST_SUITE_P(Layouts, KeyUnderLayout, testing::ValuesIn(layoutCases),
                         [](const testing::TestParamInfo<TLayoutCase>& info) { return std::string(info.param.Name); });

}  // namespace
