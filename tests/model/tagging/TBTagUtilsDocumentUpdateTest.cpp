// The tag toolbox's document updates: every placement of a field, or one record's, in one
// undo step ending with one statistics alert; the pagination preference; the passes and
// what they see; a pass that throws takes the whole step back.

#include "ModelHostTest.h"

#include "../project/TBTestProjects.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPageItemData.h"
#include "ITBPreferences.h"
#include "ITBProductStyle.h"
#include "TBFrameProcessorManager.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBTagUtils.h"
#include "ITBTextMarkers.h"
#include "TBError.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBFindRulesToUpdateTagProcessor.h"
#include "TBPreUpdateTagProcessor.h"
#include "TBPreferences.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBRefCountedList.h"
#include "TBTableUtils.h"
#include "TBTagUtils.h"
#include "TBTextUtils.h"
#include "TBUpdateDocumentStats.h"
#include "TBUpdateDocumentTagProcessor.h"
#include "TBUpdatePasses.h"
#include "text/MarkerData.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/LayerCommandUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"
#include "user/HeadlessUser.h"
#include "user/ModifierKeys.h"
#include "TBKeyExchangeTagProcessor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A product template of the test's own, recording the frames whose post-pagination rules
// it was asked to apply.
InterfaceFactory*& DocumentUpdateFactoryList()
{
    // A function-local static exists from the first call on, even when that call comes while other
    // statics are still being initialised. The plug-in and the implementation definition below
    // both name this function, so they work on one list.
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kDocumentUpdatePluginID{0x1916A0};
// The resource table and the implementation definition below both use this ID. They have to agree,
// since it is what ties the interface entry on the boss to the PaginationRecorder class.
constexpr ImplementationID kPaginationRecorderImpl{0x1916A1};

// A global, because the recorder is made through the resources and no test holds a pointer to it.
// Nothing in the fixture empties it, so a test that reads it has to clear it before each run.
std::vector<UID> gPaginated;

class PaginationRecorder : public CPMUnknown<ITBProductStyle> {
public:
    explicit PaginationRecorder(IPMUnknown* boss) : CPMUnknown<ITBProductStyle>(boss) {}
    // The UID is noted and the document left alone, so whatever else a test sees there is the
    // update's own work. Calls are kept in the order they come, which the pagination test relies
    // on when it compares whole vectors.
    bool16 ApplyPostPaginationRules(IHierarchy* frame, ITBProductGroupWrapper*, PMString*) override
    {
        gPaginated.push_back(::GetUID(frame));
        return kTrue;
    }
};

// The table is built on the first call and the same object returned afterwards, so the reference
// stays valid for the plug-in, which is given this function and not the table.
const PlugInResources& DocumentUpdateResources()
{
    static const PlugInResources resources{
        kDocumentUpdatePluginID,
        "tag-utils-update-test",
        {{kTBProductStyleBoss, kInvalidClass, {{IID_ITBPRODUCTSTYLE, kPaginationRecorderImpl}}}},
        {},
        {},
        {}};
    return resources;
}

// One plug-in object serves every test of the fixture. The caller gets a plain pointer to a static
// and must not delete it.
PlugIn* DocumentUpdatePlugIn()
{
    static PlugIn plugIn(&DocumentUpdateResources, &DocumentUpdateFactoryList);
    return &plugIn;
}

}  // namespace

TZ_DEFINE_IMPLEMENTATION_(DocumentUpdateFactoryList, PaginationRecorder, kPaginationRecorderImpl, nullptr)

