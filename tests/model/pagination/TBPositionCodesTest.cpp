// Reading script-label parameters and the group and field of a repeat-per-record code.

#include "TBPositionCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Parameters are taken off the front of a text one at a time until none is left, and each call
// shortens the text it is given, so the helper works on its own copy. The second test reads the
// group in round brackets and the field in square ones from the same code, in either order, with
// an empty string for a part that is absent or not closed.
std::vector<std::string> Parameters(const char* text)
{
    PMString rest(text), parameter;
    std::vector<std::string> found;
    while (TBPositionCodes::GetParameterFromString(rest, parameter)) found.push_back(parameter.GetPlatformString());
    return found;
}

TEST(TBPositionCodesTest, ParametersAreSplitAtCommasAndQuotedOnlyWhenTheyBeginWithAQuote)
{
    using List = std::vector<std::string>;
    // Quotes let a comma be a value: here it is the second parameter and not a separator.
    EXPECT_EQ(Parameters("Colours,','"), (List{"Colours", ","}));
    // Only a parameter that begins with a quote is quoted: the separator is a space and a quote.
    EXPECT_EQ(Parameters("Colours, ','"), (List{"Colours", " '", "'"}));
    // The comma after the closing quote is taken with the parameter, but the space behind it is
    // kept and belongs to the next one.
    EXPECT_EQ(Parameters("'a,b', c"), (List{"a,b", " c"}));
    // A doubled quote does not end the parameter, and both quotes stay in the result.
    EXPECT_EQ(Parameters("'It''s', 2"), (List{"It''s", " 2"}));
    // Without a closing quote the text is taken as it stands, opening quote included.
    EXPECT_EQ(Parameters("'open"), (List{"'open"}));
    // Nothing between two commas is still a parameter, while an empty text has none at all.
    EXPECT_EQ(Parameters("a,,b"), (List{"a", "", "b"}));
    EXPECT_EQ(Parameters(""), List{});
}

TEST(TBPositionCodesTest, AGroupAndAFieldInOneCodeAreEachReadAlone)
{
    struct Case {
        const char* code;
        const char* group;
        const char* field;
    };
    const Case cases[] = {
        {"ALL(Brand)[Colour]", "Brand", "Colour"}, {"  ALL(Shoes)  ", "Shoes", ""}, {"ALL[Colour]", "", "Colour"},
        {"ALL[Colour](Brand)", "Brand", "Colour"}, {"ALL(Brand", "", ""},           {"ALL", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TBPositionCodes::GetGroupNameFromAllPositionIndexString(PMString(c.code)).GetPlatformString(),
                  c.group)
            << c.code;
        EXPECT_EQ(TBPositionCodes::GetFieldNameFromPositionIndexString(PMString(c.code)).GetPlatformString(), c.field)
            << c.code;
    }
    // This test wants "ALL" in capitals at the very start. The readers above do accept leading
    // spaces, so a caller must strip a code before asking.
    EXPECT_TRUE(TBPositionCodes::IsAllPositionIndex(PMString("ALL(Brand)")));
    EXPECT_FALSE(TBPositionCodes::IsAllPositionIndex(PMString("all(Brand)")));
    EXPECT_FALSE(TBPositionCodes::IsAllPositionIndex(PMString(" ALL")));
}

}  // namespace
