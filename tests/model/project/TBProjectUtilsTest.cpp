// The project-level operations: the document updated from a data source and the data source
// from the document, with their script events and undo steps; views made and found by name;
// the update flags of selected records cleared and put back; the placed counts of stories.

#include "../records/SizesTable.h"
#include "FilesHostFixture.h"
#include "ITBCommands.h"
#include "ITBProductStyle.h"
#include "RulesMgrDouble.h"
#include "ITBClassFactory.h"
#include "ITBDSVUtils.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBField.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBPreferences.h"
#include "ITBRecord.h"
#include "ITBRuleSetFacade.h"
#include "ITBTableController.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBUserDataProviderData.h"
#include "TBID.h"
#include "ITBTablePopulationData.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTabularData.h"
#include "ITBTextMarkers.h"
#include "TBProject.h"
#include "TBRefCountedPtr.h"
#include "TBRuleFieldData.h"
#include "TBTabularFieldUpdateCriteria.h"
#include "TBTestDataProvider.h"
#include "TBTestProjects.h"
#include "TBTableUtils.h"
#include "TBTagProcessor.h"
#include "TBTextUtils.h"

#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommandHistory.h"
#include "commands/ICommandSequence.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/ILayerList.h"
#include "layout/IPageList.h"
#include "layout/LayerCommandUtils.h"
#include "layout/LayoutIDs.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptArgs.h"
#include "scripting/ScriptCallbacks.h"
#include "selection/ISelectionUtils.h"
#include "session/IActiveContext.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"
#include "tables/ITableModel.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"
#include "user/HeadlessUser.h"
#include "user/ModifierKeys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The zero-width character that stands in the story for each field marker. In UTF-8 it is the
// three bytes EF BB BF, which is how Text() finds it again, so the two must change together.
constexpr textchar kMark = 0xFEFF;

// Names what a marker points at: record key, field, and the data source it belongs to. The
// pointers are not owned, and the tests pass string literals. Leaving out the third member gives a
// field of the Shop project; the adoption tests name another source there.
struct Placed {
    const char* fKey;
    const char* fField;
    const char* fProject = "Shop";
};