namespace {

// Field names, keys and values are flagged as not for translation, so that "Price" or "k1" is
// stored and compared exactly as written.
PMString Text(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Data source "Cat": k1's Price is 14.00, k2's 9.00. Story 0 shows both as "5" from an older
// synchronise; story 1 shows k1's up to date. A tagged frame stands for k1's Price too.
class TBTagUtilsDocumentUpdateTest : public ModelHostTest {
protected:
    TBTagUtilsDocumentUpdateTest() : ModelHostTest("tagupdate") {}
    // Linked in before the model: its product template is the one made.
    std::vector<PlugIn*> EarlierPlugIns() const override { return {DocumentUpdatePlugIn()}; }

    // The order matters: host first, then the project with its two field definitions, then the
    // records whose fields point at those definitions, then the document whose markers name the
    // records' keys.
    void SetUp() override
    {
        // A fatal assertion inside the base's SetUp returns from that function alone; the macro
        // passes the failure on, so this one stops too and does not go on without a host.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        InterfacePtr<ITBProject> project(OpenTestProject(Text("Cat")), IID_ITBPROJECT);
        // AddRecord and BuildIndex are called on the concrete class, hence the cast, with the
        // assertion to stop the test should another implementation turn up.
        auto* cat = dynamic_cast<TBProject*>(project.get());
        ASSERT_TRUE(cat);
        fDefinition = new TBFieldDefinition;
        // The fixture takes a reference of its own, matched by the Release in TearDown, because it
        // keeps the raw pointer as a member beyond this function.
        fDefinition->AddRef();
        fDefinition->SetName(Text("Price"));
        fDefinition->SetType(ITBFieldDefinition::kAlpha);
        InterfacePtr<ITBFieldDefinitionList>(project, IID_ITBFIELDDEFINITIONLIST)->Append(fDefinition);
        fWasDefinition = new TBFieldDefinition;
        fWasDefinition->AddRef();
        fWasDefinition->SetName(Text("Was"));
        fWasDefinition->SetType(ITBFieldDefinition::kAlpha);
        InterfacePtr<ITBFieldDefinitionList>(project, IID_ITBFIELDDEFINITIONLIST)->Append(fWasDefinition);
        // Each row is a key, its Price and its Was. The second field gives the replacement test
        // something to switch to: k1 goes from 14.00 to 12.00 there.
        for (const auto& [key, price, was] : {std::tuple{"k1", "14.00", "12.00"}, std::tuple{"k2", "9.00", "8.00"}}) {
            auto* record = new TBRecord(Text(key));
            auto* field = new TBField(Text("Price"), Text(price));
            field->SetFieldDefinition(fDefinition);
            // Content and formatted content are given the same text, so the expected strings hold
            // whichever of the two an update places.
            field->SetFormattedContentAsOK(Text(price));
            record->AddField(field);
            // Filled in the order of the loop, which puts k1's field at 0 and k2's at 1; Counts
            // depends on that. No reference is taken here.
            fPrices.push_back(field);
            auto* before = new TBField(Text("Was"), Text(was));
            before->SetFieldDefinition(fWasDefinition);
            before->SetFormattedContentAsOK(Text(was));
            record->AddField(before);
            cat->AddRecord(record);
        }
        // Runs after the loop, so that both records are there to be indexed.
        cat->BuildIndex();

        // "A: |5| B: |5|" and "C: |14.00|", '|' a marker.
        const std::u16string first = u"A: \uFEFF5\uFEFF B: \uFEFF5\uFEFF";
        // The positions used throughout the tests come from these two strings. In story 0 the
        // markers are at 3, 5, 10 and 12 with the values at 4 and 11; in story 1 they are at 3 and
        // 9 with 14.00 at 4 to 8. A change to the text has to be followed in the runs below and in
        // the tests that ask for markers by position.
        const std::u16string second = u"C: \uFEFF14.00\uFEFF";
        // Every marker character gets a run of length 1 with its own attribute, a start and an end
        // for each field. The characters between them carry none, so a field is known by its two
        // ends. The order of the two frames fixes the indexes 0 and 1 that GetFrame and GetStory
        // take.
        fBuilder.Pages(1)
            .TextFrame(0, PMRect(36, 36, 300, 100), WideString(std::u16string_view(first)))
            .Run(3, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, "k1")})
            .Run(5, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, "k1")})
            .Run(10, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, "k2")})
            .Run(12, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, "k2")})
            .TextFrame(0, PMRect(36, 200, 300, 300), WideString(std::u16string_view(second)))
            .Run(3, 1, {Marker(ITBTagBoundsAttrData::eFieldStart, "k1")})
            .Run(9, 1, {Marker(ITBTagBoundsAttrData::eFieldEnd, "k1")});
        fDocument = fBuilder.Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        // Drops whatever was recorded while the project and document were made, so that Alerts
        // counts from the start of the test.
        HeadlessUser::Get().ClearRecord();
    }

    void TearDown() override
    {
        // The workspace's records hold the definition until the host has gone.
        fHost.reset();
        fDefinition->Release();
        fWasDefinition->Release();
        // The base's part comes last and finds fHost already empty.
        ModelHostTest::TearDown();
    }

    // Type and key are all that vary; every marker built for the document names the field Price of
    // data source Cat.
    static InterfacePtr<IPMUnknown> Marker(int16 type, const char* key)
    {
        return MakeMarkerData(type, Text("Price"), Text(key), Text("Cat"));
    }

    // The last character of the story is its closing one and is left out, so the result is the
    // text given to the builder with each marker written as <FEFF>. Story 0 as built gives "A:
    // <FEFF>5<FEFF> B: <FEFF>5<FEFF>".
    std::string Shown(int32 index) const
    {
        InterfacePtr<ITextModel> story(fBuilder.GetStory(index), IID_ITEXTMODEL);
        return DocumentDumper::EscapeText(story->GetText(0, story->TotalLength() - 1));
    }

    // A frame tagged as k1's Price, made in a sequence of its own.
    UIDRef TaggedFrame() const
    {
        // The first text frame is asked for its layer, so the new spline lands on the same one.
        InterfacePtr<IHierarchy> frame(fBuilder.GetFrame(0), IID_IHIERARCHY);
        const UIDRef layer(fDocument.GetDataBase(), frame->GetLayerUID());
        const UIDRef made = FrameUtils::CreateSpline(layer, PMRect(0, 400, 100, 500));
        InterfacePtr<ITBPageItemData> data(made, IID_ITBPAGEITEMDATA);
        // An item without the tag interface gives the null reference, which callers can tell from
        // a made frame.
        if (!data) return UIDRef::gNull;
        // Grouped, the four setters count as one step. When a pass calls this in the middle of an
        // update, the sequence sits inside the update's own.
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        data->SetProjectName(Text("Cat"));
        data->SetUniqueIdentifier(Text("k1"));
        data->SetFieldName(Text("Price"));
        data->SetType(ITBPageItemData::kFieldFrame);
        CmdUtils::EndCommandSequence(sequence);
        return made;
    }

    // Tests compare this value with one taken before the update and do not rely on what a
    // particular number means. An item without tag data gives -1.
    static int32 Error(const UIDRef& frame)
    {
        InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
        return data ? data->GetError() : -1;
    }

    // Counts since the last ClearRecord. A test that checks a second call either clears first or
    // expects the earlier alert to be still in the count.
    static size_t Alerts() { return HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(); }

    // Content tagging and placed-count tracking on while it lives.
    struct Tracking {
        // The two flags are static and would carry over into later tests; the destructor puts them
        // back even when a failed ASSERT leaves the test early.
        Tracking() { TBPreferences::fIsTagging = TBPreferences::fIsTracking = kTrue; }
        ~Tracking()
        {
            TBPreferences::fIsTagging = fTagging;
            TBPreferences::fIsTracking = fTracking;
        }
        // The initialisers of these two members run before the constructor's body, so they hold
        // the flags as they were and not the kTrue that the body then sets.
        const bool16 fTagging = TBPreferences::fIsTagging;
        const bool16 fTracking = TBPreferences::fIsTracking;
    };
    // The document's placements counted afresh.
    void CountPlacements() const
    {
        // The temporary pointer lasts until the end of the full statement, which covers the call
        // made through it.
        InterfacePtr<ITBProjectManager>(QuerySessionPreferences<ITBProjectManager>())
            ->NewSynchroniseWithDocument(fDocument);
    }
    // k1's and k2's placed counts of Price.
    std::string Counts() const
    {
        // With TaggedFrame's frame in the document the text is "3 1": k1 stands in story 0, in
        // story 1 and on the frame, k2 in story 0 alone.
        return std::to_string(fPrices[0]->GetPlacedCount()) + " " + std::to_string(fPrices[1]->GetPlacedCount());
    }

    // Two tests hand in passes of their own through UpdateDocumentWithTagProcessors and
    // UpdateInOneStep, and reach them on the concrete class.
    static TBTagUtils& Tags() { return *dynamic_cast<TBTagUtils*>(Utils<ITBTagUtils>().get()); }

    TBFieldDefinition* fDefinition = nullptr;
    TBFieldDefinition* fWasDefinition = nullptr;
    std::vector<TBField*> fPrices;  // k1's, k2's
    // Kept after Build, since the tests ask it for the frames and stories by index.
    DocumentBuilder fBuilder;
    UIDRef fDocument;
};

