// Checking a document against its data sources through the project manager: every
// placement counted, each field's document state, the marks left on markers and frames.

#include "ModelHostTest.h"

#include "ITBPageItemData.h"
#include "ITBProjectManager.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "text/MarkerData.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "../project/TBTestProjects.h"

#include "ITBTagUtils.h"
#include "TBTextUtils.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandHistory.h"
#include "session/ISession.h"
#include "layout/FrameUtils.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableCommandUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ConditionUtils.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <sstream>
#include <string>
#include <vector>

namespace {


InterfacePtr<IPMUnknown> Marker(int16 type, const char* key, const char* field)
{
    InterfacePtr<IPMUnknown> data = MakeMarkerData(type, PMString(field), PMString(key), "Products");
    EXPECT_TRUE(data);
    return data;
}

// One placement in text: the record, the field, the text between the markers and whether
// its markers are those of a locked field.
struct Placement {
    const char* fKey;
    const char* fField;
    const char* fText;
    bool fLocked = false;
};

class TBSyncWithDocProcessorTest : public ModelHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        InterfacePtr<ITBProject> project(OpenTestProject("Products"), IID_ITBPROJECT);
        fProject = dynamic_cast<TBProject*>(project.get());
        ASSERT_TRUE(fProject);
        fManager.reset(QuerySessionPreferences<ITBProjectManager>());
        ASSERT_TRUE(fManager);
    }

    // A field with a definition of its own, `configure` setting the definition up.
    template <typename Configure>
    TBField* Field(const char* name, const char* content, Configure configure)
    {
        TBRefCountedPtr<TBFieldDefinition> definition(new TBFieldDefinition, kTrue);
        definition->SetName(name);
        definition->SetType(ITBFieldDefinition::kAlpha);
        configure(*definition);
        auto* field = new TBField(name, content);
        field->SetFieldDefinition(definition.get());
        field->SetFormattedContent(content);
        return field;
    }
    TBField* Field(const char* name, const char* content)
    {
        return Field(name, content, [](TBFieldDefinition&) {});
    }

    TBRecord* Record(const char* key, std::initializer_list<TBField*> fields)
    {
        auto* record = new TBRecord(key);
        for (TBField* field : fields) record->AddField(field);
        fProject->AddRecord(record);
        return record;
    }

    // One story holding the placements, separated by spaces, in one frame of `bounds`.
    UIDRef Document(const std::vector<Placement>& placements, const PMRect& bounds = PMRect(36, 36, 500, 500))
    {
        std::u16string text;
        struct At {
            int32 fStart, fEnd;
            const Placement* fPlacement;
        };
        std::vector<At> marks;
        for (const Placement& placement : placements) {
            if (!text.empty()) text += u' ';
            const int32 start = static_cast<int32>(text.size());
            text += kMarker;
            text += WideString(placement.fText).Units();
            marks.push_back({start, static_cast<int32>(text.size()), &placement});
            text += kMarker;
        }
        DocumentBuilder builder;
        builder.TextFrame(0, bounds, WideString(text));
        for (const At& at : marks) {
            const bool locked = at.fPlacement->fLocked;
            builder.Run(at.fStart, 1,
                        {Marker(locked ? ITBTagBoundsAttrData::eLockedFieldStart : ITBTagBoundsAttrData::eFieldStart,
                                at.fPlacement->fKey, at.fPlacement->fField)});
            builder.Run(at.fEnd, 1,
                        {Marker(locked ? ITBTagBoundsAttrData::eLockedFieldEnd : ITBTagBoundsAttrData::eFieldEnd,
                                at.fPlacement->fKey, at.fPlacement->fField)});
        }
        const UIDRef document = builder.Build();
        return document;
    }

    // "name: placed count/document state" of each field of the record.
    static std::string States(ITBRecord* record)
    {
        std::ostringstream out;
        for (int16 i = 0; ITBField* field = record->GetFieldByIndex(i); ++i) {
            out << (i ? " " : "") << field->GetName().GetUTF8String() << ":" << field->GetPlacedCount() << "/"
                << field->GetDocState();
        }
        return out.str();
    }

    TBProject* fProject = nullptr;
    InterfacePtr<ITBProjectManager> fManager;
};

