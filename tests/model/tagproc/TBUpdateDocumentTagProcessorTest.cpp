// The update pass over field markers in text: what changes, what is only counted or
// logged, one command sequence per changed field inside the run's, and the story hooks.

#include "ModelHostTest.h"

#include "../project/TBTestProjects.h"
#include "ITBProductStyle.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBLogFile.h"
#include "TBPlaceCountSuspension.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "TBRuleFieldData.h"
#include "TBTextUtils.h"
#include "TBUpdateDocumentStats.h"
#include "TBUpdateDocumentTagProcessor.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTablePopulationData.h"
#include "ITBTabularData.h"
#include "ITBUserDataProviderData.h"
#include "TBTableUtils.h"
#include "TBTabularFieldUpdateCriteria.h"
#include "text/MarkerData.h"

#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandHistory.h"
#include "commands/ICommandSequence.h"
#include "database/IDataBase.h"
#include "layout/IFrameList.h"
#include "layout/IHierarchy.h"
#include "layout/IHierarchyCmdData.h"
#include "layout/ISpread.h"
#include "layout/LayerCommandUtils.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Utils.h"
#include "objectmodel/Resources.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "tables/ITableColumnWidths.h"
#include "tables/ITableModel.h"
#include "text/ILanguage.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"
#include "text/ITextModelCmds.h"
#include "objectmodel/Utils.h"
#include "tables/ITableCellAttributes.h"
#include "tables/ITableModel.h"
#include "tables/TableStyleUtils.h"
#include "tables/TableAnchorUtils.h"

#include <boost/make_shared.hpp>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

// A product template of the test's own, recording the frames whose post-pagination rules
// it was asked to apply.
InterfaceFactory*& TestFactoryList()
{
    // The function returns the list head by reference, so the registration at
    // TZ_DEFINE_IMPLEMENTATION_ below and the PlugIn built in TestPlugIn work on the same list.
    // Keeping the head as a local static sets it to null before its first use, whatever order the
    // namespace-scope objects are constructed in.
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kTestPluginID{0x191680};
constexpr ImplementationID kRecordingProductStyleImpl{0x191681};

// Global because the object model makes the product style and a test never holds the instance.
// Nothing here empties it automatically: a test clears it directly before the call it wants to
// observe, and the order of the entries is part of what is compared.
std::vector<UID> gPaginatedFrames;

// Stands in for the real product template during the tests. It applies no layout rules; it reports
// success, so the caller goes on to its next frame.
class RecordingProductStyle : public CPMUnknown<ITBProductStyle> {
public:
    explicit RecordingProductStyle(IPMUnknown* boss) : CPMUnknown<ITBProductStyle>(boss) {}
    bool16 ApplyPostPaginationRules(IHierarchy* frame, ITBProductGroupWrapper*, PMString*) override
    {
        // Stores the bare UID without its database. That is enough as long as one document is
        // under test, since a UID identifies an object only within one database.
        gPaginatedFrames.push_back(::GetUID(frame));
        return kTrue;
    }
};

const PlugInResources& TestResources()
{
    // Binds the recording implementation to IID_ITBPRODUCTSTYLE on kTBProductStyleBoss. The object
    // is static because it is returned by reference and has to outlive the call; the IDs must
    // match the ones given to TZ_DEFINE_IMPLEMENTATION_.
    static const PlugInResources resources{
        kTestPluginID,
        "update-document-test",
        {{kTBProductStyleBoss, kInvalidClass, {{IID_ITBPRODUCTSTYLE, kRecordingProductStyleImpl}}}},
        {},
        {},
        {}};
    return resources;
}

PlugIn* TestPlugIn()
{
    // One PlugIn for the whole process: each fixture's EarlierPlugIns hands out this same pointer,
    // so it must not be deleted by a fixture or made per test.
    static PlugIn plugIn(&TestResources, &TestFactoryList);
    return &plugIn;
}

}  // namespace

TZ_DEFINE_IMPLEMENTATION_(TestFactoryList, RecordingProductStyle, kRecordingProductStyleImpl, nullptr)

namespace {

PMString UpdateDocumentTagProcessorText(const char* text)
{
    // Marks the string as not to be translated, so keys, field names and contents are compared
    // exactly as the tests spell them.
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Three bytes in UTF-8 but one character (U+FEFF) in a text model. Byte offsets and text positions
// therefore differ as soon as a marker has gone by, which is why the code below converts with
// CharCount before it names a position.
constexpr const char* kMarker = "\xEF\xBB\xBF";

// A data source "Cat" whose records hold a Price each; the document's fields show the
// prices of an earlier synchronise.
class TBUpdateDocumentTagProcessorTest : public ModelHostTest {
protected:
    TBUpdateDocumentTagProcessorTest() : ModelHostTest("updatedoc") {}
    // Linked in before the model: its product template is the one made.
    std::vector<PlugIn*> EarlierPlugIns() const override { return {TestPlugIn()}; }

    // The base host must be up before a project can be opened. Afterwards record k1 costs 14.00
    // and k2 costs 9.00, and the expectations of the tests rest on these two prices.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        InterfacePtr<ITBProject> project(OpenTestProject(UpdateDocumentTagProcessorText("Cat")), IID_ITBPROJECT);
        // The tests add records and fields directly, which needs the concrete class and not just
        // the interface. The raw pointer outlives the local InterfacePtr because the workspace
        // keeps the project, so it must not be used once the host has gone.
        fProject = dynamic_cast<TBProject*>(project.get());
        ASSERT_TRUE(fProject);
        fDefinition = new TBFieldDefinition;
        // The fixture's own reference, given back in TearDown. It keeps the definition usable by
        // the tests whatever happens to the fields that share it.
        fDefinition->AddRef();
        fDefinition->SetName(UpdateDocumentTagProcessorText("Price"));
        fDefinition->SetType(ITBFieldDefinition::kAlpha);
        AddRecord("k1", "14.00");
        AddRecord("k2", "9.00");
    }

    void TearDown() override
    {
        // The workspace's records hold the definition until the host has gone.
        fHost.reset();
        fDefinition->Release();
        ModelHostTest::TearDown();
    }

    // Makes a record with a single Price field and hands it to the project. The returned pointer
    // is for changing the record afterwards, for instance its status or its field's definition;
    // the caller does not release it.
    TBRecord* AddRecord(const char* key, const char* price)
    {
        auto* record = new TBRecord(UpdateDocumentTagProcessorText(key));
        auto* field = new TBField(UpdateDocumentTagProcessorText("Price"), UpdateDocumentTagProcessorText(price));
        // Every record made here shares the one definition, so a test that changes its type,
        // language or exclusion changes the behaviour of the Price fields of k1 and k2 together.
        field->SetFieldDefinition(fDefinition);
        field->SetFormattedContentAsOK(UpdateDocumentTagProcessorText(price));
        record->AddField(field);
        fProject->AddRecord(record);
        return record;
    }

    // One placed field as the document shows it before the update. fKey picks the record, and
    // fShown is the text between the markers; an update is expected where fShown differs from the
    // record's content. A key without a record, or a project that was not opened, is allowed and
    // gives the failure cases.
    struct Field {
        const char* fKey;
        const char* fShown;
        const char* fProject = "Cat";
        const char* fField = "Price";
    };

    // One text frame per story, each story "<label>: " then its field, fields separated by
    // a space.
    UIDRef Build(std::initializer_list<std::initializer_list<Field>> stories)
    {
        // The text of a story is assembled first and the marker positions noted on the way,
        // because the marker data is attached as runs by character position once the frame with
        // its text exists.
        DocumentBuilder builder;
        builder.Pages(static_cast<int32>(stories.size()));
        struct PendingRun {
            int32 fStory, fAt;
            InterfacePtr<IPMUnknown> fData;
        };
        std::vector<std::pair<int32, std::string>> texts;
        std::vector<std::vector<PendingRun>> runs;
        int32 page = 0;
        for (const auto& fields : stories) {
            std::string text;
            std::vector<PendingRun> storyRuns;
            for (const Field& field : fields) {
                text += "P: ";
                // Counted in characters of the text so far, not in bytes. For a first field
                // showing 12.50 the start marker is at 3 (after "P: "), the content at 4 to 8 and
                // the end marker at 9; a following field has its start marker at 14. Tests that
                // name positions directly rely on this arithmetic.
                const int32 start = static_cast<int32>(PMString(text.c_str()).CharCount());
                text += kMarker;
                text += field.fShown;
                // Taken before the closing marker is appended, so it is the index of that marker
                // itself and not the position after it.
                const int32 end = static_cast<int32>(PMString(text.c_str()).CharCount());
                text += kMarker;
                text += " ";
                storyRuns.push_back({page, start,
                                     MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, UpdateDocumentTagProcessorText(field.fField),
                                                    UpdateDocumentTagProcessorText(field.fKey), UpdateDocumentTagProcessorText(field.fProject))});
                storyRuns.push_back({page, end,
                                     MakeMarkerData(ITBTagBoundsAttrData::eFieldEnd, UpdateDocumentTagProcessorText(field.fField),
                                                    UpdateDocumentTagProcessorText(field.fKey), UpdateDocumentTagProcessorText(field.fProject))});
            }
            builder.TextFrame(page, PMRect(36, 36, 500, 300), text.c_str());
            // Run is told a position but no story, so a story's runs are added straight after its
            // TextFrame call and before the next story's frame is begun. Each run covers one
            // character, the marker.
            for (PendingRun& run : storyRuns) builder.Run(run.fAt, 1, {run.fData});
            ++page;
        }
        fDocument = builder.Build();
        EXPECT_TRUE(fDocument.GetDataBase());
        // A test may build several documents in turn, as the table tests do in their loops. The
        // lists are emptied so that index 0 is always the first story of the newest document.
        fStories.clear();
        for (int32 i = 0; i < page; ++i) fStories.push_back(builder.GetStory(i));
        fFrames.clear();
        for (int32 i = 0; i < page; ++i) fFrames.push_back(builder.GetFrame(i));
        return fDocument;
    }

