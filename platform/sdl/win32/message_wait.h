// Windows: waiting for the next message or a number of milliseconds, whichever comes first.
#pragma once

// Returns when a message (input, a window's) is waiting for the thread or after `ms`
// milliseconds, on a high-resolution waitable timer. SDL's own wait polls in steps of
// SDL_Delay(1), whose sleeps under Wine overshoot by several milliseconds and often by
// more than the game's 10 ms frame; the timer's wait ends within a millisecond.
void WaitForMessageOrTimeout(int ms);
