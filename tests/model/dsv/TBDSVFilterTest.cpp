// Filters: comparing one field under each operand, matching records and wrappers,
// validating parameters, and the stream and XML forms.

#include "ViewPartsFixture.h"

#include "ITBDSVFilter.h"
#include "ITBDSVUtilities.h"
#include "ITBField.h"
#include "ITBRecord.h"
#include "ITBTabularData.h"
#include "TBDSVFilter.h"

#include <functional>
#include <string>

namespace {

using Operand = ITBDSVFilter::eOperand;

// A tabular field whose table has a given size (rows, then cells per row).
class SizedTabularField : public TBField {
public:
    SizedTabularField(int32 rows, int32 columns) : fRows(rows), fColumns(columns) {}

    ITBTabularData* QueryTabularData(ITBProject*, ITBRecord*, int32& status, PMString&, int16) override
    {
        status = 0;
        // The caller takes the one reference a query answers with.
        ITBTabularData* table = Utils<ITBClassFactory>()->NewTabularData();
        table->AddRef();
        for (int32 r = 0; r < fRows; ++r) {
            table->GetRow(r);  // a row exists even without cells
            for (int32 c = 0; c < fColumns; ++c)
                table->GetCell(r, c, ITBTabularData::ICell::kDynamic)->SetData(PMString("x"));
        }
        return table;
    }

private:
    int32 fRows;
    int32 fColumns;
};

class FilterTest : public ViewPartsFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ViewPartsFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenProject());
        fFilter = NewPart<ITBDSVFilter>(kTBDSVFilterBoss);
        ASSERT_TRUE(fFilter);
    }
    void TearDown() override
    {
        fFilter = InterfacePtr<ITBDSVFilter>();
        ViewPartsFixture::TearDown();
    }

    // A record with its formatted contents built.
    ITBRecord* Record(std::initializer_list<RecordFixture::FieldSetup> fields)
    {
        ITBRecord* record = fRecords.Record("1", fields);
        fHeld.Append(record);
        for (ITBField* field : *record) field->CreateFormattedContent(record);
        return record;
    }

    bool Matches(ITBField* field, int32 operand, const char* value, ITBRecord* record = nullptr)
    {
        return Utils<ITBDSVUtilities>()->FieldMatches(fProject, record, field, static_cast<Operand>(operand),
                                                      PMString(value)) != kFalse;
    }

    InterfacePtr<ITBDSVFilter> fFilter;
    TBRefCountedList<ITBRecord> fHeld;
};