TEST_F(TBSyncWithDocProcessorTest, CountsEachPlacementAndFreezesAFieldAtItsFirstDifference)
{
    TBRecord* lamp = Record("A1", {Field("Name", "Lamp"), Field("Price", "12.50"),
                                   Field("Code", "X", [](TBFieldDefinition& d) { d.SetExcludeFromSyncWithDocument(kTrue); }),
                                   Field("Spare", "unused")});
    TBRecord* gone = Record("A2", {Field("Name", "Desk")});
    gone->SetSynchroniseStatus(ITBRecord::kDeleted);
    lamp->GetFieldByIndex(3)->SetPlacedCount(4);

    const UIDRef document = Document({
        {"A1", "Name", "Lamp"},
        {"A1", "Name", "Lmap"},
        {"A1", "Name", "Lamp"},
        {"A1", "Price", "0.00", true},
        {"A1", "Code", "Y"},
        {"A1", "Ghost", "?"},
        {"A9", "Name", "?"},
        {"A2", "Name", "Desk"},
    });
    fManager->NewSynchroniseWithDocument(document);

    // Name differs at its second placement and a later match does not undo it; the locked
    // Price is not compared; the excluded Code counts as matching; Spare was placed before
    // the check but is not in the document.
    EXPECT_EQ(States(lamp), "Name:3/2 Price:1/1 Code:1/1 Spare:0/0");
    EXPECT_EQ(States(gone), "Name:1/2") << "a record deleted from the data source differs wherever it is placed";
}

TEST_F(TBSyncWithDocProcessorTest, ASecondRunStartsAfreshAndFollowsTheData)
{
    TBRecord* lamp = Record("A1", {Field("Name", "Lamp"),
                                   Field("Note", "ab", [](TBFieldDefinition& d) {
                                       d.GetTextOptionsPtr()->SetIgnoreWhiteSpaceChanges(kTrue);
                                   })});
    // A zero width space is typesetting, not content, for a field that ignores white space.
    const UIDRef document =
        Document({{"A1", "Name", "Lmap"}, {"A1", "Note", "a\xE2\x80\x8B" "b"}, {"A1", "Name", ""}});
    fManager->NewSynchroniseWithDocument(document);
    EXPECT_EQ(States(lamp), "Name:2/2 Note:1/1");

    // The data now holds what the first placement shows; the empty one still differs.
    lamp->GetFieldByIndex(0)->SetFormattedContent("Lmap");
    fManager->NewSynchroniseWithDocument(document);
    EXPECT_EQ(States(lamp), "Name:2/2 Note:1/1");
    TBRecord* blank = Record("B1", {Field("Name", "")});
    fManager->NewSynchroniseWithDocument(Document({{"B1", "Name", ""}, {"B1", "Name", ""}}));
    EXPECT_EQ(States(blank), "Name:2/1");
    EXPECT_EQ(States(lamp), "Name:0/0 Note:0/0") << "each run starts afresh";

    fManager->NewSynchroniseWithDocument(UIDRef());
    EXPECT_EQ(States(lamp), "Name:0/0 Note:0/0") << "every record is unplaced even without a document to check";
}

// The check matches text as the update does: what the update leaves alone (typographic
// quotes for straight ones, a soft hyphen in a field that ignores white-space changes) is
// no difference.
TEST_F(TBSyncWithDocProcessorTest, WhatTheUpdateLeavesAloneMatches)
{
    TBRecord* lamp =
        Record("A1", {Field("Quote", "\"Lamp\" 'S'"),
                      Field("Word", "Lampshade",
                            [](TBFieldDefinition& d) { d.GetTextOptionsPtr()->SetIgnoreWhiteSpaceChanges(kTrue); }),
                      Field("Name", "Lampshade")});
    const UIDRef document = Document({{"A1", "Quote", "\xE2\x80\x9CLamp\xE2\x80\x9D \xE2\x80\x98S\xE2\x80\x99"},
                                      {"A1", "Word", "Lamp\xC2\xADshade"},
                                      {"A1", "Name", "Lamp\xC2\xADshade"}});
    fManager->NewSynchroniseWithDocument(document);
    EXPECT_EQ(States(lamp), "Quote:1/1 Word:1/1 Name:1/2") << "a soft hyphen counts where white space does";
}

TEST_F(TBSyncWithDocProcessorTest, ContentNoFrameShowsDiffersUnlessItsFieldIgnoresOvermatter)
{
    // A frame one line high and a word wide: each placement takes a line of its own, and only
    // the first is shown. The check composes the story once for all of them.
    TBRecord* lamp = Record("A1", {Field("Name", "Lamp"), Field("Price", "12.50"),
                                   Field("Code", "X", [](TBFieldDefinition& d) { d.SetCheckForOvermatter(kFalse); })});
    const UIDRef document =
        Document({{"A1", "Name", "Lamp"}, {"A1", "Price", "12.50"}, {"A1", "Code", "X"}}, PMRect(36, 36, 76, 51));
    fManager->NewSynchroniseWithDocument(document);
    EXPECT_EQ(States(lamp), "Name:1/1 Price:1/2 Code:1/1");
}

