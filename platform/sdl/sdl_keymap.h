// The one mapping from SDL keycodes to virtual-key codes, shared by the form's
// key-down events and the input component's keyboard snapshot.
#pragma once

#include <cstdint>

// The virtual-key code of an SDL keycode (SDL_Keycode); 0 for keys without one.
// Keypad keys keep their keypad codes (Numpad0..9) whatever Num Lock says.
uint16_t VirtualKeyFromSdlKey(int32_t sdlKeycode);
