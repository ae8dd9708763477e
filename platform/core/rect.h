/// \file
/// Integer rectangles: left, top, right, bottom with right and bottom exclusive.
#pragma once

#include <cstdint>

/// An integer rectangle; Right and Bottom are exclusive.
struct TRect {
    /// The edges.
    ///@{
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
    ///@}

    /// The size.
    ///@{
    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    ///@}
    /// Equal when all four edges are.
    bool operator==(const TRect&) const = default;
};

/// The rectangle of that top-left corner and size.
inline TRect Bounds(int32_t left, int32_t top, int32_t width, int32_t height)
{
    return TRect{left, top, left + width, top + height};
}

/// True when the two rectangles share at least one pixel: touching edges do not count,
/// and an empty rectangle overlaps nothing.
/// (The edge comparisons alone would let a zero-sized rectangle lying inside another
/// "overlap" it, and any rectangle around the origin overlap an empty (0, 0, 0, 0).)
inline bool RectsOverlap(const TRect& a, const TRect& b)
{
    return a.Left < a.Right && a.Top < a.Bottom && b.Left < b.Right && b.Top < b.Bottom && a.Left < b.Right &&
           b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}