TEST_F(TBTagUtilsDocumentUpdateTest, AFieldIsUpdatedEverywhereInOneStepWithOneAlert)
{
    // A dump of the whole document is compared after the undo, so a change outside the two
    // stories' text would show as well.
    const std::string before = DocumentDumper::Dump(fDocument);
    Utils<ITBTagUtils>()->UpdateSingleField(fDocument, Text("Cat"), Text("Price"), kFalse, kDontApplyPaginationRules,
                                            kTrue);
    EXPECT_EQ(Shown(0), "A: <FEFF>14.00<FEFF> B: <FEFF>9.00<FEFF>");
    EXPECT_EQ(Alerts(), 1u);
    // The name is read before the undo, while the update is still the latest step.
    EXPECT_EQ(CmdUtils::GetUndoStepName(fDocument.GetDataBase()).GetUTF8String(),
              "0x53500kTBUpdateDocumentMenuNameKey");
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before) << "one undo step takes the whole update back";

    // A data source nobody knows: no field changes (the error check still marks the old
    // ones), but the long form still reports its run.
    HeadlessUser::Get().ClearRecord();
    Utils<ITBTagUtils>()->UpdateSingleField(fDocument, Text("Nope"), Text("Price"), kFalse, kDontApplyPaginationRules,
                                            kTrue);
    EXPECT_EQ(Shown(0), "A: <FEFF>5<FEFF> B: <FEFF>5<FEFF>");
    EXPECT_EQ(Alerts(), 1u);
    // Taken afresh because the error check of the long form has marked fields, so the dump from
    // the start of the test would no longer match.
    const std::string checked = DocumentDumper::Dump(fDocument);
    Utils<ITBTagUtils>()->UpdateDocumentField(fDocument, Text("Nope"), Text("Price"));
    EXPECT_EQ(Alerts(), 1u) << "the short form stops before its step";
    EXPECT_EQ(DocumentDumper::Dump(fDocument), checked);
}

// Both placements in story 0 are out of date, but with k2 asked for, k1's "5" must stay even
// though its record says 14.00.
TEST_F(TBTagUtilsDocumentUpdateTest, ByKeyOnlyThatRecordsPlacementsChange)
{
    const std::string before = DocumentDumper::Dump(fDocument);
    Utils<ITBTagUtils>()->UpdateSingleFieldByKey(fDocument, Text("Cat"), Text("Price"), Text("k2"), kFalse,
                                                 kDontApplyPaginationRules, kTrue);
    EXPECT_EQ(Shown(0), "A: <FEFF>5<FEFF> B: <FEFF>9.00<FEFF>");
    EXPECT_EQ(Alerts(), 1u);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);

    // Cleared so that the zero below speaks for the unknown key alone; the alert of the successful
    // update would otherwise still be counted.
    HeadlessUser::Get().ClearRecord();
    Utils<ITBTagUtils>()->UpdateDocumentFieldByKey(fDocument, Text("Cat"), Text("Price"), Text("nobody"));
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    EXPECT_EQ(Alerts(), 0u) << "an unknown record stops before the step";
}

// Pagination rules: never, for the stories the update changed, or for every story walked.
// The short form applies none and never asks whether the rules pass is wanted.
TEST_F(TBTagUtilsDocumentUpdateTest, ThePaginationPreferenceDecidesTheRulesApplied)
{
    // Frame 0 counts as changed because both its fields go from "5" to their records' prices.
    // Frame 1 already shows 14.00, so the update has nothing to write there.
    const UID changed = fBuilder.GetFrame(0).GetUID();
    const UID unchanged = fBuilder.GetFrame(1).GetUID();
    // The lists are compared with their order: forced, the rules reach frame 0 before frame 1.
    const struct {
        eApplyPaginationRulesPrefs prefs;
        std::vector<UID> paginated;
    } rows[] = {{kDontApplyPaginationRules, {}},
                {kApplyPaginationRules, {changed}},
                {kForceApplyPaginationRules, {changed, unchanged}}};
    for (const auto& row : rows) {
        gPaginated.clear();
        Utils<ITBTagUtils>()->UpdateSingleField(fDocument, Text("Cat"), Text("Price"), kFalse, row.prefs, kTrue);
        EXPECT_EQ(gPaginated, row.paginated) << "prefs " << row.prefs;
        // Undoing gives each row the outdated text again. Without it the second row would find
        // story 0 up to date, and applying the rules to changed stories would have no story to act
        // on.
        ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    }

    // Emptied so that the check for modifier-key events below covers the short form's run and
    // nothing from the rows above.
    HeadlessUser::Get().ClearRecord();
    gPaginated.clear();
    Utils<ITBTagUtils>()->UpdateDocumentField(fDocument, Text("Cat"), Text("Price"));
    EXPECT_EQ(Shown(0), "A: <FEFF>14.00<FEFF> B: <FEFF>9.00<FEFF>");
    EXPECT_TRUE(gPaginated.empty());
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kModifierKey).empty())
        << "the rules preference is not even asked";
}

// Finds rules as usual, and makes a tagged frame the first time it meets a field.
class FrameMakingRulesPass : public TBFindRulesToUpdateTagProcessor {
public:
    FrameMakingRulesPass(std::function<UIDRef()> make, TBUpdateDocumentStats* stats)
        : TBFindRulesToUpdateTagProcessor(Text("Cat"), Text("Price"), stats), fMake(std::move(make))
    {
    }
    // The frame is made while the update is already under way, which is the case under test. fMade
    // doubles as the guard against a second frame and as proof that the pass ran: it stays null
    // when no tag was handed in. The normal rule search follows, with its result passed on.
    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override
    {
        if (fMade == UIDRef::gNull) fMade = fMake();
        return TBFindRulesToUpdateTagProcessor::ProcessTag(story, start, length, startMarker, endMarker, insideRange);
    }
    std::function<UIDRef()> fMake;
    UIDRef fMade;
};

