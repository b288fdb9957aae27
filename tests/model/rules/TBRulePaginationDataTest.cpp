// A placed rule's pagination label read and written: the field name kept when the text has
// none, sizes only when given, and a size that does not read as a number left unset.

#include "TBRulePaginationData.h"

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
        {"FIELDNAME:::Layout$$$WIDTH:::150.5$$$HEIGHT:::80$$$", "Layout", 150.5, 80, "FIELDNAME:::Layout$$$WIDTH:::150.5$$$HEIGHT:::80$$$"},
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
        data.GetAsString(out);
        EXPECT_EQ(out.GetUTF8String(), std::string(c.out)) << c.in;
    }
}

}  // namespace
