/// \file
/// The copy of a finished frame onto a screen surface, shared by the backends: 1:1 at the
/// target's position when the sizes match, scaled otherwise, clipped to the screen; the
/// screen around a frame that does not cover it is black.
#pragma once

#include "skirmish/platform/core/rect.h"

class TDirectDrawSurface;

/// Copies `frame` onto `screen` at `target`, as described above.
void CopyToScreen(TDirectDrawSurface& screen, TDirectDrawSurface& frame, const TRect& target);

/// True when `target` covers the whole screen 1:1 with the frame, so that the frame
/// itself can stand for the screen.
bool FrameCoversScreen(const TDirectDrawSurface& screen, const TDirectDrawSurface& frame, const TRect& target);
