// Records of fields packed into one string and read back by position.

#include "FlattenDataString.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Checks that texts closed by a separator read back by position counted from 1, and that whole
// records sit in a list the same way. One helper appends and closes each value, another reads a
// field back and turns a failed read into nullopt, so the table can tell an absent field from an
// empty one.
PMString FlattenTestText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

std::optional<std::string> FieldOf(const FlattenDataString& data, int32 n)
{
    PMString out;
    if (!data.GetField(n, out)) return std::nullopt;
    return out.GetUTF8String();
}

FlattenDataString RecordOf(const std::vector<const char*>& values)
{
    FlattenDataString record;
    for (const char* value : values) {
        // EndField follows the last value too, so A, B, C leave three separators: field 4 is the
        // empty text behind the third, and field 5 is the first to fail.
        record.AppendField(FlattenTestText(value));
        record.EndField();
    }
    return record;
}

}  // namespace

TEST(FlattenDataStringTest, FieldsReadBackByPosition)
{
    struct Case {
        const char* name;
        FlattenDataString data;
        std::vector<std::optional<std::string>> fields;  // fields 1, 2, ...
    };
    const std::vector<Case> cases = {
        {"A, B, C: then one empty field, then none", RecordOf({"A", "B", "C"}), {"A", "B", "C", "", std::nullopt}},
        {"an empty value keeps its place", RecordOf({"A", "", "C"}), {"A", "", "C", "", std::nullopt}},
        {"no separator: the text itself", FlattenDataString(FlattenTestText("plain")), {"plain", std::nullopt}},
        {"an empty text has no field", FlattenDataString(), {std::nullopt}},
    };
    for (const Case& c : cases)
        for (size_t i = 0; i < c.fields.size(); ++i)
            EXPECT_EQ(FieldOf(c.data, static_cast<int32>(i + 1)), c.fields[i]) << c.name << ", field " << i + 1;
    EXPECT_EQ(RecordOf({"A", "B"}).GetData().GetUTF8String(), "A[<@fNULLf@>]B[<@fNULLf@>]");
}

TEST(FlattenDataStringTest, RecordsOfAListReadBackAndAMissingOneLeavesTheRecord)
{
    FlattenDataString list;
    for (const auto& values : {std::vector<const char*>{"SKU", "TB-100", "DE"}, {"SKU", "TB-200", "FR"}}) {
        FlattenDataString record = RecordOf(values);
        // The record is closed before it joins the list, so two records also leave an empty third,
        // and only the fourth read fails.
        record.EndRecord();
        list.AppendRecord(record);
    }
    FlattenDataString record;
    ASSERT_TRUE(list.GetRecord(1, record));
    EXPECT_EQ(FieldOf(record, 2), "TB-100");
    ASSERT_TRUE(list.GetRecord(2, record));
    EXPECT_EQ(FieldOf(record, 3), "FR");
    ASSERT_TRUE(list.GetRecord(3, record)) << "after the closing separator: an empty record";
    EXPECT_FALSE(record.HasData());
    // Record 3 came back empty, so a marker text is needed to show that the failed read leaves its
    // output untouched.
    record.Set(FlattenTestText("kept"));
    EXPECT_FALSE(list.GetRecord(4, record));
    EXPECT_EQ(record.GetData().GetUTF8String(), "kept");
}
