// Fields opened under a record in a view's table: the rows of tabular fields and the
// pictures of image fields laid out in component rows below the record, shown and hidden
// with its group, kept through regrouping, sorting, rebuilding and the row cache.

#include "InertProject.h"
#include "ModelHostTest.h"

#include "../project/TBTestProjects.h"
#include "ITBDSV.h"
#include "ITBDSVCache.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVRecordOrganizer.h"
#include "ITBDSVSortOptions.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "ITBTableRowUtils.h"
#include "SubjectRecorder.h"
#include "TBComponentRow.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Resources.h"
#include "objectmodel/ObjectModelStartup.h"
#include "ITBUITableController.h"
#include "TBProjectProductField.h"
#include "TBDSVFieldView.h"
#include "TBExpandedRecordRow.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBGroupRow.h"
#include "TBPictureOptions.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "TBPanelImagePreviewSize.h"
#include "TBTableComponent_Images.h"
#include "TBTableComponent_Tabular.h"
#include "TBTabularData.h"
#include "UITableControllerRecorder.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "session/SessionIDs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The literals here are keys, field names and contents to be compared as they stand, so the flag
// keeps PMString from looking them up for translation.
PMString Text(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// A project whose saves fail.
class RefusingProject : public InertProject<ITBProject> {
public:
    // QueryInterface offers nothing, and AddRef and Release do nothing, so the object can live on
    // a test's stack: a component that holds and releases it can't delete it.
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    void AddRef() const override {}
    void Release() const override {}
    PMString GetProjectName() const override { return PMString("Refusing"); }
    // The non-zero result is the refusal. Counting the calls lets a test tell a save that was
    // tried and failed from one never reached.
    int32 Save(int32, PMString& message, int16) override
    {
        ++fSaves;
        message = PMString("disk full");
        return 1;
    }
    int32 fSaves = 0;
};

// Fields: Key, Country, Sizes and Colours (tables of lines of comma-separated cells),
// Notes (text), Photo (pictures).
constexpr const char* kFields[] = {"Key", "Country", "Sizes", "Colours", "Notes", "Photo"};

class ExpandedRecordRowTest : public ModelHostTest {
protected:
    ExpandedRecordRowTest() : ModelHostTest("exprows") {}

    // The order matters: definitions come first because a record's fields fetch theirs by
    // position, then the records, then the content and index made from them, and last the view
    // with its columns.
    void SetUp() override
    {
        ModelHostTest::SetUp();
        fProject = InterfacePtr<ITBProject>(OpenTestProject("Products"), IID_ITBPROJECT);
        ASSERT_TRUE(fProject);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        for (const char* name : kFields) {
            auto* definition = new TBFieldDefinition;
            definition->SetName(Text(name));
            // Held as a std::string so that the comparisons below compare the text and not the
            // addresses of two literals.
            const std::string field = name;
            if (field == "Sizes" || field == "Colours") {
                definition->SetType(ITBFieldDefinition::kTabular);
                definition->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
                definition->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
                // A line break ends a row and a comma a cell, so "S,10\nM,12\nL,14" becomes three
                // rows, the second starting with the cell "M".
                definition->SetTabularRow(Text("\n"));
                definition->SetTabularColumn(Text(","));
            } else if (field == "Photo") {
                // Photo gets no tabular settings; its pictures are looked for in this folder. A
                // later test expects c.jpg not to load, so no such file may exist there.
                TBPictureOptions pictures;
                pictures.SetLocationType(TBPictureOptions::kLocationFolder);
                pictures.SetImagePath(Text("/pictures"));
                definition->SetPictureOptions(pictures);
            }
            definitions->Append(definition);
        }
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        // The values stand in the order of kFields, as position alone ties a value to its
        // definition. Record 1 has tables of unequal length, three Sizes against five Colours, and
        // braces around b.jpg to mark the selected picture. Record 2's empty Sizes gives a table
        // without rows.
        const std::vector<std::vector<const char*>> rows = {
            {"1", "DE", "S,10\nM,12\nL,14", "red\nblue\ngreen\nblack\nwhite", "soft", "a.jpg\n{b.jpg}\nc.jpg"},
            {"2", "FR", "", "grey", "firm", ""},
            {"3", "DE", "XL,16", "", "", ""},
        };
        int32 index = 0;
        for (const auto& row : rows) {
            auto* record = new TBRecord;
            record->SetUniqueIdentifier(Text(row[0]));
            record->SetIndex(index++);
            for (size_t i = 0; i < row.size(); ++i) {
                auto* field = new TBField;
                // Value i takes definition i, so a name added to kFields needs its value at the
                // same place in the rows above.
                field->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(i)));
                field->SetContent_Raw(Text(row[i]));
                record->AddField(field);
            }
            records->Append(record);
        }
        // Run after the loop, so that the formatted content and the index cover all three records.
        fProject->RecreateFormattedContent(0);
        dynamic_cast<TBProject*>(fProject.get())->BuildIndex();

        fView = NewTestView("Products");
        InterfacePtr<ITBDSVFieldViewList> columns(fView, IID_ITBDSVFIELDVIEWLIST);
        // The columns follow kFields, and later tests count on it: Key is column 0, Sizes is
        // column 2, and Photo has the other five to its left.
        for (const char* name : kFields) columns->Append(new TBDSVFieldView(Text(name)));
        InterfacePtr<ITBDSV>(fView, IID_ITBDSV)->Initialise(kFalse);
        fTable = InterfacePtr<ITBTableController>(fView, IID_ITBTABLECONTROLLER);
    }

    // The table, the view and the project are let go before the base class tears down, so that the
    // fixture holds no model object past that point.
    void TearDown() override
    {
        fTable = InterfacePtr<ITBTableController>();
        fView = UIDRef();
        fProject = InterfacePtr<ITBProject>();
        ModelHostTest::TearDown();
    }

    // One grouping level on Country puts records 1 and 3 under DE and 2 under FR. Setting the
    // criteria changes no rows by itself; GroupOrSort applies them. Tests then expand row 0, the
    // DE group, to see its records.
    void GroupByCountry()
    {
        InterfacePtr<ITBDSVGroupOptions> group(fView, IID_ITBDSVGROUPOPTIONS);
        K2Vector<ITBDSVGroupOptions::GroupCriteria> levels(1);
        levels[0].fField = Text("Country");
        levels[0].fDisplay = Text("Country");
        group->SetCriteriaList(levels);
        Organizer()->GroupOrSort(kFalse);
    }

    InterfacePtr<ITBDSVRecordOrganizer> Organizer() const
    {
        return InterfacePtr<ITBDSVRecordOrganizer>(fView, IID_ITBDSVRECORDORGANIZER);
    }

    // The table as text: groups in brackets, records by key (an expanded one starred),
    // component rows as "~" and their cells' field initial and row; a dot per parent.
    std::string Rows() const
    {
        // An open DE group whose record 1 shows Sizes reads "[DE] .1* .~S0 .~S1 .~S2 .3 [FR]". One
        // string for the whole table lets a single comparison catch a row that is missing, doubled
        // or out of order.
        std::string out;
        for (int32 i = 0; i < fTable->GetNumberOfRows(); ++i) {
            const TBTableRow* row = fTable->GetRow(i);
            if (!out.empty()) out += " ";
            // A row without parents gets an empty string, so a flat table shows no dots.
            out += std::string(static_cast<size_t>(row->CountParents()), '.');
            if (auto* group = dynamic_cast<const TBGroupRow*>(row)) {
                out += "[" + group->GetGroupValue().GetUTF8String() + "]";
            } else if (auto* record = dynamic_cast<const TBRecordRow*>(row)) {
                out += record->GetRecord()->GetUniqueIdentifier().GetUTF8String();
                if (record->IsExpandedRecordRow()) out += "*";
            } else if (auto* components = dynamic_cast<const TBComponentRow*>(row)) {
                out += "~";
                // The cells of one component row are joined without a space, as in "~S0C0".
                // Country and Colours share the letter C, but Country is not a table, so C means
                // Colours here.
                for (const TBComponentCell* cell : components->GetCells())
                    out += cell->GetComponent()->GetFieldName().GetUTF8String().substr(0, 1) +
                           std::to_string(cell->GetRow());
            }
        }
        return out;
    }

    // Finds plain and expanded rows alike, since an expanded row is also a TBRecordRow, and gives
    // null when no row has the key. Opening the first field or closing the last puts another row
    // object in the record's place, so tests look the row up again and don't keep the pointer.
    TBRecordRow* RecordRow(const char* key) const
    {
        for (TBTableRow* row : fTable->GetRows()) {
            auto* record = dynamic_cast<TBRecordRow*>(row);
            if (record && record->GetRecord()->GetUniqueIdentifier() == Text(key)) return record;
        }
        return nullptr;
    }

    // The key must be one of the fixture's three, because the record found is used without a null
    // check.
    ITBField* Field(const char* key, const char* name) const
    {
        return fProject->FindRecord(Text(key))->GetFieldByName(Text(name));
    }

    // The failure message is dropped here; a test that checks the reason calls OpenField itself.
    // The record must have a row in the table at the time of the call.
    TBExpandedRecordRow* Open(const char* key, const char* field)
    {
        PMString message;
        return TBExpandedRecordRow::OpenField(fTable.get(), RecordRow(key), fProject.get(), Field(key, field), message);
    }

    InterfacePtr<ITBProject> fProject;
    UIDRef fView;
    InterfacePtr<ITBTableController> fTable;
};

