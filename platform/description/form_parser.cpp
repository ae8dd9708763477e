// The text syntax of stored form descriptions: turns the text into TFormObject trees.
#include <cctype>
#include <cstdlib>

#include "skirmish/platform/description/form_parser.h"
#include "skirmish/platform/errors/exceptions.h"

namespace {

// Objects and collections nest by recursion; a hostile text of thousands of levels would
// overflow the stack. Real descriptions nest a handful of levels.
constexpr int kMaxNesting = 64;

// Reads the description by recursive descent, straight from the characters without a separate
// token stage. ParseRoot takes one object; ParseObject calls itself for nested objects and
// ParseProperty for settings, and ParseValue picks a reader by the value's first character, coming
// back to ParseProperty through the items of a collection. All of them share one cursor, its line
// number and a nesting count. The first fault throws EReadError with a line, and nothing tries to
// resume after it, so a parser serves for a single text.
class TParser {
public:
    // Only a view is kept, so the characters must outlive the parser.
    explicit TParser(std::string_view text) : text_(text) {}

    TFormObject ParseRoot()
    {
        // ParseObject notes its line before reading the keyword, so blanks have to be skipped
        // first or the root would report the line they start on.
        SkipBlanks();
        TFormObject root = ParseObject();
        SkipBlanks();
        if (!AtEnd())
            Fail("Text after the final 'end'");
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& what, int line = 0) const
    {
        throw EReadError(Format("Line %d: %s", line ? line : line_, what.c_str()));
    }

    bool AtEnd() const { return pos_ >= text_.size(); }
    // Past the end this yields '\0', which matches no syntax character, so most tests need no end
    // check; AtEnd tells the real end from a '\0' in the text.
    char Peek(size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }
    char Next()
    {
        // There is no bounds check here: the caller must have seen a character first. Counting
        // only '\n' makes a "\r\n" pair one line.
        const char c = text_[pos_++];
        if (c == '\n')
            ++line_;
        return c;
    }

    // Spaces, line breaks and // comments.
    void SkipBlanks()
    {
        while (!AtEnd()) {
            const char c = Peek();
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                Next();
            else if (c == '/' && Peek(1) == '/')
                while (!AtEnd() && Peek() != '\n')
                    Next();
            else
                break;
        }
    }

    // The cast matters because std::isalpha is undefined for negative values, which bytes above
    // 127 have where char is signed.
    static bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
    static bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

    std::string ReadIdent(const char* expected)
    {
        SkipBlanks();
        if (!IsIdentStart(Peek()))
            Fail(AtEnd() ? Format("Unexpected end of text, %s expected", expected) : Format("%s expected", expected));
        std::string ident;
        while (!AtEnd() && IsIdentChar(Peek()))
            ident += Next();
        return ident;
    }

    // Name or Name.Sub.Sub
    std::string ReadDottedName()
    {
        std::string name = ReadIdent("Property name");
        while (Peek() == '.') {
            Next();
            name += '.';
            // Checked here because ReadIdent would skip blanks and accept "Font. Name" as one
            // name.
            if (!IsIdentStart(Peek()))
                Fail("Property name expected after '.'");
            name += ReadIdent("Property name");
        }
        return name;
    }

    void Expect(char c)
    {
        SkipBlanks();
        if (Peek() != c || AtEnd())
            Fail(AtEnd() ? Format("Unexpected end of text, '%c' expected", c) : Format("'%c' expected", c));
        Next();
    }

    static bool SameWord(const std::string& a, const char* b)
    {
        // Only the first word is lowered, so the second must be given in lower case: "END" matches
        // "end".
        std::string_view w(b);
        if (a.size() != w.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != w[i])
                return false;
        return true;
    }

    // Looks at the next word without taking it.
    std::string PeekWord()
    {
        // The blanks are taken for good, only the word is left in place. The result is empty when
        // something other than a letter, digit or underscore follows.
        SkipBlanks();
        size_t p = pos_;
        std::string word;
        while (p < text_.size() && IsIdentChar(text_[p]))
            word += text_[p++];
        return word;
    }

    // Counts one level of objects or collections for as long as it lives.
    class TNestingLevel {
    public:
        explicit TNestingLevel(TParser& parser) : parser_(parser)
        {
            // Tested before counting: a constructor that throws gets no destructor call, so the
            // count stays balanced. With the limit at 64, the 64th level still opens and the 65th
            // fails.
            if (parser_.depth_ >= kMaxNesting)
                parser_.Fail(Format("Nested more than %d levels deep", kMaxNesting));
            ++parser_.depth_;
        }
        ~TNestingLevel() { --parser_.depth_; }
        TNestingLevel(const TNestingLevel&) = delete;
        TNestingLevel& operator=(const TNestingLevel&) = delete;