// The flag the check sets on the markers of a field in overset text is an undoable change of
// the document: undo takes it off again and redo puts it back. (It is held in memory only, as
// the marker's stream form has no room for it: a document opened again is checked again.)
TEST_F(TBSyncWithDocProcessorTest, TheOversetFlagOfAFieldsMarkersFollowsUndoAndRedo)
{
    TBRecord* lamp = Record("A1", {Field("Name", "Lamp"), Field("Price", "12.50")});
    const UIDRef document = Document({{"A1", "Name", "Lamp"}, {"A1", "Price", "12.50"}}, PMRect(36, 36, 76, 51));
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    InterfacePtr<ITextModel> story(stories->GetNthUserAccessibleStoryUID(0), IID_ITEXTMODEL);
    ASSERT_TRUE(story);
    // "[Lamp] [12.50]": Price's markers at 7 and 13.
    auto flags = [&] {
        std::string text;
        for (int32 at : {0, 5, 7, 13}) {
            InterfacePtr<ITBTagBoundsAttrData> marker(Utils<ITBTextMarkers>()->QueryMarkerDataAt(story, at));
            text += marker ? std::to_string(marker->GetError()) : std::string("-");
        }
        return text;
    };
    ASSERT_EQ(flags(), "0000");
    fManager->NewSynchroniseWithDocument(document);
    ASSERT_EQ(States(lamp), "Name:1/1 Price:1/2");
    EXPECT_EQ(flags(), "0011");
    ASSERT_EQ(CmdUtils::Undo(document.GetDataBase()), kSuccess);
    EXPECT_EQ(flags(), "0000");
    ASSERT_EQ(CmdUtils::Redo(document.GetDataBase()), kSuccess);
    EXPECT_EQ(flags(), "0011");
}

TEST_F(TBSyncWithDocProcessorTest, TaggedEmptyFramesMatchOnlyAnEmptyField)
{
    auto emptyIsFine = [](TBFieldDefinition& d) { d.SetMissingImageContentIsError(kFalse); };
    TBRecord* lamp = Record("A1", {Field("Photo", "", emptyIsFine), Field("Logo", ""),
                                   Field("Sketch", "sketch.png", emptyIsFine), Field("Plan", "")});
    DocumentBuilder builder;
    builder.TextFrame(0, PMRect(36, 36, 100, 100), "x");
    const UIDRef document = builder.Build();
    IDataBase* db = document.GetDataBase();
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    InterfacePtr<ISpread> spread(db, spreads->GetNthSpreadUID(0), IID_ISPREAD);
    const UIDRef page(db, spread->GetNthPageUID(0));
    auto frame = [&](const char* field, ITBPageItemData::eType type, int32 left) {
        const UIDRef made =
            FrameUtils::CreateSpline(PageItemUtils::GetPageItemParent(page), PMRect(left, 200, left + 50, 250));
        InterfacePtr<ITBPageItemData> data(made, IID_ITBPAGEITEMDATA);
        EXPECT_TRUE(data);
        data->SetType(type);
        data->SetProjectName("Products");
        data->SetUniqueIdentifier("A1");
        data->SetFieldName(field);
        return made;
    };
    const UIDRef photo = frame("Photo", ITBPageItemData::kFieldFrame, 0);
    const UIDRef logo = frame("Logo", ITBPageItemData::kFieldFrame, 60);
    const UIDRef sketch = frame("Sketch", ITBPageItemData::kFieldFrame, 120);
    const UIDRef plan = frame("Plan", ITBPageItemData::kLockedFieldFrame, 180);

    fManager->NewSynchroniseWithDocument(document);
    // An empty frame matches an empty field unless its definition calls missing images an
    // error (the default); a locked frame is flagged, not counted.
    EXPECT_EQ(States(lamp), "Photo:1/1 Logo:1/2 Sketch:1/2 Plan:0/0");
    for (const auto& [item, flag] : {std::pair{photo, ITBPageItemData::kPageItemErrorMatches},
                                     std::pair{logo, ITBPageItemData::kPageItemErrorDiffers},
                                     std::pair{sketch, ITBPageItemData::kPageItemErrorDiffers},
                                     std::pair{plan, ITBPageItemData::kPageItemErrorMatches}}) {
        InterfacePtr<ITBPageItemData> data(item, IID_ITBPAGEITEMDATA);
        EXPECT_EQ(data->GetError(), flag);
    }
}

}  // namespace