TEST_F(ExpandedRecordRowTest, OpenFieldsLieSideBySideRowByRowAndCloseOneByOne)
{
    ASSERT_EQ(Rows(), "1 2 3");
    TBExpandedRecordRow* row = Open("1", "Sizes");
    ASSERT_TRUE(row);
    EXPECT_EQ(Rows(), "1* ~S0 ~S1 ~S2 2 3");
    EXPECT_EQ(Open("1", "Colours"), row) << "an expanded row takes further fields itself";
    // The two tables share component rows by row number. Sizes ends after row 2, so the last two
    // rows hold a Colours cell alone.
    EXPECT_EQ(Rows(), "1* ~S0C0 ~S1C1 ~S2C2 ~C3 ~C4 2 3");
    K2Vector<PMString> names;
    row->GetFields(names);
    EXPECT_EQ(names, (K2Vector<PMString>{Text("Sizes"), Text("Colours")}));

    TBExpandedRecordRow::CloseField(fTable.get(), row, Text("Sizes"));
    EXPECT_EQ(Rows(), "1* ~C0 ~C1 ~C2 ~C3 ~C4 2 3");
    // After this call the record has a plain row again, so the old pointer is not used until Open
    // gives a new one.
    TBExpandedRecordRow::CloseField(fTable.get(), row, Text("Colours"));
    EXPECT_EQ(Rows(), "1 2 3") << "the last field closed gives a plain record row back";

    // A field without a table leaves the row as it was and says why; a table without rows
    // is open all the same.
    PMString message;
    // Called directly, not through Open, because the message is part of what is checked.
    EXPECT_FALSE(
        TBExpandedRecordRow::OpenField(fTable.get(), RecordRow("2"), fProject.get(), Field("2", "Notes"), message));
    EXPECT_EQ(message, Text("Not a tabular field"));
    EXPECT_EQ(Rows(), "1 2 3");
    row = Open("2", "Sizes");
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->ContainsField(Text("Sizes")));
    // Record 2's Sizes is empty: the star shows that the field is open, and no "~" row follows
    // because the table has no lines. An expanded row therefore can't be told by the rows below
    // it.
    EXPECT_EQ(Rows(), "1 2* 3");
}