    private:
        TParser& parser_;
    };

    TFormObject ParseObject()
    {
        const TNestingLevel level(*this);
        TFormObject object;
        object.Line = line_;
        const std::string keyword = ReadIdent("'object'");
        if (!SameWord(keyword, "object"))
            Fail("'object' expected");
        object.Name = ReadIdent("Component name");
        Expect(':');
        object.ClassName = ReadIdent("Class name");
        for (;;) {
            SkipBlanks();
            if (AtEnd())
                Fail(Format("Unexpected end of text, 'end' of %s expected", object.Name.c_str()));
            // These two words are recognised before properties, in any letter case, so no property
            // name can begin with "end" or "object" as a whole word.
            const std::string word = PeekWord();
            if (SameWord(word, "end")) {
                ReadIdent("'end'");
                return object;
            }
            if (SameWord(word, "object")) {
                // Children and properties go to separate lists: each keeps its text order, but how
                // the two were interleaved is not kept.
                object.Children.push_back(ParseObject());
                continue;
            }
            object.Properties.push_back(ParseProperty());
        }
    }

    TFormProperty ParseProperty()
    {
        TFormProperty property;
        SkipBlanks();
        property.Line = line_;
        property.Name = ReadDottedName();
        Expect('=');
        // The value starts on the line of its name.
        while (Peek() == ' ' || Peek() == '\t')
            Next();
        // This has to precede ParseValue, which skips line breaks: with "Caption =" left empty, it
        // would take the name on the next line as the value.
        if (AtEnd() || Peek() == '\n' || Peek() == '\r')
            Fail(Format("Value of %s expected", property.Name.c_str()));
        property.Value = ParseValue();
        return property;
    }

    TFormValue ParseValue()
    {
        SkipBlanks();
        TFormValue value;
        value.Line = line_;
        const char c = Peek();
        if (AtEnd())
            Fail("Unexpected end of text, value expected");
        if (c == '\'' || c == '#') {
            value.Kind = TFormValue::TKind::String;
            value.Text = ParseString();
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '$') {
            value.Kind = TFormValue::TKind::Integer;
            value.Integer = ParseInteger();
        } else if (IsIdentStart(c)) {
            value.Kind = TFormValue::TKind::Identifier;
            value.Text = ReadDottedName();
        } else if (c == '[') {
            value.Kind = TFormValue::TKind::Set;
            value.Elements = ParseSet();
        } else if (c == '{') {
            value.Kind = TFormValue::TKind::Binary;
            value.Bytes = ParseBinary();
        } else if (c == '<') {
            value.Kind = TFormValue::TKind::Collection;
            value.Items = ParseCollection();
        } else {
            Fail(Format("Invalid value starting with '%c'", c));
        }
        return value;
    }

    int64_t ParseInteger()
    {
        bool negative = false;
        if (Peek() == '-' || Peek() == '+')
            negative = Next() == '-';
        int base = 10;
        if (Peek() == '$') {
            Next();
            base = 16;
        }
        std::string digits;
        while (!AtEnd() && std::isxdigit(static_cast<unsigned char>(Peek())) &&
               (base == 16 || std::isdigit(static_cast<unsigned char>(Peek()))))
            digits += Next();
        // Decimal reading stops at the first non-digit, so "12AB" leaves 'A' and "1.5" leaves '.',
        // and both are refused here rather than cut short.
        if (digits.empty() || IsIdentChar(Peek()) || Peek() == '.')
            Fail("Invalid number");
        // Sixteen hex digits exactly fill 64 bits and sixteen decimal digits stay far below that,
        // so strtoull cannot overflow. Leading zeros count towards the limit.
        if (digits.size() > 16)
            Fail("Number too large");
        // In unsigned arithmetic: -$8000000000000000 is the smallest 64-bit value, and
        // 16 hex digits wrap into the negative values as two's complement, without overflow.
        const uint64_t magnitude = std::strtoull(digits.c_str(), nullptr, base);
        return static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
    }