    // Moves frame `frame` of story `index` to a new locked layer.
    void LockStory(int32 index, int32 frame = 0)
    {
        IDataBase* db = fDocument.GetDataBase();
        // The new layer, the move and the lock are grouped in one sequence of their own, apart
        // from the update's. Tests take their first dump after this, so undoing the update leads
        // back to a document whose layer is already locked.
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        InterfacePtr<ICommand> newLayer(LayerCommandUtils::CreateNewLayerCmd(fDocument, UpdateDocumentTagProcessorText("Locked")));
        ASSERT_EQ(CmdUtils::ProcessCommand(newLayer), kSuccess);
        const UIDRef layer = newLayer->GetItemList()->GetRef(0);
        InterfacePtr<ITextModel> story(fStories[index], IID_ITEXTMODEL);
        InterfacePtr<IFrameList> frames(story->QueryFrameList());
        // The frame list names the text column. Its parent in the hierarchy is the page item that
        // lies on a layer, so the parent is what gets moved.
        InterfacePtr<IHierarchy> column(db, frames->GetNthFrameUID(frame), IID_IHIERARCHY);
        const UIDRef spline(db, column->GetParentUID());
        InterfacePtr<IHierarchy> hierarchy(spline, IID_IHIERARCHY);
        InterfacePtr<ISpread> spread(db, hierarchy->GetSpreadUID(), IID_ISPREAD);
        InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddToHierarchyCmdBoss));
        // A document layer has a separate spread layer on each spread. The destination is looked
        // up through the page item's own spread, so the frame changes layer without leaving its
        // page.
        InterfacePtr<IHierarchyCmdData> where(add, IID_IHIERARCHYCMDDATA);
        where->Set(UIDRef(db, spread->GetSpreadLayerUID(layer.GetUID())));
        add->SetItemList(UIDList(spline));
        ASSERT_EQ(CmdUtils::ProcessCommand(add), kSuccess);
        // Locking comes last, after the frame has been moved, so the move itself still deals with
        // an unlocked layer.
        InterfacePtr<ICommand> lock(LayerCommandUtils::CreateLockLayerCmd(UIDList(layer), kTrue));
        ASSERT_EQ(CmdUtils::ProcessCommand(lock), kSuccess);
        CmdUtils::EndCommandSequence(sequence);
    }

    // The run as the update entry point makes it: one named sequence around the story walk.
    void Run(TBUpdateDocumentTagProcessor& processor)
    {
        // The outer sequence makes the changes of the whole walk a single undo step, however many
        // fields have sequences inside it. Calling Run twice on a document gives two steps, and
        // one Undo takes back just the second.
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        sequence->SetName(UpdateDocumentTagProcessorText("0x53500kTBUpdateDocumentMenuNameKey"));
        TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
        CmdUtils::EndCommandSequence(sequence);
    }

    // The story's text with its markers shown as '|'.
    std::string Shown(int32 index) const
    {
        InterfacePtr<ITextModel> story(fStories[index], IID_ITEXTMODEL);
        // The last character is left out: a story ends in a paragraph return of its own that no
        // test puts there. Cell text counts towards TotalLength, so a story with a table shows its
        // cells here too.
        std::string text = PMString(story->GetText(0, story->TotalLength() - 1)).GetUTF8String();
        std::string shown;
        for (size_t at = 0; at < text.size(); ++at) {
            if (text.compare(at, 3, kMarker) == 0) {
                shown += '|';
                // Two here and one from the loop step over the three bytes of the marker. Other
                // bytes are copied singly, which leaves any multi-byte character whole.
                at += 2;
            } else {
                shown += text[at];
            }
        }
        return shown;
    }

    std::string LogText(TBLogFile& log)
    {
        // The report is checked in the form it is written in, by way of a file in the test's
        // sandbox, so the tests search the finished XML and not the log's entries in memory.
        const std::filesystem::path file = fSandbox / "log.xml";
        EXPECT_TRUE(log.Write(IDFile(file.string()), kFalse, kTrue));
        std::stringstream text;
        text << std::ifstream(file).rdbuf();
        return text.str();
    }

    static InterfacePtr<ICommandHistory> History()
    {
        return InterfacePtr<ICommandHistory>(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    }

    TBProject* fProject = nullptr;  // the workspace's
    TBFieldDefinition* fDefinition = nullptr;
    // Set by Build, or by a test that drives the DocumentBuilder itself; Run, LockStory and the
    // dumps work on whatever document is here.
    UIDRef fDocument;
    std::vector<UIDRef> fStories;
    std::vector<UIDRef> fFrames;
};

// Three outcomes in one walk. Record k1 holds 14.00 against the 12.50 shown and is written; "gone"
// has no record, so its 3.00 stays and is counted for removal; k2 holds 9.00 against 8.00 but lies
// on the locked layer, so it is flagged and logged and its text left alone. The updated count is
// therefore 1.
TEST_F(TBUpdateDocumentTagProcessorTest, ChangedFieldIsUpdatedLockedAndOrphanedFieldsAreCountedAndUndoIsWhole)
{
    Build({{{"k1", "12.50"}, {"gone", "3.00"}}, {{"k2", "8.00"}}});
    ASSERT_NO_FATAL_FAILURE(LockStory(1));
    const std::string before = DocumentDumper::Dump(fDocument);

    TBUpdateDocumentStats stats;
    TBLogFile log(UpdateDocumentTagProcessorText("Update Report"));
    TBUpdateDocumentTagProcessor processor(&stats);
    processor.SetLogFile(&log);
    Run(processor);

    EXPECT_EQ(Shown(0), "P: |14.00| P: |3.00| ");
    EXPECT_EQ(Shown(1), "P: |8.00| ") << "a locked layer keeps its text";
    EXPECT_EQ(stats.GetFieldsUpdated(), 1);
    EXPECT_TRUE(stats.GetFieldOnLockedLayer());
    EXPECT_EQ(stats.GetFieldsNeedingRemoval(), 1u);
    EXPECT_TRUE(stats.GetMissingProjects().empty());
    const std::string xml = LogText(log);
    for (const char* expected :
         {"Record not found", "Is on a locked layer and will not be updated", "Updated formatted field"})
        EXPECT_NE(xml.find(expected), std::string::npos) << expected << "\n" << xml;

    // Undo has to restore the document exactly and Redo has to bring back this state, markers
    // included. Comparing dumps catches attribute changes that comparing the visible text would
    // miss.
    const std::string after = DocumentDumper::Dump(fDocument);
    EXPECT_EQ(CmdUtils::GetUndoStepName(fDocument.GetDataBase()), UpdateDocumentTagProcessorText("0x53500kTBUpdateDocumentMenuNameKey"));
    ASSERT_EQ(History()->Undo(fDocument), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    ASSERT_EQ(History()->Redo(fDocument), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), after);
}