TEST_F(TBTagUtilsDocumentUpdateTest, AFrameAPassMakesIsLeftToTheNextUpdate)
{
    const UIDRef earlier = TaggedFrame();
    // Read before any update. Both frames come from TaggedFrame, so the same value later serves as
    // the untouched state of the frame that the rules pass makes.
    const int32 untouched = Error(earlier);
    // First with the rules pass skipped, then with it. Stats and processors are made anew in each
    // round, so fMade starts out null both times.
    for (const int16 skip : {kTrue, kFalse}) {
        TBUpdateDocumentStats stats;
        TBPreUpdateTagProcessor preUpdate(Text("Cat"), Text("Price"));
        FrameMakingRulesPass rules([this] { return TaggedFrame(); }, &stats);
        TBUpdateDocumentTagProcessor update(Text("Cat"), Text("Price"), &stats);
        // The callable is told whether the rules pass is wanted and hands a null pointer in its
        // place when it is not. That is how skipping keeps FrameMakingRulesPass from seeing a tag.
        Tags().UpdateDocumentWithTagProcessors(Text("Cat"), skip, [&](bool16 runRules) {
            update.SetReapplyRuleSets(kFalse);
            TBUpdatePasses(fDocument).Run(&preUpdate, kFalse, runRules ? &rules : nullptr, update,
                                          kDontApplyPaginationRules);
        });
        EXPECT_NE(Error(earlier), untouched) << "the frame there from the start is updated";
        if (skip) {
            EXPECT_EQ(rules.fMade, UIDRef::gNull) << "skipped, the rules pass does not run";
            // No frame was made in this round, so there is none to check below.
            continue;
        }
        ASSERT_NE(rules.fMade, UIDRef::gNull);
        EXPECT_EQ(Error(rules.fMade), untouched) << "the frame the rules pass made is not";
    }
}

// Updates text as usual, then fails on the first tagged frame.
class FailingOnFramesUpdate : public TBUpdateDocumentTagProcessor {
public:
    explicit FailingOnFramesUpdate(TBUpdateDocumentStats* stats)
        : TBUpdateDocumentTagProcessor(Text("Cat"), Text("Price"), stats)
    {
    }
    // Throws on frames and leaves the text handling as it is, so by the time of the failure the
    // stories have been changed and there is something to take back.
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData*) override
    {
        throw TBError(kFailure, Text("frame failed"), kFalse);
    }
};

TEST_F(TBTagUtilsDocumentUpdateTest, APassThatThrowsTakesTheWholeStepBack)
{
    // Needed for the failure to happen at all: with no tagged frame, ProcessAdornedFrame would not
    // be called. It is made before the dump, so the dump includes it.
    TaggedFrame();
    const std::string before = DocumentDumper::Dump(fDocument);
    TBUpdateDocumentStats stats;
    TBPreUpdateTagProcessor preUpdate(Text("Cat"), Text("Price"));
    TBFindRulesToUpdateTagProcessor rules(Text("Cat"), Text("Price"), &stats);
    FailingOnFramesUpdate update(&stats);
    // The error is expected to come out of UpdateInOneStep and not be swallowed there. The stories
    // are put back on the way, and the alert that would end a successful step is not shown.
    EXPECT_THROW(Tags().UpdateInOneStep(
                     fDocument, Text("Cat"), kTrue,
                     [&](bool16 runRules) {
                         TBUpdatePasses(fDocument).Run(&preUpdate, kFalse, runRules ? &rules : nullptr, update,
                                                       kDontApplyPaginationRules);
                     },
                     stats),
                 TBError);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before) << "the stories the pass had updated are back";
    EXPECT_EQ(Alerts(), 0u);
    // The sequence is closed: the next step is a step of its own.
    Utils<ITBTagUtils>()->UpdateSingleField(fDocument, Text("Cat"), Text("Price"), kFalse, kDontApplyPaginationRules,
                                            kTrue);
    // This undo takes back the second update and no more: the dump still holds the frame made at
    // the start of the test.
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

}  // namespace

namespace {

// The text of a table cell, markers shown as <FEFF>, the end-of-cell character left out.
std::string CellText(ITextModel* story, ITableModel* table, int32 row)
{
    int32 start = 0;
    int32 length = 0;
    // A cell that is not there gives "-", which differs from the empty string of a cell without
    // text.
    if (!TBTableUtils::GetCellTextModelStartAndLength(table, GridAddress(row, 0), start, length)) return "-";
    return DocumentDumper::EscapeText(story->GetText(start, length - 1));
}

TEST_F(TBTagUtilsDocumentUpdateTest, ATableCellUpdateChangesOnlyThatCell)
{
    InterfacePtr<ITextModel> story(fBuilder.GetStory(1), IID_ITEXTMODEL);
    // Two rows and one column, placed in story 1. Story 0 has no table and serves as the text that
    // must not change.
    InterfacePtr<ITableModel> table(TableUtils::CreateTable(fBuilder.GetStory(1), 2, 1), IID_ITABLEMODEL);
    ASSERT_TRUE(table);
    Utils<ITBTextMarkers> markers;
    // Both cells show k1's Price of an older synchronise; the later cell first, so that the
    // earlier one's positions stay.
    for (const int32 row : {1, 0}) {
        int32 start = 0;
        int32 length = 0;
        // Asked for inside the loop, so each row's range is the current one at the moment of its
        // inserts.
        ASSERT_TRUE(TBTableUtils::GetCellTextModelStartAndLength(table, GridAddress(row, 0), start, length));
        ASSERT_TRUE(TBTextUtils::InsertText(story, Text("5"), start));
        // The end marker goes in before the start marker, because an insert moves what follows it.
        // With s the cell's start, "5" is at s, the end goes to s + 1, and the start inserted at s
        // then pushes both along to give marker, 5, marker. The other way round, the end would
        // have to go to s + 2.
        ASSERT_TRUE(markers->InsertFieldMarker(story, start + 1, ITBTagBoundsAttrData::eFieldEnd, Text("Cat"),
                                               Text("k1"), Text("Price")));
        ASSERT_TRUE(markers->InsertFieldMarker(story, start, ITBTagBoundsAttrData::eFieldStart, Text("Cat"), Text("k1"),
                                               Text("Price")));
    }
    // Row 1, column 0. Row 0 holds the same outdated field of the same record, so an update that
    // reached beyond the chosen cell would show there.
    EXPECT_EQ(Utils<ITBTagUtils>()->UpdateTableCell(table, 1, 0), kSuccess);
    EXPECT_EQ(CellText(story, table, 0), "<FEFF>5<FEFF>");
    EXPECT_EQ(CellText(story, table, 1), "<FEFF>14.00<FEFF>");
    EXPECT_EQ(Shown(0), "A: <FEFF>5<FEFF> B: <FEFF>5<FEFF>") << "nothing outside the cell";
    EXPECT_EQ(Utils<ITBTagUtils>()->UpdateTableCell(nullptr, 0, 0), kFailure);
    // The table has rows 0 and 1, so row 5 is reported as a failure.
    EXPECT_EQ(Utils<ITBTagUtils>()->UpdateTableCell(table, 5, 0), kFailure) << "no such cell";
}

TEST_F(TBTagUtilsDocumentUpdateTest, StoriesAndPageItemsAreUpdatedWhereChosen)
{
    const UIDRef frame = TaggedFrame();
    const int32 untouched = Error(frame);
    const std::string before = DocumentDumper::Dump(fDocument);
    Utils<ITBTagUtils> tags;
    // An empty list counts as success and changes nothing in the document.
    EXPECT_TRUE(tags->UpdatePageItemsAndStories(UIDList(fDocument.GetDataBase())));
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);

