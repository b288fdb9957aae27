// Proposing a field definition for a column of records without definitions: the type and
// number format from the values, the key flag, the name, and the price recogniser.

#include "ModelHostTest.h"

#include "ColumnDataAnalysis.h"
#include "ITBFieldDefinition.h"
#include "ITBRecordList.h"
#include "PriceField.h"
#include "TBField.h"
#include "TBID.h"
#include "TBNumericOptions.h"
#include "TBPlugIn.h"
#include "TBRecord.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr PluginID kColumnDataAnalysisTestPlugin{0xFE0310};
// The tests need a record list without opening a project, so this boss carries the record list
// implementation and nothing else.
constexpr ClassID kTestRecordListBoss{0xFE0311};

// The table is a function-local static, so the returned reference stays valid after the call.
const PlugInResources& ColumnDataAnalysisTestResources()
{
    static const PlugInResources resources{
        kColumnDataAnalysisTestPlugin,
        "Column analysis tests",
        {{kTestRecordListBoss, kInvalidClass, {{IID_ITBRECORDLIST, kTBRecordListImpl}}}},
        {},
        {},
        {},
    };
    return resources;
}

// In each mask the pattern before the semicolon is for positive values and the one after it for
// negative values. Under the dollar mask 3 is shown as $3.00 and -4.1 as -$4.10.
const char kWholeNumberMask[] = "#.;-#.";
const char kDollarMask[] = "$###,###.##;-$###,###.##";
const char kPoundMask[] = "\u00A3###,###.##;-\u00A3###,###.##";

class ColumnDataAnalysisTest : public ModelHostTest {
protected:
    ColumnDataAnalysisTest() : ModelHostTest("columns") {}

    // Records() creates its list by class ID, so the boss has to be registered before a test body
    // calls it.
    void HostStarted() override { RegisterPlugInResources(ColumnDataAnalysisTestResources()); }

    // One record per value, the value in field 1 behind a field 0 of its own.
    InterfacePtr<ITBRecordList> Records(const std::vector<std::string>& values) const
    {
        InterfacePtr<ITBRecordList> list(
            static_cast<ITBRecordList*>(CreateObject(kTestRecordListBoss, IID_ITBRECORDLIST)));
        for (const std::string& value : values) {
            // The loop holds its own reference while the record is filled and appended, then gives
            // it up. From then on the list's reference keeps the record alive.
            ITBRecord* record = new TBRecord;
            record->AddRef();
            record->AddField(new TBField("Code", "x"));
            // The value field has no name of its own, so a proposed name has to come from a header
            // row or from the column's position.
            record->AddField(new TBField("", value));
            list->Append(record);
            record->Release();
        }
        return list;
    }
};

// Runs the analysis over whole columns. A single value that is neither a whole number nor a price
// makes the column text, as "abc" does next to "12".
TEST_F(ColumnDataAnalysisTest, TypeAndFormatFollowTheValues)
{
    struct Case {
        std::vector<std::string> fValues;
        ITBFieldDefinition::eFieldType fType;
        const char* fMask;  // null: not checked (alpha)
    };
    // A fraction among whole numbers does not force a price mask: "12", "3.5", "9" still gets the
    // whole-number one. The currency depends on order: with the pound value last the mask shows
    // pounds, with it first the later plain values bring back the dollar default. Blanks around a
    // whole number are accepted, but one after a fraction is not, so "12 " is numeric and "12.5 "
    // is text.
    const Case cases[] = {
        {{"12", "7", "300"}, ITBFieldDefinition::kNumeric, kWholeNumberMask},
        {{"12", "3.5", "9"}, ITBFieldDefinition::kNumeric, kWholeNumberMask},
        {{"12 ", " 7"}, ITBFieldDefinition::kNumeric, kWholeNumberMask},
        // The last value examined names the currency.
        {{"12.50", "-4.25",
          "\u00A3"
          "3"},
         ITBFieldDefinition::kNumeric,
         kPoundMask},
        {{"\u00A3"
          "3",
          "12.50", "-4.25"},
         ITBFieldDefinition::kNumeric,
         kDollarMask},
        {{"12.50", "-4.25", "$3"}, ITBFieldDefinition::kNumeric, kDollarMask},
        {{"4.00\u20AC", "1.5"}, ITBFieldDefinition::kNumeric, kDollarMask},
        {{"1",
          "\u20AC"
          "4.00"},
         ITBFieldDefinition::kNumeric,
         "\u20AC###,###.##;-\u20AC###,###.##"},
        {{"12", "1,234.00"}, ITBFieldDefinition::kAlpha, nullptr},
        {{"12.5 "}, ITBFieldDefinition::kAlpha, nullptr},
        {{"abc", "12"}, ITBFieldDefinition::kAlpha, nullptr},
        {{"12", ""}, ITBFieldDefinition::kAlpha, nullptr},
        {{"", "  "}, ITBFieldDefinition::kAlpha, nullptr},
        // Dates and times are text.
        {{"2021-05-03", "2021-06-01"}, ITBFieldDefinition::kAlpha, nullptr},
        {{"03/05/2021"}, ITBFieldDefinition::kAlpha, nullptr},
        {{"3.5.2021"}, ITBFieldDefinition::kAlpha, nullptr},
        {{"12:30"}, ITBFieldDefinition::kAlpha, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fValues.back());
        InterfacePtr<ITBRecordList> list(Records(c.fValues));
        // The three flags are, in order: the first record is a header, the column is text whatever
        // it holds, and uniqueness is to be checked for the key flag.
        ColumnDataAnalysis analysis(0, 0, 0);
        // Columns count from 0, so 1 picks the value and skips the "Code" field that Records()
        // puts in front.
        analysis.BuildFromRecordList(list.get(), 1);
        ITBFieldDefinition* definition = analysis.AnalyseData();
        ASSERT_TRUE(definition);
        EXPECT_EQ(definition->GetType(), c.fType);
        if (c.fMask) {
            EXPECT_EQ(definition->GetNumericOptions().GetMask().GetUTF8String(), c.fMask);
        }
        // The fallback name counts from 1 while the logical position counts from 0, so column 1 is
        // "Field 2" at position 1.
        EXPECT_EQ(definition->GetName().GetUTF8String(), "Field 2");
        EXPECT_EQ(definition->GetLogicalPosition(), 1);
        EXPECT_FALSE(definition->IsKeyField());
    }
}

