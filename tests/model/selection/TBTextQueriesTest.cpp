// What a text selection tells about its fields, markers and rule field data, and its
// smaller actions: re-marking a field, selecting a field's text, tabular data, copy and
// repeat, and auto pickup.

#include "SelectionSuiteFixture.h"

#include "ITBPreferenceManager.h"
#include "selection/ISelectionManager.h"
#include "TBProjectProductField.h"
#include "TBTabularData.h"
#include "TBRefCountedPtr.h"

namespace {

class TBTextQueriesTest : public TBSelectionSuiteTest {
protected:
    // "A: |Lamp| B: |Lamp| C: |26.00| D": TB-100's Name twice, TB-200's Price.
    void BuildFields()
    {
        BuildDocument(u"A:  B:  C:  D");
        Place(fStory, 11, "TB-200", "Price");
        Place(fStory, 7, "TB-100", "Name");
        Place(fStory, 3, "TB-100", "Name");
        ASSERT_EQ(Shown(fStory), "A: |Lamp| B: |Lamp| C: |26.00| D");
    }

    void Select(int32 start, int32 length)
    {
        ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, start, length));
        ASSERT_TRUE(Suite());
    }

    std::vector<std::string> References(const char* projectName)
    {
        K2Vector<TBProjectProductField> fields;
        EXPECT_EQ(fSuite->GetSelectedFields(PMString(projectName), fields), kSuccess);
        std::vector<std::string> names;
        for (const TBProjectProductField& field : fields)
            names.push_back(field.GetProduct()->GetUniqueIdentifier().GetUTF8String() + " " +
                            field.GetField()->GetName().GetUTF8String());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<std::string> Strings()
    {
        K2Vector<TBProjectProductFieldString> fields;
        EXPECT_EQ(fSuite->GetSelectedFields(fields), kSuccess);
        std::vector<std::string> names;
        for (const TBProjectProductFieldString& field : fields)
            names.push_back(field.GetRecordKey().GetUTF8String() + " " + field.GetFieldName().GetUTF8String());
        return names;
    }

    std::string Selected() const
    {
        InterfacePtr<ISelectionManager> selection(Utils<ISelectionUtils>()->QueryActiveSelection());
        const UIDRef story = selection->GetStory();
        const RangeData range = selection->GetTextRange();
        return std::to_string(range.Start()) + "+" + std::to_string(range.Length()) +
               (story == fStory ? "" : " elsewhere");
    }
};

// Fields of a text selection: widened to whole fields, each field once in the reference
// form and once per placement in the string form, filtered by data source name.
TEST_F(TBTextQueriesTest, TheSelectionsFieldsAreWholeFieldsOnceOrPerPlacement)
{
    ASSERT_NO_FATAL_FAILURE(BuildFields());
    Select(5, 20);  // from inside the first Name to inside the Price
    ASSERT_TRUE(fSuite->CanGetSelectedFields());
    EXPECT_EQ(References(""), (std::vector<std::string>{"TB-100 Name", "TB-200 Price"}));
    EXPECT_EQ(References("Products"), (std::vector<std::string>{"TB-100 Name", "TB-200 Price"}));
    EXPECT_TRUE(References("Elsewhere").empty());
    EXPECT_EQ(Strings(), (std::vector<std::string>{"TB-200 Price", "TB-100 Name", "TB-100 Name"}));

    Select(8, 2);  // from the first Name's end marker
    EXPECT_EQ(References(""), (std::vector<std::string>{"TB-100 Name"}));
    Select(3, 0);  // a caret on a start marker
    EXPECT_TRUE(References("").empty());
    PMString text;
    InDesign::TextRange range;
    Select(10, 4);
    ASSERT_EQ(fSuite->GetSelectedText(text, &range), kSuccess);
    EXPECT_EQ(text.GetUTF8String(), "B: \xEF\xBB\xBF");
    EXPECT_EQ(range.Start(), 10);
}

// Selecting between a field's markers takes the field's text; an empty field gives no
// text to select, and the selection stays.
TEST_F(TBTextQueriesTest, TextBetweenMarkersIsTheFieldsContent)
{
    AddProduct("TB-400", "");
    BuildDocument(u"A:  B: ");
    Place(fStory, 7, "TB-400", "Name");
    Place(fStory, 3, "TB-100", "Name");
    ASSERT_EQ(Shown(fStory), "A: |Lamp| B: ||");
    Select(5, 1);
    ASSERT_TRUE(fSuite->CanSelectTextBetweenMarkers());
    ASSERT_EQ(fSuite->SelectTextBetweenMarkers(), kSuccess);
    EXPECT_EQ(Selected(), "4+4");
    Select(14, 0);
    ASSERT_EQ(fSuite->SelectTextBetweenMarkers(), kSuccess);
    EXPECT_EQ(Selected(), "14+0");
    Select(0, 2);
    EXPECT_FALSE(fSuite->CanSelectTextBetweenMarkers()) << "outside every field";
}