// Gives each test a fresh workspace with one open project, Shop, already synchronised with a
// scripted two-record table. Tests change that table or a record's content, build a document whose
// markers show older or newer text, run one operation, and then compare the story text, the
// alerts, the recorded events and the undo steps.
class TBProjectUtilsTest : public FilesHostFixture {
protected:
    void SetUp() override
    {
        // A failed ASSERT only returns from the function it stands in. The wrapper makes SetUp
        // stop as well, instead of running on with a half-made host.
        ASSERT_NO_FATAL_FAILURE(FilesHostFixture::SetUp());
        fWorkspace = fSandbox / "Workspace";
        SetWorkspace(fWorkspace);
        // The folders have to exist first: MapEvent opens its script through an ofstream, which
        // creates files but no directories.
        fs::create_directories(fWorkspace / "Scripts");
        fs::create_directories(fWorkspace / "Shop/Data");
        RegisterTestDataProviders({"Test"});
        // The scripted table is what the provider delivers at the next synchronise. The first row
        // names the fields and each later row is a record with SKU as its key, so record "1" is
        // the Lamp at 12.50 and record "2" the Mug at 3.00.
        TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"1", "Lamp", "12.50"}, {"2", "Mug", "3.00"}};
        ASSERT_NO_FATAL_FAILURE(Open());
        ASSERT_EQ(Synchronise(), 0);
        // Every event is mapped to a script that only records itself, with error id 0. This comes
        // after the first synchronise, so fEvents starts a test empty, and a test that needs a
        // refusal maps the event again.
        for (const char* event : {"PreUpdateDocument", "PostUpdateDocument", "PreUpdateSnapshot",
                                  "PostUpdateSnapshot", "PreUpdateDataSource", "PostUpdateDataSource"})
            MapEvent(event, 0, "");
    }
    void TearDown() override
    {
        // The interface pointers are members, so they would otherwise live until the fixture is
        // destroyed, after the base has torn the host down. They are released here first.
        fUtils.reset();
        fProjectInterface.reset();
        FilesHostFixture::TearDown();
    }

    // Opens Shop and fetches the interfaces the tests work through. It loads nothing itself: SetUp
    // fills the project by synchronising and Reopen by Load. As it uses ASSERT, callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void Open()
    {
        fProjectInterface = InterfacePtr<ITBProject>(OpenTestProject("Shop", TestProviderClass(0)), IID_ITBPROJECT);
        // A plain pointer to the object that fProjectInterface holds, needed for calls made on the
        // class itself. It is good only as long as that interface pointer is, so Reopen has to set
        // both.
        fProject = dynamic_cast<TBProject*>(fProjectInterface.get());
        ASSERT_TRUE(fProject);
        InterfacePtr<ITBDataProvider>(fProject, IID_ITBDATAPROVIDER)->SetSpecifier(PMString("shop.test"));
        fUtils = InterfacePtr<ITBProjectUtils>(fProject, IID_ITBPROJECTUTILS);
        ASSERT_TRUE(fUtils);
    }
    // A new session's project: this one deleted, another opened and loaded from its files.
    void Reopen()
    {
        // The reference is taken while the project is still held, because it is needed to delete
        // the object after the pointers have been let go. Record and field pointers fetched before
        // this call must not be used after it; look them up again.
        const UIDRef old = ::GetUIDRef(fProject);
        fUtils.reset();
        fProjectInterface.reset();
        old.GetDataBase()->DeleteUID(old.GetUID());
        ASSERT_NO_FATAL_FAILURE(Open());
        PMString error;
        ASSERT_EQ(fProject->Load(error), 0) << error.GetUTF8String();
    }
    // Runs a forced refresh from the scripted table and returns its status, 0 for success. The
    // counts and the error text are dropped, so a test that needs them has to call DoSynchronize
    // itself.
    int32 Synchronise()
    {
        int16 fieldsChanged = 0;
        uint32 unchanged = 0, added = 0, updated = 0, deleted = 0;
        PMString error;
        return fProject->DoSynchronize(fieldsChanged, unchanged, added, updated, deleted, error,
                                       ITBProject::eForceRefresh, 0);
    }

    // The event's script notes that it ran and reports `errorId` when it is not 0.
    void MapEvent(const std::string& event, int32 errorId, const char* message)
    {
        const fs::path script = fWorkspace / "Scripts" / (event + ".jsx");
        // The file's content is never what acts; the callback mapped to its path does the work.
        std::ofstream(script) << "// event script\n";
        ScriptCallbacks::Map(IDFile(script), [this, event, errorId, message](const IDFile&, RunScriptParams&) {
            fEvents.push_back(event);
            // A refusal travels through the script arguments, not through the return value: the
            // callback returns kSuccess in either case. With id 7 the arguments become errorId "7"
            // and the given message.
            if (errorId != 0) {
                PMString id;
                id.AppendNumber(errorId);
                Utils<IScriptArgs>()->Set("errorId", id);
                Utils<IScriptArgs>()->Set("errorMessage", PMString(message));
            }
            return kSuccess;
        });
    }

    // One story holding, for each placed field, "[" its text "]" and a space; `copies`
    // frames with a story of that text each.
    UIDRef BuildDocument(const std::vector<std::pair<Placed, const char*>>& fields, int32 copies = 1)
    {
        std::u16string text;
        std::vector<std::pair<int32, Placed>> starts;
        for (const auto& [placed, shown] : fields) {
            // The start is noted before the field's own mark is appended, so it is the index of
            // that opening mark.
            starts.emplace_back(static_cast<int32>(text.size()), placed);
            const PMString content(shown);
            text += kMark;
            for (int32 i = 0; i < content.CharCount(); ++i) text += static_cast<char16_t>(content[i]);
            text += kMark;
            text += u' ';
        }
        DocumentBuilder builder;
        for (int32 copy = 0; copy < copies; ++copy) {
            // Frames are 264 high and start 300 apart, so copies do not overlap: the first runs
            // from 36 to 300 and the second from 336 to 600.
            const PMReal top = 36 + 300 * copy;
            builder.TextFrame(0, PMRect(36, top, 400, top + 264), WideString(text));
            for (size_t i = 0; i < starts.size(); ++i) {
                // The closing mark lies two before the next field's start, since one space
                // separates them. With the second field at 7 that gives 5. The last field has no
                // successor, so the length of the text serves as the next start.
                const int32 end =
                    i + 1 < starts.size() ? starts[i + 1].first - 2 : static_cast<int32>(text.size()) - 2;
                // Each marker attribute covers exactly one character, the mark itself. The field's
                // shown text between the two carries none.
                builder.Run(starts[i].first, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, starts[i].second)});
                builder.Run(end, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, starts[i].second)});
            }
        }
        const UIDRef document = builder.Build();
        fStory = builder.GetStory(0);
        fFrame = builder.GetFrame(0);
        fStories.clear();
        for (int32 copy = 0; copy < copies; ++copy) fStories.push_back(builder.GetStory(copy));
        return document;
    }
    // Makes the attribute for one end of a field. Both ends carry the same project, key and field
    // name, and only the type tells the start from the end.
    static InterfacePtr<IPMUnknown> Marker(int16 type, const Placed& placed)
    {
        InterfacePtr<ITBTagBoundsAttrData> data(
            static_cast<ITBTagBoundsAttrData*>(CreateObject(kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
        data->SetType(type);
        data->SetProjectName(PMString(placed.fProject));
        data->SetUniqueIdentifier(PMString(placed.fKey));
        data->SetFieldName(PMString(placed.fField));
        return InterfacePtr<IPMUnknown>(data, IID_ITBTAGBOUNDSATTRDATA);
    }

    // The story's text with "|" for each marker.
    std::string Text() const
    {
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        std::string shown;
        for (const char c : PMString(story->GetText(0, story->TotalLength() - 1)).GetUTF8String())
            shown += c;
        std::string out;
        for (size_t at = 0; at < shown.size(); ++at) {
            // A mark is three bytes long in UTF-8. One "|" replaces it, and the extra step of 2
            // together with the loop's own step moves past all three.
            if (shown.compare(at, 3, "\xEF\xBB\xBF") == 0) {
                out += '|';
                at += 2;
            } else {
                out += shown[at];
            }
        }
        return out;
    }

    // Reads the record's side of a field, as against Text(), which reads the document's. The
    // record and the field must exist, as neither lookup is checked.
    std::string Content(const char* key, const char* field) const
    {
        return fProject->FindRecord(PMString(key))->GetFieldByName(PMString(field))->GetContent().GetUTF8String();
    }
    // Changes a record without going through the data source, which leaves the document's text out
    // of date until an update runs. The next forced synchronise may put the source's value back.
    void SetContent(const char* key, const char* field, const char* content)
    {
        fProject->FindRecord(PMString(key))
            ->GetFieldByName(PMString(field))
            ->SetContent(PMString(content), ITBField::kContentSourceDefault, nullptr);
    }

    // The data source's Sizes as a delimited tabular field: a row a line, "size,value".
    ITBFieldDefinition* MakeSizesTabular()
    {
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        ITBFieldDefinition* sizes = definitions->GetByName(PMString("Sizes"));
        EXPECT_TRUE(sizes);
        if (!sizes) return nullptr;
        MakeDelimitedTabular(sizes);
        return sizes;
    }

    static InterfacePtr<ICommandHistory> History()
    {
        return InterfacePtr<ICommandHistory>(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    }
    // The alerts since the last call.
    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(event.fText.GetUTF8String());
        HeadlessUser::Get().ClearRecord();
        return texts;
    }

    fs::path fWorkspace;
    InterfacePtr<ITBProject> fProjectInterface;
    TBProject* fProject = nullptr;
    InterfacePtr<ITBProjectUtils> fUtils;
    UIDRef fStory;
    UIDRef fFrame;
    std::vector<UIDRef> fStories;
    std::vector<std::string> fEvents;
};

// Three fields are placed and only the two prices change at the source, 12.50 to 14.00 and 3.00 to
// 4.50, so the alert has to count 2 and not 3.
TEST_F(TBProjectUtilsTest, UpdateDocumentAllChangesEverySynchronisedPriceInOneStepAndAlertsOnceAfterIt)
{
    const UIDRef document =
        BuildDocument({{{"1", "Name"}, "Lamp"}, {{"1", "Price"}, "12.50"}, {{"2", "Price"}, "3.00"}});
    TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"1", "Lamp", "14.00"}, {"2", "Mug", "4.50"}};
    ASSERT_EQ(Synchronise(), 0);
    // The dumps taken before and after the update let undo and redo be checked against the whole
    // document, not just the text of the fields.
    const std::string before = DocumentDumper::Dump(document);
    const int32 steps = History()->CountUndoSteps(document);
    // Drops whatever was shown while the test was being prepared.
    Alerts();

    fUtils->UpdateDocumentAll(document, kDontApplyPaginationRules, kDontApplyFormattingRules, kTrue, kTrue, kFalse);
    EXPECT_EQ(Text(), "|Lamp| |14.00| |4.50| ");
    const std::string after = DocumentDumper::Dump(document);
    EXPECT_EQ(History()->CountUndoSteps(document), steps + 1);
    EXPECT_EQ(CmdUtils::GetUndoStepName(document.GetDataBase()), PMString("0x53500kTBUpdateDocumentMenuNameKey"));
    EXPECT_EQ(Alerts(), std::vector<std::string>{"2 fields were updated in the document."});
    EXPECT_EQ(fEvents, (std::vector<std::string>{"PreUpdateDocument", "PostUpdateDocument"}));

    ASSERT_EQ(History()->Undo(document), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(document), before);
    ASSERT_EQ(History()->Redo(document), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(document), after);

    // Without statistics nothing is said.
    SetContent("2", "Price", "5.00");
    fUtils->UpdateDocumentAll(document, kDontApplyPaginationRules, kDontApplyFormattingRules, kFalse, kFalse, kFalse);
    EXPECT_EQ(Text(), "|Lamp| |14.00| |5.00| ");
    EXPECT_EQ(Alerts(), std::vector<std::string>());
}