TEST_F(TBUpdateDocumentTagProcessorTest, OnlyTheFieldsAFrameOnALockedLayerShowsKeepTheirText)
{
    // One story through three frames, a frame break after each field; the middle frame lies
    // on a locked layer. The fields after it change first (the walk goes backwards) and
    // their new text is longer, so nothing the walk meets later moves to another frame.
    DocumentBuilder builder;
    std::string text;
    std::vector<std::pair<int32, const char*>> starts;
    // Each round adds seven characters: "P: ", marker, one digit, marker, break. The start markers
    // are thus at 3, 10 and 17, and each end marker is two further on, which is where the second
    // Run below puts it. A longer sample text would need another offset.
    for (const auto& [key, shown] : {std::pair{"k1", "1"}, std::pair{"k2", "2"}, std::pair{"k1", "3"}}) {
        text += "P: ";
        starts.emplace_back(static_cast<int32>(PMString(text.c_str()).CharCount()), key);
        text += std::string(kMarker) + shown + kMarker + "\x1D";
    }
    builder.Pages(3).TextFrame(0, PMRect(36, 36, 500, 300), text.c_str());
    builder.ThreadedFrame(1, PMRect(36, 36, 500, 300)).ThreadedFrame(2, PMRect(36, 36, 500, 300));
    for (const auto& [start, key] : starts) {
        builder.Run(start, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, UpdateDocumentTagProcessorText("Price"), UpdateDocumentTagProcessorText(key), UpdateDocumentTagProcessorText("Cat"))});
        builder.Run(start + 2, 1, {MakeMarkerData(ITBTagBoundsAttrData::eFieldEnd, UpdateDocumentTagProcessorText("Price"), UpdateDocumentTagProcessorText(key), UpdateDocumentTagProcessorText("Cat"))});
    }
    fDocument = builder.Build();
    ASSERT_TRUE(fDocument.GetDataBase());
    fStories = {builder.GetStory(0)};
    // Frame 1 is the middle of the thread, so of the single story just the k2 field is displayed
    // on the locked layer. Testing the lock per story instead of per frame would either spare the
    // k1 fields or overwrite the 2.
    ASSERT_NO_FATAL_FAILURE(LockStory(0, 1));

    TBUpdateDocumentStats stats;
    TBUpdateDocumentTagProcessor processor(&stats);
    Run(processor);
    EXPECT_EQ(Shown(0), "P: |14.00|\x1DP: |2|\x1DP: |14.00|\x1D");
    EXPECT_EQ(stats.GetFieldsUpdated(), 2);
    EXPECT_TRUE(stats.GetFieldOnLockedLayer());
}

// No field here names Cat, the data source that is open. Closed is placed twice to show that it is
// recorded once, one field has an empty name, and Shut sits alone in the locked story. The same
// document serves three processors, one for each way of limiting an update.
TEST_F(TBUpdateDocumentTagProcessorTest, MissingAndOtherDataSourcesAreRecordedOnceAndOnlyWhereTheyCount)
{
    Build(
        {{{"k1", "1", "Closed"}, {"k1", "1", "Closed"}, {"k1", "1", "Stock"}, {"k1", "1", ""}}, {{"k1", "1", "Shut"}}});
    ASSERT_NO_FATAL_FAILURE(LockStory(1));

    TBUpdateDocumentStats unrestricted;
    TBUpdateDocumentTagProcessor all(&unrestricted);
    Run(all);
    const std::set<WideString>& missing = unrestricted.GetMissingProjects();
    EXPECT_EQ(missing.count(WideString(UpdateDocumentTagProcessorText("Closed"))), 1u);
    EXPECT_EQ(missing.count(WideString(UpdateDocumentTagProcessorText("Stock"))), 1u);
    EXPECT_EQ(missing.count(WideString(UpdateDocumentTagProcessorText("Shut"))), 0u) << "on a locked layer: only logged";
    EXPECT_TRUE(unrestricted.GetOtherDataSources().empty());

    // Limited to a list of data sources, the processor reports the other sources it met. Shut is
    // expected in this set although its story is locked, unlike in the set of missing projects
    // above, where a locked field is left out.
    TBUpdateDocumentStats byName;
    K2Vector<PMString> names;
    names.push_back(UpdateDocumentTagProcessorText("Cat"));
    TBUpdateDocumentTagProcessor named(names, &byName);
    Run(named);
    EXPECT_EQ(byName.GetOtherDataSources(), (std::set<PMString>{UpdateDocumentTagProcessorText("Closed"), UpdateDocumentTagProcessorText("Shut"), UpdateDocumentTagProcessorText("Stock")}))
        << "every other named data source, the empty name left out";

    TBUpdateDocumentStats byField;
    // Limited to one field of one data source. The fields met are the same as before, so an empty
    // set here comes from the filter and not from the document.
    TBUpdateDocumentTagProcessor oneField(UpdateDocumentTagProcessorText("Cat"), UpdateDocumentTagProcessorText("Price"), &byField);
    Run(oneField);
    EXPECT_TRUE(byField.GetOtherDataSources().empty()) << "a filtered update records none";
}

// One story walked field by field: two data sources, named in other letter cases too, one
// record's field placed more than once, fields that changed beside fields that did not, and
// a field whose record went. Each is judged on its own.
TEST_F(TBUpdateDocumentTagProcessorTest, FieldsOfTwoDataSourcesAndOfOneRecordTwiceAreEachUpdatedOnTheirOwn)
{
    InterfacePtr<ITBProject> shop(OpenTestProject(UpdateDocumentTagProcessorText("Shop")), IID_ITBPROJECT);
    auto* other = dynamic_cast<TBProject*>(shop.get());
    ASSERT_TRUE(other);
    // The same key as Cat's k1 but with the price 2.00. A lookup that went by key alone, or that
    // carried a record over from the previous field, would put 14.00 where 2.00 belongs.
    auto* record = new TBRecord(UpdateDocumentTagProcessorText("k1"));
    auto* field = new TBField(UpdateDocumentTagProcessorText("Price"), UpdateDocumentTagProcessorText("2.00"));
    field->SetFieldDefinition(fDefinition);
    field->SetFormattedContentAsOK(UpdateDocumentTagProcessorText("2.00"));
    record->AddField(field);
    other->AddRecord(record);
    Build({{{"k1", "14.00"},
            {"k1", "1", "Shop"},
            {"k1", "13.00", "CAT"},
            {"k2", "9.00", "cat"},
            {"gone", "5"},
            {"k1", "2.00", "SHOP"},
            {"k2", "1"},
            {"k1", "14.00"}}});

    TBUpdateDocumentStats stats;
    TBUpdateDocumentTagProcessor processor(&stats);
    Run(processor);
    EXPECT_EQ(Shown(0), "P: |14.00| P: |2.00| P: |14.00| P: |9.00| P: |5| P: |2.00| P: |9.00| P: |14.00| ");
    // The three are Shop's k1 from 1 to 2.00, CAT's k1 from 13.00 to 14.00 and Cat's k2 from 1 to
    // 9.00. Four fields already show their content, and "gone" has no record to take any from.
    EXPECT_EQ(stats.GetFieldsUpdated(), 3);
    EXPECT_EQ(stats.GetFieldsNeedingRemoval(), 1u);
    EXPECT_TRUE(stats.GetMissingProjects().empty());

    // A second pass over the updated document must find nothing to do, so an update can be
    // repeated without rewriting text that is already current.
    TBUpdateDocumentStats again;
    TBUpdateDocumentTagProcessor second(&again);
    Run(second);
    EXPECT_EQ(again.GetFieldsUpdated(), 0) << "every field shows its content now";
}

