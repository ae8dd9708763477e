/// @file
/// The pixel-level hit test: do two image patterns, placed on the surface, share a pixel
/// that is opaque in both?
#pragma once

#include "skirmish/platform/core/rect.h"

class TDirectDrawSurface;
class TPictureCollectionItem;

/// One pattern placed for the test: its rectangle on the surface that holds it, and
/// where its top-left corner stands.
struct TPlacedPattern {
    TDirectDrawSurface* Surface = nullptr;  ///< none: the pattern's pixels are unknown
    TRect Rect;                             ///< the pattern inside Surface
    int X = 0;  ///< where its top-left corner stands
    int Y = 0;  ///< @copydoc X
};

/// Rectangles that miss: no hit. A pattern without a surface: hit. Surfaces of different
/// bit counts: hit. Otherwise the first shared pixel that differs from each surface's
/// ColorKey in both patterns is a hit; 8, 16, 24 and 32 bits are compared, any other bit
/// count, a pattern reaching outside its surface or a failed lock gives no hit. Each
/// surface is locked once, even when both patterns lie on it, and unlocked again.
bool PixelOverlap(const TPlacedPattern& a, const TPlacedPattern& b);

/// The same for pattern `indexA` of `itemA` at (xa, ya) and `indexB` of `itemB` at (xb, yb).
bool PixelOverlap(const TPictureCollectionItem& itemA, int indexA, int xa, int ya, const TPictureCollectionItem& itemB,
                  int indexB, int xb, int yb);