// What the user-interface plug-in reaches through the utility boss.
TEST_F(ExpandedRecordRowTest, TheRowUtilitiesOpenAndCloseFieldsOfTheTablesRecordRowsOnly)
{
    Utils<ITBTableRowUtils> utils;
    ASSERT_TRUE(utils);
    PMString message;
    // The utility returns the row that now stands for the record. A caller goes on with that one,
    // as the next call does, and not with the row it passed in.
    TBTableRow* expanded = utils->OpenField(fTable.get(), RecordRow("1"), fProject.get(), Field("1", "Sizes"), message);
    ASSERT_TRUE(expanded);
    EXPECT_EQ(expanded, fTable->GetRow(0)) << "the expanded row stands in the plain one's place";
    ASSERT_EQ(utils->OpenField(fTable.get(), expanded, fProject.get(), Field("1", "Photo"), message), expanded);
    // The pictures take four rows and Sizes three, so the last component row holds a picture cell
    // alone.
    EXPECT_EQ(Rows(), "1* ~S0P0 ~S1P1 ~S2P2 ~P3 2 3");
    EXPECT_TRUE(utils->IsFieldOpen(RecordRow("1"), Text("Photo")));
    EXPECT_FALSE(utils->IsFieldOpen(RecordRow("2"), Text("Photo")));
    // Row 1 is the "~S0P0" row compared just above, which is what makes the unchecked cast valid.
    // Its cells stand in the order the fields were opened.
    auto* components = static_cast<TBComponentRow*>(fTable->GetRow(1));
    EXPECT_EQ(components->GetCells()[0]->GetComponent()->GetComponentType(), ITBTableComponent::kTabular);
    EXPECT_EQ(components->GetCells()[1]->GetComponent()->GetComponentType(), ITBTableComponent::kImageStrip);
    // This counts pictures, not the four table rows they are spread over.
    EXPECT_EQ(components->GetCells()[1]->GetComponent()->GetImageCount(), 3);

    // Neither a component row nor a record row the table does not show opens anything.
    TBRefCountedPtr<TBRecordRow> outside(new TBRecordRow(fProject->FindRecord(Text("2"))), kTrue);
    for (TBTableRow* row : {static_cast<TBTableRow*>(components), static_cast<TBTableRow*>(outside.get())}) {
        // Emptied on each pass, so that the message from the first refusal can't satisfy the check
        // for the second.
        message = PMString();
        EXPECT_FALSE(utils->OpenField(fTable.get(), row, fProject.get(), Field("2", "Sizes"), message));
        EXPECT_FALSE(message.IsEmpty());
    }
    EXPECT_EQ(Rows(), "1* ~S0P0 ~S1P1 ~S2P2 ~P3 2 3");

    utils->CloseField(fTable.get(), RecordRow("1"), Text("Sizes"));
    // Record 2 has no open field, so this call must change nothing.
    utils->CloseField(fTable.get(), RecordRow("2"), Text("Sizes"));
    EXPECT_EQ(Rows(), "1* ~P0 ~P1 ~P2 ~P3 2 3");
    utils->CloseField(fTable.get(), RecordRow("1"), Text("Photo"));
    EXPECT_EQ(Rows(), "1 2 3");
}

TEST_F(ExpandedRecordRowTest, AFieldOpenedTwiceShowsTwiceAndClosesAtOnce)
{
    TBExpandedRecordRow* row = Open("3", "Sizes");
    ASSERT_TRUE(row);
    // AddField is called on the row itself here, so the test does what opening a field otherwise
    // takes care of: it removes the exposed rows, adds the field, then exposes the new set of
    // component rows.
    row->RemoveExposedRows(fTable.get());
    PMString message;
    EXPECT_TRUE(row->AddField(fProject.get(), row->GetRecord(), Field("3", "Sizes"), message));
    row->ExposeComponents(fTable.get());
    // Record 3's Sizes is the single line "XL,16". Both openings have just a row 0, and they lie
    // side by side in one component row.
    EXPECT_EQ(Rows(), "1 2 3* ~S0S0");
    K2Vector<PMString> names;
    row->GetFields(names);
    // The field is shown twice but its name is listed once.
    EXPECT_EQ(names.Length(), 1);
    // RemoveField works on the row and leaves it expanded with nothing open, hence the star below.
    // CloseField, by contrast, gives a plain row back once the last field is gone.
    row->RemoveField(Text("Sizes"), fTable.get());
    EXPECT_EQ(Rows(), "1 2 3*");
    EXPECT_TRUE(row->GetComponentRows().empty());
}

TEST_F(ExpandedRecordRowTest, ComponentRowsFollowTheirRecordInsideItsGroupThroughRegroupingAndSorting)
{
    GroupByCountry();
    // Row 0 is the DE group; FR stays closed in this test.
    fTable->Expand(0, 0);
    ASSERT_EQ(Rows(), "[DE] .1 .3 [FR]");
    Open("1", "Sizes");
    // The component rows carry one dot, like the record they belong to: their parent is the group
    // and not the record row.
    EXPECT_EQ(Rows(), "[DE] .1* .~S0 .~S1 .~S2 .3 [FR]");

    // Collapsing must take the component rows away with their record. If it removed the two
    // records only, the "~" rows would be left between the groups.
    fTable->Collapse(0, 0);
    EXPECT_EQ(Rows(), "[DE] [FR]");
    fTable->Expand(0, 0);
    EXPECT_EQ(Rows(), "[DE] .1* .~S0 .~S1 .~S2 .3 [FR]");

    Organizer()->GroupOrSort(kFalse);
    EXPECT_EQ(Rows(), "[DE] .1* .~S0 .~S1 .~S2 .3 [FR]");
    // Regrouped while its group is collapsed, the record shows its fields once opened.
    fTable->Collapse(0, 0);
    Organizer()->GroupOrSort(kFalse);
    EXPECT_EQ(Rows(), "[DE] [FR]");
    fTable->Expand(0, 0);
    EXPECT_EQ(Rows(), "[DE] .1* .~S0 .~S1 .~S2 .3 [FR]");
    // Sort gives a flat table, so the dots go and the records stand as 1 2 3, with Sizes still
    // open under record 1.
    Organizer()->Sort();
    EXPECT_EQ(Rows(), "1* ~S0 ~S1 ~S2 2 3");

    // Rows built afresh from the records (a filter applied again) open the fields again.
    GroupByCountry();
    fTable->Expand(0, 0);
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    utils->ApplyFilter();
    EXPECT_EQ(Rows(), "[DE] .1* .~S0 .~S1 .~S2 .3 [FR]");
    // Here the rows are reused instead of built anew. If the component rows were carried over and
    // exposed again as well, S0 to S2 would appear twice.
    utils->ApplySort();
    EXPECT_EQ(Rows(), "[DE] .1* .~S0 .~S1 .~S2 .3 [FR]") << "rows kept through a regrouping show once";
}

