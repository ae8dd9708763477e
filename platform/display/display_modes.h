/// \file
/// Display modes and the choice of the full-screen mode: try the requested mode, then
/// search the driver's sorted list for a fallback. Pure functions, so that the choice can
/// be checked on made-up mode lists.
#pragma once

#include <functional>
#include <optional>
#include <vector>

/// A display mode: the screen's size in pixels and its bits per pixel.
struct TDirectDrawDisplayMode {
    /// The size in pixels and the bits per pixel.
    ///@{
    int Width = 0;
    int Height = 0;
    int BitCount = 0;
    ///@}
    /// Equal when size and bits are.
    bool operator==(const TDirectDrawDisplayMode&) const = default;
};

/// A list of display modes.
using TDisplayModeList = std::vector<TDirectDrawDisplayMode>;

/// The mode asked for and the rules of the fallback search.
struct TDisplayModeRequest {
    /// The mode asked for.
    ///@{
    int Width = 640;
    int Height = 480;
    int BitCount = 8;
    ///@}
    bool FixedBitCount = true;  ///< a fallback must have exactly BitCount bits
    bool FixedRatio = true;     ///< fallbacks of the requested aspect ratio are searched first
    bool FixedSize = false;     ///< a fallback must have exactly the requested size
};

/// 8, 16, 24 or 32.
bool IsValidBitCount(int bitCount);

/// Sorts by width, then height, then bits per pixel, all ascending, and drops duplicates.
void SortDisplayModes(TDisplayModeList& modes);

/// Every size of `sizes` offered at 8, 16, 24 and 32 bits, sorted.
TDisplayModeList ModesAtEveryBitCount(const TDisplayModeList& sizes);

/// The first acceptable mode of the sorted list, with or without the ratio requirement,
/// its bits replaced by the requested ones when the list also has its size at those bits.
std::optional<TDirectDrawDisplayMode> FindDisplayMode(const TDisplayModeRequest& request,
                                                      const TDisplayModeList& sortedModes, bool sameRatio);

/// The whole choice: the exact mode, then (with FixedRatio) the first mode of the same
/// ratio, then the first mode of any ratio, each handed to `trySet` until one is set.
/// `modes` is asked for the sorted list only when the exact mode was refused. Returns the
/// mode that was set, or nothing when the request is invalid or no mode could be set.
std::optional<TDirectDrawDisplayMode>
ChooseDisplayMode(const TDisplayModeRequest& request, const std::function<const TDisplayModeList&()>& modes,
                  const std::function<bool(const TDirectDrawDisplayMode&)>& trySet);
