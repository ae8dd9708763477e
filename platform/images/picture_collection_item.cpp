// An image item: its sizes, its surfaces made from the picture in the display's format,
// the patterns cut from them, and the drawing of one pattern.
#include <algorithm>
#include <cstdint>

#include "skirmish/platform/display/surface.h"
#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/images/picture_collection.h"
#include "skirmish/platform/images/picture_collection_item.h"
#include "skirmish/platform/images/picture_surface.h"

TPictureCollectionItem::TPictureCollectionItem(TPictureCollection& collection) : collection_(collection) {}

TPictureCollectionItem::~TPictureCollectionItem() = default;

void TPictureCollectionItem::SetName(const std::string& name)
{
    const std::string old = name_;
    name_ = name;
    collection_.NameChanged(*this, old);
}

int TPictureCollectionItem::Width() const { return PatternWidth > 0 ? PatternWidth : picture_.Width(); }

int TPictureCollectionItem::Height() const { return PatternHeight > 0 ? PatternHeight : picture_.Height(); }

TRect TPictureCollectionItem::PatternRect(int index) const
{
    if (index < 0 || index >= PatternCount())
        return TRect{};
    return patterns_[static_cast<size_t>(index)].Rect;
}

TDirectDrawSurface* TPictureCollectionItem::PatternSurface(int index) const
{
    if (index < 0 || index >= PatternCount())
        return nullptr;
    return patterns_[static_cast<size_t>(index)].Surface;
}

void TPictureCollectionItem::DrawPattern(TDirectDrawSurface& dest, int x, int y, int index)
{
    if (!initialized_ || index < 0 || index >= PatternCount())
        return;
    if (x > dest.Width() || y > dest.Height())
        return;
    const TPattern& pattern = patterns_[static_cast<size_t>(index)];
    // The surface clips target and source together, so a pattern half off the edge shows
    // only its inside part.
    dest.Draw(x, y, pattern.Rect, *pattern.Surface, Transparent);
}

void TPictureCollectionItem::Initialize()
{
    FreeSurfaces();
    initialized_ = true;
}

void TPictureCollectionItem::Finalize()
{
    FreeSurfaces();
    initialized_ = false;
}

void TPictureCollectionItem::FreeSurfaces()
{
    patterns_.clear();
    surfaces_.clear();
}

std::unique_ptr<TDirectDrawSurface> TPictureCollectionItem::MakeSurface(const TSurfaceMaker& maker, int width,
                                                                        int height)
{
    std::unique_ptr<TDirectDrawSurface> surface = maker ? maker(width, height, SystemMemory) : nullptr;
    if (!surface && !SystemMemory && maker) {
        surface = maker(width, height, true);
        // Remembered, so that later restores go straight to system memory.
        if (surface)
            SystemMemory = true;
    }
    if (!surface)
        throw EDirectDrawSurfaceError(Format("%s cannot be made", "Surface"));
    return surface;
}

void TPictureCollectionItem::Restore(const TSurfaceMaker& maker)
{
    if (!initialized_ || picture_.Empty())
        return;
    FreeSurfaces();

    // Patterns are cells of W x H with gaps of SkipWidth x SkipHeight, numbered row by row.
    // A negative gap is taken as none: cells would overlap and their count explode.
    const int64_t width = Width(), height = Height();
    const int64_t cellWidth = width + std::max(SkipWidth, 0);
    const int64_t cellHeight = height + std::max(SkipHeight, 0);
    const int64_t columns = (picture_.Width() + std::max(SkipWidth, 0)) / cellWidth;
    const int64_t rows = (picture_.Height() + std::max(SkipHeight, 0)) / cellHeight;
    if (columns <= 0 || rows <= 0)
        return;

    // One surface holds the whole picture; each pattern is a rectangle on it. For the
    // usual picture of one pattern that is exactly the pattern's surface.
    std::unique_ptr<TDirectDrawSurface> surface = MakeSurface(maker, picture_.Width(), picture_.Height());
    CopyPictureOnto(picture_, TRect{0, 0, picture_.Width(), picture_.Height()}, *surface);
    // Worked out once here: every picture colour that converted to the same pixel value as
    // TransparentColor (at 8 bits, the same palette entry) is left out with it.
    const uint32_t rgb = TransparentColor;
    surface->SetColorKey(surface->ColorMatch(static_cast<uint8_t>(rgb), static_cast<uint8_t>(rgb >> 8),
                                             static_cast<uint8_t>(rgb >> 16)));
    // Pictures are drawn keyed every frame onto a surface of their own format: SDL's
    // run-length copies skip the black background by runs and are pixel for pixel the same.
    surface->SetRunLengthCopies(true);

    patterns_.reserve(static_cast<size_t>(columns * rows));
    for (int64_t y = 0; y < rows; ++y)
        for (int64_t x = 0; x < columns; ++x)
            patterns_.push_back(
                TPattern{Bounds(static_cast<int32_t>(x * cellWidth), static_cast<int32_t>(y * cellHeight),
                                static_cast<int32_t>(width), static_cast<int32_t>(height)),
                         surface.get()});
    surfaces_.push_back(std::move(surface));
}
