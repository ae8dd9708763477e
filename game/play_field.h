// The smallest client area in which a game can be played and ended.
#pragma once

struct TPlayFieldSize {
    int Width = 0;
    int Height = 0;
};

// The size of the player's ship (66 x 57 with the stored pictures), or 0 x 0 before a
// game is built. In a field narrower or lower than the ship, the ship is clamped partly
// outside it, and the enemies, which turn inside the field and only ever drop, pass it
// by for ever: the game can be neither won nor lost. In a field the ship fits in, they
// reach it: an enemy column that sweeps the field's width crosses the ship at each drop
// through its rows, and in a field too narrow for the first column to sweep, that column
// turns in place at every step over the ship's columns.
TPlayFieldSize SmallestPlayField();