namespace {

// Processes the command; the first item it leaves, or UIDRef::gNull when it failed.
UIDRef Processed(ICommand* made)
{
    InterfacePtr<ICommand> command(made);
    return command && CmdUtils::ProcessCommand(command) == kSuccess && command->GetItemListReference().Length() > 0
               ? command->GetItemListReference().GetRef(0)
               : UIDRef::gNull;
}

// Overset text is overmatter only where someone would see it: not in text that conditions
// hide, and not in header or footer rows that their table leaves out where it starts or ends.
TEST_F(TBSyncWithDocProcessorTest, OversetTextNobodySeesIsNoOvermatter)
{
    TBRecord* lamp = Record("A1", {Field("Name", "Lamp"), Field("Price", "12.50")});
    const UIDRef document = Document({{"A1", "Name", "Lamp"}, {"A1", "Price", "12.50"}});
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    ASSERT_TRUE(spreads);
    IDataBase* db = document.GetDataBase();
    InterfacePtr<IStoryList> stories(db, db->GetRootUID(), IID_ISTORYLIST);
    const UIDRef story = stories->GetNthUserAccessibleStoryUID(0);
    const UIDRef hidden = Processed(ConditionUtils::CreateConditionCmd(db));
    ASSERT_NE(hidden, UIDRef::gNull);
    ASSERT_NE(Processed(ConditionUtils::CreateSetConditionVisibleCmd(hidden, kFalse)), UIDRef::gNull);
    // The Price placement, markers and all: "|Lamp| |12.50|" from 7.
    ASSERT_NE(Processed(ConditionUtils::CreateApplyConditionsCmd(story, 7, 7, {hidden.GetUID()}, kTrue)), UIDRef::gNull);
    fManager->NewSynchroniseWithDocument(document);
    EXPECT_EQ(States(lamp), "Name:1/1 Price:1/1") << "hidden conditional text is not overset";
}

TEST_F(TBSyncWithDocProcessorTest, HeaderRowsATableSkipsAreNoOvermatter)
{
    TBRecord* lamp = Record("A1", {Field("Name", "Lamp"), Field("Price", "12.50")});
    // A frame too small for any row of the table: every cell is overset.
    DocumentBuilder builder;
    builder.TextFrame(0, PMRect(36, 36, 236, 40), "");
    const UIDRef document = builder.Build();
    const UIDRef table = TableAnchorUtils::CreateAnchoredTable(builder.GetStory(0), 0, 2, 1);
    ASSERT_NE(table, UIDRef::gNull);
    ASSERT_NE(Processed(TableCommandUtils::CreateSetTableSectionsCmd(table, 1, 0)), UIDRef::gNull);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    InterfacePtr<ITextModel> cells(TBTextUtils::QueryTextModelForTableModel(model));
    const char* const fields[] = {"Name", "Price"};
    for (int32 row = 1; row >= 0; --row) {
        int32 start = 0, length = 0;
        ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(row, 0), model, start, length));
        ASSERT_EQ(Utils<ITBTagUtils>()->InsertField(cells, RangeData(start, start), fProject, lamp,
                                                    lamp->GetFieldByName(PMString(fields[row]))),
                  0);
    }

    fManager->NewSynchroniseWithDocument(document);
    EXPECT_EQ(States(lamp), "Name:1/2 Price:1/2") << "both rows overset";

    ASSERT_NE(Processed(TableCommandUtils::CreateSetSkipHeaderFooterCmd(table, kTrue, kFalse)), UIDRef::gNull);
    EXPECT_NE(DocumentDumper::Dump(document).find("(header 1, footer 0, first header skipped)"), std::string::npos);
    fManager->NewSynchroniseWithDocument(document);
    EXPECT_EQ(States(lamp), "Name:1/1 Price:1/2") << "the skipped header row";
}

}  // namespace

namespace {

// A hyperlink placement shows its legend built from the record; imported text is placed
// from a file and never compared.
TEST_F(TBSyncWithDocProcessorTest, HyperlinksCompareTheirLegendAndImportedTextStaysUnchecked)
{
    const auto link = [](TBFieldDefinition& d) {
        d.SetType(ITBFieldDefinition::kHyperlink);
        d.SetHyperlinkLegend("Visit {Name}");
    };
    TBRecord* lamp = Record("A1", {Field("Name", "Lamp"), Field("Site", "http://lamp.test", link),
                                   Field("Sheet", "sheet.txt", [](TBFieldDefinition& d) {
                                       d.SetType(ITBFieldDefinition::kImportedText);
                                   })});
    TBRecord* desk = Record("A2", {Field("Name", "Desk"), Field("Site", "http://desk.test", link)});
    const UIDRef document =
        Document({{"A1", "Site", "Visit Lamp"}, {"A2", "Site", "http://desk.test"}, {"A1", "Sheet", "anything"}});
    fManager->NewSynchroniseWithDocument(document);
    EXPECT_EQ(States(lamp), "Name:0/0 Site:1/1 Sheet:1/0");
    EXPECT_EQ(States(desk), "Name:0/0 Site:1/2") << "the address, not the legend";

    // The differing markers now carry their error: a second run changes no marker.
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    const std::string marked = DocumentDumper::Dump(document);
    const int32 steps = history->CountUndoSteps(document);
    fManager->NewSynchroniseWithDocument(document);
    EXPECT_EQ(history->CountUndoSteps(document), steps);
    EXPECT_EQ(DocumentDumper::Dump(document), marked);
}

}  // namespace