TEST_F(TBUpdateDocumentTagProcessorTest, ErrorResultFlagsBothMarkersAndSpecialCharactersAreNeverReplaced)
{
    // A hyperlink whose content is in error is written and reported as 2.
    TBRecord* record = AddRecord("k3", "x");
    auto* field = dynamic_cast<TBField*>(record->GetFieldByName(UpdateDocumentTagProcessorText("Price")));
    // A definition for k3 alone. Changing the type of the shared one would turn k1's Price into a
    // hyperlink as well and spoil the second half of the test.
    auto* definition = new TBFieldDefinition;
    definition->SetName(UpdateDocumentTagProcessorText("Price"));
    definition->SetType(ITBFieldDefinition::kHyperlink);
    field->SetFieldDefinition(definition);
    field->SetErroneous(kTrue);

    Build({{{"k3", "old"}, {"k1", "\x18"}}});
    TBUpdateDocumentStats stats;
    TBUpdateDocumentTagProcessor processor(&stats);
    Run(processor);

    ASSERT_EQ(Shown(0), "P: || P: |\x18| ") << "a page-number character stays";
    InterfacePtr<ITextModel> story(fStories[0], IID_ITEXTMODEL);
    // The erroneous field now shows nothing, so its two markers are neighbours: the start at 3 and
    // the end at 4. Both have to carry the flag, since either one may be asked for the field's
    // state.
    for (const int32 at : {3, 4}) {
        InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, at));
        ASSERT_TRUE(marker) << at;
        EXPECT_EQ(marker->GetError(), 1) << "marker at " << at;
    }
    // The k1 field after it starts at 9: the two markers end at 4, then come a space and "P: ".
    // Its record says 14.00, yet the special character is kept and no error is set, so the first
    // field's failure does not spread.
    InterfacePtr<ITBTagBoundsAttrData> untouched(TBTextUtils::QueryBoundsData(story, 9));
    ASSERT_TRUE(untouched);
    EXPECT_EQ(untouched->GetError(), 0);
}

TEST_F(TBUpdateDocumentTagProcessorTest, ImportedTextAndRuleFieldsUpdateAndTheRunGoesToTheEnd)
{
    // The imported text takes its text from the field; the rule cannot be placed by this
    // build's rules manager: its field keeps what it shows and the failure is logged, and the
    // fields around both are updated.
    auto* k1 = dynamic_cast<TBRecord*>(fProject->FindRecord(UpdateDocumentTagProcessorText("k1")));
    ASSERT_TRUE(k1);
    for (const auto& [name, type] : {std::pair{"Rule", ITBFieldDefinition::kFormattingRule},
                                     std::pair{"Story", ITBFieldDefinition::kImportedText}}) {
        // The local pointer gives up its reference at the end of each round; from then on the
        // field that was given the definition keeps it alive.
        TBRefCountedPtr<TBFieldDefinition> definition(new TBFieldDefinition, kTrue);
        definition->SetName(UpdateDocumentTagProcessorText(name));
        definition->SetType(type);
        definition->SetRuleName(UpdateDocumentTagProcessorText("Price rule"));
        definition->SetImportTextFromField(kTrue);
        auto* field = new TBField(UpdateDocumentTagProcessorText(name), UpdateDocumentTagProcessorText("new"));
        field->SetFieldDefinition(definition.get());
        field->SetFormattedContentAsOK(UpdateDocumentTagProcessorText("new"));
        k1->AddField(field);
    }
    // The rule field stands between two Price fields, so whichever way the walk goes there is a
    // field to update after the failure. Three of the four change: 12.50 to 14.00, 8.00 to 9.00
    // and the Story field to "new".
    Build({{{"k1", "12.50"}, {"k1", "old", "Cat", "Rule"}, {"k2", "8.00"}, {"k1", "old", "Cat", "Story"}}});

    TBUpdateDocumentStats stats;
    TBLogFile log(UpdateDocumentTagProcessorText("Update Report"));
    TBUpdateDocumentTagProcessor processor(&stats);
    processor.SetLogFile(&log);
    // A rule that cannot be placed must come back as an error message, not as an exception that
    // would end the walk and leave the run's command sequence open.
    ASSERT_NO_THROW(Run(processor));

    EXPECT_EQ(Shown(0), "P: |14.00| P: |old| P: |9.00| P: |new| ");
    EXPECT_EQ(stats.GetFieldsUpdated(), 3);
    EXPECT_NE(processor.GetErrorMessage().GetUTF8String().find("The formatting rule \"Price rule\" was not found"), std::string::npos)
        << processor.GetErrorMessage().GetUTF8String();
}

// Text that already shows a field's stored content is not all an update looks at: the
// definition's language is applied, markers flagged in error are applied again, and a
// marker's command decides what the field shows.
TEST_F(TBUpdateDocumentTagProcessorTest, FieldsShowingTheirStoredContentStillTakeLanguageMarkersAndCommand)
{
    AddRecord("k3", "lamp");
    // Set on the shared definition, so it holds for the fields of k1, k2 and k3. The shown texts
    // are left equal to the stored ones, which means a comparison of text alone would find nothing
    // to do.
    fDefinition->SetDocumentLanguage(UpdateDocumentTagProcessorText("German"));
    Build({{{"k1", "14.00"}, {"k2", "9.00"}, {"k3", "lamp"}}});
    InterfacePtr<ITextModel> story(fStories[0], IID_ITEXTMODEL);
    Utils<ITBTextMarkers> markers;
    // Position 14 is the start marker of the k2 field: the first field takes 3 to 9, and a space
    // and "P: " follow. The marker is applied again with its error flag set to 1, and the update
    // is expected to bring it back to 0.
    ASSERT_TRUE(markers->ApplyCharAttribute(story, 14, ITBTagBoundsAttrData::eFieldStart, UpdateDocumentTagProcessorText("Cat"), UpdateDocumentTagProcessorText("k2"),
                                            UpdateDocumentTagProcessorText("Price"), 1, kTrue));
    TBRuleFieldData rule;
    // The command is stored in the marker of this one placement, at 24, and not in the record. The
    // stored content is still "lamp"; what the field should show is the command's result, LAMP.
    rule.SetCommand(WideString(UpdateDocumentTagProcessorText("UPPER(Price)")));
    ASSERT_EQ(markers->SetAdditionalMarkerData(story, 24, rule.GetAsString()), kSuccess);

    TBUpdateDocumentStats stats;
    TBUpdateDocumentTagProcessor processor(&stats);
    Run(processor);

    EXPECT_EQ(Shown(0), "P: |14.00| P: |9.00| P: |LAMP| ");
    // One, for LAMP. Applying a language or clearing an error flag changes the document but not a
    // field's text, and is not counted as an updated field.
    EXPECT_EQ(stats.GetFieldsUpdated(), 1);
    for (const int32 at : {4, 15}) {
        InterfacePtr<ILanguage> language(TBTextUtils::QueryLanguage(fStories[0], at, 4));
        ASSERT_TRUE(language);
        EXPECT_EQ(language->GetName().GetUTF8String(), "German") << at;
    }
    InterfacePtr<ITBTagBoundsAttrData> flagged(TBTextUtils::QueryBoundsData(story, 14));
    ASSERT_TRUE(flagged);
    EXPECT_EQ(flagged->GetError(), 0);
}

// A deleted record still has content, so its field is brought up to date from 1.00 to 4.00 and is
// counted for removal as well: the two counts overlap and do not add up to the number of fields.
TEST_F(TBUpdateDocumentTagProcessorTest, DeletedRecordNeedsRemovingAndExcludedDefinitionIsLoggedNotCounted)
{
    TBRecord* deleted = AddRecord("k4", "4.00");
    deleted->SetSynchroniseStatus(ITBRecord::kDeleted);
    Build({{{"k4", "1.00"}, {"k1", "12.50"}}});

    TBUpdateDocumentStats counted;
    TBUpdateDocumentTagProcessor first(&counted);
    Run(first);
    EXPECT_EQ(Shown(0), "P: |4.00| P: |14.00| ");
    EXPECT_EQ(counted.GetFieldsUpdated(), 2);
    EXPECT_EQ(counted.GetFieldsNeedingRemoval(), 1u) << "updated, and still to be removed";

    fDefinition->SetExcludeFromDocumentUpdate(kTrue);
    // Gives k1 new content after the first run. Without this the text would be current already,
    // and an unchanged document would not show that the exclusion had held the update back.
    fProject->FindRecord(UpdateDocumentTagProcessorText("k1"))->GetFieldByName(UpdateDocumentTagProcessorText("Price"))->SetFormattedContentAsOK(UpdateDocumentTagProcessorText("15.00"));
    TBUpdateDocumentStats excluded;
    TBLogFile log(UpdateDocumentTagProcessorText("Update Report"));
    TBUpdateDocumentTagProcessor second(&excluded);
    second.SetLogFile(&log);
    Run(second);
    EXPECT_EQ(Shown(0), "P: |4.00| P: |14.00| ");
    EXPECT_EQ(excluded.GetFieldsUpdated(), 0);
    EXPECT_NE(LogText(log).find("Field is flagged not to update"), std::string::npos);
}

