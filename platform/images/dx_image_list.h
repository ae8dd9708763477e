/// \file
/// TDXImageList: the game's named pictures. Each item keeps its picture (a TDIB) and,
/// while the list is bound to an initialized display, surfaces made from it in the
/// display's pixel format, cut into patterns that sprites draw.
#pragma once

#include <vector>

#include "skirmish/platform/core/component.h"
#include "skirmish/platform/display/dx_draw.h"
#include "skirmish/platform/images/picture_collection.h"

/// The image list component: owns the items and follows the display it is bound to.
class TCustomDXImageList : public TComponent, public TDXDrawListener {
public:
    /// An empty list, bound to no display.
    explicit TCustomDXImageList(TComponent* owner);
    ~TCustomDXImageList() override;  ///< unbinds first, then frees the items

    /// The pictures.
    ///@{
    TPictureCollection& Items() { return items_; }
    const TPictureCollection& Items() const { return items_; }
    ///@}

    /// The display the list is bound to, or null.
    TCustomDXDraw* DXDraw() const { return dxDraw_; }
    /// Unbinds from the previous display (UnregisterNotify) and binds to `display`
    /// (RegisterNotify), which may be null.
    void SetDXDraw(TCustomDXDraw* display);

    /// DisplayInitialized: items initialized, no surfaces yet. SurfaceRestored: every item
    /// makes its surfaces. DisplayFinalized: surfaces freed, items no longer initialized.
    /// DisplayDestroying: unbind. The others are of no concern here.
    void DisplayNotify(TCustomDXDraw& sender, DisplayNotification kind) override;
    void Notification(TComponent* component, TOperation operation) override;
    /// DXDraw (a link to the display), Items (a collection of the items' settings), and the
    /// design-time Left and Top, which are read and ignored.
    bool SetProperty(const TFormProperty& property) override;

private:
    void ReadItem(const std::vector<TFormProperty>& settings);
    static void ReadItemSetting(TPictureCollectionItem& item, const TFormProperty& setting);

    TPictureCollection items_;
    TCustomDXDraw* dxDraw_ = nullptr;
};

/// The image list as the stored description names it.
class TDXImageList : public TCustomDXImageList {
public:
    using TCustomDXImageList::TCustomDXImageList;
};