// A column proposed as prices shows each value with the sign it was written with.
TEST_F(ColumnDataAnalysisTest, PricesOfTheProposedFormatKeepTheirSign)
{
    // The minus sign may stand before or after the number. The dollar sign in the third value is
    // not what selects the mask here, since the last value carries no symbol and dollars are the
    // default.
    InterfacePtr<ITBRecordList> list(Records({"1.50-", "2.25", "$3", "-4.10"}));
    ColumnDataAnalysis analysis(0, 0, 0);
    analysis.BuildFromRecordList(list.get(), 1);
    ITBFieldDefinition* definition = analysis.AnalyseData();
    ASSERT_TRUE(definition);
    ASSERT_EQ(definition->GetType(), ITBFieldDefinition::kNumeric);
    ASSERT_EQ(definition->GetNumericOptions().GetMask().GetUTF8String(), kDollarMask);

    std::vector<std::string> shown;
    std::vector<double> reals;
    for (int32 i = 0; i < list->Length(); ++i) {
        ITBField* field = list->GetAt(i)->GetFieldByIndex(1);
        // The formatted text has to be created before it is read. It follows the definition that
        // AnalyseData() attached to the field, so the test sets none itself.
        field->CreateFormattedContent(list->GetAt(i));
        shown.push_back(field->GetFormattedContent().GetUTF8String());
        reals.push_back(ToDouble(field->GetContentAsReal()));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"-$1.50", "$2.25", "$3.00", "-$4.10"}));
    // The doubles are compared exactly, so each content has to convert to the same value as its
    // literal.
    EXPECT_EQ(reals, (std::vector<double>{-1.5, 2.25, 3.0, -4.1}));
}

// The same kind of values gives a numeric column in the first test; the second flag alone makes
// the difference here.
TEST_F(ColumnDataAnalysisTest, TextOnlyColumnsAreAlphaWhateverTheyHold)
{
    InterfacePtr<ITBRecordList> list(Records({"12", "7"}));
    ColumnDataAnalysis analysis(0, 1, 0);
    analysis.BuildFromRecordList(list.get(), 1);
    ITBFieldDefinition* definition = analysis.AnalyseData();
    ASSERT_TRUE(definition);
    EXPECT_EQ(definition->GetType(), ITBFieldDefinition::kAlpha);
}