// A flat table whose records show component rows is sorted with each record's component rows
// kept under it.
TEST_F(ExpandedRecordRowTest, ComponentRowsOfAFlatTableFollowTheirRecordThroughASort)
{
    Open("1", "Sizes");
    Open("3", "Sizes");
    ASSERT_EQ(Rows(), "1* ~S0 ~S1 ~S2 2 3* ~S0");
    InterfacePtr<ITBDSVSortOptions> sort(fView, IID_ITBDSVSORTOPTIONS);
    ITBDSVSortOptions::SortCriteria byKey;
    // Column 0 is Key, and descending order turns 1 2 3 into 3 2 1. The keys of the two opened
    // records change ends, so a component row left behind would show under the wrong record.
    byKey.fIndex = 0;
    byKey.fAscending = kFalse;
    sort->SetCriteriaList({byKey});
    Organizer()->Sort();
    EXPECT_EQ(Rows(), "3* ~S0 2 1* ~S0 ~S1 ~S2");
}

TEST_F(ExpandedRecordRowTest, HidingATabularFieldClosesItUnderEveryRecord)
{
    Open("1", "Sizes");
    Open("1", "Colours");
    Open("3", "Sizes");
    ASSERT_EQ(Rows(), "1* ~S0C0 ~S1C1 ~S2C2 ~C3 ~C4 2 3* ~S0");
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    utils->ShowHideField(Text("Notes"), kFalse, kFalse);
    EXPECT_EQ(Rows(), "1* ~S0C0 ~S1C1 ~S2C2 ~C3 ~C4 2 3* ~S0") << "hiding a text field leaves them";
    // The field closes under records 1 and 3 alike. Record 1 keeps Colours; record 3 loses its one
    // open field but stays an expanded row without component rows, so its star remains.
    utils->ShowHideField(Text("Sizes"), kFalse, kFalse);
    EXPECT_EQ(Rows(), "1* ~C0 ~C1 ~C2 ~C3 ~C4 2 3*");
    utils->ShowHideField(Text("Sizes"), kTrue, kFalse);
    EXPECT_EQ(Rows(), "1* ~C0 ~C1 ~C2 ~C3 ~C4 2 3*") << "showing it again opens nothing";
}

// One selected cell of an opened tabular field is the single selected field, even with a
// record row selected beside it: its record, its field and the cell's key; two selected
// record rows and no cell give none.
TEST_F(ExpandedRecordRowTest, ASelectedTabularCellIsTheSingleSelectedField)
{
    Open("1", "Sizes");
    ASSERT_EQ(Rows(), "1* ~S0 ~S1 ~S2 2 3");
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    TBProjectProductField selected;
    // With three Sizes rows open, the table's rows are 0 for record 1, 1 to 3 for its component
    // rows, 4 for record 2 and 5 for record 3. The second call's 1 adds row 5 to row 4.
    fTable->SelectRow(4, 0);
    fTable->SelectRow(5, 1);
    fTable->SelectColumn(0, 0);
    EXPECT_FALSE(utils->GetSingleSelectedField(selected)) << "two record rows";

    // Row 2 is the component row "~S1", but any of the three would do to reach the table, since
    // their cells lead to the same component.
    auto* components = dynamic_cast<TBComponentRow*>(fTable->GetRow(2));
    ASSERT_TRUE(components);
    ITBTabularData* sizes = components->GetCells()[0]->GetComponent()->GetTabularData();
    // Row 1, cell 0 is the "M" of "M,12". The state is set by hand because a selected table row
    // alone does not say which cell inside it is meant.
    ITBTabularData::ICell* medium = sizes->GetCell(1, 0);
    medium->AddState(ITBTabularData::kCellSelected);
    fTable->SelectRow(2, 0);
    fTable->SelectRow(4, 1);
    // Column 2 is Sizes, the column in which the marked cell lies.
    fTable->SelectColumn(2, 0);
    ASSERT_TRUE(utils->GetSingleSelectedField(selected));
    EXPECT_EQ(selected.GetProduct()->GetUniqueIdentifier(), Text("1"));
    EXPECT_EQ(selected.GetField(), Field("1", "Sizes"));
    // The key is the cell's own command, which is what sets this cell apart from the others of the
    // same field.
    EXPECT_EQ(selected.GetTabularKey(), medium->GetCommand());
    EXPECT_FALSE(selected.GetTabularKey().IsEmpty());
}

// The user-interface half of a table control, as a test's recording stand-in: it counts
// the redraws it was asked for.
class RecordingUITable : public UITableControllerStubs<CPMUnknown<ITBUITableController>> {
public:
    explicit RecordingUITable(IPMUnknown* boss) : UITableControllerStubs<CPMUnknown<ITBUITableController>>(boss) {}
    ErrorCode ForceRedraw(void*, bool16) override
    {
        ++Redraws();
        return kSuccess;
    }
    void SetClickedField(const ITBProjectProductField&) override {}
    // The object model creates the instance through a factory, so the test has no pointer to it
    // and reads the count through this static. Instances share it, and it outlasts them, so a test
    // sets it to zero before it counts.
    static int32& Redraws()
    {
        static int32 count = 0;
        return count;
    }
};

