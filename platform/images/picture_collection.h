/// \file
/// The ordered items of an image list, with an index on their names.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "skirmish/platform/images/picture_collection_item.h"

class TCustomDXDraw;
class TCustomDXImageList;

/// The ordered items of an image list, with an index on their names and, while bound to
/// an initialized display, the link to it.
class TPictureCollection {
public:
    /// An empty collection of the image list `owner` (none for tests and tools).
    explicit TPictureCollection(TCustomDXImageList* owner = nullptr);
    ~TPictureCollection();
    TPictureCollection(const TPictureCollection&) = delete;
    TPictureCollection& operator=(const TPictureCollection&) = delete;

    /// The image list the collection belongs to, or null.
    TCustomDXImageList* Owner() const { return owner_; }
    /// The items, in order.
    ///@{
    int Count() const { return static_cast<int>(items_.size()); }
    TPictureCollectionItem& Items(int index) const { return *items_.at(static_cast<size_t>(index)); }
    TPictureCollectionItem& operator[](int index) const { return Items(index); }
    ///@}
    /// A new item at the end, initialized when the collection is bound to an initialized display.
    TPictureCollectionItem& Add();
    /// Frees one item, or all of them.
    ///@{
    void Delete(int index);
    void Clear();
    ///@}

    /// The item of that name, without regard to (ASCII) case; when several share it, the one
    /// named last. Throws EPictureCollectionError "Image '%s' not found".
    TPictureCollectionItem& Find(std::string_view name) const;

    /// The display while bound to an initialized one, else null.
    TCustomDXDraw* DXDraw() const { return display_; }
    /// True between InitializeItems and FinalizeItems.
    bool Initialized() const { return initialized_; }

    /// Following the display (see TCustomDXImageList::DisplayNotify): initialize every item,
    /// later ones too, with `maker` giving their surfaces; make every item's surfaces; free
    /// them all. Tests and tools may drive a collection this way without a display.
    ///@{
    void InitializeItems(TCustomDXDraw* display, TSurfaceMaker maker);
    void RestoreItems();
    void FinalizeItems();
    ///@}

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