// Uniqueness is judged on the sorted values. Equality respects case, so "A" and "a" are distinct,
// yet the sort ignores case and may put "a" between two "A"s. Comparing neighbours alone would
// then miss the duplicate.
TEST_F(ColumnDataAnalysisTest, KeyFlagNeedsDistinctValuesOfSimilarLength)
{
    // Fifteen characters against one is too large a difference in length for a key. Sorted, this
    // value lies between "a" and "c" and is measured, but next to "a" alone it comes last and is
    // not.
    const std::string fifteen(15, 'b');
    struct Case {
        std::vector<std::string> fValues;
        bool fUnique;
    };
    const Case cases[] = {
        {{"A", "B", "a"}, true},
        {{"A", "B", "A"}, false},
        // The same value twice, with a value equal but for case sorted between them.
        {{"A", "a", "A"}, false},
        {{"x", "X", "y", "x"}, false},
        {{"only"}, true},
        {{"a", fifteen, "c"}, false},
        // The last value in sorted order is not measured.
        {{"a", fifteen}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fValues.back());
        InterfacePtr<ITBRecordList> list(Records(c.fValues));
        ColumnDataAnalysis analysis(0, 1, 1);
        analysis.BuildFromRecordList(list.get(), 1);
        ITBFieldDefinition* definition = analysis.AnalyseData();
        ASSERT_TRUE(definition);
        EXPECT_EQ(analysis.GetUnique() != 0, c.fUnique);
        EXPECT_EQ(definition->IsKeyField() != 0, c.fUnique);
    }

    InterfacePtr<ITBRecordList> list(Records({"A", "B"}));
    // "A" and "B" would pass as a key, so the missing flag can only come from the third argument
    // being 0.
    ColumnDataAnalysis unchecked(0, 1, 0);
    unchecked.BuildFromRecordList(list.get(), 1);
    ASSERT_TRUE(unchecked.AnalyseData());
    EXPECT_FALSE(unchecked.AnalyseData()->IsKeyField()) << "uniqueness is decided only when asked for";
}

// Follows one definition through its references: the analysis holds one, each value field holds
// one, and the header field gets none.
TEST_F(ColumnDataAnalysisTest, HeaderRowNamesTheColumnAndEveryValueSharesTheDefinition)
{
    InterfacePtr<ITBRecordList> list(Records({"Price", "1.50", "2.25"}));
    ITBField* header = list->GetAt(0)->GetFieldByIndex(1);
    ITBField* first = list->GetAt(1)->GetFieldByIndex(1);
    ITBField* second = list->GetAt(2)->GetFieldByIndex(1);
    // Declared outside the block so that the definition can still be examined once the analysis is
    // destroyed. The pointer owns nothing; the two value fields keep the definition alive.
    ITBFieldDefinition* definition = nullptr;
    {
        ColumnDataAnalysis analysis(1, 0, 1);
        analysis.BuildFromRecordList(list.get(), 1);
        definition = analysis.AnalyseData();
        ASSERT_TRUE(definition);
        EXPECT_EQ(analysis.GetName().GetUTF8String(), "Price");
        EXPECT_EQ(definition->GetName().GetUTF8String(), "Price");
        EXPECT_EQ(definition->GetType(), ITBFieldDefinition::kNumeric);
        EXPECT_TRUE(definition->IsKeyField());
        EXPECT_EQ(definition->GetRefCount(), 3) << "the analysis and the two values";

        // Analysing again takes the header row only once.
        definition = analysis.AnalyseData();
        // A second run must neither consume "1.50" as another header nor leave extra references
        // behind, so the name stays "Price" and the count stays 3.
        ASSERT_TRUE(definition);
        EXPECT_EQ(definition->GetName().GetUTF8String(), "Price");
        EXPECT_EQ(first->GetFieldDefinition(), definition);
        EXPECT_EQ(definition->GetRefCount(), 3);
    }
    EXPECT_EQ(header->GetFieldDefinition(), nullptr);
    EXPECT_EQ(first->GetFieldDefinition(), definition);
    EXPECT_EQ(second->GetFieldDefinition(), definition);
    // Three references less the one held by the destroyed analysis leaves those of the two value
    // fields.
    EXPECT_EQ(definition->GetRefCount(), 2) << "the analysis let its reference go";
}

TEST_F(ColumnDataAnalysisTest, ColumnsBeyondShortRecordsAndEmptyColumns)
{
    // Short records get empty fields up to the column, and an empty value is text.
    InterfacePtr<ITBRecordList> list(Records({"1", "2"}));
    ASSERT_EQ(list->GetAt(0)->GetNumberOfFields(), 2);
    ColumnDataAnalysis analysis(0, 0, 0);
    analysis.BuildFromRecordList(list.get(), 3);
    // The padding is done by BuildFromRecordList(), before any analysis: column 3 needs indexes 0
    // to 3, so two fields are added to the two each record had.
    EXPECT_EQ(list->GetAt(0)->GetNumberOfFields(), 4);
    EXPECT_EQ(list->GetAt(1)->GetNumberOfFields(), 4);
    ITBFieldDefinition* definition = analysis.AnalyseData();
    ASSERT_TRUE(definition);
    EXPECT_EQ(definition->GetType(), ITBFieldDefinition::kAlpha);
    EXPECT_EQ(definition->GetName().GetUTF8String(), "Field 4");

    InterfacePtr<ITBRecordList> none(Records({}));
    ColumnDataAnalysis empty(0, 0, 0);
    empty.BuildFromRecordList(none.get(), 0);
    // Without any record there is nothing to propose, so callers have to expect a null definition.
    EXPECT_EQ(empty.AnalyseData(), nullptr);

    // Only a header: no values are left, which reads as an all-price column.
    InterfacePtr<ITBRecordList> headerOnly(Records({"Amount"}));
    ColumnDataAnalysis header(1, 0, 0);
    header.BuildFromRecordList(headerOnly.get(), 1);
    definition = header.AnalyseData();
    ASSERT_TRUE(definition);
    EXPECT_EQ(definition->GetType(), ITBFieldDefinition::kNumeric);
    EXPECT_EQ(definition->GetNumericOptions().GetMask().GetUTF8String(), kDollarMask);
}