// One field's table fills a table control of its own: one component row per table row in
// one 1000-wide column, and the control's user-interface half redraws it once. A data field
// gives an empty table.
TEST_F(ExpandedRecordRowTest, AFieldsTableFillsATableControlOfItsOwn)
{
    constexpr ImplementationID kRecordingUITableImpl{0xFE3F60};
    constexpr ClassID kTableControlTestClass{0xFE3F60};
    // Static because the object model is given its address and is not told to forget it when the
    // test ends.
    static InterfaceFactory factory{kRecordingUITableImpl, &CreateImplementation<RecordingUITable>,
                                    &DestroyImplementation<RecordingUITable>,
                                    []() -> size_t { return sizeof(RecordingUITable); }};
    ObjectModel::Get().RegisterFactory(PluginID{0xFE3F60}, &factory);
    PlugInResources resources{PluginID{0xFE3F60}, "Table control", {}, {}, {}, {}};
    // The test class joins the real table controller with the recording user-interface half on one
    // boss, where the controller can find the recorder by its interface.
    resources.fClasses.push_back({kTableControlTestClass,
                                  kInvalidClass,
                                  {{IID_ITBTABLECONTROLLER, kTBTableControllerImpl},
                                   {IID_ITBUITABLECONTROLLER, kRecordingUITableImpl}}});
    RegisterPlugInResources(resources);
    InterfacePtr<ITBTableController> control(
        static_cast<ITBTableController*>(CreateObject(kTableControlTestClass, IID_ITBTABLECONTROLLER)));
    ASSERT_TRUE(control);

    ITBRecord* record = fProject->FindRecord(Text("1"));
    ITBField* sizes = Field("1", "Sizes");
    ITBFieldDefinition* definition = sizes->GetFieldDefinition();
    // Set to zero just before the fill, so that redraws asked for while the control was created
    // don't count.
    RecordingUITable::Redraws() = 0;
    // kFalse takes over the reference that QueryNewComponent hands out. With kTrue the pointer
    // would add one more, and the counts checked below would be one too high.
    TBRefCountedPtr<TBTableComponent_Tabular> component(
        TBTableComponent_Tabular::QueryNewComponent(control, fProject, record, sizes, definition,
                                                    WideString(sizes->GetContent()), 0),
        kFalse);
    ASSERT_TRUE(component);
    EXPECT_EQ(control->GetNumberOfRows(), 3);
    // Each line of Sizes has two cells, yet the control has one column: the component lays its own
    // cells out inside that column's width.
    EXPECT_EQ(control->GetNumberOfColumns(), 1);
    EXPECT_EQ(control->GetColumnWidth(0), 1000);
    EXPECT_EQ(RecordingUITable::Redraws(), 1);
    // The caller's reference and one per row; the component keeps its table alive.
    EXPECT_EQ(component->GetRefCount(), 4);
    ASSERT_TRUE(component->GetTabularData());
    // The one reference to the data is the component's; the rows hold the component and not the
    // data.
    EXPECT_EQ(component->GetTabularData()->GetRefCount(), 1);
    EXPECT_EQ(component->GetTabularData()->RowCount(), 3);
    EXPECT_FALSE(TBTableComponent_Tabular::QueryNewComponent(control, fProject, record, sizes, nullptr,
                                                             WideString(sizes->GetContent()), 0))
        << "a missing piece makes none";
    // Releasing the control frees its three rows, and the component's count falls from 4 to 1. The
    // test's own reference keeps it alive beyond the control that showed it.
    control.reset();
    EXPECT_EQ(component->GetRefCount(), 1) << "the control let its rows, and so their holds, go";

    InterfacePtr<ITBTabularData> built(TBTableComponent_Tabular::NewTabularDataPtr(
        fProject, record, sizes, definition, WideString(sizes->GetContent()), 0));
    EXPECT_EQ(built->RowCount(), 3);
    EXPECT_EQ(built->GetRefCount(), 1) << "the caller's";
    // Left until last because it changes the field itself, and a table built from it after this
    // has no rows.
    sizes->SetFormattedFlags(ITBField::kDataField);
    ASSERT_TRUE(sizes->IsDataField());
    InterfacePtr<ITBTabularData> empty(TBTableComponent_Tabular::NewTabularDataPtr(
        fProject, record, sizes, definition, WideString(sizes->GetContent()), 0));
    // An empty table is still an object, so a caller has to look at the row count; the pointer
    // does not tell.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->RowCount(), 0) << "a data field's flag leaves the table empty";
}

TEST_F(ExpandedRecordRowTest, TheRowCacheKeepsRecordsAndSkipsComponentRows)
{
    // Record 1's five Colours rows stand between it and records 2 and 3, so a cache that stopped
    // at the first row that isn't a record would lose both.
    Open("1", "Colours");
    InterfacePtr<ITBDSVCache> cache(fView, IID_ITBDSVCACHE);
    cache->Save();
    InterfacePtr<ITBRecordList> cached(cache->QueryCachedProducts());
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->Length(), 3) << "the records after the opened fields are cached too";
    bool16 hasGroups = kFalse;
    cache->PopulateTable(hasGroups);
    // The table comes back with plain record rows: which fields were open is not kept in the
    // cache.
    EXPECT_EQ(Rows(), "1 2 3");

    // Inside a group the component rows are the group's children, counted in its entry.
    GroupByCountry();
    fTable->Expand(0, 0);
    Open("1", "Sizes");
    ASSERT_EQ(Rows(), "[DE] .1* .~S0 .~S1 .~S2 .3 [FR]");
    // The open DE group has five children here: record 1, three component rows and record 3. Were
    // the component rows counted without an entry of their own, reading would run past record 3
    // into the next group.
    cache->Save();
    cache->PopulateTable(hasGroups);
    EXPECT_TRUE(hasGroups);
    EXPECT_EQ(Rows(), "[DE] .1 .3 [FR]");

    TBComponentRow row(nullptr, nullptr);
    uint8 entry[2] = {0, 0x55};
    EXPECT_EQ(row.CacheSize(), 1);
    // Writing and reading both move on by the one byte that CacheSize promises. If the three
    // disagreed, the entry of the next row would be read from the wrong place.
    EXPECT_EQ(row.ToCache(entry), entry + 1);
    EXPECT_EQ(entry[0], 'c');
    EXPECT_EQ(row.FromCache(entry, entry + 2, nullptr), entry + 1);
}