// The document shows 0 where the record holds 12.50, so an update in either direction would leave
// a visible trace if the refusal did not stop it.
TEST_F(TBProjectUtilsTest, ARefusingPreEventIsShownOnceAndStopsEveryUpdateBeforeItChangesAnything)
{
    const UIDRef document = BuildDocument({{{"1", "Price"}, "0"}});
    MapEvent("PreUpdateDocument", 7, "Prices are frozen");
    MapEvent("PreUpdateSnapshot", 7, "Snapshots are frozen");
    const std::string before = DocumentDumper::Dump(document);
    const int32 steps = History()->CountUndoSteps(document);
    Alerts();

    // Forced pagination and formatting rules are asked for on purpose: the refusal has to come
    // before them too.
    fUtils->UpdateDocumentAll(document, kForceApplyPaginationRules, kApplyFormattingRules, kTrue, kFalse, kFalse);
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Prices are frozen"});
    ITBRecord* lamp = fProject->FindRecord(PMString("1"));
    // The form for a single field passes through the same pre-event as the whole-document form,
    // and so shows the same message.
    fUtils->UpdateDocument(document, lamp, lamp->GetFieldByName(PMString("Price")), kFalse, kTrue);
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Prices are frozen"});
    // Taking content from the document asks the snapshot event, not the document one, hence the
    // other message.
    fUtils->UpdateFromDocumentAll(document, kTrue);
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Snapshots are frozen"});

    EXPECT_EQ(DocumentDumper::Dump(document), before);
    EXPECT_EQ(History()->CountUndoSteps(document), steps);
    EXPECT_EQ(Content("1", "Price"), "12.50") << "the document's 0 was not taken back";
    // Three runs leave three pre-events and no post-event: a refused update does not report itself
    // as finished.
    EXPECT_EQ(fEvents, (std::vector<std::string>{"PreUpdateDocument", "PreUpdateDocument", "PreUpdateSnapshot"}));
}

// Both the name and the price differ from the document, but only the price is handed to the
// update. The name staying at "Lamp" shows that the update does not widen to the rest of the
// record.
TEST_F(TBProjectUtilsTest, UpdatingOneRecordsFieldLeavesItsOtherFieldsAndTabularUpdatesRunNoEvent)
{
    const UIDRef document = BuildDocument({{{"1", "Name"}, "Lamp"}, {{"1", "Price"}, "12.50"}});
    SetContent("1", "Name", "Desk Lamp");
    SetContent("1", "Price", "20.00");
    ITBRecord* lamp = fProject->FindRecord(PMString("1"));
    // The error check that follows an update runs too: it must bring no other field up to date.
    InterfacePtr<ITBPreferences>(QuerySessionPreferences<ITBPreferences>())->SetAutoCheckForErrors(kTrue);
    fUtils->UpdateDocument(document, lamp, lamp->GetFieldByName(PMString("Price")), kFalse, kFalse);
    EXPECT_EQ(Text(), "|Lamp| |20.00| ");
    EXPECT_EQ(fEvents, (std::vector<std::string>{"PreUpdateDocument", "PostUpdateDocument"}));

    fEvents.clear();
    EXPECT_EQ(fUtils->UpdateTabularFields(document, K2Vector<TBTabularFieldUpdateCriteria>(), PMString()), 0);
    EXPECT_EQ(Text(), "|Lamp| |20.00| ") << "no criteria, no field";
    // A null document is reported as 1, whereas a real document with nothing to match is a success
    // with 0.
    EXPECT_EQ(fUtils->UpdateTabularFields(UIDRef::gNull, K2Vector<TBTabularFieldUpdateCriteria>(), PMString()), 1);
    EXPECT_EQ(fEvents, std::vector<std::string>());
}

// A table placed from a tabular field, which a document update fills again row for row: an
// update of tabular fields by criteria updates its cells one by one and leaves its rows. The
// same table in a story with a rule set applied is the rule set's: the update leaves it.
TEST_F(TBProjectUtilsTest, TabularUpdatesByCriteriaUpdateCellsButNeverRebuildTheTableNorTouchRuleSetStories)
{
    // The Sizes cell holds a small table of its own, one row a line: size S with 10 and size M
    // with 12.
    TestProviderScript().fTable = {{"SKU", "Name", "Price", "Sizes"}, {"1", "Lamp", "12.50", "S,10\nM,12\n"}};
    ASSERT_EQ(Synchronise(), 0);
    // Comes after the synchronise, which is what created the Sizes definition.
    ASSERT_TRUE(MakeSizesTabular());
    InterfacePtr<ITBUserDataProviderData>(fProject, IID_ITBUSERDATAPROVIDERDATA)
        ->SetUpdateTablesStructureForTabularFields(kTrue);
    // Two stories with the same content: the first stays an ordinary one, and the second gets the
    // rule set further down.
    const UIDRef document = BuildDocument({{{"1", "Name"}, "Lamp"}}, 2);
    ITBRecord* lamp = fProject->FindRecord(PMString("1"));
    std::vector<InterfacePtr<ITableModel>> tables;
    for (const UIDRef& storyRef : fStories) {
        InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
        int32 status = 0;
        PMString error;
        InterfacePtr<ITBTabularData> data(
            lamp->GetFieldByName(PMString("Sizes"))->QueryTabularData(fProject, lamp, status, error, 1));
        ASSERT_TRUE(data) << error.GetUTF8String();
        // Making the table, filling it and storing its settings change the document together, so
        // they are grouped in one sequence for each story.
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        // Inserted just before the story's closing return, that is, after the placed name and its
        // space.
        InterfacePtr<ITableModel> table(data->QueryNewTable(story.get(), story->TotalLength() - 1));
        ASSERT_TRUE(table);
        int32 populated = 0;
        ASSERT_EQ(data->PopulateTable(table.get(), nullptr, 1, populated), 0);
        InterfacePtr<ITBTablePopulationData> population(
            Utils<ITBTableAttributeUtils>()->QueryTablePopulationData(table.get()));
        ASSERT_TRUE(population);
        // Selects the strategy by which a document update fills the table again by rows. The last
        // expectation of this test depends on it. The change is made to the settings object and
        // reaches the table only through Assign.
        population->GetTabularFieldSettings().fUpdateStrategy = ITBTablePopulationData::kPopulateRows;
        ASSERT_TRUE(population->Assign(table.get()));
        CmdUtils::EndCommandSequence(sequence);
        tables.push_back(table);
    }
    // Spells out a table's cells in reading order with "|||" after each, so two rows of two cells
    // give "S|||10|||M|||12|||". The anchor position is asked for on each call, so the helper
    // still works after an update has changed the story.
    const auto cells = [&](size_t at) {
        InterfacePtr<ITextModel> story(fStories[at], IID_ITEXTMODEL);
        WideString spelled;
        TBTagProcessor::GetContent_TABLE(
            story.get(), InDesign::TextRange(story.get(), TBTableUtils::GetAnchorIndex(tables[at].get()), 1),
            spelled);
        return PMString(spelled).GetUTF8String();
    };
    // Both tables must start out the same; otherwise the difference after the update could not be
    // put down to the rule set.
    ASSERT_EQ(cells(0), "S|||10|||M|||12|||");
    ASSERT_EQ(cells(1), "S|||10|||M|||12|||");
    InterfacePtr<ITBRuleSetFacade> ruleSet(fStories[1], IID_ITBRULESETFACADE);
    ASSERT_EQ(ruleSet->ProcessSetAppliedRuleSetCmd(WideString("Shelf")), kSuccess);

    // Both existing values change and a third row is added, which tells an update of cells from a
    // rebuilding of the table: the first gives two rows with new values, the second gives three.
    TestProviderScript().fTable = {{"SKU", "Name", "Price", "Sizes"}, {"1", "Lamp", "12.50", "S,11\nM,13\nL,15\n"}};
    ASSERT_EQ(Synchronise(), 0);
    fEvents.clear();
    K2Vector<TBTabularFieldUpdateCriteria> criteria;
    // Names the project, the field and record "1", so the first story's table matches the
    // criteria.
    criteria.push_back({PMString("Shop"), PMString("Sizes"), PMString(), PMString("1")});
    EXPECT_EQ(fUtils->UpdateTabularFields(document, criteria, PMString()), 0);
    EXPECT_EQ(cells(0), "S|||11|||M|||13|||");
    EXPECT_EQ(tables[0]->GetTotalRows().count, 2);
    EXPECT_EQ(cells(1), "S|||10|||M|||12|||") << "the rule-set story is left alone";
    EXPECT_EQ(fEvents, std::vector<std::string>());

    fUtils->UpdateDocumentAll(document, kDontApplyPaginationRules, kDontApplyFormattingRules, kFalse, kFalse, kFalse);
    EXPECT_EQ(cells(0), "S|||11|||M|||13|||L|||15|||") << "the whole update fills it again";
}