// The single-marker update is handed positions by its caller: a length that runs past the
// end marker leaves no character to carry the end marker again, and only that field's
// own sequence is taken back.
TEST_F(TBUpdateDocumentTagProcessorTest, FieldWhoseMarkersCannotBeAppliedAgainIsAbortedAlone)
{
    Build({{{"k2", "1"}, {"k1", "12.50"}}});
    InterfacePtr<ITextModel> story(fStories[0], IID_ITEXTMODEL);
    // ProcessTag is called directly here, not through Run, so the test opens the enclosing
    // sequence that the field's own sequences are nested in.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    TBUpdateDocumentStats stats;
    TBUpdateDocumentTagProcessor processor(&stats);
    InterfacePtr<ITBTagBoundsAttrData> first(TBTextUtils::QueryBoundsData(story, 3));
    // The length 3 covers the start marker, the "1" and the end marker exactly. Writing 9.00 makes
    // the field three characters longer, so the next start marker moves from 10 to 13, the
    // position used below.
    EXPECT_TRUE(processor.ProcessTag(story, 3, 3, first, nullptr, kTrue));
    // Taken between the two calls. Equality with it afterwards shows both that the failed field is
    // fully restored and that the successful one before it was not undone along with it.
    const std::string between = DocumentDumper::DumpStory(fStories[0]);
    const int32 second = 13;
    InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, second));
    ASSERT_TRUE(marker);
    // The length reaches to the end of the story, well past the end marker. The call has to report
    // failure, and the count stays at 1 because an aborted field is not an updated one.
    EXPECT_FALSE(processor.ProcessTag(story, second, story->TotalLength() - second, marker, nullptr, kTrue));
    CmdUtils::EndCommandSequence(sequence);

    EXPECT_EQ(Shown(0), "P: |9.00| P: |12.50| ");
    EXPECT_EQ(DocumentDumper::DumpStory(fStories[0]), between) << "old text and markers back";
    EXPECT_EQ(stats.GetFieldsUpdated(), 1);
}

// Wanted, the rules run once per spline of each story whose field changed; forced, for every
// story walked, changed or not.
TEST_F(TBUpdateDocumentTagProcessorTest, PaginationRulesFollowTheStoriesWalked)
{
    // The first story has two outdated fields, which must still give one call for its frame; the
    // second is already current. That separates "changed" stories from "walked" ones.
    Build({{{"k1", "12.50"}, {"k1", "12.50"}}, {{"k2", "9.00"}}});
    const auto splines = [this](std::initializer_list<int32> indexes) {
        std::vector<UID> uids;
        for (const int32 index : indexes) uids.push_back(fFrames[static_cast<size_t>(index)].GetUID());
        return uids;
    };

    TBUpdateDocumentTagProcessor wanted(nullptr);
    wanted.SetWantToApplyPaginationRules(kTrue);
    Run(wanted);
    // Emptied after the walk, so the list holds what ApplyPaginationRules itself asks for. The
    // processor gathers stories during the walk and applies the rules when told to, in that order.
    gPaginatedFrames.clear();
    wanted.ApplyPaginationRules();
    EXPECT_EQ(gPaginatedFrames, splines({0})) << "the changed story's spline, once";

    TBUpdateDocumentTagProcessor forced(nullptr);
    // The previous run has already brought the first story up to date, so no field changes in this
    // one. Both frames are expected, which can come from nothing but the forced setting.
    forced.SetForceApplyPaginationRules(kTrue);
    Run(forced);
    gPaginatedFrames.clear();
    forced.ApplyPaginationRules();
    EXPECT_EQ(gPaginatedFrames, splines({0, 1})) << "every story, nothing having changed";

    TBUpdateDocumentTagProcessor neither(nullptr);
    Run(neither);
    EXPECT_TRUE(neither.GetPaginationStories().IsEmpty());

    // A story that cannot be reached is passed over, not the end of the rules.
    TBUpdateDocumentTagProcessor skipping(nullptr);
    skipping.SetForceApplyPaginationRules(kTrue);
    // PostProcessStoryRange is the hook that collects stories, called here by hand to slip in a
    // reference that is not a story. The valid story comes second, so stopping at the first bad
    // entry would leave the recorded list empty.
    skipping.PostProcessStoryRange(fFrames[0], 0, 0);  // a spline, no story
    skipping.PostProcessStoryRange(fStories[1], 0, 0);
    gPaginatedFrames.clear();
    skipping.ApplyPaginationRules();
    EXPECT_EQ(gPaginatedFrames, splines({1}));
}

// Record k1's tabular field "Sizes" placed as a table at the end of the first story, the
// table's population data naming the field.
class TBUpdateDocumentTablesTest : public TBUpdateDocumentTagProcessorTest {
protected:
    // The base class opens the project and makes k1, which this adds to. Content is split into
    // rows at line breaks and into columns at commas, so "S,10\nM,12\n" gives two rows of two
    // cells; the final line break does not start a third row.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBUpdateDocumentTagProcessorTest::SetUp());
        fSizesDefinition = new TBFieldDefinition;
        fSizesDefinition->AddRef();
        fSizesDefinition->SetName(UpdateDocumentTagProcessorText("Sizes"));
        fSizesDefinition->SetType(ITBFieldDefinition::kTabular);
        fSizesDefinition->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
        fSizesDefinition->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
        fSizesDefinition->SetTabularRow(UpdateDocumentTagProcessorText("\n"));
        fSizesDefinition->SetTabularColumn(UpdateDocumentTagProcessorText(","));
        fSizes = new TBField(UpdateDocumentTagProcessorText("Sizes"), UpdateDocumentTagProcessorText(""));
        fSizes->SetFieldDefinition(fSizesDefinition);
        fProject->FindRecord(UpdateDocumentTagProcessorText("k1"))->AddField(fSizes);
    }
    void TearDown() override
    {
        // The table's interface belongs to the document, so it is let go before the host. The
        // definition comes after the host because the records refer to it until then. The base
        // TearDown resets the host again, by then already empty, and releases the definition it
        // made.
        fTable.reset();
        fHost.reset();
        fSizesDefinition->Release();
        TBUpdateDocumentTagProcessorTest::TearDown();
    }

    // The field's new content; the project is left to notice that its table changed.
    void SetSizes(const char* content) { fSizes->SetFormattedContentAsOK(UpdateDocumentTagProcessorText(content)); }

    // A new document whose first story ends in the table of "S,10 / M,12", placed with
    // `strategy` and, for strategy 3, the rule "Sizes rule".
    void PlaceTable(int32 strategy, const char* sizes = "S,10\nM,12\n")
    {
        // The content must be set before the tabular data is read below, since the table is built
        // and filled from that data.
        SetSizes(sizes);
        Build({{{"k1", "14.00"}}});
        InterfacePtr<ITextModel> story(fStories[0], IID_ITEXTMODEL);
        int32 status = 0;
        PMString error;
        InterfacePtr<ITBTabularData> data(
            fSizes->QueryTabularData(fProject, fProject->FindRecord(UpdateDocumentTagProcessorText("k1")), status, error, 1));
        ASSERT_TRUE(data) << error.GetUTF8String();
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        // The table goes in before the story's final return, behind the Price field that Build
        // placed. The model is kept in fTable, through which the tests look at the same table
        // after the update.
        fTable = InterfacePtr<ITableModel>(data->QueryNewTable(story.get(), story->TotalLength() - 1));
        ASSERT_TRUE(fTable);
        int32 populated = 0;
        ASSERT_EQ(data->PopulateTable(fTable.get(), nullptr, 1, populated), 0);
        InterfacePtr<ITBTablePopulationData> population(
            Utils<ITBTableAttributeUtils>()->QueryTablePopulationData(fTable.get()));
        ASSERT_TRUE(population) << "placing the field stored where the table came from";
        EXPECT_EQ(population->GetTabularFieldSettings().fUpdateStrategy, ITBTablePopulationData::kRecreateTable);
        // Placing leaves the strategy at kRecreateTable, as checked just above. The test's
        // strategy and rule name are written into the queried settings and reach the table with
        // the Assign call; leaving Assign out would let each case run with the placed default.
        population->GetTabularFieldSettings().fUpdateStrategy = strategy;
        population->GetTabularFieldSettings().fRuleName = UpdateDocumentTagProcessorText("Sizes rule");
        ASSERT_TRUE(population->Assign(fTable.get()));
        CmdUtils::EndCommandSequence(sequence);
    }
    void AskForTableUpdates(bool ask)
    {
        // The choice is an option of the data source, not of the processor. Repopulating a table
        // thus depends on two settings together: this one and the strategy stored with the table.
        InterfacePtr<ITBUserDataProviderData> options(fProject, IID_ITBUSERDATAPROVIDERDATA);
        ASSERT_TRUE(options);
        options->SetUpdateTablesStructureForTabularFields(ask ? kTrue : kFalse);
    }
    // The table's cells, "|||" after each.
    std::string Cells()
    {
        InterfacePtr<ITextModel> story(fStories[0], IID_ITEXTMODEL);
        // The anchor is looked up on each call because an update may move the table within its
        // story. A negative index becomes a readable text, so a vanished table fails the
        // comparison instead of being read at a bad position.
        const int32 anchor = TBTableUtils::GetAnchorIndex(fTable.get());
        if (anchor < 0) return "no table";
        WideString spelled;
        TBTagProcessor::GetContent_TABLE(story.get(), InDesign::TextRange(story.get(), anchor, 1), spelled);
        return PMString(spelled).GetUTF8String();
    }

    TBFieldDefinition* fSizesDefinition = nullptr;
    TBField* fSizes = nullptr;  // record k1's
    InterfacePtr<ITableModel> fTable;
};