TEST_F(ExpandedRecordRowTest, ASynchronisedFieldIsOpenedAgainFromItsNewTable)
{
    TBExpandedRecordRow* row = Open("1", "Sizes");
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->NeedsRebuildPostSynchronize());
    ITBField* sizes = Field("1", "Sizes");
    // One line in place of three, so a rebuild from the old table would show itself by leaving S1
    // and S2 behind.
    sizes->SetFormattedContentAsOK(Text("XS,8"));
    PMString error;
    // New content does not show in the row until the field's own table has been made from it; zero
    // means that this worked.
    ASSERT_EQ(sizes->RefreshTabularData(fProject.get(), fProject->FindRecord(Text("1")), error), 0);
    sizes->SetUpdatedBySync(kTrue);
    EXPECT_TRUE(row->NeedsRebuildPostSynchronize());

    // Rebuild is given the table and no project, so the row has to find the project itself. The
    // row object stays the same, and the pointer can still be used below.
    row->Rebuild(fTable.get());
    EXPECT_EQ(Rows(), "1* ~S0 2 3") << "the view's project gives the table again";
    EXPECT_TRUE(row->ContainsField(Text("Sizes")));
}

TEST_F(ExpandedRecordRowTest, PicturesSpanRowsByThePreviewSize)
{
    TBExpandedRecordRow* row = Open("1", "Photo");
    ASSERT_TRUE(row);
    EXPECT_EQ(Rows(), "1* ~P0 ~P1 ~P2 ~P3 2 3") << "80 points of preview over rows of 20";
    // The "~" rows are slices of one picture component, so the first cell of the first row is
    // enough to reach it.
    auto* pictures = dynamic_cast<TBTableComponent_Images*>(row->GetComponentRows()[0]->GetCells()[0]->GetComponent());
    ASSERT_TRUE(pictures);
    EXPECT_EQ(pictures->GetImagePaths().Length(), 3);
    // The index counts from 0, and {b.jpg} is the second of the three pictures.
    EXPECT_EQ(pictures->GetSelectedImageIndex(), 1);

    // Slots of 80 from the column's left edge (the row header's 40 and five columns of
    // the default width before it); a point on a slot's edge hits none.
    InterfacePtr<ITBDSVFieldViewList> columns(fView, IID_ITBDSVFIELDVIEWLIST);
    const PMRect place = pictures->GetAdjustedDrawRect(fTable.get(), nullptr);
    // Photo is the last column, so its left edge is the total width less its own, after the
    // header's 40.
    EXPECT_EQ(place.Left(), 40 + columns->TotalWidth() - columns->GetByName(Text("Photo"))->GetWidth());
    const double left = place.Left().GetValue();
    // Three slots of 80 end at 240: the points tried are 1 in the first slot, 80 on the edge
    // between two, 239 in the last slot and 241 beyond it.
    EXPECT_TRUE(pictures->HitTest(fTable.get(), PMRect(left + 1, 0, left + 2, 1)));
    EXPECT_FALSE(pictures->HitTest(fTable.get(), PMRect(left + 80, 0, left + 81, 1)));
    EXPECT_TRUE(pictures->HitTest(fTable.get(), PMRect(left + 239, 0, left + 240, 1)));
    EXPECT_FALSE(pictures->HitTest(fTable.get(), PMRect(left + 241, 0, left + 242, 1)));

    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    // The size is changed while the field is open, then the field is closed and opened again, so
    // that the new component takes up the new size. Its eight rows of 20 make 160 points, twice
    // the height before.
    preferences->SetPreviewSize(2);
    TBExpandedRecordRow::CloseField(fTable.get(), row, Text("Photo"));
    Open("1", "Photo");
    EXPECT_EQ(Rows(), "1* ~P0 ~P1 ~P2 ~P3 ~P4 ~P5 ~P6 ~P7 2 3");
}