    // The list holds the text frame, and it is the frame's story that is updated. The tagged frame
    // is not in the list and is left for UpdatePageItems.
    EXPECT_TRUE(tags->UpdateStories(UIDList(fBuilder.GetFrame(0))));
    EXPECT_EQ(Shown(0), "A: <FEFF>14.00<FEFF> B: <FEFF>9.00<FEFF>");
    EXPECT_EQ(Error(frame), untouched) << "stories only";
    EXPECT_TRUE(tags->UpdatePageItems(UIDList(frame)));
    EXPECT_NE(Error(frame), untouched);
}

TEST_F(TBTagUtilsDocumentUpdateTest, PageItemsAreTaggedAsFieldsOrAsSpecifiers)
{
    const UIDRef first = fBuilder.GetFrame(0);
    const UIDRef second = fBuilder.GetFrame(1);
    // Type, data source and field name, separated by spaces. An empty data source leaves two
    // spaces in a row, hence "2  Price" below.
    const auto tagOf = [](const UIDRef& item) {
        InterfacePtr<ITBPageItemData> data(item, IID_ITBPAGEITEMDATA);
        return std::to_string(data->GetType()) + " " + data->GetProjectName().GetUTF8String() + " " +
               data->GetFieldName().GetUTF8String();
    };
    Utils<ITBTagUtils> tags;
    UIDList both(first);
    both.Append(second.GetUID());
    EXPECT_EQ(tags->TagPageItems(both, PMString(), Text("Price"), Text("k1")), kSuccess);
    EXPECT_EQ(tagOf(first), "2  Price") << "no data source: a field specifier";
    EXPECT_EQ(tagOf(second), "2  Price");
    // One undo covers both items of the list and leaves the first frame untagged for the second
    // half of the test.
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);

    EXPECT_EQ(tags->TagPageItems(UIDList(first), Text("Cat"), Text("Price"), Text("k1")), kSuccess);
    EXPECT_EQ(tagOf(first), "1 Cat Price");
}

}  // namespace

namespace {

// Existing characters take the marker attributes; nothing is inserted and the start's extra
// data stays.
TEST_F(TBTagUtilsDocumentUpdateTest, ExistingCharactersAreTaggedInPlace)
{
    InterfacePtr<ITextModel> story(fBuilder.GetStory(1), IID_ITEXTMODEL);
    Utils<ITBTextMarkers> markers;
    // Set before the tagging, on the character that is about to become the start marker, to show
    // that its extra data survives the new attribute.
    ASSERT_EQ(markers->SetAdditionalMarkerData(story, 0, Text("kept")), kSuccess);
    const int32 length = story->TotalLength();
    // The range covers "C" and ":", the first two characters of story 1: position 0 takes the
    // start and position 1 the end. Cat has no field called Name, and the tagging succeeds all the
    // same.
    EXPECT_TRUE(Utils<ITBTagUtils>()->TagPageItem(story, 0, 2, Text("Cat"), Text("Name"), Text("k2")));
    EXPECT_EQ(story->TotalLength(), length);
    for (const auto& [at, type] :
         {std::pair{0, ITBTagBoundsAttrData::eFieldStart}, {1, ITBTagBoundsAttrData::eFieldEnd}}) {
        InterfacePtr<ITBTagBoundsAttrData> data(markers->QueryMarkerDataAt(story, at));
        ASSERT_TRUE(data) << at;
        EXPECT_EQ(data->GetType(), type);
        EXPECT_EQ(data->GetUniqueIdentifier().GetUTF8String(), "k2");
    }
    EXPECT_EQ(markers->GetAdditionalMarkerData(story, 0).GetUTF8String(), "kept");
    EXPECT_FALSE(Utils<ITBTagUtils>()->TagPageItem(nullptr, 0, 2, Text("Cat"), Text("Name"), Text("k2")));
}

}  // namespace

namespace {

TEST_F(TBTagUtilsDocumentUpdateTest, RemovingEveryMarkerIsOneStepThatUndoes)
{
    // Declared first, so the placed counts are kept for the whole test, undo included.
    const Tracking tracking;
    TaggedFrame();
    // Counted after the frame is tagged, so that the frame is part of the 3 for k1.
    CountPlacements();
    ASSERT_EQ(Counts(), "3 1");
    const std::string before = DocumentDumper::Dump(fDocument);

    Utils<ITBTagUtils> tags;
    tags->DoRemoveFieldMarkers(fDocument, kFalse);
    EXPECT_EQ(Shown(0), "A: 5 B: 5");
    EXPECT_EQ(Shown(1), "C: 14.00");
    // Zero for k1 means that the frame's tag went too, not just the markers in the text.
    EXPECT_EQ(Counts(), "0 0");
    EXPECT_EQ(Alerts(), 0u) << "no results asked for";
    EXPECT_EQ(CmdUtils::GetUndoStepName(fDocument.GetDataBase()).GetUTF8String(), "0x53500kTBRemoveFieldMarkersKey");
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    // No recount is made here: the undo itself has to bring the counts back.
    EXPECT_EQ(Counts(), "3 1");

    // Nothing to remove where no marker is; the results name the count.
    InterfacePtr<ITextModel> story(fBuilder.GetStory(0), IID_ITEXTMODEL);
    // The range at the start of story 0 covers "A:", where there is no marker, so the call reports
    // that it removed nothing.
    EXPECT_FALSE(tags->ProcessRemoveFieldMakerAt(story, 0, 2));
    tags->DoRemoveFieldMarkers(fDocument, kTrue);
    const auto shown = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(shown.size(), 1u);
    // The count is of fields and not of marker characters: three pairs in the text and one tagged
    // frame make 4.
    EXPECT_EQ(shown[0].fText.GetUTF8String().substr(0, 2), "4 ") << shown[0].fText.GetUTF8String();
}

}  // namespace

