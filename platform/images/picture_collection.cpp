// The image items in order, the name index Find looks through, and the passing of the
// display's state on to every item.
#include <algorithm>

#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/images/picture_collection.h"

TPictureCollection::TPictureCollection(TCustomDXImageList* owner) : owner_(owner) {}

TPictureCollection::~TPictureCollection() = default;

TPictureCollectionItem& TPictureCollection::Add()
{
    // The constructor is private to this friend class, so make_unique could not call it. Each item
    // has its own allocation, so references and the index's pointers survive growth of the vector.
    items_.push_back(std::unique_ptr<TPictureCollectionItem>(new TPictureCollectionItem(*this)));
    TPictureCollectionItem& item = *items_.back();
    // An item added late has no patterns until the next RestoreItems.
    if (initialized_)
        item.Initialize();
    return item;
}

void TPictureCollection::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw EPictureCollectionError(Format("List index out of bounds (%d)", index));
    const auto at = items_.begin() + index;
    // The index holds plain pointers, so the item must leave it before erase frees it.
    Unindex(**at, (*at)->Name());
    items_.erase(at);
}

void TPictureCollection::Clear()
{
    // The display link and initialized_ stay, so items added afterwards are still initialized.
    index_.clear();
    items_.clear();
}

std::string TPictureCollection::Key(std::string_view name)
{
    // Only A to Z are folded, so "Ship1" becomes "ship1" and other bytes stay as they are.
    std::string key(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

void TPictureCollection::NameChanged(TPictureCollectionItem& item, const std::string& oldName)
{
    // The item already bears its new name, hence oldName. Giving the same name again moves the
    // item to the back, where Find prefers it.
    Unindex(item, oldName);
    // Unnamed items are not found by any name.
    if (!item.Name().empty())
        index_[Key(item.Name())].push_back(&item);
}

void TPictureCollection::Unindex(TPictureCollectionItem& item, const std::string& name)
{
    const auto found = index_.find(Key(name));
    if (found == index_.end())
        return;
    std::erase(found->second, &item);
    if (found->second.empty())
        index_.erase(found);
}

TPictureCollectionItem& TPictureCollection::Find(std::string_view name) const
{
    const auto found = index_.find(Key(name));
    if (found == index_.end() || found->second.empty())
        throw EPictureCollectionError(Format("Image '%s' not found", std::string(name).c_str()));
    return *found->second.back();
}

void TPictureCollection::InitializeItems(TCustomDXDraw* display, TSurfaceMaker maker)
{
    display_ = display;
    maker_ = std::move(maker);
    initialized_ = true;
    // This also frees surfaces left from an earlier binding; new ones wait for RestoreItems.
    for (const auto& item : items_)
        item->Initialize();
}

void TPictureCollection::RestoreItems()
{
    if (!initialized_)
        return;
    // In item order; a failure leaves the items after the failing one as they were.
    for (const auto& item : items_)
        item->Restore(maker_);
}

void TPictureCollection::FinalizeItems()
{
    for (const auto& item : items_)
        item->Finalize();
    initialized_ = false;
    display_ = nullptr;
    // The maker may refer to the display, as the image list's does, so it is dropped too.
    maker_ = nullptr;
}