TEST_F(ExpandedRecordRowTest, ImageCellsHitTipDragAndChooseTheSelectedImage)
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    // Set before the field is opened; this step gives the 120 points that the positions below are
    // worked out from.
    preferences->SetPreviewSize(1);
    TBExpandedRecordRow* row = Open("1", "Photo");
    ASSERT_TRUE(row);
    auto* pictures = dynamic_cast<TBTableComponent_Images*>(row->GetComponentRows()[0]->GetCells()[0]->GetComponent());
    ASSERT_TRUE(pictures);
    ASSERT_EQ(pictures->GetPreviewSize(), 120);
    ASSERT_EQ(pictures->GetCaches().Length(), 3);
    EXPECT_EQ(pictures->GetCaches().GetAt(2)->GetImageText(), Text("c.jpg"));
    EXPECT_FALSE(pictures->GetCaches().GetAt(2)->IsCached()) << "no such file: the checkerboard";
    const double left = pictures->GetAdjustedDrawRect(fTable.get(), nullptr).Left().GetValue();
    // Kept to compare with later, because picking a picture changes the field's content.
    const PMString photo = Field("1", "Photo")->GetFormattedContent();

    // Slots of 120; the tool tip only over the first 80 points of each.
    UITableControllerRecorder ui;
    // Slots of 120 meet at 120 and 240. Offset 240 is an edge and hits nothing, while 241 lies in
    // the third slot.
    EXPECT_FALSE(pictures->Click(nullptr, &ui, fTable.get(), PMPoint(left + 240, 5), 1));
    // The last argument asks for a drag to be prepared. With 0 the click still hits, but the
    // recorder is handed no field.
    EXPECT_TRUE(pictures->Click(nullptr, &ui, fTable.get(), PMPoint(left + 241, 5), 0));
    EXPECT_TRUE(ui.fClicked.GetTabularKey().IsEmpty()) << "no drag to prepare";
    PMString tip;
    EXPECT_EQ(pictures->GetToolTipText(fTable.get(), PMRect(left + 241, 0, left + 242, 1), tip), 1);
    EXPECT_EQ(tip, Text("c.jpg"));
    // Offset 200 is inside the second slot, 120 to 240, but 80 points into it, just where the
    // tip's area ends.
    EXPECT_EQ(pictures->GetToolTipText(fTable.get(), PMRect(left + 200, 0, left + 201, 1), tip), 0);

    // A drag of the third image carries the command that picks it.
    EXPECT_TRUE(pictures->Click(nullptr, &ui, fTable.get(), PMPoint(left + 250, 5), 1));
    // Offset 250 falls in slot index 2. The command counts pictures from 1, hence GETIMAGE(3).
    EXPECT_EQ(ui.fClicked.GetTabularKey(), Text("GETIMAGE(3)"));
    EXPECT_EQ(ui.fClicked.GetField(), Field("1", "Photo"));

    // A double click on the selected image changes nothing.
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    InterfacePtr<ISubject> subject(workspace, IID_ISUBJECT);
    SubjectRecorder panels(subject, IID_ITBPANELUPDATEPROTOCOL);
    // Offset 130 is in slot index 1, the picture already selected. The result is false here, after
    // a refused save and after a change alike, so the tests judge by what happened and not by the
    // return value.
    EXPECT_FALSE(pictures->DoubleClick(nullptr, &ui, fTable.get(), PMPoint(left + 130, 5)));
    EXPECT_EQ(pictures->GetSelectedImageIndex(), 1);
    EXPECT_EQ(Field("1", "Photo")->GetFormattedContent(), photo);
    EXPECT_TRUE(panels.fHeard.empty());

    // When the project cannot be saved, neither the selection nor the content moves.
    RefusingProject refusing;
    // This component is built without a table and gets its left edge through the pointer, so the
    // null table below is fine and x 250 falls in slot index 2.
    int32 refusedLeft = 0;
    TBRefCountedPtr<TBTableComponent_Images> refused(
        new TBTableComponent_Images(&refusing, fProject->FindRecord(Text("1")), Field("1", "Photo"), Text("Photo"), 20,
                                    &refusedLeft),
        kTrue);
    EXPECT_FALSE(refused->DoubleClick(nullptr, &ui, nullptr, PMPoint(250, 5)));
    // One attempt shows that the double click did hit another picture and was stopped by the
    // failed save, not by a miss.
    EXPECT_EQ(refusing.fSaves, 1);
    EXPECT_EQ(refused->GetSelectedImageIndex(), 1);
    EXPECT_EQ(Field("1", "Photo")->GetFormattedContent(), photo);
    EXPECT_TRUE(panels.fHeard.empty());
    EXPECT_TRUE(ui.fRedraws.empty());

    // Otherwise the third image becomes the selected one, saved, announced once, redrawn.
    EXPECT_FALSE(pictures->DoubleClick(nullptr, &ui, fTable.get(), PMPoint(left + 250, 5)));
    EXPECT_EQ(pictures->GetSelectedImageIndex(), 2);
    EXPECT_EQ(Field("1", "Photo")->GetSelectedImage(), Text("c.jpg"));
    // One message and one redraw since the recorders were made: the click on the selected picture
    // and the refused one added none.
    ASSERT_EQ(panels.fHeard.size(), 1u);
    EXPECT_EQ(ui.fRedraws, std::vector<bool16>{kTrue});

    // Sizes other than the three steps stand as they are, within 1..1024.
    for (auto [stored, size] : {std::pair{5, 5}, {5000, 1024}, {-3, 1}}) {
        // Each stored value is read back through GetPanelImagePreviewSize, which does the
        // limiting: 5 stays 5, 5000 is cut to 1024 and -3 is raised to 1.
        preferences->SetPreviewSize(static_cast<int16>(stored));
        EXPECT_EQ(GetPanelImagePreviewSize(), size) << stored;
    }
}

// A table of 2 rows and 4 columns whose second row's first cell spans two columns.
TBTabularData* NewFourColumnTable()
{
    // Returned without a reference held for the caller; the tests wrap it at once in a pointer
    // that adds one.
    auto* data = new TBTabularData;
    for (int32 r = 0; r < 2; ++r)
        for (int32 c = 0; c < 4; ++c) data->GetCell(r, c, ITBTabularData::ICell::kStatic)->SetData(Text("x"));
    // A merged cell takes two marks: a span of 2 on the first cell and a span of 0 on the one it
    // covers. With the first alone, cell (1,1) would still claim its own place under the wide one.
    data->GetCell(1, 0)->SetColSpan(2);
    data->GetCell(1, 1)->SetColSpan(0);
    return data;
}

bool AnySelected(const TBTabularData& data)
{
    // Covered cells are looked at too, so a stray mark on (1,1) would be found.
    for (int32 r = 0; r < data.RowCount(); ++r)
        for (int32 c = 0; c < data.ColCount(); ++c)
            if (data.GetCell(r, c)->HasState(ITBTabularData::kCellSelected)) return true;
    return false;
}

