// The image list without a display: finding items by name, their sizes, and the
// stored settings that fill it.
#include <gtest/gtest.h>

#include "skirmish/platform/errors/exceptions.h"
#include "skirmish/platform/images/dx_image_list.h"
#include "tests/support/image_fixture.h"
#include "tests/support/stored_pictures.h"

namespace {

using image_test::IdentValue;
using image_test::IntegerValue;
using image_test::ItemsSetting;
using image_test::Setting;
using image_test::StoredItem;
using image_test::StoredItems;

// Checks what the image list does without a display: lookup by name, sizes taken from the
// pictures, and items filled from stored settings. The fixture passes three stored pictures
// through SetProperty, so its tests start with a filled list. The collection tests add bare items
// and name them by hand, while the settings tests alter stored values before handing them over. No
// surfaces are made, so the items stay uninitialized and have no patterns.
class ImageListWithoutDisplay : public ::testing::Test {
protected:
    // The body runs after the member images has been built, although that is declared further
    // down.
    ImageListWithoutDisplay() { images.SetProperty(StoredItems()); }
    TPictureCollection& Items() { return images.Items(); }

    TDXImageList images{nullptr};
};

TEST_F(ImageListWithoutDisplay, FindIgnoresCaseAndReturnsTheItemItself)
{
    ASSERT_EQ(Items().Count(), 3);
    // Comparing addresses shows that Find returns the stored item and not a copy.
    for (const char* name : {"laser", "LASER", "Laser", "lAsEr"})
        EXPECT_EQ(&Items().Find(name), &Items()[2]) << name;
    EXPECT_EQ(&Items().Find("VAISSEAU"), &Items()[0]);
    EXPECT_EQ(&Items().Find("Joueur"), &Items()[1]);
    EXPECT_EQ(Items()[2].Name(), "laser");  // the order and the names stay as they were
}

TEST_F(ImageListWithoutDisplay, FindOfAnUnknownNameRaisesWithTheName)
{
    // The name with a trailing space must fail too, as Find ignores case but does not trim.
    for (const char* name : {"missile", "", "laser "}) {
        try {
            Items().Find(name);
            ADD_FAILURE() << "found '" << name << "'";
        } catch (const EPictureCollectionError& e) {
            EXPECT_EQ(std::string(e.what()), Format("Image '%s' not found", name));
        }
    }
}

TEST_F(ImageListWithoutDisplay, SizesAreKnownBeforeAnyDisplay)
{
    struct {
        const char* name;
        int width, height;
    } const cases[] = {{"vaisseau", 37, 25}, {"joueur", 66, 57}, {"laser", 8, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TPictureCollectionItem& item = Items().Find(c.name);
        EXPECT_EQ(item.Width(), c.width);
        EXPECT_EQ(item.Height(), c.height);
        EXPECT_FALSE(item.Initialized());
        EXPECT_EQ(item.PatternCount(), 0);
        // With no patterns, index 0 is out of range, and that gives an empty rectangle and a null
        // surface instead of an exception.
        EXPECT_EQ(item.PatternRect(0), TRect{});
        EXPECT_EQ(item.PatternSurface(0), nullptr);
        EXPECT_TRUE(item.Transparent);
        EXPECT_EQ(item.TransparentColor, 0u);
    }
}

TEST_F(ImageListWithoutDisplay, PatternSizeReplacesThePictureSizeWhenAboveZero)
{
    TPictureCollectionItem& item = Items().Find("joueur");
    item.PatternWidth = 22;
    // A negative size counts as not set, so the height stays at the picture's 57 while the width
    // becomes 22 instead of 66.
    item.PatternHeight = -3;
    EXPECT_EQ(item.Width(), 22);
    EXPECT_EQ(item.Height(), 57);
}

TEST(PictureCollection, TheItemNamedLastIsFound)
{
    TPictureCollection items;
    TPictureCollectionItem& first = items.Add();
    TPictureCollectionItem& second = items.Add();
    TPictureCollectionItem& third = items.Add();
    first.SetName("Ship");
    second.SetName("ship");
    // The two names differ only in case and so compete for one key; the item named later wins.
    EXPECT_EQ(&items.Find("SHIP"), &second);

    first.SetName("SHIP");  // named again: now the last one named
    EXPECT_EQ(&items.Find("ship"), &first);

    // Renaming the winner must uncover the other item of that name, so a lookup cannot simply
    // forget the items it has replaced.
    first.SetName("other");
    EXPECT_EQ(&items.Find("ship"), &second);
    EXPECT_EQ(&items.Find("Other"), &first);

    third.SetName("ship");
    // Deleting the winner uncovers the earlier holder in the same way. The references to the
    // remaining items stay valid across deletions, as the checks below rely on.
    items.Delete(2);
    EXPECT_EQ(&items.Find("ship"), &second);
    items.Delete(1);
    EXPECT_THROW(items.Find("ship"), EPictureCollectionError);
    EXPECT_EQ(&items.Find("other"), &first);
    // Only one item is left, so index 1 is out of range.
    EXPECT_THROW(items.Delete(1), EPictureCollectionError);
}

TEST(PictureCollection, UnnamedItemsAreNotFoundByTheEmptyName)
{
    TPictureCollection items;
    TPictureCollectionItem& item = items.Add();
    EXPECT_THROW(items.Find(""), EPictureCollectionError);
    item.SetName("a");
    // Clearing the name must remove the old key without entering an empty one.
    item.SetName("");
    EXPECT_THROW(items.Find("a"), EPictureCollectionError);
    EXPECT_THROW(items.Find(""), EPictureCollectionError);
}

TEST(ImageListSettings, ReadsEveryStoredItemSetting)
{
    TDXImageList images(nullptr);
    std::vector<TFormProperty> settings = StoredItem("laser");
    // Each altered value differs from the stored one, so a setting that was skipped would show up
    // below.
    for (TFormProperty& setting : settings) {
        if (setting.Name == "PatternWidth")
            setting.Value.Integer = 4;
        if (setting.Name == "SystemMemory")
            setting.Value.Text = "True";
        if (setting.Name == "Transparent")
            setting.Value.Text = "False";
        if (setting.Name == "TransparentColor")
            setting.Value = IntegerValue(0xF8F8F8);
    }
    settings.push_back(Setting("SkipWidth", IntegerValue(2)));
    settings.push_back(Setting("SkipHeight", IntegerValue(3)));
    ASSERT_TRUE(images.SetProperty(ItemsSetting({settings})));

    ASSERT_EQ(images.Items().Count(), 1);
    const TPictureCollectionItem& item = images.Items()[0];
    EXPECT_EQ(item.Name(), "laser");
    EXPECT_EQ(item.PatternWidth, 4);
    EXPECT_EQ(item.SkipWidth, 2);
    EXPECT_EQ(item.SkipHeight, 3);
    EXPECT_TRUE(item.SystemMemory);
    EXPECT_FALSE(item.Transparent);
    EXPECT_EQ(item.TransparentColor, 0xF8F8F8u);
    // The picture keeps its stored depth of 24 bits.
    EXPECT_EQ(item.Picture().BitCount(), 24);
}

TEST(ImageListSettings, RefusesWhatItCannotTake)
{
    TDXImageList images(nullptr);
    auto itemsWith = [](std::vector<TFormProperty> settings) { return ItemsSetting({std::move(settings)}); };
    std::vector<TFormProperty> unknown = StoredItem("laser");
    // Inside an item an unknown setting raises, unlike on the list itself, where the last check
    // expects false.
    unknown.push_back(Setting("Stretch", IdentValue("True")));
    EXPECT_THROW(images.SetProperty(itemsWith(unknown)), EReadError);

    std::vector<TFormProperty> badPicture = StoredItem("laser");
    // Relies on the order in StoredItem: the picture data is at index 3 and the name at index 0.
    // Thirty bytes cut the picture short.
    badPicture[3].Value.Bytes.resize(30);
    EXPECT_THROW(images.SetProperty(itemsWith(badPicture)), EInvalidGraphic);

    std::vector<TFormProperty> badName = StoredItem("laser");
    badName[0].Value = IntegerValue(3);
    EXPECT_THROW(images.SetProperty(itemsWith(badName)), EReadError);

    EXPECT_THROW(images.SetProperty(Setting("Items", IntegerValue(0))), EReadError);

    // A link to a component that is no display.
    TDXImageList other(nullptr);
    TFormValue link = image_test::TextValue(TFormValue::TKind::Component, "other");
    // The reference is filled in, so the refusal is due to the type of the component and not to a
    // missing link.
    link.Reference = &other;
    EXPECT_THROW(images.SetProperty(Setting("DXDraw", link)), EReadError);
    // A refused link must leave the list unbound.
    EXPECT_EQ(images.DXDraw(), nullptr);

    // The list reports an unknown property of its own by returning false.
    EXPECT_FALSE(images.SetProperty(Setting("Stretch", IntegerValue(0))));
}

}  // namespace