namespace {

TEST_F(TBTagUtilsDocumentUpdateTest, FieldsAndRecordsAreRepointedWhereAsked)
{
    InterfacePtr<ITBProject> cat(QueryTestProject(Text("Cat")));
    Utils<ITBTagUtils> tags;
    PMString info;
    const std::string before = DocumentDumper::Dump(fDocument);
    // A layer nobody has: nothing replaced, and the text says so.
    tags->ReplaceFields(fDocument, cat, {Text("Price")}, {Text("Was")}, ITBTagUtils::kNamedLayer, Text("Nope"), info);
    EXPECT_EQ(info.GetUTF8String(), "No fields were replaced in the document.");
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);

    // One page item: only its story's field.
    tags->ReplaceFields(fBuilder.GetFrame(1), cat, {Text("Price")}, {Text("Was")}, ITBTagUtils::kAllLayers, PMString(),
                        info);
    EXPECT_EQ(info.GetUTF8String(), "One field was replaced in the document.");
    EXPECT_EQ(Shown(1), "C: <FEFF>12.00<FEFF>");
    EXPECT_EQ(Shown(0), "A: <FEFF>5<FEFF> B: <FEFF>5<FEFF>");
    Utils<ITBTextMarkers> markers;
    InterfacePtr<ITextModel> second(fBuilder.GetStory(1), IID_ITEXTMODEL);
    // Position 3 still holds the start marker, because the replacement changed the value that
    // comes after it.
    InterfacePtr<ITBTagBoundsAttrData> replaced(markers->QueryMarkerDataAt(second, 3));
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->GetFieldName().GetUTF8String(), "Was");

    // Records: k1's tags now name k2, their text as it was.
    tags->ReplaceRecords(fDocument, cat, {Text("k1")}, {Text("k2")}, info);
    InterfacePtr<ITextModel> first(fBuilder.GetStory(0), IID_ITEXTMODEL);
    // 3 and 5 held k1 and were switched; 10 and 12 named k2 from the start. The text stays "5" and
    // does not become 9.00, since replacing records changes the tags alone.
    for (const int32 at : {3, 5, 10, 12}) {
        InterfacePtr<ITBTagBoundsAttrData> marker(markers->QueryMarkerDataAt(first, at));
        ASSERT_TRUE(marker) << at;
        EXPECT_EQ(marker->GetUniqueIdentifier().GetUTF8String(), "k2") << at;
    }
    EXPECT_EQ(Shown(0), "A: <FEFF>5<FEFF> B: <FEFF>5<FEFF>");
}

}  // namespace

namespace {

// Read in binary, so line ends arrive as they are in the file. A file that cannot be opened gives
// an empty string.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(TBTagUtilsDocumentUpdateTest, KeysAreExchangedFromALookupFileWithALog)
{
    Utils<ITBTagUtils> tags;
    const IDFile log(fSandbox / "exchange.log");
    // No lookup file: the user is told, and nothing is ready.
    EXPECT_FALSE(tags->ExchangeTags(fDocument, IDFile(fSandbox / "missing.csv"), log));
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), "An error occurred reading the key exchange file");

    // k1 becomes n1 (CR LF, then a quoted key); the empty line is passed over, the line
    // without a comma is logged, and k2 still becomes n2. Of k1's two pairs the first counts;
    // both were met, and only k9's is not found.
    std::ofstream(fSandbox / "keys.csv", std::ios::binary) << " k1 , n1\r\n\"k9\",x\n\nnonsense\rk2,n2\nk1,z1\n";
    // The stream that wrote the key file was a temporary and closed at the end of its statement,
    // so the file is complete when the exchange reads it.
    EXPECT_TRUE(tags->ExchangeTags(fDocument, IDFile(fSandbox / "keys.csv"), log));
    Utils<ITBTextMarkers> markers;
    InterfacePtr<ITextModel> first(fBuilder.GetStory(0), IID_ITEXTMODEL);
    const auto keyAt = [&](int32 at) {
        InterfacePtr<ITBTagBoundsAttrData> marker(markers->QueryMarkerDataAt(first, at));
        return marker ? marker->GetUniqueIdentifier().GetUTF8String() : std::string("-");
    };
    // The spaces around " k1 , n1" are no part of the keys. It is n1 and not z1, because the later
    // pair for k1 does not replace the first.
    EXPECT_EQ(keyAt(3), "n1");
    EXPECT_EQ(keyAt(5), "n1");
    EXPECT_EQ(keyAt(10), "n2") << "an empty line no longer ends the reading";
    const std::string written = ReadAll(fSandbox / "exchange.log");
    // Searching backwards from position 0 can match at the very beginning only, so this asks
    // whether the log starts with the rule line.
    EXPECT_EQ(written.rfind(std::string(75, '=') + "\n", 0), 0u) << written;
    // All the pairs read are counted, the repeated k1 included: k1 and n1, k9 and x, k2 and n2, k1
    // and z1.
    EXPECT_NE(written.find("No Of Pairs        : 4"), std::string::npos) << written;
    EXPECT_NE(written.find("Line 4 Gives No Key Pair: nonsense"), std::string::npos) << written;
    // Three placements had their key exchanged: k1 and k2 in story 0 and k1 in story 1. The number
    // is of fields, not of markers.
    EXPECT_NE(written.find("Document Keys Replaced      : 3"), std::string::npos) << written;
    EXPECT_NE(written.find("Keys Not Found              : 1"), std::string::npos) << written;
    // A second run appends a second report.
    EXPECT_TRUE(tags->ExchangeTags(fDocument, IDFile(fSandbox / "keys.csv"), log));
    const std::string twice = ReadAll(fSandbox / "exchange.log");
    // The search begins where the first report ended and must match right there, so the second
    // report follows directly and the first was not overwritten. By now the document holds n1 and
    // n2, and the call still reports success with no old key left to exchange.
    EXPECT_EQ(twice.find(std::string(75, '='), written.size()), written.size()) << twice;
}