// The setting decides unless Option/Alt is held, which turns the rules off even where the setting
// is on.
TEST_F(TBProjectUtilsTest, TheFormattingRulesPreferenceFollowsTheKeyAndTheDataSourcesSetting)
{
    InterfacePtr<ITBUserDataProviderData> settings(fProject, IID_ITBUSERDATAPROVIDERDATA);
    ASSERT_TRUE(settings);
    struct Case {
        bool fSetting;
        uint32 fKeys;
        eApplyFormattingRulesPrefs fExpected;
    };
    for (const Case& c : {Case{true, 0, kApplyFormattingRules}, Case{false, 0, kDontApplyFormattingRules},
                          Case{true, ModifierKeys::kOptionAlt, kDontApplyFormattingRules}}) {
        settings->SetFormattingRulesOnUpdateDocument(c.fSetting ? kTrue : kFalse);
        HeadlessUser::Get().SetModifierKeys(c.fKeys);
        EXPECT_EQ(fUtils->GetApplyFormattingRulesPrefs(), c.fExpected) << c.fSetting << " " << c.fKeys;
    }
    // The headless user is shared by the whole process, so a key left down would reach later code.
    HeadlessUser::Get().SetModifierKeys(0);

    // A data source without user settings applies the rules.
    constexpr ClassID kUtilsOnlyProjectBoss{0xFE3F70};
    PlugInResources resources{PluginID{0xFE3F70}, "Project utilities alone", {}, {}, {}, {}};
    // A class that carries the project utilities and nothing else, so the query for the user
    // settings interface comes back null.
    resources.fClasses.push_back({kUtilsOnlyProjectBoss, kInvalidClass, {{IID_ITBPROJECTUTILS, kTBProjectUtilsImpl}}});
    RegisterPlugInResources(resources);
    InterfacePtr<ITBProjectUtils> bare(
        static_cast<ITBProjectUtils*>(CreateObject(kUtilsOnlyProjectBoss, IID_ITBPROJECTUTILS)));
    ASSERT_TRUE(bare);
    ASSERT_FALSE(InterfacePtr<ITBUserDataProviderData>(bare, IID_ITBUSERDATAPROVIDERDATA));
    // The Shop project's setting is switched off first, so that the answer below can only be the
    // default and not that project's setting.
    settings->SetFormattingRulesOnUpdateDocument(kFalse);
    EXPECT_EQ(bare->GetApplyFormattingRulesPrefs(), kApplyFormattingRules);
}

