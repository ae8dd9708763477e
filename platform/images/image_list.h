// TDXImageList: the game's named pictures. Each item keeps its picture (a TDIB) and,
// while the list is bound to an initialized display, surfaces made from it in the
// display's pixel format, cut into patterns that sprites draw.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/rect.h"
#include "platform/display/dxdraw.h"
#include "platform/images/dib.h"

class TDirectDrawSurface;
class TPictureCollection;

class TPictureCollectionItem {
public:
    explicit TPictureCollectionItem(TPictureCollection& collection);
    ~TPictureCollectionItem();

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    TDIB& Picture() { return picture_; }
    const TDIB& Picture() const { return picture_; }

    int PatternWidth = 0;
    int PatternHeight = 0;
    int SkipWidth = 0;
    int SkipHeight = 0;
    bool SystemMemory = false;
    bool Transparent = true;
    uint32_t TransparentColor = 0;  // 0x00BBGGRR; black

    // PatternWidth / PatternHeight when above 0, otherwise the picture's size.
    int Width() const;
    int Height() const;
    bool Initialized() const { return initialized_; }

    int PatternCount() const { return static_cast<int>(patterns_.size()); }
    // The pattern's rectangle on its surface; (0, 0, 0, 0) for a bad index.
    TRect PatternRect(int index) const;
    // The surface holding the pattern; null for a bad index.
    TDirectDrawSurface* PatternSurface(int index) const;

    // Draws pattern `index` with its top-left at (x, y) of `dest`; nothing for a bad
    // index or an item without surfaces.
    void DrawPattern(TDirectDrawSurface& dest, int x, int y, int index);

private:
    friend class TPictureCollection;
    struct TPattern {
        TRect Rect;
        TDirectDrawSurface* Surface = nullptr;
    };
    void Initialize();
    void Finalize();
    void Restore(const TDirectDrawSurface& model);

    TPictureCollection& collection_;
    std::string name_;
    TDIB picture_;
    bool initialized_ = false;
    std::vector<std::unique_ptr<TDirectDrawSurface>> surfaces_;
    std::vector<TPattern> patterns_;
};
