// The full-screen mode choice.
#include "skirmish/platform/display/display_modes.h"

#include <algorithm>
#include <tuple>

// Chooses a full-screen mode by trying the exact request first and then searching a sorted list
// for a substitute. ChooseDisplayMode drives the search through FindDisplayMode, which takes the
// first mode that passes Acceptable, so the ascending order made by SortDisplayModes is what makes
// the smallest fitting size win.
bool IsValidBitCount(int bitCount) { return bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32; }

void SortDisplayModes(TDisplayModeList& modes)
{
    const auto key = [](const TDirectDrawDisplayMode& m) { return std::tie(m.Width, m.Height, m.BitCount); };
    std::sort(modes.begin(), modes.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    // std::unique drops only neighbouring equals, so the sort has to come first.
    modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
}

TDisplayModeList ModesAtEveryBitCount(const TDisplayModeList& sizes)
{
    TDisplayModeList modes;
    for (const TDirectDrawDisplayMode& size : sizes)
        for (int bits : {8, 16, 24, 32})
            modes.push_back({size.Width, size.Height, bits});
    SortDisplayModes(modes);
    return modes;
}

namespace {

bool Acceptable(const TDisplayModeRequest& r, const TDirectDrawDisplayMode& m, bool sameRatio)
{
    // The ratio is compared exactly in floating point, as the driver's sizes are exact.
    if (sameRatio && static_cast<double>(m.Width) / m.Height != static_cast<double>(r.Width) / r.Height)
        return false;
    // Without FixedSize a larger mode will do, but neither side may be smaller than requested.
    if (r.FixedSize ? (m.Width != r.Width || m.Height != r.Height) : (m.Width < r.Width || m.Height < r.Height))
        return false;
    if (r.FixedBitCount)
        return m.BitCount == r.BitCount;
    // Above 8 bits the depths stand in for each other: a request for 32 accepts 16 but not 8,
    // while a request for 8 accepts any valid depth.
    return m.BitCount >= r.BitCount || (m.BitCount > 8 && r.BitCount > 8);
}

}  // namespace

std::optional<TDirectDrawDisplayMode> FindDisplayMode(const TDisplayModeRequest& request,
                                                      const TDisplayModeList& sortedModes, bool sameRatio)
{
    for (const TDirectDrawDisplayMode& mode : sortedModes) {
        if (mode.Height <= 0 || !Acceptable(request, mode, sameRatio))
            continue;
        TDirectDrawDisplayMode chosen = mode;
        if (chosen.BitCount != request.BitCount) {
            const TDirectDrawDisplayMode wanted{chosen.Width, chosen.Height, request.BitCount};
            // With FixedBitCount off, a request for 640x480 at 32 meets 640x480 at 16 first; if
            // the list also holds that size at 32, the depth asked for is restored.
            if (std::find(sortedModes.begin(), sortedModes.end(), wanted) != sortedModes.end())
                chosen.BitCount = request.BitCount;
        }
        return chosen;
    }
    return std::nullopt;
}

std::optional<TDirectDrawDisplayMode>
ChooseDisplayMode(const TDisplayModeRequest& request, const std::function<const TDisplayModeList&()>& modes,
                  const std::function<bool(const TDirectDrawDisplayMode&)>& trySet)
{
    if (request.Width <= 0 || request.Height <= 0 || !IsValidBitCount(request.BitCount))
        return std::nullopt;
    const TDirectDrawDisplayMode exact{request.Width, request.Height, request.BitCount};
    if (trySet(exact))
        return exact;
    // Each search sets the first mode it finds; when that mode is refused the search has
    // failed and the next, wider one runs.
    for (bool sameRatio : {true, false}) {
        // Without FixedRatio only the second pass runs, which ignores the ratio.
        if (sameRatio && !request.FixedRatio)
            continue;
        // The list is fetched only here, after the exact mode was refused.
        if (const auto found = FindDisplayMode(request, modes(), sameRatio); found && trySet(*found))
            return found;
    }
    return std::nullopt;
}