// The records report lists every record with its state and its fields, as XML a reader takes,
// and is shown once written.
TEST_F(TBProjectUtilsTest, TheRecordsReportListsEveryRecordWithItsFieldsAsWellFormedXML)
{
    // Shown only where the host is not the server edition, as the headless host is at first.
    InterfacePtr<ISessionEnvironment>(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT)
        ->SetLocaleFeatureSet(ISessionEnvironment::kDesktopFeatureSet);
    fUtils->ReportRecords();
    const fs::path report = fWorkspace / "Tabrova Zodi Reports" / "Shop.xml";
    ASSERT_TRUE(fs::exists(report));
    // The report folder's name contains blanks, so the path is quoted for the shell commands
    // below.
    const std::string quoted = "'" + report.string() + "'";
    // xmllint exits with 0 only for a document it can parse, which makes its status the test of
    // well-formedness. The tool has to be installed where the tests run.
    EXPECT_EQ(std::system(("xmllint --noout " + quoted).c_str()), 0);
    // Runs one XPath query and returns its output without trailing newlines. Error output goes
    // into the same file, so a failing query turns up as text in the failed comparison.
    const auto xpath = [&](const std::string& path) {
        const fs::path out = fSandbox / "xpath.txt";
        std::system(("xmllint --xpath \"" + path + "\" " + quoted + " > '" + out.string() + "' 2>&1").c_str());
        std::ifstream in(out);
        std::string text(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    };
    EXPECT_EQ(xpath("count(/tabrova/logentries/entry)"), "2");
    // Finds the entry by its key and reads another field of the same entry, so values attached to
    // the wrong record would be noticed.
    EXPECT_EQ(xpath("string(//entry[keyvalue[@key='SKU']/@value='1']/keyvalue[@key='Name']/@value)"), "Lamp");
    EXPECT_EQ(xpath("string(//entry[keyvalue[@key='SKU']/@value='2']/keyvalue[@key='Price']/@value)"), "3.00");
    EXPECT_EQ(xpath("string(//entry[keyvalue[@key='SKU']/@value='2']/@state)"), "unchanged");
    // Shown as the page the stylesheet makes of it, named after the report's title.
    EXPECT_NE(HeadlessUser::Get().Dump().find("Tabrova%20Zodi%20Reports/Shop.html\"\n"), std::string::npos)
        << HeadlessUser::Get().Dump();
}

// The document holds two edits, "Reading Lamp" for "Lamp" and 3.75 for 3.00, while the price of
// record 1 agrees with its record.
TEST_F(TBProjectUtilsTest, EditedContentReachesTheRecordsSurvivesARestartAndASaveFailureIsShownOnlyWhenAsked)
{
    const UIDRef document =
        BuildDocument({{{"1", "Name"}, "Reading Lamp"}, {{"1", "Price"}, "12.50"}, {{"2", "Price"}, "3.75"}});
    const fs::path snapshot = fWorkspace / "Shop/Data/Snapshot.dat";
    // With the earlier snapshot gone, finding one after the update proves that the update wrote
    // it.
    fs::remove(snapshot);
    Alerts();

    fUtils->UpdateFromDocumentAll(document, kTrue);
    EXPECT_EQ(Content("1", "Name"), "Reading Lamp");
    EXPECT_EQ(Content("2", "Price"), "3.75");
    EXPECT_EQ(fEvents, (std::vector<std::string>{"PreUpdateSnapshot", "PostUpdateSnapshot"}));
    EXPECT_EQ(Alerts(), std::vector<std::string>());
    ASSERT_TRUE(fs::exists(snapshot));

    // A new session reads the edits from the snapshot, not from the data source.
    ASSERT_NO_FATAL_FAILURE(Reopen());
    // The scripted table still says "Lamp" and 3.00, so these values can have come only from the
    // saved snapshot.
    EXPECT_EQ(Content("1", "Name"), "Reading Lamp");
    EXPECT_EQ(Content("2", "Price"), "3.75");

    // Nothing selected: the selection's write-back fails, so nothing is saved and no post
    // event runs.
    fs::remove(snapshot);
    fEvents.clear();
    fUtils->UpdateFromDocumentSelection(document);
    EXPECT_FALSE(fs::exists(snapshot));
    EXPECT_EQ(fEvents, std::vector<std::string>{"PreUpdateSnapshot"});

    // A save that fails is the user's to see through the whole-document form only.
    fs::remove_all(fWorkspace / "Shop/Data");
    WriteBytes(fWorkspace / "Shop/Data", "a file where the folder was");
    // The same failed save twice: this form keeps it silent, and the form below, called with its
    // flag set, shows exactly one alert.
    fUtils->UpdateSnapshot(document);
    EXPECT_EQ(Alerts(), std::vector<std::string>());
    fUtils->UpdateFromDocumentAll(document, kTrue);
    EXPECT_EQ(Alerts().size(), 1u);
}

// What an edited price computes is computed again before the save, and a tabular field's
// edited cell is kept as a local update of the data source: a new session has both.
TEST_F(TBProjectUtilsTest, AComputedFieldFollowsTheWrittenPriceAndAnEditedCellComesBackAsALocalUpdate)
{
    TestProviderScript().fTable = {{"SKU", "Name", "Price", "Sizes"}, {"1", "Lamp", "12.50", "S,10\nM,12\n"}};
    ASSERT_EQ(Synchronise(), 0);
    ASSERT_TRUE(MakeSizesTabular());
    TBRefCountedPtr<ITBFieldDefinition> label(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
    label->SetName(PMString("Label"));
    label->SetIsCustomField(kTrue);
    label->SetCustomFieldContent(PMString("FIELDSTR(Price)"));
    ASSERT_EQ(fProject->AddCustomField(label.get()), 0);
    // Looks the record up on every call through fProject, so it still works after Reopen has
    // replaced the project.
    const auto labelOf = [this] {
        return fProject->FindRecord(PMString("1"))->GetFieldByName(PMString("Label"))->GetFormattedContent().GetUTF8String();
    };
    // Label takes the current price as soon as it is added, which gives the starting value for the
    // later comparison.
    ASSERT_EQ(labelOf(), "12.50");

    // The document differs from the source in both places: the price reads 14.00 against 12.50,
    // and the size cell reads 13, where the source has 12 for M.
    BuildDocument({{{"1", "Price"}, "14.00"}, {{"1", "Sizes"}, "13"}});
    const PMString command("TABLESTR('1','M')");
    TBRuleFieldData cell;
    cell.SetCommand(WideString(command));
    InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
    // Position 8 is the opening mark of the second field: "14.00" takes 1 to 5 between marks at 0
    // and 6, and a space stands at 7. The command attached there tells which cell of the table the
    // shown 13 belongs to.
    ASSERT_EQ(Utils<ITBTextMarkers>()->SetAdditionalMarkerData(story, 8, cell.GetAsString()), kSuccess);
    // BuildDocument's result was not kept, so the document is reached again as the root of the
    // story's database.
    const UIDRef document(fStory.GetDataBase(), fStory.GetDataBase()->GetRootUID());

    fUtils->UpdateFromDocumentAll(document, kTrue);
    EXPECT_EQ(Content("1", "Price"), "14.00");
    EXPECT_EQ(labelOf(), "14.00");
    EXPECT_EQ(Alerts(), std::vector<std::string>());

    ASSERT_NO_FATAL_FAILURE(Reopen());
    EXPECT_EQ(Content("1", "Price"), "14.00");
    EXPECT_EQ(labelOf(), "14.00");
    // Fetched after Reopen, since the records of the earlier project went with it.
    ITBRecord* lamp = fProject->FindRecord(PMString("1"));
    PMString local;
    // Starts at a value the call is not expected to give, so the 0 below shows that it was really
    // set.
    int16 removed = -1;
    // The local update is found by the same command text that was attached to the marker, so the
    // text has to match on both sides.
    ASSERT_TRUE(fProject->GetLocalUpdateContent(lamp, lamp->GetFieldByName(PMString("Sizes")), command, local, removed));
    EXPECT_EQ(local.GetUTF8String(), "13");
    EXPECT_EQ(removed, 0);
}

// The first view takes "Catalogue" as it is, the second finds that name in use and becomes
// "Catalogue(1)", and "Catalogue(2)" must not exist.
TEST_F(TBProjectUtilsTest, ANewViewTakesTheFirstFreeNumberedNameAndNamesAreFoundWithTheirCase)
{
    const UIDRef first = fUtils->NewDSV(PMString("Catalogue"), kTrue, 1);
    const UIDRef second = fUtils->NewDSV(PMString("Catalogue"), kTrue, 1);
    ASSERT_NE(second.GetDataBase(), nullptr);
    EXPECT_EQ(fUtils->CountDSVs(), 2);
    // Views are counted from 0, so index 1 is the second one made.
    EXPECT_EQ(fUtils->GetNthDSV(1), second);
    InterfacePtr<ITBDSVUtils> utils(second, IID_ITBDSVUTILS);
    InterfacePtr<ITBTableController> table(utils->QueryTableController());
    EXPECT_EQ(table->GetNumberOfRows(), 2) << "populated";
    EXPECT_TRUE(fUtils->DoesDSVExist(PMString("Catalogue(1)")));
    EXPECT_FALSE(fUtils->DoesDSVExist(PMString("catalogue(1)")));
    EXPECT_FALSE(fUtils->DoesDSVExist(PMString("Catalogue(2)")));
    (void)first;
}

// The two records start with different statuses, so putting back one fixed value for both would be
// caught.
TEST_F(TBProjectUtilsTest, ClearedUpdateFlagsOfTheSelectionAreSavedAndPutBackToTheirEarlierStatuses)
{
    // As a synchronise leaves them: an updated and a new record, their prices changed by it.
    ITBRecord* lamp = fProject->FindRecord(PMString("1"));
    ITBRecord* mug = fProject->FindRecord(PMString("2"));
    lamp->SetSynchroniseStatus(ITBRecord::kUpdated);
    mug->SetSynchroniseStatus(ITBRecord::kInserted);
    for (ITBRecord* record : {lamp, mug}) record->GetFieldByName(PMString("Price"))->SetUpdatedBySync(kTrue);
    const UIDRef view = fUtils->NewDSV(PMString("Main"), kTrue, 1);
    InterfacePtr<ITBTableController> table(InterfacePtr<ITBDSVUtils>(view, IID_ITBDSVUTILS)->QueryTableController());
    // The first call starts a new selection and the second adds to it, so both rows are selected
    // when the flags are cleared.
    table->SelectRow(0, kFalse);
    table->SelectRow(1, kTrue);
    const fs::path snapshot = fWorkspace / "Shop/Data/Snapshot.dat";
    // Removed so that its return shows that clearing the flags also saves.
    fs::remove(snapshot);

    fUtils->ClearUpdateFlagOnSelected(view);
    EXPECT_EQ(lamp->GetSynchroniseStatus(), ITBRecord::kUnchanged);
    EXPECT_EQ(mug->GetSynchroniseStatus(), ITBRecord::kUnchanged);
    EXPECT_FALSE(lamp->GetFieldByName(PMString("Price"))->UpdatedBySync());
    EXPECT_TRUE(fs::exists(snapshot)) << "saved";
    EXPECT_TRUE(fUtils->CanUndoClearUpdateFlagOnSelected());

    fUtils->UndoClearUpdateFlagOnSelected(view);
    EXPECT_EQ(lamp->GetSynchroniseStatus(), ITBRecord::kUpdated);
    EXPECT_EQ(mug->GetSynchroniseStatus(), ITBRecord::kInserted) << "its own status, not 1";
    EXPECT_TRUE(lamp->GetFieldByName(PMString("Price"))->UpdatedBySync());
    // Putting back uses up what was remembered; it is there for one use only.
    EXPECT_FALSE(fUtils->CanUndoClearUpdateFlagOnSelected());

    // Cleared again, then a synchronise replaces the records' fields: putting back touches
    // only what is there now.
    fUtils->ClearUpdateFlagOnSelected(view);
    // The new table has no Price column, so the price fields whose flags were remembered are no
    // longer among the records' fields. Putting back has to get through that and still end with
    // nothing left to undo. The earlier record pointers are not used again from here on.
    TestProviderScript().fTable = {{"SKU", "Name"}, {"1", "Lamp"}, {"2", "Mug"}};
    ASSERT_EQ(Synchronise(), 0);
    fUtils->UndoClearUpdateFlagOnSelected(view);
    EXPECT_FALSE(fUtils->CanUndoClearUpdateFlagOnSelected());
}

// The code 9 and the text come straight from the event's script. The caller gets both, and no
// alert appears because showing the error is left to it.
TEST_F(TBProjectUtilsTest, ARefusingPreUpdateDataSourceGivesItsCodeAndMessageAndWritesNothing)
{
    MapEvent("PreUpdateDataSource", 9, "Read only today");
    PMString error;
    EXPECT_EQ(fUtils->UpdateDataSource(kFalse, error), 9);
    EXPECT_EQ(error.GetUTF8String(), "Read only today");
    EXPECT_EQ(fEvents, std::vector<std::string>{"PreUpdateDataSource"});
    EXPECT_EQ(Alerts(), std::vector<std::string>()) << "the caller shows it";
}

TEST_F(TBProjectUtilsTest, DeletedStoriesLowerTheirFieldsCountsAndARefreshCountsThemAgain)
{
    const UIDRef document = BuildDocument({{{"1", "Name"}, "Lamp"}, {{"1", "Price"}, "12.50"}});
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    // Counts the fields placed in the document first, so that the later drop to 0 has a known
    // starting point of 1.
    manager->RefreshProductPlacedStatuses(document);
    ITBRecord* lamp = fProject->FindRecord(PMString("1"));
    ITBField* name = lamp->GetFieldByName(PMString("Name"));
    ITBField* price = lamp->GetFieldByName(PMString("Price"));
    ASSERT_EQ(name->GetPlacedCount(), 1);
    ASSERT_EQ(price->GetPlacedCount(), 1);

    // An entry that is no story comes first: the story after it still counts.
    UIDList deleted(fStory.GetDataBase());
    deleted.Append(fStory.GetDataBase()->GetRootUID());
    deleted.Append(fStory.GetUID());
    // Only the notice of a deletion is sent; the story itself stays in the document. That is why
    // the refresh below finds both fields and returns the counts to 1.
    manager->StoryDeleted(deleted);
    EXPECT_EQ(name->GetPlacedCount(), 0);
    EXPECT_EQ(price->GetPlacedCount(), 0);
    manager->RefreshProductPlacedStatuses(document);
    EXPECT_EQ(name->GetPlacedCount(), 1);
    EXPECT_EQ(price->GetPlacedCount(), 1);
}

// Both fields name a data source other than Shop, and record "9" does not exist in Shop, so the
// first half has to move the markers and also make a record.
TEST_F(TBProjectUtilsTest, AdoptedMarkersNameThisDataSourceInOneStepAndMissingRecordsAreMadeWhenAsked)
{
    const UIDRef document =
        BuildDocument({{{"1", "Name", "Elsewhere"}, "Lamp"}, {{"9", "Price", "Elsewhere"}, "7.00"}});
    const std::string before = DocumentDumper::Dump(document);
    // Reads the data source named by the marker at a position of the current story, or an empty
    // string where no marker is. The second field starts at 7: a mark, four letters, a mark and a
    // space come before it.
    const auto projectAt = [this](int32 position) {
        InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(
            InterfacePtr<ITextModel>(fStory, IID_ITEXTMODEL), position));
        return marker ? marker->GetProjectName().GetUTF8String() : std::string();
    };
    Alerts();

    fUtils->AdoptFields(document, kTrue, kTrue, kFalse, kTrue, nullptr);
    EXPECT_EQ(projectAt(0), "Shop");
    EXPECT_EQ(projectAt(7), "Shop");
    ASSERT_NE(fProject->FindRecord(PMString("9")), nullptr) << "made without asking";
    EXPECT_EQ(Content("9", "SKU"), "9");
    EXPECT_EQ(Alerts(), std::vector<std::string>());
    EXPECT_EQ(CmdUtils::GetUndoStepName(document.GetDataBase()), PMString("0x53500kTBAdoptFieldsCmdName"));
    ASSERT_EQ(History()->Undo(document), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(document), before);

    // Fields the project lacks are skipped when asked to: the record is not made, no
    // question is asked, and the marker keeps its data source while its neighbour moves.
    const UIDRef other =
        BuildDocument({{{"1", "Name", "Elsewhere"}, "Lamp"}, {{"8", "Price", "Elsewhere"}, "7.00"}});
    fUtils->AdoptFields(other, kTrue, kTrue, kTrue, kFalse, nullptr);
    EXPECT_EQ(fProject->FindRecord(PMString("8")), nullptr);
    EXPECT_EQ(projectAt(0), "Shop");
    EXPECT_EQ(projectAt(7), "Elsewhere");
    EXPECT_EQ(Alerts(), std::vector<std::string>());
    // Taken after the adoption above, so the comparison below covers the XML step alone.
    const std::string otherBefore = DocumentDumper::Dump(other);

    // A document without XML structure: nothing adopted, and the count says so.
    fUtils->AdoptXMLTags(other, kFalse, kFalse, nullptr, IDFile());
    EXPECT_EQ(DocumentDumper::Dump(other), otherBefore);
    EXPECT_EQ(Alerts(), std::vector<std::string>{"0 Link(s) Adopted"});
}

// Two frames show the same price; updating the selection, which holds one of them, changes
// that frame's field alone, between the update's events.
TEST_F(TBProjectUtilsTest, UpdatingTheSelectionChangesTheSelectedFramesFieldsOnly)
{
    // A short prefix puts the marks at 2 and 4 with the shown 0 between them at 3, which are the
    // positions the two runs below use.
    const std::u16string text = std::u16string(u"P ") + kMark + u"0" + kMark;
    DocumentBuilder builder;
    for (int32 frame = 0; frame < 2; ++frame) {
        builder.TextFrame(0, PMRect(36, 36 + frame * 120, 300, 136 + frame * 120), WideString(text));
        builder.Run(2, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, {"1", "Price"})});
        builder.Run(4, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, {"1", "Price"})});
    }
    const UIDRef document = builder.Build();
    // The second frame is selected, so an update that merely took the first story would change the
    // wrong one.
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectItems(UIDList(builder.GetFrame(1))));

    fUtils->UpdateDocumentSelection(document, kDontApplyPaginationRules, kFalse, kFalse, kFalse);
    // Text() reads the story held in fStory, so that member is pointed at each frame's story in
    // turn.
    fStory = builder.GetStory(0);
    EXPECT_EQ(Text(), "P |0|");
    fStory = builder.GetStory(1);
    EXPECT_EQ(Text(), "P |12.50|");
    EXPECT_EQ(CmdUtils::GetUndoStepName(document.GetDataBase()), PMString("0x53500kTBUpdateDocumentMenuNameKey"));
    EXPECT_EQ(fEvents, (std::vector<std::string>{"PreUpdateDocument", "PostUpdateDocument"}));
}

