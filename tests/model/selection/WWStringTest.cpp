// Spaces stripped from the other vendor's catalogue keys: U+0020 only, by kind.

#include "WWString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WWStringTest, OnlySpacesAreStrippedByKind)
{
    struct Case {
        std::u16string text;
        WWString::WhitespaceType kind;
        std::u16string stripped;
    };
    // Tabs are not spaces here: in "\tab\t" they stand at both ends, so nothing goes, and "\t a
    // \t" loses just its two inner spaces. A text of spaces alone becomes empty for each kind, and
    // a kind outside the enumeration, such as 7, leaves the text as it is.
    const Case cases[] = {
        {u"  ab c  ", WWString::kTrailingWhitespace, u"  ab c"},
        {u"  ab c  ", WWString::kLeadingWhitespace, u"ab c  "},
        {u"  ab c  ", WWString::kLeadingAndTrailingWhitespace, u"ab c"},
        {u"  ab c  ", WWString::kAllWhitespace, u"abc"},
        {u"\tab\t", WWString::kLeadingAndTrailingWhitespace, u"\tab\t"},
        {u"\t a \t", WWString::kAllWhitespace, u"\ta\t"},
        {u"   ", WWString::kLeadingWhitespace, u""},
        {u"   ", WWString::kTrailingWhitespace, u""},
        {u"   ", WWString::kLeadingAndTrailingWhitespace, u""},
        {u"   ", WWString::kAllWhitespace, u""},
        {u" a ", static_cast<WWString::WhitespaceType>(7), u" a "},
        {u"", WWString::kAllWhitespace, u""},
    };
    for (const Case& c : cases) {
        // Stripping works in place, so each case gets its own WWString.
        WWString text{std::u16string_view(c.text)};
        text.StripWhiteSpace(c.kind);
        EXPECT_EQ(text.Units(), c.stripped) << static_cast<int>(c.kind);
    }
    EXPECT_TRUE(kNullWWString.Units().empty());
}

}  // namespace