// Re-marking the field at the caret changes both markers in one undo step and moves the
// placed count; a marker the marker service refuses leaves field and counts as they were.
TEST_F(TBTextQueriesTest, ReMarkingAFieldChangesBothMarkersAndMovesTheCount)
{
    BuildDocument(u"Price:  each");
    Place(fStory, 7, "TB-100", "Price");
    Select(7, 0);
    int16 type = 0;
    PMString project, key, field;
    ASSERT_EQ(fSuite->GetMarkerAttribute(type, project, key, field), kSuccess);
    EXPECT_EQ(std::to_string(type) + " " + project.GetUTF8String() + " " + key.GetUTF8String() + " " +
                  field.GetUTF8String(),
              "2 Products TB-100 Price");
    const std::string before = DocumentDumper::Dump(fDocument);
    {
        FailingCommand refuse(kApplyTextAttrCmdBoss, 2);
        EXPECT_EQ(fSuite->SetMarkerAttribute(2, PMString("Products"), PMString("TB-200"), PMString("Price")), 1);
    }
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    EXPECT_EQ(Field("TB-100", "Price")->GetPlacedCount(), 1);
    EXPECT_EQ(Field("TB-200", "Price")->GetPlacedCount(), 0);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);

    ASSERT_EQ(fSuite->SetMarkerAttribute(2, PMString("Products"), PMString("TB-200"), PMString("Price")), kSuccess);
    EXPECT_EQ(MarkerAt(fStory, 7), "2 TB-200 Price");
    EXPECT_EQ(MarkerAt(fStory, 12), "3 TB-200 Price");
    EXPECT_EQ(Field("TB-100", "Price")->GetPlacedCount(), 0);
    EXPECT_EQ(Field("TB-200", "Price")->GetPlacedCount(), 1);
    Undo();
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    EXPECT_EQ(Field("TB-100", "Price")->GetPlacedCount(), 1);

    // Locked in place: still placed, the count stays.
    ASSERT_EQ(fSuite->SetMarkerAttribute(6, PMString("Products"), PMString("TB-100"), PMString("Price")), kSuccess);
    EXPECT_EQ(MarkerAt(fStory, 7), "6 TB-100 Price");
    EXPECT_EQ(MarkerAt(fStory, 12), "7 TB-100 Price");
    EXPECT_EQ(Field("TB-100", "Price")->GetPlacedCount(), 1);
}

// A field's rule field data is kept in its start marker: written, read back with the
// field's names, and cleared by data without rule or command.
TEST_F(TBTextQueriesTest, RuleFieldDataRoundTripsOnTheMarker)
{
    BuildDocument(u"Price:  each");
    Place(fStory, 7, "TB-100", "Price");
    Select(9, 0);
    ASSERT_TRUE(fSuite->CanSetFieldData());
    ASSERT_EQ(fSuite->SetFieldData(SaleData()), kSuccess);
    TBRuleFieldData read;
    PMString project, key, field;
    InDesign::TextRange range;
    ASSERT_EQ(fSuite->GetFieldData(read, project, key, field, range), kSuccess);
    EXPECT_TRUE(IsSaleData(read));
    EXPECT_EQ(key.GetUTF8String() + " " + field.GetUTF8String(), "TB-100 Price");
    EXPECT_EQ(range.Start(), 7);
    EXPECT_EQ(range.Length(), 6);

    ASSERT_EQ(fSuite->SetFieldData(TBRuleFieldData()), kSuccess);
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    EXPECT_TRUE(Utils<ITBTextMarkers>()->GetAdditionalMarkerData(story, 7).IsEmpty());
}