// Another data source a tabular field reads is synchronised and purged first; a field
// naming this data source itself brings no synchronise of its own.
TEST_F(TBProjectUtilsTest, SynchronisingDependanciesBringsTheSourceATabularFieldReadsUpToDateNotItself)
{
    fs::create_directories(fWorkspace / "Sizes/Data");
    // The second project uses the same scripted provider as Shop, so one change to the table would
    // reach either of them if it were synchronised.
    InterfacePtr<ITBProject> sizes(OpenTestProject("Sizes", TestProviderClass(0)), IID_ITBPROJECT);
    InterfacePtr<ITBDataProvider>(sizes, IID_ITBDATAPROVIDER)->SetSpecifier(PMString("sizes.test"));
    int16 fieldsChanged = 0;
    uint32 unchanged = 0, added = 0, updated = 0, deleted = 0;
    PMString error;
    ASSERT_EQ(dynamic_cast<TBProject*>(sizes.get())
                  ->DoSynchronize(fieldsChanged, unchanged, added, updated, deleted, error, ITBProject::eForceRefresh, 0),
              0);
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    // Adds one tabular field reading the other project and one reading Shop itself. The second
    // must not start a synchronise of Shop.
    for (const char* source : {"Sizes", "Shop"}) {
        ITBFieldDefinition* tabular = Utils<ITBClassFactory>()->NewFieldDefinition();
        tabular->SetName(PMString((std::string(source) + " table").c_str()));
        tabular->SetType(ITBFieldDefinition::kTabular);
        tabular->SetTabularSourceType(ITBFieldDefinition::kTabularSourceDataSource);
        tabular->SetTabularDataSource(PMString(source));
        definitions->Append(tabular);
    }
    // The source now has one record at a new price. Sizes should therefore show 20.00 and lose
    // record 2, while Shop keeps 12.50 and both of its records.
    TestProviderScript().fTable = {{"SKU", "Name", "Price"}, {"1", "Lamp", "20.00"}};

    EXPECT_EQ(fUtils->SynchronizeDependancies(), 0);
    EXPECT_EQ(sizes->FindRecord(PMString("1"))->GetFieldByName(PMString("Price"))->GetContent().GetUTF8String(),
              "20.00");
    EXPECT_EQ(sizes->FindRecord(PMString("2")), nullptr) << "purged";
    EXPECT_EQ(Content("1", "Price"), "12.50") << "this data source is not synchronised";
    EXPECT_NE(fProject->FindRecord(PMString("2")), nullptr);
}