// IsPrice() answers 2 for a price and 0 for anything else. The symbol is kept even when the text
// is rejected later on, as "$$3" and "$" show.
TEST(PriceFieldTest, RecognisesPricesElementByElement)
{
    struct Case {
        const char* fText;
        int32 fPrice;
        const char* fSymbol;
    };
    // Blanks may lead or stand between sign, symbol and digits, but may not trail. A point needs
    // digits after it though not before it, so ".5" passes and "12." fails. The literals after
    // \xA3 and \x80 are split because a hex escape would otherwise take the following digit as
    // part of itself.
    const Case cases[] = {
        {"1.50-", 2, ""},
        {".5", 2, ""},
        {"1-", 0, ""},
        {"12.", 0, ""},
        {"$3", 2, "$"},
        {"3$", 2, "$"},
        {"+$3.00", 2, "$"},
        {"- $ 3.00", 2, "$"},
        {"  USD12", 2, "USD"},
        {"GBP 1", 2, "GBP"},
        {"\xA3"
         "5",
         2, "\xA3"},
        {"\x80"
         "5.1",
         2, "\x80"},
        {"12", 2, ""},
        {"3.00 ", 0, ""},
        {"$$3", 0, "$"},
        {"1.2.3", 0, ""},
        {"", 0, ""},
        {"$", 0, "$"},
        {"--1.0", 0, ""},
        {"1,000", 0, ""},
        {"EUR 3", 0, ""},
        {"3 4", 0, ""},
    };
    // One recogniser serves all cases on purpose: each call has to clear what the previous one
    // found, or "12" would still report the symbol of the case before it.
    PriceField recogniser;
    for (const Case& c : cases) {
        EXPECT_EQ(recogniser.IsPrice(c.fText), c.fPrice) << c.fText;
        EXPECT_STREQ(recogniser.GetCurrencySymbol(), c.fSymbol) << c.fText;
    }
    // GetValue() refers to the text last given to IsPrice(), so the test stops here if that text
    // is not recognised.
    ASSERT_EQ(recogniser.IsPrice("$ 12.25"), 2);
    EXPECT_DOUBLE_EQ(recogniser.GetValue(), 12.25);
}

TEST(ColumnDataAnalysisValueTest, WholeNumbersAndOrder)
{
    struct Case {
        const char* fContent;
        int16 fInteger;
        int16 fContentKind;
    };
    // DetermineContent() gives 1 for a whole number, 3 for a price and 0 for other text. A signed
    // number such as "-1" counts as a price, not as a whole number. A lone blank passes as a whole
    // number here, although a column of blanks is proposed as text.
    const Case cases[] = {
        {"  12 ", 2, 1},
        {" ", 2, 1},
        {"1 2", 0, 0},
        {"-1", 0, 3},
        {"1.5", 0, 3},
        {"\u00A3"
         "2",
         0, 3},
        {"x", 0, 0},
    };
    // Neither method needs a column to be loaded first; each judges the field it is given.
    ColumnDataAnalysis analysis(0, 0, 0);
    for (const Case& c : cases) {
        TBField field("", c.fContent);
        EXPECT_EQ(analysis.IsInteger(&field), c.fInteger) << c.fContent;
        EXPECT_EQ(analysis.DetermineContent(&field), c.fContentKind) << c.fContent;
    }
    // In plain character order "B" comes before "a". Expecting "a" first shows that the order
    // ignores case.
    TBField upper("", "B"), lower("", "a");
    EXPECT_TRUE(ColumnDataAnalysis::FieldListCompareProc(&lower, &upper));
    EXPECT_FALSE(ColumnDataAnalysis::FieldListCompareProc(&upper, &lower));
}

}  // namespace