// Tabular data of one cell goes in as text, not as a table; of more cells as a table.
TEST_F(TBTextQueriesTest, OneCellOfTabularDataIsInsertedAsText)
{
    BuildDocument(u"Size: ");
    Select(6, 0);
    TBRefCountedPtr<TBTabularData> data(new TBTabularData, kTrue);
    data->GetCell(0, 0, ITBTabularData::ICell::kDynamic)->SetData(PMString("XL"));
    data->SetProject(fProject);
    data->SetRecord(Record("TB-100"));
    data->SetField(Field("TB-100", "Category"));
    ASSERT_EQ(fSuite->InsertTabularData(data.get()), kSuccess);
    EXPECT_EQ(Shown(fStory), "Size: |XL|");
    EXPECT_EQ(DocumentDumper::Dump(fDocument).find("table "), std::string::npos);

    // More than one cell: a table at the caret.
    Select(6, 0);
    data->GetCell(0, 1, ITBTabularData::ICell::kDynamic)->SetData(PMString("XXL"));
    ASSERT_EQ(fSuite->InsertTabularData(data.get()), kSuccess);
    const std::string dump = DocumentDumper::Dump(fDocument);
    EXPECT_NE(dump.find(" rows 1 (header 0, footer 0) cols 2\n"), std::string::npos) << dump;
}

// Copy and repeat: one copy of the selection per product, its fields pointing at that
// product, the selection itself gone, the counts following, one undo step; a cancel stops it,
// keeping what was made.
TEST_F(TBTextQueriesTest, CopyAndRepeatMakesOneLinkedCopyPerProduct)
{
    BuildDocument(u"X   Y");
    Place(fStory, 3, "TB-100", "Price");
    Place(fStory, 2, "TB-100", "Name");
    ASSERT_EQ(Shown(fStory), "X |Lamp| |9.00| Y");
    Select(2, 13);
    ASSERT_TRUE(fSuite->CanCopyAndRepeat());
    const auto wrapper = Wrapper({"TB-200", "TB-300"}, {kNameIndex});
    ASSERT_EQ(fSuite->CopyAndRepeat(wrapper.get()), kSuccess);
    EXPECT_EQ(Shown(fStory), "X |Cushion| |26.00||Kettle| |0| Y");
    EXPECT_EQ(MarkerAt(fStory, 19), "2 TB-300 Name");
    const char* const names[] = {"Name", "Price"};
    for (const char* name : names) {
        EXPECT_EQ(Field("TB-100", name)->GetPlacedCount(), 0) << name;
        EXPECT_EQ(Field("TB-200", name)->GetPlacedCount(), 1) << name;
        EXPECT_EQ(Field("TB-300", name)->GetPlacedCount(), 1) << name;
    }
    Undo();
    EXPECT_EQ(Shown(fStory), "X |Lamp| |9.00| Y");
    EXPECT_EQ(Field("TB-100", "Name")->GetPlacedCount(), 1);
    EXPECT_EQ(Field("TB-300", "Price")->GetPlacedCount(), 0);

    Select(2, 13);
    HeadlessUser::Get().QueueProgressCancel(PMString("0x53500kTBVovoCopyingTextKey"), 1);
    EXPECT_EQ(fSuite->CopyAndRepeat(wrapper.get()), 1);
    EXPECT_EQ(Shown(fStory), "X |Lamp| |9.00||Cushion| |26.00| Y") << "the copy made and the selection stay";
}

// Auto pickup makes the customer's pickup when the setting says so, the standard one
// otherwise; a prototype always comes from the standard one.
TEST_F(TBTextQueriesTest, TheSettingChoosesTheCustomersAutoPickup)
{
    BuildDocument(u"Lamp 9.00");
    Select(0, 4);
    ASSERT_TRUE(fSuite->CanAutoPickup());
    const auto pickupAlert = [&](bool prototype) {
        HeadlessUser::Get().ClearRecord();
        PMString text;
        const ErrorCode result = prototype ? fSuite->AutoPickupPrototype(text)
                                           : fSuite->AutoPickup(fProject, PMString("REGEX"), PMString(), 0);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        const std::vector<std::string> alerts = Alerts();
        return std::to_string(result) + " " + (alerts.empty() ? std::string() : alerts[0]);
    };
    EXPECT_EQ(pickupAlert(false), "1 The regular expression names no field: give each field a named group, as in (?<Code>...).");
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    settings->SetKeyValue(PMString("UseKestrelbyAutoPickup"), PMString("true"), PMString("Tabrova"), kFalse);
    EXPECT_EQ(pickupAlert(false), "0 The name of the document does not contain a campaign number")
        << "the price-list pickup reads the campaign from the name";
    EXPECT_EQ(pickupAlert(true), "0 ") << "the prototype of untagged text is empty";
    LockStory(fStory);
    ASSERT_TRUE(Suite());
    EXPECT_FALSE(fSuite->CanAutoPickup());
}

}  // namespace
