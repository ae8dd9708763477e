// Reading stored form descriptions: a good one in every value syntax, and broken ones
// that must stop with the line named and leave nothing behind.
#include "skirmish/platform/core/form_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "skirmish/platform/core/form.h"
#include "skirmish/platform/description/property_values.h"
#include "tests/support/window_only_backend.h"

namespace {

// Feeds form descriptions as text to ReadForm and checks the components, links and events that
// result, or the exact error message. The registry turns the class name TProbe into a component
// that takes one property for each value syntax, while the form itself is made beforehand and only
// filled in. Probes and form write their loading steps into a shared journal, which shows the
// order of the phases. A count of living probes shows whether a failed read freed what it had
// built. Both are globals, so the fixture resets them before a test.
std::vector<std::string> journal;
// Raised by the probe's constructor and lowered by its destructor, so a value above 0 after a
// failed read means a component was left behind.
int liveProbes = 0;

class TProbe : public TComponent {
public:
    explicit TProbe(TComponent* owner) : TComponent(owner) { ++liveProbes; }
    ~TProbe() override { --liveProbes; }

    // Takes the value with the reader function that fits the property's type; a name not listed
    // goes on to the base class. "BitCount" throws an exception of another type than the reader's
    // own, to show that ReadForm turns it into an EReadError with the line in front.
    bool SetProperty(const TFormProperty& p) override
    {
        if (PropertyIs(p, "Count"))
            Count = ReadInteger(p);
        else if (PropertyIs(p, "Text"))
            Text = ReadString(p);
        else if (PropertyIs(p, "Link"))
            Link = ReadComponentRef(p);
        else if (PropertyIs(p, "Flags"))
            Flags = ReadSet(p);
        else if (PropertyIs(p, "Data"))
            Data = ReadBinary(p);
        else if (PropertyIs(p, "Sub.Value"))
            SubValue = ReadInteger(p);
        else if (PropertyIs(p, "Tint"))
            Tint = ReadColor(p);
        else if (PropertyIs(p, "Items")) {
            // There is no reader function for collections here, so the kind is checked by hand
            // before the items are used.
            if (p.Value.Kind != TFormValue::TKind::Collection)
                InvalidPropertyValue(p);
            // An item is a list of properties of which only the first is read; an item without
            // properties gives an empty text instead of an access to item[0].
            for (const auto& item : p.Value.Items)
                ItemTexts.push_back(item.empty() ? "" : ReadString(item[0]));
        } else if (PropertyIs(p, "BitCount"))
            throw EDirectDrawError("It should be either of 8 or 16 or 24 or 32");
        else if (PropertyIs(p, "FailLoaded"))
            failLoaded_ = ReadBoolean(p);
        else
            return TComponent::SetProperty(p);
        return true;
    }

    // Logs the link's target as well, which proves that links are resolved before this call. The
    // line is written before the requested failure is thrown, so a failing probe still shows up in
    // the journal.
    void Loaded() override
    {
        TComponent::Loaded();
        journal.push_back("loaded " + Name() + (Link ? " -> " + Link->Name() : ""));
        if (failLoaded_)
            throw EReadError("cannot finish loading");
    }

    int Count = 0;
    std::string Text;
    TComponent* Link = nullptr;
    std::vector<std::string> Flags;
    std::vector<uint8_t> Data;
    int SubValue = 0;
    TColor Tint = 0;
    std::vector<std::string> ItemTexts;

private:
    bool failLoaded_ = false;
};

class TProbeForm : public TForm {
public:
    explicit TProbeForm(TComponent* owner) : TForm(owner)
    {
        // Handlers are found by name and must also match the event's type: FormCreate fits
        // OnCreate but is refused for OnKeyDown.
        AddMethod("FormCreate", TNotifyEvent([](TComponent*) { journal.push_back("create"); }));
        AddMethod("FormKeyDown", TKeyEvent([](TComponent*, uint16_t&, TShiftState) {}));
    }
    void Loaded() override
    {
        TForm::Loaded();
        journal.push_back("loaded " + Name());
    }
};

class FormReaderTest : public ApplicationTest {
protected:
    FormReaderTest()
    {
        registry.Register("TProbe", [](TComponent* owner) -> TComponent* { return new TProbe(owner); });
        journal.clear();
        liveProbes = 0;
        // Owned by the application, which frees it; the raw pointer only gives the tests access.
        form = new TProbeForm(app.get());
    }

