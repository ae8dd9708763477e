/// \file
/// An image item: a named picture (a TDIB) and, while its collection is bound to an
/// initialized display, surfaces made from it in the display's pixel format, cut into
/// the patterns that sprites draw.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skirmish/platform/core/rect.h"
#include "skirmish/platform/description/colors.h"
#include "skirmish/platform/images/dib.h"

class TDirectDrawSurface;
class TPictureCollection;

/// Makes an off-screen surface in the display's pixel format; null when it cannot be had
/// in that memory (video memory unless `systemMemory`).
using TSurfaceMaker = std::function<std::unique_ptr<TDirectDrawSurface>(int width, int height, bool systemMemory)>;

/// A named picture and the patterns that sprites draw, cut from surfaces made from it.
class TPictureCollectionItem {
public:
    ~TPictureCollectionItem();
    TPictureCollectionItem(const TPictureCollectionItem&) = delete;
    TPictureCollectionItem& operator=(const TPictureCollectionItem&) = delete;

    /// The collection the item belongs to.
    TPictureCollection& Collection() const { return collection_; }
    /// The name by which the collection's Find knows the item. Giving a name makes this
    /// item the one Find returns for it.
    ///@{
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    ///@}
    /// The picture the patterns are cut from.
    ///@{
    TDIB& Picture() { return picture_; }
    const TDIB& Picture() const { return picture_; }
    ///@}

    /// The size of one pattern; 0: the picture's.
    ///@{
    int PatternWidth = 0;
    int PatternHeight = 0;
    ///@}
    /// The gap left between neighbouring patterns in the picture.
    ///@{
    int SkipWidth = 0;
    int SkipHeight = 0;
    ///@}
    bool SystemMemory = false;  ///< set by the item itself when video memory was not available
    bool Transparent = true;      ///< the patterns are drawn without their TransparentColor pixels
    TColor TransparentColor = 0;  ///< 0x00BBGGRR: black

    /// PatternWidth / PatternHeight when above 0, otherwise the picture's size.
    ///@{
    int Width() const;
    int Height() const;
    ///@}
    /// True while the item belongs to a collection bound to an initialized display.
    bool Initialized() const { return initialized_; }

    /// The patterns exist from the display's SurfaceRestored until it is finalized.
    int PatternCount() const { return static_cast<int>(patterns_.size()); }
    /// The pattern's rectangle on its surface; (0, 0, 0, 0) for a bad index.
    TRect PatternRect(int index) const;
    /// The surface holding the pattern; null for a bad index.
    TDirectDrawSurface* PatternSurface(int index) const;

    /// Draws pattern `index` with its top-left at (x, y) of `dest`, clipped to both surfaces,
    /// leaving out the ColorKey pixels when Transparent; nothing for a bad index or an item
    /// without surfaces.
    void DrawPattern(TDirectDrawSurface& dest, int x, int y, int index);

private:
    friend class TPictureCollection;
    struct TPattern {
        TRect Rect;
        TDirectDrawSurface* Surface = nullptr;
    };
    explicit TPictureCollectionItem(TPictureCollection& collection);

    void Initialize();
    void Finalize();
    void FreeSurfaces();
    // Makes the surfaces and patterns anew (the display's SurfaceRestored).
    void Restore(const TSurfaceMaker& maker);
    std::unique_ptr<TDirectDrawSurface> MakeSurface(const TSurfaceMaker& maker, int width, int height);

    TPictureCollection& collection_;
    std::string name_;
    TDIB picture_;
    bool initialized_ = false;
    std::vector<std::unique_ptr<TDirectDrawSurface>> surfaces_;
    std::vector<TPattern> patterns_;
};
