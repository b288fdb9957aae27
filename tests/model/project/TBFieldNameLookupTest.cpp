// Fields found by name across the records of one pass: the position remembered from one
// record serves the next, and a record of another field order is searched as before.

#include "TBFieldNameLookup.h"
#include "records/RecordFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(TBFieldNameLookup, FindsEachRecordsOwnFieldWhateverItsOrder)
{
    RecordFixture fixture;
    auto first = Hold(fixture.Record("1", {{"Name", "Lamp"}, {"Price", "10"}}));
    auto same = Hold(fixture.Record("2", {{"Name", "Desk"}, {"Price", "20"}}));
    auto swapped = Hold(fixture.Record("3", {{"Price", "30"}, {"Name", "Chair"}}));
    auto fewer = Hold(fixture.Record("4", {{"Name", "Stool"}}));
    TBFieldNameLookup lookup;
    const struct {
        ITBRecord* fRecord;
        const char* fName;
        const char* fContent;  // nullptr: no such field
    } cases[] = {
        {first.get(), "Price", "10"},     {same.get(), "Price", "20"},  {swapped.get(), "Price", "30"},
        {swapped.get(), "name", "Chair"}, {same.get(), "NAME", "Desk"}, {fewer.get(), "Price", nullptr},
        {first.get(), "Weight", nullptr},
    };
    for (const auto& c : cases) {
        ITBField* found = lookup.Find(c.fRecord, PMString(c.fName));
        if (!c.fContent) {
            EXPECT_EQ(found, nullptr) << c.fName;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.fName;
        EXPECT_EQ(found->GetContent().GetUTF8String(), c.fContent) << c.fName;
        EXPECT_EQ(found, c.fRecord->GetFieldByName(PMString(c.fName)));
    }
}

}  // namespace
