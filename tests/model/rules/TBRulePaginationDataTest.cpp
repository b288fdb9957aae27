// A placed rule's pagination label read and written: the field name kept when the text has
// none, sizes only when given, a size that does not read as a number left unset, and a field
// name that would not read back refused.

#include "TBRulePaginationData.h"
#include "TBStringPairPacker.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TBRulePaginationDataTest, TheLabelTextGivesTheFieldAndTheSizesItHolds)
{
    struct Case {
        const char* in;
        const char* field;
        double width;
        double height;
        const char* out;
    };
    const Case cases[] = {
        {"FIELDNAME:::Layout$$$WIDTH:::150.5$$$HEIGHT:::80$$$", "Layout", 150.5, 80,
         "FIELDNAME:::Layout$$$WIDTH:::150.5$$$HEIGHT:::80$$$"},
        {"HEIGHT:::80$$$FIELDNAME:::Layout$$$", "Layout", -1, 80, "FIELDNAME:::Layout$$$HEIGHT:::80$$$"},
        {"", "Kept", -1, -1, "FIELDNAME:::Kept$$$"},
        // Unreadable or cut off: no size rather than a size of 0.
        {"FIELDNAME:::Layout$$$WIDTH:::wide$$$HEIGHT:::80", "Layout", -1, -1, "FIELDNAME:::Layout$$$"},
    };
    for (const Case& c : cases) {
        TBRulePaginationData data;
        data.fFieldName = PMString("Kept");
        data.SetFromString(PMString(c.in));
        EXPECT_EQ(data.fFieldName, PMString(c.field)) << c.in;
        EXPECT_EQ(data.GetWidth(), PMReal(c.width)) << c.in;
        EXPECT_EQ(data.GetHeight(), PMReal(c.height)) << c.in;
        EXPECT_EQ(data.HasSize(), c.width != -1 && c.height != -1 ? kTrue : kFalse) << c.in;
        PMString out;
        EXPECT_TRUE(data.GetAsString(out)) << c.in;
        EXPECT_EQ(out.GetUTF8String(), std::string(c.out)) << c.in;
    }
}

TEST(TBRulePaginationDataTest, AFieldNameHoldingTheSeparatorsIsNotWritten)
{
    TBRulePaginationData data;
    data.SetFromString(PMString("FIELDNAME:::Rule$$$WIDTH:::100$$$"));
    PMString out("kept");
    for (const char* name : {"a:::b", "a$$$b", "WIDTH:::5$$$"}) {
        data.fFieldName = PMString(name);
        EXPECT_FALSE(data.GetAsString(out)) << name;
        EXPECT_EQ(out, PMString("kept")) << name;
    }
}

// Names ending in "$" (a price field "Price$", a currency "US$$") come back whole.
TEST(TBRulePaginationDataTest, AFieldNameEndingInADollarReadsBackWhole)
{
    for (const char* name : {"Price$", "US$$", "$", "a$$b$"}) {
        TBRulePaginationData data;
        data.SetFromString(PMString("WIDTH:::12$$$"));
        data.fFieldName = PMString(name);
        PMString out;
        ASSERT_TRUE(data.GetAsString(out)) << name;
        TBRulePaginationData read;
        read.SetFromString(out);
        EXPECT_EQ(read.fFieldName, PMString(name)) << out.GetUTF8String();
        EXPECT_EQ(read.GetWidth(), PMReal(12)) << out.GetUTF8String();
    }
}

TEST(TBStringPairPackerTest, PairsAreFoundByKeyUpToTheirEnd)
{
    TBStringPairPacker packer;
    packer.Pack("FIELDNAME", PMString("Rule"));
    packer.Pack("WIDTH", PMReal(100));
    packer.Pack("EMPTY", PMString());
    EXPECT_EQ(packer.GetText().GetUTF8String(), "FIELDNAME:::Rule$$$WIDTH:::100$$$EMPTY:::$$$");
    PMString text("unchanged");
    PMReal number(-1);
    EXPECT_TRUE(packer.Unpack("WIDTH", number));
    EXPECT_EQ(number, PMReal(100));
    EXPECT_FALSE(packer.Unpack("HEIGHT", text));
    EXPECT_EQ(text, PMString("unchanged"));
    const TBStringPairPacker cut(PMString("FIELDNAME:::Rule$$$WIDTH:::100"));
    number = -1;
    EXPECT_FALSE(cut.Unpack("WIDTH", number)) << "no end: absent";
    EXPECT_EQ(number, PMReal(-1));
    EXPECT_TRUE(cut.Unpack("FIELDNAME", text));
    EXPECT_EQ(text, PMString("Rule"));
}

}  // namespace
