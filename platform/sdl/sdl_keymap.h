// Internal to the SDL backend, which sdl_backend.h does not expose: not in the API reference.
/// \file
/// The one mapping from SDL keycodes to virtual-key codes, shared by the form's
/// key-down events and the input component's keyboard snapshot.
#pragma once

#include <cstdint>

/// The virtual-key code of an SDL keycode (SDL_Keycode); 0 for keys without one.
/// Keypad keys keep their keypad codes (Numpad0..9) whatever Num Lock says.
uint16_t VirtualKeyFromSdlKey(int32_t sdlKeycode);

/// The virtual-key code of a key: the physical key `sdlScancode` (SDL_Scancode) that the
/// current layout gives `sdlKeycode`. The code follows the layout, except that a letter
/// key whose layout character is no Latin letter (Cyrillic, Greek, Hebrew, Arabic...)
/// takes the letter printed at that place on a US keyboard, as the letter keys' codes do
/// on the system the game was made for: K J H L Z X then work under every layout, while
/// Latin layouts keep their own letters (AZERTY's Z is the key marked Z).
uint16_t VirtualKeyOfKey(int32_t sdlScancode, int32_t sdlKeycode);