// The new content has three rows against the two that were placed, so the row count tells the two
// paths apart. Repopulating gives S 11, M 13 and L 15; walking the cells changes 10 to 11 and 12
// to 13 and never shows the third row; the locked table keeps 10 and 12.
TEST_F(TBUpdateDocumentTablesTest, TabularTableIsRepopulatedOnlyWhenTheProviderAsksAndNeverForCriteria)
{
    // Walked cell by cell, each cell shows its own data cell again: the rows stay as they were.
    constexpr const char* kRepopulated = "S|||11|||M|||13|||L|||15|||";
    constexpr const char* kCellByCell = "S|||11|||M|||13|||";
    constexpr const char* kUntouched = "S|||10|||M|||12|||";
    struct Case {
        const char* fName;
        int32 fStrategy;
        bool fProviderAsks;
        bool fCriteria;
        bool fLocked;
        const char* fCells;  // nil: the criteria decide which cells change
    } cases[] = {
        {"fill in place, asked", ITBTablePopulationData::kPopulateRows, true, false, false, kRepopulated},
        {"strategy 0 fills in place too", ITBTablePopulationData::kPopulateInPlace, true, false, false, kRepopulated},
        {"the provider does not ask", ITBTablePopulationData::kPopulateRows, false, false, false, kCellByCell},
        {"an update restricted to criteria", ITBTablePopulationData::kPopulateRows, true, true, false, nullptr},
        {"recreated tables are left to the walk", ITBTablePopulationData::kRecreateTable, true, false, false,
         kCellByCell},
        {"prototype tables are left to the walk", ITBTablePopulationData::kPopulatePrototype, true, false, false,
         kCellByCell},
        {"on a locked layer", ITBTablePopulationData::kPopulateRows, true, false, true, kUntouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        ASSERT_NO_FATAL_FAILURE(PlaceTable(c.fStrategy));
        ASSERT_EQ(Cells(), kUntouched);
        // Locked after placing and checking the table, so the update is the first step to meet the
        // locked layer.
        if (c.fLocked) { ASSERT_NO_FATAL_FAILURE(LockStory(0)); }
        ASSERT_NO_FATAL_FAILURE(AskForTableUpdates(c.fProviderAsks));
        SetSizes("S,11\nM,13\nL,15\n");

        TBUpdateDocumentStats stats;
        K2Vector<TBTabularFieldUpdateCriteria> criteria;
        criteria.push_back({UpdateDocumentTagProcessorText("Cat"), UpdateDocumentTagProcessorText("Sizes"), UpdateDocumentTagProcessorText(""), UpdateDocumentTagProcessorText("k1")});
        // The criteria constructor takes no statistics object, so stats stays at zero in that
        // case. The count below is read for the repopulated cases alone, and those pass &stats.
        std::unique_ptr<TBUpdateDocumentTagProcessor> processor =
            c.fCriteria ? std::make_unique<TBUpdateDocumentTagProcessor>(criteria)
                        : std::make_unique<TBUpdateDocumentTagProcessor>(&stats);
        Run(*processor);

        // Compares pointers, not text. It holds because the case table uses the constant itself; a
        // case that spelled the same cells out as a literal of its own could be taken for one that
        // was not repopulated.
        const bool repopulated = c.fCells == kRepopulated;
        EXPECT_EQ(fTable->GetTotalRows().count, repopulated ? 3 : 2);
        if (c.fCells) { EXPECT_EQ(Cells(), c.fCells); }
        // Three rows of two cells, each filled cell counted as a field.
        if (repopulated) { EXPECT_EQ(stats.GetFieldsUpdated(), 6) << "one for each cell filled"; }
    }
}

TEST_F(TBUpdateDocumentTablesTest, RepopulationIsPartOfTheRunsUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(PlaceTable(ITBTablePopulationData::kPopulateRows));
    ASSERT_NO_FATAL_FAILURE(AskForTableUpdates(true));
    SetSizes("S,11\nM,13\nL,15\n");
    // Dumped after the field's content was changed, so the difference between the two dumps comes
    // from the update alone. Undo must remove the third row again as well as restore the old
    // numbers.
    const std::string before = DocumentDumper::Dump(fDocument);

    TBUpdateDocumentStats stats;
    TBUpdateDocumentTagProcessor processor(&stats);
    Run(processor);
    EXPECT_EQ(Cells(), "S|||11|||M|||13|||L|||15|||");
    const std::string after = DocumentDumper::Dump(fDocument);
    ASSERT_EQ(History()->Undo(fDocument), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    EXPECT_EQ(Cells(), "S|||10|||M|||12|||");
    ASSERT_EQ(History()->Redo(fDocument), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), after);
}

// A table filled in place keeps its heading row as long as the data marks it, and the update
// applies what the column options of the placed table ask: column 0 as wide as its widest text
// (12-point "Large", 30 points; the heading "Size" is narrower), the empty column 1 deleted. The
// table's width follows its columns, so the fitted width is not spread out to a fixed width.
TEST_F(TBUpdateDocumentTablesTest, RepopulationKeepsTheHeadingRowAndAppliesTheTablesColumnOptions)
{
    SetSizes("Size,Note\nS,\nM,\n");
    Build({{{"k1", "14.00"}}});
    ITBRecord* record = fProject->FindRecord(UpdateDocumentTagProcessorText("k1"));
    // Read with its first row marked as the heading, as the data's own reader would.
    auto readSizes = [&]() -> ITBTabularData* {
        // Preset to a failure value, so the check for 0 passes only if the query itself has
        // reported success.
        int32 status = 1;
        PMString error;
        ITBTabularData* data = fSizes->QueryTabularData(fProject, record, status, error, 1);
        EXPECT_TRUE(data && status == 0) << error.GetUTF8String();
        if (data)
            for (int32 c = 0; c < data->ColCount(); ++c) data->GetCell(0, c)->AddState(ITBTabularData::kCellHeader);
        return data;
    };
    InterfacePtr<ITextModel> story(fStories[0], IID_ITEXTMODEL);
    TBRefCountedPtr<ITBTabularData> data(readSizes(), kFalse);
    ASSERT_TRUE(data);
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    fTable = InterfacePtr<ITableModel>(data->QueryNewTable(story.get(), story->TotalLength() - 1));
    ASSERT_TRUE(fTable);
    int32 populated = 0;
    ASSERT_EQ(data->PopulateTable(fTable.get(), nullptr, 1, populated), 0);
    Utils<ITBTableAttributeUtils> attributes;
    InterfacePtr<ITBTablePopulationData> population(attributes->QueryTablePopulationData(fTable.get()));
    ASSERT_TRUE(population);
    population->GetTabularFieldSettings().fUpdateStrategy = ITBTablePopulationData::kPopulateRows;
    // With a fixed width the table would stretch its columns to fill it and hide the fitted width.
    // The limit of 1000 is far above what the columns need and does not come into play.
    population->GetTableSettings().fFixedWidth = kFalse;
    population->GetTableSettings().fMaxWidth = 1000;
    ASSERT_TRUE(population->Assign(fTable.get()));
    ASSERT_EQ(attributes->SetWidthOption(fTable.get(), 0, TBTableColumnOptions::eColumnWidthFitToText), kSuccess);
    // The limits of 10 and 150 enclose the expected 30, so the final width shows the fitting and
    // not a clamp to one end.
    ASSERT_EQ(attributes->SetMinWidthColumnOption(fTable.get(), 0, 10), kSuccess);
    ASSERT_EQ(attributes->SetMaxWidthColumnOption(fTable.get(), 0, 150), kSuccess);
    ASSERT_EQ(attributes->SetDeleteOption(fTable.get(), 1, TBTableColumnOptions::eColumnDeleteIfCellsEmpty), kSuccess);
    CmdUtils::EndCommandSequence(sequence);
    ASSERT_EQ(fTable->GetTotalCols().count, 2) << "placing applies no options yet";
    ASSERT_NO_FATAL_FAILURE(AskForTableUpdates(true));

    // "Large" takes the place of M and becomes the widest text of column 0. In column 1 the body
    // cells are still empty; its heading "Note" does not keep the column from being deleted.
    SetSizes("Size,Note\nS,\nLarge,\n");
    // The processor is not handed this object: the heading marks take effect through the field's
    // data. The reading must therefore come after SetSizes, which replaces the content the earlier
    // marks were made on.
    TBRefCountedPtr<ITBTabularData> again(readSizes(), kFalse);
    ASSERT_TRUE(again);
    TBUpdateDocumentStats stats;
    TBUpdateDocumentTagProcessor processor(&stats);
    Run(processor);

    EXPECT_EQ(Cells(), "Size|||S|||Large|||");
    EXPECT_EQ(fTable->GetHeaderRows().count, 1);
    // Two body rows beside the one heading row: the heading was recognised as such and not filled
    // as a third line of data.
    EXPECT_EQ(fTable->GetBodyRows().count, 2);
    ASSERT_EQ(fTable->GetTotalCols().count, 1);
    InterfacePtr<ITableColumnWidths> widths(fTable, IID_ITABLECOLUMNWIDTHS);
    ASSERT_TRUE(widths);
    EXPECT_NEAR(ToDouble(widths->GetColumnWidth(0)), 30.0, 1e-6);
}

// Filled in place over as many rows or fewer, cells that hold their field keep its markers and
// take the new content between them: the document is what deleting and inserting each cell's
// field made (taken while placements are not counted, so every cell is made anew), and each
// cell is counted once, also with rows deleted in the same population and a cell whose text
// was edited. Grown rows copy the rows above them, so those tables are filled anew.
TEST_F(TBUpdateDocumentTablesTest, FillingInPlaceKeepsMarkersThatSayWhatTheCellWouldHold)
{
    // fCount is rows times two columns: 6, 4 and 8 cells. It enters the placement count below,
    // where the six cells placed at first go out and fCount cells come in; for the case with fewer
    // rows that is two placements less than before.
    const struct Case {
        const char* fName;
        const char* fSizes;
        const char* fCells;
        int32 fCount;
    } cases[] = {
        {"as many rows", "S,11\nM,12\nL,15\n", "S|||11|||M|||12|||L|||15|||", 6},
        {"fewer rows, deleted by the same population", "S,11\nM,13\n", "S|||11|||M|||13|||", 4},
        {"more rows", "S,11\nM,13\nL,15\nXL,17\n", "S|||11|||M|||13|||L|||15|||XL|||17|||", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        ASSERT_NO_FATAL_FAILURE(PlaceTable(ITBTablePopulationData::kPopulateRows, "S,10\nM,12\nL,14\n"));
        ASSERT_NO_FATAL_FAILURE(AskForTableUpdates(true));
        // The field keeps the counts of the cases' earlier documents: this one adds its six cells.
        const int32 placed = fSizes->GetPlacedCount();
        // One cell's content typed over by hand: its markers still say what it holds.
        InterfacePtr<ITextModel> story(fStories[0], IID_ITEXTMODEL);
        const std::string text = PMString(story->GetText(0, story->TotalLength())).GetUTF8String();
        // find returns a byte offset, while ReplaceCmd needs a text position. The markers before
        // the cell take three bytes each, so the prefix is measured with CharCount.
        const size_t typed = PMString(text.substr(0, text.find("12")).c_str()).CharCount();
        InterfacePtr<ITextModelCmds> edits(story, IID_ITEXTMODELCMDS);
        // The same length as the "12" it replaces, so positions and markers stay put and only the
        // text disagrees with them. In the first case the new content for this cell is 12 again: a
        // comparison with the old data would see no change and leave the 99 standing.
        ASSERT_EQ(CmdUtils::ProcessCommand(InterfacePtr<ICommand>(edits->ReplaceCmd(
                      static_cast<int32>(typed), 2, boost::shared_ptr<WideString>(new WideString(std::u16string_view(u"99")))))),
                  kSuccess);
        ASSERT_EQ(fSizes->GetPlacedCount(), placed);
        SetSizes(c.fSizes);

        std::string madeAnew;
        {
            // Lives until the end of this block. The second run below must not be under the
            // suspension, because it is the one that is to keep the markers and count the
            // placements.
            TBPlaceCountSuspension uncounted(0);
            TBUpdateDocumentStats stats;
            TBUpdateDocumentTagProcessor processor(&stats);
            Run(processor);
            EXPECT_EQ(Cells(), c.fCells);
            madeAnew = DocumentDumper::Dump(fDocument);
        }
        // Takes the document back to the edited table, so both runs start from the same state and
        // their dumps can be compared. The placement count has to come back unchanged too, or the
        // sum below would start from a wrong base.
        ASSERT_EQ(History()->Undo(fDocument), kSuccess);
        ASSERT_EQ(fSizes->GetPlacedCount(), placed);

        TBUpdateDocumentStats stats;
        TBUpdateDocumentTagProcessor processor(&stats);
        Run(processor);
        EXPECT_EQ(Cells(), c.fCells);
        EXPECT_EQ(DocumentDumper::Dump(fDocument), madeAnew);
        EXPECT_EQ(fSizes->GetPlacedCount(), placed - 6 + c.fCount) << "each cell counted once";
        ASSERT_EQ(History()->Undo(fDocument), kSuccess);
        EXPECT_EQ(fSizes->GetPlacedCount(), placed);
        // The hand-typed 99 returns with the undo, not the 12 that was first placed: the edit was
        // a step of its own before the update.
        EXPECT_EQ(Cells(), "S|||10|||M|||99|||L|||14|||");
    }
}

TEST_F(TBUpdateDocumentTablesTest, TheCheckComparesAPlacedTablesCellsAndAnUpdateFillsThemAgain)
{
    ASSERT_NO_FATAL_FAILURE(PlaceTable(ITBTablePopulationData::kRecreateTable));
    // The cells' contents are compared here, not where their rows were composed.
    fSizesDefinition->SetCheckForOvermatter(kFalse);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    ASSERT_TRUE(manager);
    // Each call checks the document afresh and then reads the state that the check left on the
    // field, so it can be used before and after a change of content.
    const auto check = [&]() {
        manager->NewSynchroniseWithDocument(fDocument);
        return fSizes->GetDocState();
    };
    EXPECT_EQ(check(), ITBField::kDocStatePlaced);
    EXPECT_EQ(fSizes->GetPlacedCount(), 4) << "each cell a placement";

    // As many rows as before, so the cell-by-cell walk can bring the table fully up to date
    // without being asked to repopulate it.
    SetSizes("S,11\nM,13\n");
    EXPECT_EQ(check(), ITBField::kDocStateContentDiffers);

    TBUpdateDocumentStats stats;
    TBUpdateDocumentTagProcessor processor(&stats);
    Run(processor);
    const std::string dump = DocumentDumper::Dump(fDocument);
    // The dump writes the markers as <FEFF>, so these searches match a complete field and not
    // digits that happen to occur elsewhere, such as in positions or identifiers.
    EXPECT_NE(dump.find("<FEFF>11<FEFF>"), std::string::npos) << dump;
    EXPECT_NE(dump.find("<FEFF>13<FEFF>"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("<FEFF>12<FEFF>"), std::string::npos) << dump;
}

TEST_F(TBUpdateDocumentTablesTest, TableOfAFormattingRuleThatCannotBeFoundIsReportedAndKept)
{
    ASSERT_NO_FATAL_FAILURE(PlaceTable(ITBTablePopulationData::kPopulateFromFormattingRule));
    ASSERT_NO_FATAL_FAILURE(AskForTableUpdates(true));
    // New content with another row, so either kind of update would be visible: repopulating would
    // add a row and a walk through the cells would change the numbers. Neither may happen while
    // the rule named in the table's settings is not to be found.
    SetSizes("S,11\nM,13\nL,15\n");

    TBUpdateDocumentStats stats;
    TBUpdateDocumentTagProcessor processor(&stats);
    Run(processor);
    EXPECT_EQ(stats.GetInvalidOrMissingTableRules(), (std::set<WideString>{WideString(UpdateDocumentTagProcessorText("Sizes rule"))}));
    EXPECT_EQ(Cells(), "S|||10|||M|||12|||") << "the table stays, its cells not walked either";
}

}  // namespace

namespace {

// A table of one cell at the end of story `index`, holding the record's price between
// markers; the cell takes its style from the record's "Look" field.
void AddPriceTable(const UIDRef& storyRef, const char* key, const char* shown)
{
    // The steps depend on each other: the anchored table creates the cell's text thread, the text
    // goes into that thread, and marker data can be applied only once the marker characters are
    // there.
    InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
    ASSERT_TRUE(story);
    const UIDRef table =
        TableAnchorUtils::CreateAnchoredTable(storyRef, story->GetPrimaryStoryThreadSpan() - 1, 1, 1);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    ASSERT_TRUE(model);
    int32 start = 0;
    // Finds where the cell's own thread begins in the story. A span above zero means the cell
    // exists and start can be used as an insertion position.
    ASSERT_GT(story->GetOwnedThreadSpan(table.GetUID(), model->GetGridID(GridAddress(0, 0)), &start), 0);
    const std::string text = std::string(kMarker) + shown + kMarker;
    const PMString inserted(text.c_str(), PMString::kDontTranslateDuringCall);
    InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
    InterfacePtr<ICommand> insert(commands->InsertCmd(start, boost::make_shared<WideString>(WideString(inserted))));
    ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
    Utils<ITBTextMarkers> markers;
    ASSERT_TRUE(markers->ApplyCharAttribute(story, start, ITBTagBoundsAttrData::eFieldStart, UpdateDocumentTagProcessorText("Cat"), UpdateDocumentTagProcessorText(key),
                                            UpdateDocumentTagProcessorText("Price"), 0, 1));
    // The end marker is the last character inserted. For a shown price of 12.50 seven characters
    // go in, so the marker is at start + 6.
    ASSERT_TRUE(markers->ApplyCharAttribute(story, start + inserted.CharCount() - 1, ITBTagBoundsAttrData::eFieldEnd,
                                            UpdateDocumentTagProcessorText("Cat"), UpdateDocumentTagProcessorText(key), UpdateDocumentTagProcessorText("Price"), 0, 1));
    // The cell is told the name of a field, not of a style. Which style it takes is decided at
    // update time from the content of that field in the cell's record.
    ASSERT_EQ(Utils<ITBTableAttributeUtils>()->SetCellStyleFieldName(model, GridAddress(0, 0), UpdateDocumentTagProcessorText("Look")), kSuccess);
}

// Moves on by one character after each hit, so overlapping occurrences are counted separately.
size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace

// A tabular field placed as a table: the table takes the place of the field's text and only
// its markers go, the text around it stays.
TEST_F(TBUpdateDocumentTagProcessorTest, ATableTakesTheFieldsPlaceAndOnlyItsMarkersGo)
{
    // The shared definition is turned into a tabular one, so the Price field built below is the
    // field that becomes a table, with no separate field needed.
    fDefinition->SetType(ITBFieldDefinition::kTabular);
    fDefinition->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
    fDefinition->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
    fDefinition->SetTabularRow(UpdateDocumentTagProcessorText("\n"));
    fDefinition->SetTabularColumn(UpdateDocumentTagProcessorText(","));
    fProject->FindRecord(UpdateDocumentTagProcessorText("k1"))->GetFieldByName(UpdateDocumentTagProcessorText("Price"))->SetFormattedContentAsOK(UpdateDocumentTagProcessorText("S,10\nM,12\n"));
    Build({{{"k1", "old"}}});

    TBUpdateDocumentTagProcessor processor(nullptr);
    Run(processor);
    const std::string shown = Shown(0);
    // Cut at the first return, which ends the primary thread; markers of the cells appear after it
    // and are not the subject here. What remains is the label, the table's character in place of
    // "old" and the space that Build adds, with no '|' left over.
    EXPECT_EQ(shown.substr(0, shown.find('\r')), "P: \x16 ") << "the primary thread, the cells' text after it";
}

// The Price fields in the running text are already current, so what changes comes from the two
// one-cell tables: the first goes from 12.50 to 14.00 and takes the style "Sale" with its red
// fill, while the second, on the locked layer, keeps both its text and its look.
TEST_F(TBUpdateDocumentTagProcessorTest, CellsTakeTheirRecordsStyleExceptOnLockedLayers)
{
    Build({{{"k1", "14.00"}}, {{"k2", "9.00"}}});
    ASSERT_NO_FATAL_FAILURE(AddPriceTable(fStories[0], "k1", "12.50"));
    ASSERT_NO_FATAL_FAILURE(AddPriceTable(fStories[1], "k2", "8.00"));
    // The style must exist in the document before the update, because the record's Look field
    // supplies no more than its name.
    ASSERT_TRUE(TableStyleUtils::CreateCellStyle(fDocument.GetDataBase(), UpdateDocumentTagProcessorText("Sale"),
                                                 {{ITableCellAttributes::kFill, UpdateDocumentTagProcessorText("Red")}})
                    .IsValid());
    for (const char* key : {"k1", "k2"}) {
        auto* record = dynamic_cast<TBRecord*>(fProject->FindRecord(UpdateDocumentTagProcessorText(key)));
        auto* look = new TBField(UpdateDocumentTagProcessorText("Look"), UpdateDocumentTagProcessorText("Sale"));
        look->SetFormattedContentAsOK(UpdateDocumentTagProcessorText("Sale"));
        record->AddField(look);
    }
    // Locking waits until the table has been added to the second story, so the test's own
    // preparations do not run into the lock.
    ASSERT_NO_FATAL_FAILURE(LockStory(1));
    const std::string before = DocumentDumper::Dump(fDocument);

    TBUpdateDocumentStats stats;
    TBUpdateDocumentTagProcessor processor(&stats);
    Run(processor);
    const std::string after = DocumentDumper::Dump(fDocument);
    EXPECT_EQ(Count(after, "<FEFF>14.00<FEFF>\" cell-style \"Sale\" fill \"Red\""), 1u) << after;
    // Counted over the whole dump: the one occurrence is k1's cell, so none is left for k2's. The
    // zero before the update shows that naming the field had not yet applied a style.
    EXPECT_EQ(Count(after, "cell-style \"Sale\""), 1u) << "the locked cell keeps its look";
    EXPECT_EQ(Count(before, "cell-style \"Sale\""), 0u);

    ASSERT_EQ(History()->Undo(fDocument), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    ASSERT_EQ(History()->Redo(fDocument), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), after);
}
