// SDL keycode -> virtual-key code table.
#include "skirmish/platform/sdl/sdl_keymap.h"

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include "skirmish/platform/core/virtual_keys.h"

// Turns SDL keys into the virtual-key codes that key events and keyboard snapshots share. Runs of
// consecutive keycodes are converted by offset and the rest go through a switch, with 0 as the
// answer for a key that has no code. The scancode-aware entry point first decides whether the
// layout's character can be used; if not, a letter key is coded by its position, otherwise the
// keycode lookup decides. Nothing is stored between calls.
uint16_t VirtualKeyFromSdlKey(int32_t key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<uint16_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<uint16_t>('0' + (key - SDLK_0));
    // F13 and above do not follow F12 in SDL's numbering, so they are outside this range and end
    // as 0.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<uint16_t>(VK::F1 + (key - SDLK_F1));
    // SDL numbers keypad 1 to 9 first and 0 after them, so 0 has its own case below. Keypad 5
    // gives Numpad0 + 1 + 4.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<uint16_t>(VK::Numpad0 + 1 + (key - SDLK_KP_1));
    switch (key) {
    case SDLK_KP_0: return VK::Numpad0;
    case SDLK_BACKSPACE: return VK::Back;
    case SDLK_TAB: return VK::Tab;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: return VK::Return;
    case SDLK_LSHIFT:
    // Left and right modifiers share one code, so callers cannot tell the sides apart.
    case SDLK_RSHIFT: return VK::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK::Control;
    case SDLK_LALT:
    case SDLK_RALT: return VK::Menu;
    case SDLK_PAUSE: return VK::Pause;
    case SDLK_CAPSLOCK: return VK::Capital;
    case SDLK_ESCAPE: return VK::Escape;
    case SDLK_SPACE: return VK::Space;
    case SDLK_PAGEUP: return VK::Prior;
    case SDLK_PAGEDOWN: return VK::Next;
    case SDLK_END: return VK::End;
    case SDLK_HOME: return VK::Home;
    case SDLK_LEFT: return VK::Left;
    case SDLK_UP: return VK::Up;
    case SDLK_RIGHT: return VK::Right;
    case SDLK_DOWN: return VK::Down;
    case SDLK_PRINTSCREEN: return 0x2C;
    case SDLK_INSERT: return VK::Insert;
    case SDLK_DELETE: return VK::Delete;
    case SDLK_LGUI: return 0x5B;
    case SDLK_RGUI: return 0x5C;
    case SDLK_APPLICATION: return 0x5D;
    case SDLK_KP_MULTIPLY: return VK::Multiply;
    case SDLK_KP_PLUS: return VK::Add;
    case SDLK_KP_MINUS: return VK::Subtract;
    case SDLK_KP_PERIOD:
    case SDLK_KP_DECIMAL: return VK::Decimal;
    case SDLK_KP_DIVIDE: return VK::Divide;
    case SDLK_NUMLOCKCLEAR: return VK::NumLock;
    case SDLK_SCROLLLOCK: return VK::Scroll;
    // Punctuation, as on a US layout.
    case SDLK_SEMICOLON: return 0xBA;
    case SDLK_EQUALS: return 0xBB;
    case SDLK_COMMA: return 0xBC;
    case SDLK_MINUS: return 0xBD;
    case SDLK_PERIOD: return 0xBE;
    case SDLK_SLASH: return 0xBF;
    case SDLK_BACKQUOTE: return 0xC0;
    case SDLK_LEFTBRACKET: return 0xDB;
    case SDLK_BACKSLASH: return 0xDC;
    case SDLK_RIGHTBRACKET: return 0xDD;
    case SDLK_QUOTE: return 0xDE;
    // Callers rely on 0: Translate drops the key event and the snapshot skips the key.
    default: return 0;
    }
}

namespace {

// True for characters of the Latin script beyond ASCII (accented and extended Latin
// letters of the Latin-1, Latin Extended and IPA blocks and their additions).
bool IsExtendedLatin(int32_t character)
{
    // é (0xE9) passes; Cyrillic л (0x043B) does not.
    return (character >= 0x00C0 && character <= 0x02AF) || (character >= 0x1E00 && character <= 0x1EFF) ||
           (character >= 0x2C60 && character <= 0x2C7F) || (character >= 0xA720 && character <= 0xA7FF);
}

}  // namespace

uint16_t VirtualKeyOfKey(int32_t scancode, int32_t key)
{
    const bool letterPlace = scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z;
    // A character outside ASCII that is no Latin letter: the layout is of another
    // script. Keys without a character (SDLK_UNKNOWN, dead keys) count the same.
    const bool otherScript = key == SDLK_UNKNOWN ||
                             ((key & SDLK_SCANCODE_MASK) == 0 && key >= 0x80 && !IsExtendedLatin(key));
    // Both conditions are needed: л on the K key gives 'A' + 10 = 'K', while a non-letter key
    // keeps its keycode lookup.
    if (letterPlace && otherScript)
        return static_cast<uint16_t>('A' + (scancode - SDL_SCANCODE_A));
    return VirtualKeyFromSdlKey(key);
}