    // 'text' pieces, #code characters, joined directly or with + (also across lines).
    std::string ParseString()
    {
        std::string text;
        for (;;) {
            if (Peek() == '\'') {
                const int startLine = line_;
                Next();
                for (;;) {
                    if (AtEnd() || Peek() == '\n' || Peek() == '\r')
                        Fail("Unterminated string", startLine);
                    const char ch = Next();
                    if (ch == '\'') {
                        // A doubled quote stands for one: in 'It''s' the second quote is dropped,
                        // the first is appended, and the text becomes It's.
                        if (Peek() != '\'')
                            break;
                        Next();
                    }
                    text += ch;
                }
            } else if (Peek() == '#') {
                Next();
                std::string digits;
                while (std::isdigit(static_cast<unsigned char>(Peek())))
                    digits += Next();
                // The length test comes first, so atoi sees at most three digits. #65 gives 'A',
                // while #256 and #0065 are refused.
                if (digits.empty() || digits.size() > 3 || std::atoi(digits.c_str()) > 255)
                    Fail("Invalid character code");
                text += static_cast<char>(std::atoi(digits.c_str()));
            } else {
                // A '+' joins the next piece, possibly on the next line.
                const size_t savedPos = pos_;
                const int savedLine = line_;
                SkipBlanks();
                if (Peek() == '+') {
                    Next();
                    SkipBlanks();
                    if (Peek() == '\'' || Peek() == '#')
                        continue;
                    Fail("String expected after '+'");
                }
                // Without a '+' the string ended before those blanks. Position and line go back
                // together, or the line breaks would be counted twice.
                pos_ = savedPos;
                line_ = savedLine;
                return text;
            }
        }
    }

    std::vector<std::string> ParseSet()
    {
        Next();  // [
        std::vector<std::string> elements;
        SkipBlanks();
        if (Peek() == ']') {
            Next();
            return elements;
        }
        for (;;) {
            // A comma always leads back here, so "[a,]" fails on the bracket. Repeated elements
            // are kept as written.
            elements.push_back(ReadIdent("Set element"));
            SkipBlanks();
            if (Peek() == ',') {
                Next();
                continue;
            }
            if (Peek() == ']') {
                Next();
                return elements;
            }
            Fail(AtEnd() ? "Unexpected end of text, ']' expected" : "',' or ']' expected");
        }
    }

    std::vector<uint8_t> ParseBinary()
    {
        const int startLine = line_;
        Next();  // {
        SkipBlanks();
        if (Peek() == '@')
            Fail("Unresolved file reference in binary value (the build embeds it)");
        std::vector<uint8_t> bytes;
        // Holds the high digit until its partner arrives, -1 meaning none. Blanks between the two
        // do not matter: "4 A" gives 4 * 16 + 10 = 74.
        int pending = -1;
        for (;;) {
            SkipBlanks();
            if (AtEnd())
                Fail("Unexpected end of text, '}' expected", startLine);
            const char c = Next();
            if (c == '}')
                break;
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                Fail(Format("Invalid character '%c' in binary value", c));
            const int digit = std::isdigit(static_cast<unsigned char>(c))
                                  ? c - '0'
                                  : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
            if (pending < 0)
                pending = digit;
            else {
                bytes.push_back(static_cast<uint8_t>(pending * 16 + digit));
                pending = -1;
            }
        }
        if (pending >= 0)
            Fail("Odd number of hex digits in binary value");
        return bytes;
    }

    std::vector<std::vector<TFormProperty>> ParseCollection()
    {
        // Item properties may hold collections again, so these levels count together with those of
        // objects.
        const TNestingLevel level(*this);
        const int startLine = line_;
        Next();  // <
        std::vector<std::vector<TFormProperty>> items;
        for (;;) {
            SkipBlanks();
            if (AtEnd())
                Fail("Unexpected end of text, '>' expected", startLine);
            if (Peek() == '>') {
                Next();
                return items;
            }
            const std::string word = ReadIdent("'item' or '>'");
            if (!SameWord(word, "item"))
                Fail("'item' or '>' expected");
            std::vector<TFormProperty> item;
            for (;;) {
                SkipBlanks();
                if (AtEnd())
                    Fail("Unexpected end of text, 'end' of item expected");
                // An item closed at once is still added, as an empty property list.
                if (SameWord(PeekWord(), "end")) {
                    ReadIdent("'end'");
                    break;
                }
                item.push_back(ParseProperty());
            }
            items.push_back(std::move(item));
        }
    }

    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
    int depth_ = 0;  // objects and collections open around the current position
};

}  // namespace

// The tree holds copies of the names and values, so the text is needed only during the call.
TFormObject ParseFormDescription(std::string_view text) { return TParser(text).ParseRoot(); }