TEST_F(ExpandedRecordRowTest, TableCellsDivideTheirRectangleAndCoveredCellsHaveNoPlace)
{
    TBRefCountedPtr<TBTabularData> data(NewFourColumnTable(), kTrue);
    TBRefCountedPtr<TBTableComponent_Tabular> component(
        new TBTableComponent_Tabular(nullptr, Text("Sizes"), data.get(), 20, nullptr), kTrue);
    // The width of 200 over four columns gives 50 a cell. The top has a fraction on purpose: the
    // expected y of 100 shows that it is dropped.
    const PMRect rect(10, 100.7, 210, 140);
    struct Case {
        int32 fRow, fColumn;
        bool fPlaced;
        double fX, fY, fWidth;
    };
    // Column 1 starts at 10 + 50 = 60, and row 1 at 100 + 20 = 120. Cell (1,0) spans two columns
    // and is 100 wide; (1,1), which it covers, has no place.
    const Case cases[] = {
        {0, 1, true, 60, 100, 50},
        {0, 3, true, 160, 100, 50},
        {1, 0, true, 10, 120, 100},
        {1, 1, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fRow << "," << c.fColumn);
        PMReal x, y, width;
        ASSERT_EQ(component->GetXY(c.fRow, c.fColumn, x, y, width, rect) != kFalse, c.fPlaced);
        // When GetXY returns false there is no position to compare, so x, y and width are not
        // read.
        if (!c.fPlaced) continue;
        EXPECT_EQ(x, c.fX);
        EXPECT_EQ(y, c.fY);
        EXPECT_EQ(width, c.fWidth);
    }
    // The offset moves the cells down by one row height, from 100 to 120.
    component->SetTopOffset(kTrue);
    PMReal x, y, width;
    component->GetXY(0, 0, x, y, width, rect);
    EXPECT_EQ(y, 120);
}

TEST_F(ExpandedRecordRowTest, RangesSelectTheCellsTheyMeetInTheFieldsColumn)
{
    InterfacePtr<ITBDSVFieldViewList> columns(fView, IID_ITBDSVFIELDVIEWLIST);
    // Equal widths of 100 make the edges easy to work out: Sizes starts 200 points after the row
    // header.
    for (const char* name : kFields) columns->GetByName(Text(name))->SetWidth(100);
    columns->SetHeaderCount(1);
    // Widths and the header count were changed on the view's field list; this carries them over to
    // the table before positions are asked for.
    InterfacePtr<ITBDSVUtils>(fView, IID_ITBDSVUTILS)->RebuildColumns();
    fTable->SetViewLeft(30);

    TBRefCountedPtr<TBTabularData> data(NewFourColumnTable(), kTrue);
    TBRefCountedPtr<TBTableComponent_Tabular> component(
        new TBTableComponent_Tabular(nullptr, Text("Sizes"), data.get(), 20, nullptr), kTrue);
    // Top and bottom cover two rows of 20. Left and right are 0 because the adjusted rectangle
    // takes them from the field's column.
    component->SetDrawRect(PMRect(0, 0, 0, 40));
    // Sizes is the third column: after the row header and two columns, less the scroll.
    int16 fixed = 1;
    const PMRect place = component->GetAdjustedDrawRect(fTable.get(), &fixed);
    EXPECT_EQ(place.Left(), 40 + 200 - 30);
    EXPECT_EQ(place.Right(), 40 + 300 - 30);
    EXPECT_EQ(fixed, 0);
    EXPECT_FALSE(component->IsPartOfPanelFixedHeader(fTable.get()));
    // With three header columns Sizes is the last fixed one. It no longer moves with the scroll of
    // 30, so for the rest of the test it covers x 240 to 340.
    columns->SetHeaderCount(3);
    EXPECT_TRUE(component->IsPartOfPanelFixedHeader(fTable.get()));
    EXPECT_EQ(component->GetAdjustedDrawRect(fTable.get(), &fixed).Left(), 240) << "fixed columns do not scroll";
    EXPECT_EQ(fixed, 1);

    // Cells are 25 wide from x 240: the range meets (0,1) and the merged (1,0); (0,2)
    // only touches it.
    const PMRect range(270, 10, 290, 30);
    K2Vector<ITBTabularData::ICell*> met;
    EXPECT_TRUE(component->RangeSelection(fTable.get(), range, &met));
    EXPECT_EQ(met, (K2Vector<ITBTabularData::ICell*>{data->GetCell(0, 1), data->GetCell(1, 0)}));
    EXPECT_FALSE(AnySelected(*data)) << "cells handed out are not selected";

    // Cell (0,3) starts at x 315, outside the range, so its mark can only go if the old selection
    // is cleared first.
    data->GetCell(0, 3)->AddState(ITBTabularData::kCellSelected);
    // Without a list to fill, the call marks the cells it meets as selected.
    EXPECT_TRUE(component->RangeSelection(fTable.get(), range, nullptr));
    EXPECT_FALSE(data->GetCell(0, 3)->HasState(ITBTabularData::kCellSelected)) << "a new range starts afresh";
    EXPECT_TRUE(data->GetCell(1, 0)->HasState(ITBTabularData::kCellSelected));
    EXPECT_FALSE(data->GetCell(1, 1)->HasState(ITBTabularData::kCellSelected)) << "a covered cell is never met";

    EXPECT_TRUE(component->HitTest(fTable.get(), PMRect(339, 35, 340, 36)));
    EXPECT_FALSE(component->HitTest(fTable.get(), PMRect(341, 35, 342, 36)));
    // Cells (0,0) and (0,1) meet at x 265. One point before that edge counts as the place to
    // resize, ten points before it does not.
    EXPECT_TRUE(component->HitTestResizeArea(fTable.get(), PMRect(264, 5, 265, 6)));
    EXPECT_FALSE(component->HitTestResizeArea(fTable.get(), PMRect(255, 5, 256, 6)));
    component->ClearSelection();
    EXPECT_FALSE(AnySelected(*data));
}

}  // namespace
