// X errors that SDL's X11 driver can cause when a window goes away at a bad moment.
#pragma once

// Called before SDL starts its video: a BadWindow error answering an event sent to a
// window that has gone is dropped instead of ending the program; every other X error is
// handled as before. Does nothing where the game does not run on X.
void DropXSendsToGoneWindows();
