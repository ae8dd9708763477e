/// \file
/// Putting a picture onto a display surface: the picture's pixels in an SDL surface of
/// their own format, copied onto the target by SDL, which converts the colours.
#pragma once

#include "skirmish/platform/core/rect.h"
#include "skirmish/platform/display/sdl_pixel_handles.h"

class TDIB;
class TDirectDrawSurface;

/// Copies `area` of `picture` 1:1 onto `target` with its top-left at (0, 0), converted into
/// the target's pixel format (the nearest palette entry at 8 bits). `area` must lie inside
/// the picture. Throws EDirectDrawSurfaceError when SDL cannot do it.
void CopyPictureOnto(const TDIB& picture, const TRect& area, TDirectDrawSurface& target);

/// The picture as an SDL surface in its own format: indexed with the picture's colour table
/// at 8 bits, blue-green-red bytes at 24 bits. The picture must not be empty. Throws
/// EDirectDrawSurfaceError when SDL cannot make it.
TSdlSurfacePtr PictureSdlSurface(const TDIB& picture);