// The layer active when adopting decides what is adopted, unless all layers are asked for.
TEST_F(TBProjectUtilsTest, AdoptingFieldsKeepsToTheActiveLayerUnlessAskedForAll)
{
    const UIDRef document = BuildDocument({{{"1", "Name", "Elsewhere"}, "Lamp"}});
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    InterfacePtr<ICommand> added(LayerCommandUtils::CreateNewLayerCmd(document, PMString("Notes")));
    ASSERT_EQ(CmdUtils::ProcessCommand(added), kSuccess);
    // Made active explicitly, so the test does not depend on which layer is active after one has
    // been added.
    InterfacePtr<ICommand> active(
        LayerCommandUtils::CreateSetActiveLayerCmd(UIDRef(document.GetDataBase(), layers->GetNthLayerUID(1))));
    ASSERT_EQ(CmdUtils::ProcessCommand(active), kSuccess);
    IActiveContext* context = GetExecutionContextSession()->GetActiveContext();
    // The context must name this document before fields are adopted, because the active layer is
    // part of what is being tested.
    context->SetContextDocument(document);
    const auto project = [this] {
        InterfacePtr<ITBTagBoundsAttrData> marker(
            TBTextUtils::QueryBoundsData(InterfacePtr<ITextModel>(fStory, IID_ITEXTMODEL), 0));
        return marker->GetProjectName().GetUTF8String();
    };

    // The two calls differ only in the third argument: without it adoption keeps to the active
    // layer, with it all layers are covered.
    fUtils->AdoptFields(document, kFalse, kFalse, kFalse, kFalse, nullptr);
    EXPECT_EQ(project(), "Elsewhere") << "its frame is on the first layer, not the active one";
    fUtils->AdoptFields(document, kFalse, kTrue, kFalse, kFalse, nullptr);
    EXPECT_EQ(project(), "Shop");
    // The session outlasts this test's document, so the context must not go on naming it.
    context->SetContextDocument(UIDRef());
}

}  // namespace

