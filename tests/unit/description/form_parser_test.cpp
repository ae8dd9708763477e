// Parsing the text of a stored form description into its tree of objects, before any
// component is made from it.
#include "skirmish/platform/description/form_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "skirmish/platform/errors/exceptions.h"

namespace {

TEST(FormParser, NestedObjectsAndDottedNamesKeepTheirLines)
{
    const TFormObject root = ParseFormDescription("object A: TA\n  object B: TB\n    X.Y.Z = 1\n  end\nend");
    ASSERT_EQ(root.Children.size(), 1u);
    const TFormObject& b = root.Children[0];
    EXPECT_EQ(b.ClassName, "TB");
    EXPECT_EQ(b.Line, 2);
    ASSERT_EQ(b.Properties.size(), 1u);
    EXPECT_EQ(b.Properties[0].Name, "X.Y.Z");
    EXPECT_EQ(b.Properties[0].Line, 3);
}

// Objects and collection values nest by recursion in the reader: a hostile text of
// thousands of levels is refused with a message instead of overflowing the stack.
TEST(FormParser, NestingDeeperThan64LevelsIsRefused)
{
    auto objects = [](int nested) {  // one object a line, the root on line 1
        std::string text = "object A: TA\n";
        for (int i = 0; i < nested; ++i)
            text += "object B: TB\n";
        for (int i = 0; i <= nested; ++i)
            text += "end\n";
        return text;
    };
    auto collections = [](int nested) {  // all on line 2, in the root object
        std::string text = "object A: TA\n  X = ";
        for (int i = 0; i < nested; ++i)
            text += "< item X = ";
        text += "<>";
        for (int i = 0; i < nested; ++i)
            text += " end >";
        return text + "\nend\n";
    };
    const struct {
        const char* Label;
        std::string Text;
        const char* Message;  // null: read
    } cases[] = {
        {"64 objects", objects(63), nullptr},
        {"65 objects", objects(64), "Line 65: Nested more than 64 levels deep"},
        {"30,000 objects", objects(30000), "Line 65: Nested more than 64 levels deep"},
        {"an object and 63 collections", collections(62), nullptr},
        {"an object and 64 collections", collections(63), "Line 2: Nested more than 64 levels deep"},
        {"100,000 collections", collections(100000), "Line 2: Nested more than 64 levels deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        if (!c.Message) {
            EXPECT_NO_THROW(ParseFormDescription(c.Text));
            continue;
        }
        try {
            ParseFormDescription(c.Text);
            ADD_FAILURE() << "read without error";
        } catch (const EReadError& error) {
            EXPECT_STREQ(error.what(), c.Message);
        }
    }
}

}  // namespace