// Lines of a key file as a comma-separated reader takes them; UTF-8 decoded, other bytes
// read as Latin-1.
TEST(TBKeyExchangeLines, PairsAreReadAsACommaSeparatedLine)
{
    struct Case {
        std::string line;
        bool pair;
        std::string oldKey, newKey;  // UTF-8
    };
    // Some literals are split after a byte because a hexadecimal escape takes in every hex digit
    // that follows: "\xBC1" would be read as one escape. The two bytes C3 BC are one UTF-8
    // character. A lone FC is not valid UTF-8, so it is read as Latin-1 and comes out as the same
    // character. The last three rows are no pairs: an empty old key, an empty new key, and a quote
    // that is never closed.
    const Case cases[] = {
        {"A1 , B1", true, "A1", "B1"},
        {"\"X,1\",Y2", true, "X,1", "Y2"},
        {"\"a\"\"b\", \"c d\"", true, "a\"b", "c d"},
        {"K\xC3\xBC" "1,N1", true, "K\xC3\xBC" "1", "N1"},
        {"K\xFC" "2,N2", true, "K\xC3\xBC" "2", "N2"},
        {",B", false, "", ""},
        {"A,", false, "", ""},
        {"\"open,B", false, "", ""},
    };
    for (const Case& c : cases) {
        PMString oldKey, newKey;
        EXPECT_EQ(TBKeyExchangeTagProcessor::ParseKeyPair(c.line, oldKey, newKey) != kFalse, c.pair) << c.line;
        // For a line without a pair the two output strings are not checked, so nothing is promised
        // about them.
        if (!c.pair) continue;
        EXPECT_EQ(oldKey.GetUTF8String(), c.oldKey) << c.line;
        EXPECT_EQ(newKey.GetUTF8String(), c.newKey) << c.line;
    }
}

TEST_F(TBTagUtilsDocumentUpdateTest, TheTagReportHasALinePerTagAndCanLeaveHiddenLayersOut)
{
    // A tagged frame on a hidden layer of its own.
    InterfacePtr<ICommand> newLayer(LayerCommandUtils::CreateNewLayerCmd(fDocument, Text("Hidden")));
    ASSERT_EQ(CmdUtils::ProcessCommand(newLayer), kSuccess);
    // The new layer is in the command's item list once the command has been processed, so it is
    // read after that.
    const UIDRef hidden = newLayer->GetItemList()->GetRef(0);
    InterfacePtr<ICommand> hide(LayerCommandUtils::CreateShowLayerCmd(UIDList(hidden), kFalse));
    ASSERT_EQ(CmdUtils::ProcessCommand(hide), kSuccess);
    InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
    InterfacePtr<ISpread> spread(fDocument.GetDataBase(), spreads->GetNthSpreadUID(0), IID_ISPREAD);
    // A page item hangs from a spread's layer and not from the document's layer, so the hidden
    // layer's UID is first turned into that of its counterpart on the first spread.
    const UIDRef frame = FrameUtils::CreateSpline(
        UIDRef(fDocument.GetDataBase(), spread->GetSpreadLayerUID(hidden.GetUID())), PMRect(0, 400, 100, 500));
    InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
    ASSERT_TRUE(data);
    data->SetProjectName(Text("Cat"));
    data->SetUniqueIdentifier(Text("k2"));
    data->SetFieldName(Text("Price"));
    data->SetType(ITBPageItemData::kFieldFrame);

    Utils<ITBTagUtils> tags;
    // Both rounds write to the same path. The second expects 9 lines in the whole file, so a
    // report replaces the one before it, unlike the key exchange log, which grows.
    for (const bool16 visibleOnly : {kFalse, kTrue}) {
        const IDFile report(fSandbox / "report.txt");
        ASSERT_TRUE(tags->ReportTags(fDocument, report, visibleOnly));
        const std::string text = ReadAll(report.GetPath());
        EXPECT_EQ(text.rfind(std::string(75, '=') + "\nDocument           : ", 0), 0u) << text;
        EXPECT_NE(text.find("Page, Data Source, Key, Field Name, Content\n"), std::string::npos);
        // The content column gives the text as placed, so k2's field is reported with its outdated
        // 5 and not with 9.00.
        EXPECT_NE(text.find("1, Cat, k2, Price, 5, Active\n"), std::string::npos) << text;
        EXPECT_NE(text.find("1, Cat, k1, Price, 14.00, Active\n"), std::string::npos) << text;
        // Two rule lines, three labelled lines and the column line, then a line per tag.
        const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
        // Four tags in all, three fields in the text and the frame. The frame is on the hidden
        // layer, so visible only leaves three.
        EXPECT_EQ(lines, visibleOnly ? 6u + 3u : 6u + 4u) << "visible only " << visibleOnly << "\n" << text;
    }
    // The folders of this path do not exist, so the report cannot be written and the call returns
    // false.
    EXPECT_FALSE(tags->ReportTags(fDocument, IDFile(fSandbox / "no" / "such" / "folder.txt"), kFalse));
}

}  // namespace