    // Null when no component has that name or when it is not a TProbe.
    TProbe* Probe(const char* name) { return dynamic_cast<TProbe*>(form->FindComponent(name)); }

    TClassRegistry registry;
    TProbeForm* form = nullptr;
};

// Covers the value syntaxes in one text: a doubled quote, strings joined by + across lines, a
// character code (#33 is '!'), a negative and a hexadecimal number, sets, binary data split over
// lines, a color name and a collection. First links to Second before Second is read, and Second
// links back to the form.
const char* const kGood = R"(object Main: TProbeForm
  Left = 229
  Top = 107
  Width = 696
  Height = 480
  Caption = 'It''s ' +
    'here'#33
  OldCreateOrder = False
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  object First: TProbe
    Count = -12
    Link = Second
    Flags = [alpha, beta]
    Data = {
      00FF 10}
    Sub.Value = $1F
    Tint = clBtnFace
    Items = <
      item
        Text = 'one'
      end
      item
      end>
  end
  object Second: TProbe
    Link = Main
    Flags = []
  end
end
)";

TEST_F(FormReaderTest, GoodDescriptionBuildsTheFormInOrder)
{
    ReadForm(*form, kGood, registry);
    EXPECT_EQ(form->Name(), "Main");
    EXPECT_EQ(form->Caption(), "It's here!");
    EXPECT_EQ(form->Left(), 229);
    EXPECT_EQ(form->Width(), 696);
    // The client area is smaller than the window by the frame: 696 - 8 = 688 wide and 480 - 27 =
    // 453 high.
    EXPECT_EQ(form->ClientWidth(), 688);
    EXPECT_EQ(form->ClientHeight(), 453);
    ASSERT_EQ(form->ComponentCount(), 2);
    EXPECT_EQ(form->Components(0)->Name(), "First");
    TProbe* first = Probe("First");
    TProbe* second = Probe("Second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Count, -12);
    EXPECT_EQ(first->Link, second);  // a link to a component read later
    EXPECT_EQ(second->Link, form);
    EXPECT_EQ(first->Flags, (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_TRUE(second->Flags.empty());
    EXPECT_EQ(first->Data, (std::vector<uint8_t>{0x00, 0xFF, 0x10}));
    EXPECT_EQ(first->SubValue, 31);
    EXPECT_EQ(first->Tint, 0xF0F0F0u);
    EXPECT_EQ(first->ItemTexts, (std::vector<std::string>{"one", ""}));
    EXPECT_FALSE(first->Loading());
    EXPECT_FALSE(form->Loading());
    // The form is told first, then its components in the order of the text, and OnCreate fires
    // last, when the links are in place and loading is over.
    const std::vector<std::string> expected = {
        "loaded Main",
        "loaded First -> Second",
        "loaded Second -> Main",
        "create",
    };
    EXPECT_EQ(journal, expected);
}

struct TBrokenCase {
    const char* Label;
    const char* Text;
    const char* Message;  // the whole message, line included
};

class BrokenDescriptionTest : public FormReaderTest, public ::testing::WithParamInterface<TBrokenCase> {};

// Only EReadError is caught, so another exception type fails the test. Afterwards the form must
// own nothing, no probe may be alive and OnCreate must not have fired. Only "create" is counted in
// the journal, because in the LoadedFails case "loaded" lines are written before the error.
TEST_P(BrokenDescriptionTest, StopsWithTheLineAndLeavesNothing)
{
    const TBrokenCase& c = GetParam();
    try {
        ReadForm(*form, c.Text, registry);
        FAIL() << "read without error";
    } catch (const EReadError& error) {
        EXPECT_STREQ(error.what(), c.Message);
    }
    EXPECT_EQ(form->ComponentCount(), 0);
    EXPECT_EQ(liveProbes, 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "create"), 0);
}

const TBrokenCase kBroken[] = {
    {"UnknownClass", "object M: TProbeForm\n  object A: TProbe\n  end\n  object B: TNope\n  end\nend\n",
     "Line 4: Class TNope not found"},
    {"UnknownProperty", "object M: TProbeForm\n  object A: TProbe\n    Count = 1\n    Bogus = 2\n  end\nend\n",
     "Line 4: Property Bogus of A does not exist"},
    {"UnknownFormProperty", "object M: TProbeForm\n  Wibble = 1\nend\n", "Line 2: Property Wibble of M does not exist"},
    {"WrongKindOfValue", "object M: TProbeForm\n  object A: TProbe\n    Count = 'x'\n  end\nend\n",
     "Line 3: Invalid property value for Count"},
    {"BadBoolean", "object M: TProbeForm\n  OldCreateOrder = Maybe\nend\n",
     "Line 2: Invalid property value for OldCreateOrder"},
    {"ComponentRefusesValue", "object M: TProbeForm\n  object A: TProbe\n    BitCount = 12\n  end\nend\n",
     "Line 3: It should be either of 8 or 16 or 24 or 32"},
    {"UnknownHandler", "object M: TProbeForm\n  OnCreate = FormDestroy\nend\n",
     "Line 2: Method 'FormDestroy' not found"},
    {"HandlerOfWrongType", "object M: TProbeForm\n  OnKeyDown = FormCreate\nend\n",
     "Line 2: Method 'FormCreate' has the wrong type"},
    {"LinkToNothing", "object M: TProbeForm\n  object A: TProbe\n    Link = Nowhere\n  end\nend\n",
     "Line 3: Component 'Nowhere' not found for Link"},
    {"DuplicateName", "object M: TProbeForm\n  object A: TProbe\n  end\n  object a: TProbe\n  end\nend\n",
     "Line 4: A component named a already exists"},
    {"MissingEnd", "object M: TProbeForm\n  object A: TProbe\n    Count = 1\n  end\n",
     "Line 5: Unexpected end of text, 'end' of M expected"},
    {"UnterminatedString", "object M: TProbeForm\n  Caption = 'Form1\nend\n", "Line 2: Unterminated string"},
    {"OddHexDigits", "object M: TProbeForm\n  object A: TProbe\n    Data = {\n      0A1}\n  end\nend\n",
     "Line 4: Odd number of hex digits in binary value"},
    {"BadHexDigit", "object M: TProbeForm\n  object A: TProbe\n    Data = { 0G }\n  end\nend\n",
     "Line 3: Invalid character 'G' in binary value"},
    {"UnembeddedPicture", "object M: TProbeForm\n  object A: TProbe\n    Data = {@assets/x.bmp}\n  end\nend\n",
     "Line 3: Unresolved file reference in binary value (the build embeds it)"},
    {"UnclosedCollection",
     "object M: TProbeForm\n  object A: TProbe\n    Items = <\n      item\n      end\n  end\nend\n",
     "Line 6: 'item' or '>' expected"},
    {"UnclosedSet", "object M: TProbeForm\n  object A: TProbe\n    Flags = [a, b\n  end\nend\n",
     "Line 4: ',' or ']' expected"},
    {"ValueMissing", "object M: TProbeForm\n  Left =\n  Top = 1\nend\n", "Line 2: Value of Left expected"},
    {"BadNumber", "object M: TProbeForm\n  Left = 12px\nend\n", "Line 2: Invalid number"},
    {"NumberOutOfRange", "object M: TProbeForm\n  Left = 99999999999\nend\n",
     "Line 2: Invalid property value for Left"},
    {"NoObject", "\n\nLeft = 1\n", "Line 3: 'object' expected"},
    {"MissingColon", "object M TProbeForm\nend\n", "Line 1: ':' expected"},
    {"TextAfterEnd", "object M: TProbeForm\nend\nobject N: TProbeForm\nend\n", "Line 3: Text after the final 'end'"},
    {"LoadedFails",
     "object M: TProbeForm\n  object A: TProbe\n  end\n  object B: TProbe\n    FailLoaded = True\n  end\nend\n",
     "Line 4: cannot finish loading"},
};

// The label becomes part of the test's name, so GoogleTest needs it to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenDescriptionTest, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<TBrokenCase>& info) { return info.param.Label; });

}  // namespace
