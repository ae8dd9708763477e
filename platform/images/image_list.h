// TDXImageList: the game's named pictures. Each item keeps its picture (a TDIB) and,
// while the list is bound to an initialized display, surfaces made from it in the
// display's pixel format, cut into patterns that sprites draw.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/colors.h"
#include "platform/core/component.h"
#include "platform/core/rect.h"
#include "platform/display/dxdraw.h"
#include "platform/images/dib.h"

class TDirectDrawSurface;
class TPictureCollection;
class TCustomDXImageList;

// Makes an off-screen surface in the display's pixel format; null when it cannot be had
// in that memory (video memory unless `systemMemory`).
using TSurfaceMaker = std::function<std::unique_ptr<TDirectDrawSurface>(int width, int height, bool systemMemory)>;

class TPictureCollectionItem {
public:
    ~TPictureCollectionItem();
    TPictureCollectionItem(const TPictureCollectionItem&) = delete;
    TPictureCollectionItem& operator=(const TPictureCollectionItem&) = delete;

    TPictureCollection& Collection() const { return collection_; }
    const std::string& Name() const { return name_; }
    // Giving a name makes this item the one Find returns for it.
    void SetName(const std::string& name);
    TDIB& Picture() { return picture_; }
    const TDIB& Picture() const { return picture_; }

    int PatternWidth = 0;
    int PatternHeight = 0;
    int SkipWidth = 0;
    int SkipHeight = 0;
    bool SystemMemory = false;  // set by the item itself when video memory was not available
    bool Transparent = true;
    TColor TransparentColor = 0;  // 0x00BBGGRR: black

    // PatternWidth / PatternHeight when above 0, otherwise the picture's size.
    int Width() const;
    int Height() const;
    // True while the item belongs to a collection bound to an initialized display.
    bool Initialized() const { return initialized_; }

    // The patterns exist from the display's SurfaceRestored until it is finalized.
    int PatternCount() const { return static_cast<int>(patterns_.size()); }
    // The pattern's rectangle on its surface; (0, 0, 0, 0) for a bad index.
    TRect PatternRect(int index) const;
    // The surface holding the pattern; null for a bad index.
    TDirectDrawSurface* PatternSurface(int index) const;

    // Draws pattern `index` with its top-left at (x, y) of `dest`, clipped to both surfaces,
    // leaving out the ColorKey pixels when Transparent; nothing for a bad index or an item
    // without surfaces.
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

// The ordered items of an image list, with an index on their names and, while bound to
// an initialized display, the link to it.
class TPictureCollection {
public:
    explicit TPictureCollection(TCustomDXImageList* owner = nullptr);
    ~TPictureCollection();
    TPictureCollection(const TPictureCollection&) = delete;
    TPictureCollection& operator=(const TPictureCollection&) = delete;

    TCustomDXImageList* Owner() const { return owner_; }
    int Count() const { return static_cast<int>(items_.size()); }
    TPictureCollectionItem& Items(int index) const { return *items_.at(static_cast<size_t>(index)); }
    TPictureCollectionItem& operator[](int index) const { return Items(index); }
    // A new item at the end, initialized when the collection is bound to an initialized display.
    TPictureCollectionItem& Add();
    void Delete(int index);
    void Clear();

    // The item of that name, without regard to (ASCII) case; when several share it, the one
    // named last. Throws EPictureCollectionError "Image '%s' not found".
    TPictureCollectionItem& Find(std::string_view name) const;

    // The display while bound to an initialized one, else null.
    TCustomDXDraw* DXDraw() const { return display_; }
    bool Initialized() const { return initialized_; }

    // Following the display (see TCustomDXImageList::DisplayNotify): initialize every item,
    // later ones too, with `maker` giving their surfaces; make every item's surfaces; free
    // them all. Tests and tools may drive a collection this way without a display.
    void InitializeItems(TCustomDXDraw* display, TSurfaceMaker maker);
    void RestoreItems();
    void FinalizeItems();

private:
    friend class TPictureCollectionItem;
    static std::string Key(std::string_view name);
    void NameChanged(TPictureCollectionItem& item, const std::string& oldName);
    void Unindex(TPictureCollectionItem& item, const std::string& name);

    TCustomDXImageList* owner_;
    TCustomDXDraw* display_ = nullptr;
    TSurfaceMaker maker_;
    bool initialized_ = false;
    std::vector<std::unique_ptr<TPictureCollectionItem>> items_;
    // Folded name -> the items of that name, in the order they received it; Find takes the last.
    std::unordered_map<std::string, std::vector<TPictureCollectionItem*>> index_;
};

// The image list component: owns the items and follows the display it is bound to.
class TCustomDXImageList : public TComponent, public TDXDrawListener {
public:
    explicit TCustomDXImageList(TComponent* owner);
    ~TCustomDXImageList() override;  // unbinds first, then frees the items

    TPictureCollection& Items() { return items_; }
    const TPictureCollection& Items() const { return items_; }

    TCustomDXDraw* DXDraw() const { return dxDraw_; }
    // Unbinds from the previous display (UnregisterNotify) and binds to `display`
    // (RegisterNotify), which may be null.
    void SetDXDraw(TCustomDXDraw* display);

    // DisplayInitialized: items initialized, no surfaces yet. SurfaceRestored: every item
    // makes its surfaces. DisplayFinalized: surfaces freed, items no longer initialized.
    // DisplayDestroying: unbind. The others are of no concern here.
    void DisplayNotify(TCustomDXDraw& sender, DisplayNotification kind) override;
    void Notification(TComponent* component, TOperation operation) override;
    // DXDraw (a link to the display), Items (a collection of the items' settings), and the
    // design-time Left and Top, which are read and ignored.
    bool SetProperty(const TFormProperty& property) override;

private:
    void ReadItem(const std::vector<TFormProperty>& settings);
    static void ReadItemSetting(TPictureCollectionItem& item, const TFormProperty& setting);

    TPictureCollection items_;
    TCustomDXDraw* dxDraw_ = nullptr;
};

class TDXImageList : public TCustomDXImageList {
public:
    using TCustomDXImageList::TCustomDXImageList;
};