// The formatting rules and pagination rules of an update, against doubles that say what ran:
// the rules manager rebuilds the frame it is told to, and the product templates note each
// frame whose pagination rules are applied.
namespace {

// Both doubles append to this one list, which keeps the order between rules and pagination
// visible. The object model creates the doubles, so the test has no pointer to them and shares
// these globals instead. Clear the list before each run.
std::vector<std::string> gRan;
// The frame that the rules double claims to have rebuilt; the invalid UID means none.
UID gRebuiltFrame = kInvalidUID;

// Stands in for the document's rules manager. It applies no rules: it records the call and reports
// the chosen frame, which is enough to see what the update does with that report.
class RebuildingRulesMgr : public RulesMgrDouble {
public:
    explicit RebuildingRulesMgr(IPMUnknown* boss) : RulesMgrDouble(boss) {}
    ITBRuleData* QueryRuleByName(const PMString&, PMString*, const PMString*) override { return nullptr; }
    ErrorCode InsertRule(ITBFieldDefinition*, ITBProject*, ITBRecord*, const PMString&, ITextModel*, int32,
                         int32& inserted, int16, int16, PMString&, int16) override
    {
        // The count is an output, so it is set even though the insertion is refused.
        inserted = 0;
        return kFailure;
    }
    ErrorCode UpdateAllRules(UIDList& rebuilt, TBUpdateDocumentStats*) override
    {
        gRan.push_back("rules");
        // The list belongs to the caller and is only added to; an invalid UID must not get into
        // it, as it would look like a rebuilt frame.
        if (gRebuiltFrame.IsValid()) rebuilt.Append(gRebuiltFrame);
        return kSuccess;
    }
};

// Records the UID of each frame whose rules would be applied and reports success, changing nothing
// on the page. The text has to match what Paginated() builds.
class PaginationRecorder : public CPMUnknown<ITBProductStyle> {
public:
    explicit PaginationRecorder(IPMUnknown* boss) : CPMUnknown<ITBProductStyle>(boss) {}
    bool16 ApplyPostPaginationRules(IHierarchy* frame, ITBProductGroupWrapper*, PMString*) override
    {
        gRan.push_back("paginate " + std::to_string(::GetUID(frame).Get()));
        return kTrue;
    }
};

// The head of this plug-in's list of factories, returned by reference so that it can be changed.
// As a static inside the function it exists from the first call, whatever the order in which the
// file's other statics are set up.
InterfaceFactory*& UpdateRulesFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kUpdateRulesTestPluginID{0x191592};
constexpr ImplementationID kRebuildingRulesMgrImpl{0x191592};
constexpr ImplementationID kPaginationRecorderImpl{0x191593};

const PlugInResources& UpdateRulesTestResources()
{
    // The product style class is defined here with the recorder as its implementation, while the
    // rules manager is added to the existing document class. The implementation ids must agree
    // with those given to the macros below.
    static const PlugInResources resources{
        kUpdateRulesTestPluginID,
        "update-rules-test",
        {{kTBProductStyleBoss, kInvalidClass, {{IID_ITBPRODUCTSTYLE, kPaginationRecorderImpl}}}},
        {{kDocBoss, {{IID_ITBFORMATTINGRULESMGR, kRebuildingRulesMgrImpl}}}},
        {},
        {}};
    return resources;
}

PlugIn* UpdateRulesTestPlugIn()
{
    // The callers keep a pointer to it, so it is a static that lasts to the end of the program.
    static PlugIn plugIn(&UpdateRulesTestResources, &UpdateRulesFactoryList);
    return &plugIn;
}

}  // namespace

// Ties each double to the id used in the resources and puts it into this plug-in's own factory
// list.
TZ_DEFINE_IMPLEMENTATION_(UpdateRulesFactoryList, RebuildingRulesMgr, kRebuildingRulesMgrImpl, nullptr)
TZ_DEFINE_IMPLEMENTATION_(UpdateRulesFactoryList, PaginationRecorder, kPaginationRecorderImpl, nullptr)

namespace {

// Runs with the two doubles in place. It is a separate fixture so that the tests above are not
// affected by them.
class TBProjectUtilsRulesTest : public TBProjectUtilsTest {
protected:
    std::vector<PlugIn*> EarlierPlugIns() const override { return {UpdateRulesTestPlugIn()}; }

    // A frame on the first page tagged with record 1's price.
    UIDRef TaggedFrame(const UIDRef& document, const PMRect& bounds) const
    {
        InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
        const UIDRef frame = FrameUtils::CreateSpline(
            PageItemUtils::GetPageItemParent(UIDRef(document.GetDataBase(), pages->GetNthPageUID(0))), bounds);
        Utils<ITBCommands> commands;
        InterfacePtr<ICommand> tag(
            commands->QueryTBSetPageItemDataCmd(frame, PMString("Shop"), PMString("1"), PMString("Price"), 0));
        EXPECT_EQ(commands->ProcessCommand(tag), kSuccess);
        return frame;
    }
    static std::string Paginated(const UIDRef& frame) { return "paginate " + std::to_string(frame.GetUID().Get()); }
};

// Forced pagination runs over the stories' frames after the rules and before the frame pass,
// which leaves out the frame the rules have just rebuilt; without pagination only the rules run.
TEST_F(TBProjectUtilsRulesTest, ForcedPaginationComesBeforeTheFramePassWhichSkipsFramesTheRulesRebuilt)
{
    const UIDRef document = BuildDocument({{{"1", "Price"}, "12.50"}});
    // Both frames lie below the story's frame, which ends at 300, and beside each other, so
    // nothing overlaps.
    const UIDRef kept = TaggedFrame(document, PMRect(36, 400, 136, 500));
    const UIDRef rebuilt = TaggedFrame(document, PMRect(236, 400, 336, 500));
    struct Case {
        eApplyPaginationRulesPrefs fPagination;
        UID fRebuilt;
        std::vector<std::string> fRan;
    };
    // The story's frame is expected first, then the tagged ones. When the rules report the last
    // frame as rebuilt, its entry disappears; without pagination only "rules" remains, whatever
    // was reported.
    for (const Case& c :
         {Case{kForceApplyPaginationRules, kInvalidUID, {"rules", Paginated(fFrame), Paginated(kept), Paginated(rebuilt)}},
          Case{kForceApplyPaginationRules, rebuilt.GetUID(), {"rules", Paginated(fFrame), Paginated(kept)}},
          Case{kDontApplyPaginationRules, rebuilt.GetUID(), {"rules"}}}) {
        gRan.clear();
        gRebuiltFrame = c.fRebuilt;
        fUtils->UpdateDocumentAll(document, c.fPagination, kApplyFormattingRules, kFalse, kFalse, kFalse);
        EXPECT_EQ(gRan, c.fRan) << c.fPagination << " " << c.fRebuilt.Get();
    }
    // Without formatting rules the rules manager is not asked.
    gRan.clear();
    // gRebuiltFrame still holds the last case's frame, yet that frame is paginated here: the rules
    // manager never ran, so nobody reported it as rebuilt.
    fUtils->UpdateDocumentAll(document, kForceApplyPaginationRules, kDontApplyFormattingRules, kFalse, kFalse, kFalse);
    EXPECT_EQ(gRan, (std::vector<std::string>{Paginated(fFrame), Paginated(kept), Paginated(rebuilt)}));
    // Reset because the variable outlives the test.
    gRebuiltFrame = kInvalidUID;
}

}  // namespace