TEST_F(FilterTest, OneFieldUnderEachOperand)
{
    ITBRecord* record = Record({{"Price", "10", false, ITBFieldDefinition::kNumeric},
                                {"Name", "ABC"},
                                {"Empty", "", false, ITBFieldDefinition::kNumeric}});
    ITBField* price = record->GetFieldByName("Price");
    ITBField* name = record->GetFieldByName("Name");
    ITBField* empty = record->GetFieldByName("Empty");
    struct Case {
        const char* fWhat;
        ITBField* fField;
        int32 fOperand;
        const char* fValue;
        bool fExpected;
    } cases[] = {
        {"10 = 10.000000001", price, ITBDSVFilter::kEquals, "10.000000001", true},
        {"10 > 9.9", price, ITBDSVFilter::kGreaterThan, "9.9", true},
        {"10 > 10", price, ITBDSVFilter::kGreaterThan, "10", false},
        {"10 >= 10", price, ITBDSVFilter::kGreaterThanEquals, "10", true},
        {"10 < 10.5", price, ITBDSVFilter::kLessThan, "10.5", true},
        {"10 != 10", price, ITBDSVFilter::kNotEquals, "10", false},
        {"number contains x", price, ITBDSVFilter::kContains, "x", false},
        {"number contains 1", price, ITBDSVFilter::kContains, "1", true},
        {"number is not empty", price, ITBDSVFilter::kIsNotEmpty, "", true},
        {"empty number is empty", empty, ITBDSVFilter::kIsEmpty, "", true},
        {"ABC = abc", name, ITBDSVFilter::kEquals, "abc", true},
        {"ABC contains b", name, ITBDSVFilter::kContains, "b", true},
        {"ABC does not contain z", name, ITBDSVFilter::kDoesNotContain, "z", true},
        {"text is never greater", name, ITBDSVFilter::kGreaterThan, "A", false},
        {"133 acts as equals", name, 133, "abc", true},
        {"132 acts as not equals", name, 132, "abc", false},
        {"11 never matches", name, 11, "abc", false},
        {"pattern keeps case", name, ITBDSVFilter::kRegularExpression, "^AB", true},
        {"pattern is case-sensitive", name, ITBDSVFilter::kRegularExpression, "^ab", false},
        {"empty pattern", name, ITBDSVFilter::kRegularExpression, "", false},
        {"invalid pattern matches nothing", name, ITBDSVFilter::kRegularExpression, "([", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Matches(c.fField, c.fOperand, c.fValue), c.fExpected) << c.fWhat;
}

TEST_F(FilterTest, DatesCompareThroughTheTimeConversion)
{
    ITBRecord* record = Record({{"Date", "2024-03-01", false, ITBFieldDefinition::kDateTime}});
    ITBField* date = record->GetFieldByName("Date");
    date->GetFieldDefinition()->SetDateTimeInputFormat("%Y-%m-%d");
    date->GetFieldDefinition()->SetDateTimeOutputFormat("%Y-%m-%d");
    date->CreateFormattedContent(record);
    ASSERT_EQ(Text(date->GetFormattedContent()), "2024-03-01");
    EXPECT_TRUE(Matches(date, ITBDSVFilter::kGreaterThan, "2024-02-28"));
    EXPECT_FALSE(Matches(date, ITBDSVFilter::kGreaterThan, "2024-12-01"));
    EXPECT_TRUE(Matches(date, ITBDSVFilter::kEquals, "2024-03-01"));
    EXPECT_TRUE(Matches(date, ITBDSVFilter::kContains, "03"));
}

TEST_F(FilterTest, TabularFieldsAreEmptyOnlyWithoutRowsAndColumns)
{
    ITBRecord* record = Record({{"Key", "1"}});
    struct Case {
        int32 fRows;
        int32 fColumns;
        bool fEmpty;
        bool fNotEmpty;
    } cases[] = {{0, 0, true, false}, {2, 0, false, false}, {2, 3, false, true}};
    for (const Case& c : cases) {
        TBRefCountedPtr<ITBField> field(new SizedTabularField(c.fRows, c.fColumns), kTrue);
        field->SetFieldDefinition(fRecords.Definition({"Table", "", false, ITBFieldDefinition::kTabular}));
        EXPECT_EQ(Matches(field.get(), ITBDSVFilter::kIsEmpty, "", record), c.fEmpty) << c.fRows << "x" << c.fColumns;
        EXPECT_EQ(Matches(field.get(), ITBDSVFilter::kIsNotEmpty, "", record), c.fNotEmpty)
            << c.fRows << "x" << c.fColumns;
    }
}

TEST_F(FilterTest, RecordsPassAllOrAnyAndFailOnAMissingField)
{
    ITBRecord* record = Record({{"Price", "25", false, ITBFieldDefinition::kNumeric}, {"Name", "Lamp"}});
    EXPECT_TRUE(fFilter->Matches(fProject, record)) << "no parameters let everything through";
    EXPECT_FALSE(fFilter->IsFiltered());

    fFilter->SetParameter(0, "price", ITBDSVFilter::kGreaterThan, "20");
    fFilter->SetParameter(1, "Name", ITBDSVFilter::kEquals, "desk");
    EXPECT_FALSE(fFilter->Matches(fProject, record));
    fFilter->SetMatchAll(kFalse);
    EXPECT_TRUE(fFilter->Matches(fProject, record));

    fFilter->SetParameter(0, "Colour", ITBDSVFilter::kIsEmpty, "");
    fFilter->SetParameter(1, "Name", ITBDSVFilter::kEquals, "lamp");
    EXPECT_FALSE(fFilter->Matches(fProject, record)) << "a missing field rejects even under match-any";
}

// Records need not keep their fields in one order: each record's own field is compared, and
// text equality ignores case in plain ASCII and beyond it alike.
TEST_F(FilterTest, EachRecordsOwnFieldIsComparedWhereverItStands)
{
    ITBRecord* first = Record({{"Name", "Lamp"}, {"City", "Köln"}});
    ITBRecord* second = Record({{"City", "KÖLN"}, {"Name", "desk"}});
    fFilter->SetParameterCount(1);
    fFilter->SetParameter(0, "Name", ITBDSVFilter::kEquals, "LAMP");
    EXPECT_TRUE(fFilter->Matches(fProject, first));
    EXPECT_FALSE(fFilter->Matches(fProject, second));
    fFilter->SetParameter(0, "City", ITBDSVFilter::kEquals, "köln");
    EXPECT_TRUE(fFilter->Matches(fProject, first));
    EXPECT_TRUE(fFilter->Matches(fProject, second));
    fFilter->SetParameter(0, "name", ITBDSVFilter::kNotEquals, "Desk");
    EXPECT_TRUE(fFilter->Matches(fProject, first));
    EXPECT_FALSE(fFilter->Matches(fProject, second));
}

TEST_F(FilterTest, ValidationCodes)
{
    Add("Price")->SetType(ITBFieldDefinition::kNumeric);
    Add("Code")->SetType(ITBFieldDefinition::kBarcode);
    Add("Name");
    fFilter->SetParameter(0, "price", ITBDSVFilter::kEquals, "abc");
    fFilter->SetParameter(1, "price", ITBDSVFilter::kIsEmpty, "abc");
    fFilter->SetParameter(2, "Code", ITBDSVFilter::kEquals, "x");
    fFilter->SetParameter(3, "Name", ITBDSVFilter::kContains, "x");
    EXPECT_EQ(fFilter->ValidateParameter(fList, -1), ITBDSVFilter::kIndexOutOfRange);
    EXPECT_EQ(fFilter->ValidateParameter(fList, 4), ITBDSVFilter::kIndexOutOfRange);
    EXPECT_EQ(fFilter->ValidateParameter(fList, 0), ITBDSVFilter::kNotANumber);
    EXPECT_EQ(fFilter->ValidateParameter(fList, 1), ITBDSVFilter::kValid);
    EXPECT_EQ(fFilter->ValidateParameter(fList, 2), ITBDSVFilter::kUnknownField) << "barcode fields are passed over";
    EXPECT_EQ(fFilter->ValidateParameter(fList, 3), ITBDSVFilter::kValid);
    EXPECT_EQ(fFilter->Validate(fList), ITBDSVFilter::kNotANumber);
}

TEST_F(FilterTest, StreamKeepsEverythingIncludingAClearedSearchEntire)
{
    fFilter->SetName("Cheap");
    fFilter->SetSearchEntire(kFalse);
    fFilter->SetReturnType(kTrue);
    fFilter->SetMatchAll(kFalse);
    for (int32 i = 0; i < 7; ++i)
        fFilter->SetParameter(i, "Price", ITBDSVFilter::kLessThan, PMString("1") + PMString(std::to_string(i).c_str()));
    auto copy = NewPart<ITBDSVFilter>(kTBDSVFilterBoss);
    StreamInto(static_cast<TBDSVFilter*>(fFilter.get()), static_cast<TBDSVFilter*>(copy.get()), kTBDSVFilterImpl);
    EXPECT_TRUE(copy->Compare(fFilter));
    EXPECT_EQ(copy->GetParameterCount(), 7);
    EXPECT_FALSE(copy->GetSearchEntire()) << "a narrowing filter stays narrowing";
    EXPECT_TRUE(copy->GetReturnType());
}

TEST_F(FilterTest, XMLReadsAtMostFiveParameters)
{
    std::string xml = R"(<filter name="Big" searchentire="false" matchall="true" returntype="yes">)";
    for (int i = 0; i < 7; ++i) xml += R"(<parameter field="F)" + std::to_string(i) + R"(" operand="6" value="v"/>)";
    ASSERT_TRUE(ReadXML(fFilter.get(), "filter", xml + "</filter>"));
    EXPECT_EQ(fFilter->GetParameterCount(), 5);
    EXPECT_FALSE(fFilter->GetSearchEntire());
    EXPECT_TRUE(fFilter->GetReturnType());
    const std::string written = WriteXML(fFilter.get(), "filter");
    EXPECT_EQ(written.substr(0, written.find("<parameter")),
              "<filter name=Big searchentire=false matchall=true returntype=true>");
    EXPECT_NE(written.find("<parameter field=F4 operand=6 value=v></parameter></filter>"), std::string::npos);
    EXPECT_EQ(written.find("F5"), std::string::npos);

    EXPECT_FALSE(ReadXML(fFilter.get(), "filter", R"(<filter name="x" searchentire="true"/>)"))
        << "matchall is mandatory";
}

TEST_F(FilterTest, CompareIgnoresTheReturnTypeAndResetKeepsTheName)
{
    fFilter->SetName("A");
    auto other = NewPart<ITBDSVFilter>(kTBDSVFilterBoss);
    other->Clone(fFilter);
    other->SetReturnType(kTrue);
    EXPECT_TRUE(other->Compare(fFilter));
    for (int32 i = 0; i < 8; ++i) fFilter->SetParameter(i, "F", ITBDSVFilter::kEquals, "v");
    fFilter->Reset();
    EXPECT_EQ(Text(fFilter->GetName()), "A");
    PMString field;
    PMString value;
    Operand operand = ITBDSVFilter::kContains;
    EXPECT_TRUE(fFilter->GetParameter(4, field, operand, value));
    EXPECT_FALSE(fFilter->GetParameter(5, field, operand, value)) << "five slots after a reset";
}

}  // namespace