namespace {

// Keys composed from a field: markers keyed by an old Price take the record's key again.
TEST_F(TBTagUtilsDocumentUpdateTest, KeysComposedFromFieldsGiveTheRecordsKeysBack)
{
    InterfacePtr<ITBProject> cat(QueryTestProject(Text("Cat")));
    Utils<ITBTagUtils> tags;
    PMString info;
    // Sets the scene: the markers of k1 are now keyed "14.00", which is k1's Price, and those of
    // k2 "unknown", which is no record's Price. The replacement keys need not belong to any
    // record.
    tags->ReplaceRecords(fDocument, cat, {Text("k1"), Text("k2")}, {Text("14.00"), Text("unknown")}, info);
    Utils<ITBTextMarkers> markers;
    InterfacePtr<ITextModel> first(fBuilder.GetStory(0), IID_ITEXTMODEL);
    // The first pair locked: re-keying keeps it locked.
    for (const auto& [at, type] : {std::pair{3, ITBTagBoundsAttrData::eLockedFieldStart},
                                   {5, ITBTagBoundsAttrData::eLockedFieldEnd}}) {
        InterfacePtr<ITBTagBoundsAttrData> marker(markers->QueryMarkerDataAt(first, at));
        // The marker's own names and key are written back with the locked type, so the lock is the
        // one thing that changes.
        ASSERT_TRUE(markers->ApplyCharAttribute(first, at, type, marker->GetProjectName(),
                                                marker->GetUniqueIdentifier(), marker->GetFieldName(), 0, 1));
    }
    // A key is looked up as the value of Price: "14.00" leads to record k1, whose key goes into
    // the markers. "unknown" matches no record and is left standing.
    EXPECT_TRUE(tags->ChangeKeys(fDocument, ::GetUIDRef(cat), {Text("Price")}, kFalse, nullptr));
    InterfacePtr<ITBTagBoundsAttrData> locked(markers->QueryMarkerDataAt(first, 3));
    EXPECT_EQ(locked->GetType(), ITBTagBoundsAttrData::eLockedFieldStart);
    const std::vector<std::pair<int32, const char*>> expected = {
        {3, "k1"}, {5, "k1"}, {10, "unknown"}, {12, "unknown"}};
    for (const auto& [at, key] : expected) {
        InterfacePtr<ITBTagBoundsAttrData> marker(markers->QueryMarkerDataAt(first, at));
        ASSERT_TRUE(marker) << at;
        EXPECT_EQ(marker->GetUniqueIdentifier().GetUTF8String(), key) << at;
    }
    // A null document reference is refused with false.
    EXPECT_FALSE(tags->ChangeKeys(UIDRef(), ::GetUIDRef(cat), {Text("Price")}, kFalse, nullptr));
}

// By order: the keys as the walk first meets them (story 0 from its end: k2, then k1) go to
// the listed records in turn, their counts with them, and one undo takes it all back.
TEST_F(TBTagUtilsDocumentUpdateTest, RecordsAreRelinkedInTheOrderTheWalkMeetsThem)
{
    const Tracking tracking;
    InterfacePtr<ITBProject> cat(QueryTestProject(Text("Cat")));
    const UIDRef frame = TaggedFrame();
    CountPlacements();
    ASSERT_EQ(Counts(), "3 1");
    const std::string before = DocumentDumper::Dump(fDocument);

    // The order in the list decides the outcome. The walk meets k2 first, so k2 goes to the first
    // entry, k1, and k1 to the second, k2.
    TBRefCountedList<ITBRecord> records;
    records.Append(cat->FindRecord(Text("k1")));
    records.Append(cat->FindRecord(Text("k2")));
    Utils<ITBTagUtils>()->RelinkRecords(fDocument, Text("Cat"), records);
    Utils<ITBTextMarkers> markers;
    const auto keyAt = [&](int32 story, int32 at) {
        InterfacePtr<ITextModel> text(fBuilder.GetStory(story), IID_ITEXTMODEL);
        InterfacePtr<ITBTagBoundsAttrData> marker(markers->QueryMarkerDataAt(text, at));
        return marker ? marker->GetUniqueIdentifier().GetUTF8String() : std::string("-");
    };
    // The two keys change places in one go. Were the replacements made one after the other, a
    // marker moved from k2 to k1 could be moved again and every key would end up the same.
    EXPECT_EQ(keyAt(0, 3) + keyAt(0, 5) + keyAt(0, 10) + keyAt(0, 12) + keyAt(1, 3) + keyAt(1, 9), "k2k2k1k1k2k2");
    EXPECT_EQ(Shown(0), "A: <FEFF>5<FEFF> B: <FEFF>5<FEFF>") << "the text stays";
    EXPECT_EQ(InterfacePtr<ITBPageItemData>(frame, IID_ITBPAGEITEMDATA)->GetUniqueIdentifier().GetUTF8String(), "k2");
    // The counts move with the tags: k1 keeps the one placement that was k2's, and k2 takes over
    // the three that were k1's.
    EXPECT_EQ(Counts(), "1 3");
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    EXPECT_EQ(Counts(), "3 1");
}

// The update of one record's field finds its placements through the document's index; the
// same processors walked over every marker give the same document and the same message.
TEST_F(TBTagUtilsDocumentUpdateTest, AnIndexedUpdateChangesWhatAPlainWalkChanges)
{
    TaggedFrame();
    InterfacePtr<ITBProject> cat(QueryTestProject(Text("Cat")));
    ITBRecord* k1 = cat->FindRecord(Text("k1"));
    InterfacePtr<ITBProductGroupWrapperFactory> factory(cat, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    InterfacePtr<ITBProductGroupWrapper> wrapper(
        factory->QueryWrapperForRecordAndField(k1, k1->GetFieldByName(Text("Price"))));
    ASSERT_TRUE(wrapper);
    IDataBase* db = fDocument.GetDataBase();
    // The error check after the update is no part of the walk.
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    const bool16 checking = preferences->IsAutoCheckForErrors();
    // Switched off because the check marks fields in the document, which would show in the first
    // dump and not in that of the plain walk. The old setting is put back at the end of the test.
    preferences->SetAutoCheckForErrors(kFalse);

    Utils<ITBTagUtils>()->UpdateDocumentWithWrapperContents(fDocument, Text("Cat"), wrapper, kFalse,
                                                            kDontApplyPaginationRules, kTrue);
    const std::string indexed = DocumentDumper::Dump(fDocument);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(Shown(0), "A: <FEFF>14.00<FEFF> B: <FEFF>5<FEFF>");
    // Both ways have to start from the same outdated document for their dumps to be comparable.
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);

    TBUpdateDocumentStats stats;
    {
        // Run by hand, the processors get no step from the tag utilities, so the walk opens a
        // sequence of its own for its changes.
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        TBUpdateDocumentTagProcessor update(wrapper, &stats);
        TBTextUtils::ProcessAllDocumentStories(fDocument, &update);
        // Tagged frames are page items and not markers in a story, so the walk over the stories
        // does not reach them and they need this second one with the same processor.
        TBFrameProcessorManager(fDocument).ProcessFrames(&update);
        CmdUtils::EndCommandSequence(sequence);
    }
    EXPECT_EQ(DocumentDumper::Dump(fDocument), indexed);
    // Equal messages mean that the statistics agree as well, so the indexed way does not merely
    // end with the same document but reports the same run.
    EXPECT_EQ(stats.GetDocumentMessage().GetUTF8String(), alerts[0].fText.GetUTF8String());
    preferences->SetAutoCheckForErrors(checking);
}

}  // namespace
