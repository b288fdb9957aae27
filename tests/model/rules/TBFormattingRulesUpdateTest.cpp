// Placed rules brought up to date: what an edited, locked, orphaned, marked or unplaceable
// rule's item becomes after an update, and what the update's statistics say.

#include "ModelHostTest.h"
#include "RuleSnippet.h"

#include "ITBFormattingRulesMgr.h"
#include "ITBRecordMarkerAttrData.h"
#include "ITBRuleData.h"
#include "ITBRuleFacade.h"
#include "ITBRulePersistData.h"
#include "ITBRuleSetFacade.h"
#include "TBID.h"
#include "TBRecordSet.h"
#include "TBRecordSets.h"
#include "TBUpdateDocumentStats.h"

#include "base/MemoryStream.h"
#include "base/RangeData.h"
#include "base/StreamUtil.h"
#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IHierarchy.h"
#include "layout/IPageList.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "snippets/ISnippetExport.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "user/HeadlessUser.h"

#include <string>

namespace {

// Builds a one-page document in a headless host, stores rules whose content is an exported page
// item snippet, places them on the spread, then disturbs the rule or the item and runs an update.
// Results are read back from the item's status word, from whether the old item still exists, from
// the update's statistics and from the alerts recorded for the headless user. A rule has to be
// stored before it can be placed, and a placed item keeps the stamp of the rule it came from, so
// storing the rule again is what puts its items out of date. A second fixture adds another
// document whose story holds a rule between two marker characters.
const PMReal kFormattingRulesUpdateNoPosition(8.98846567431158e307);

// Helpers that return a value check with EXPECT, because ASSERT needs a void function; after a
// failure inside one of them the test carries on with whatever was returned.
class TBFormattingRulesUpdateTest : public ModelHostTest {
protected:
    TBFormattingRulesUpdateTest() : ModelHostTest("ruleupdate") {}

    void SetUp() override
    {
        // A fatal failure in the base SetUp merely returns from that function. The wrapper stops
        // this one too, before it uses a host that did not come up.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        DocumentBuilder builder;
        builder.Pages(1);
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        const UIDRef page(DB(), pages->GetNthPageUID(0));
        InterfacePtr<IHierarchy> pageTree(page, IID_IHIERARCHY);
        fSpread = UIDRef(DB(), pageTree->GetSpreadUID());
        // The page's item parent serves as the layer: temporary frames are created under it, and
        // the tests count and index its children.
        fLayer = PageItemUtils::GetPageItemParent(page);
    }

    IDataBase* DB() const { return fDocument.GetDataBase(); }
    InterfacePtr<ITBFormattingRulesMgr> Rules() const
    {
        return InterfacePtr<ITBFormattingRulesMgr>(fDocument, IID_ITBFORMATTINGRULESMGR);
    }

    // Makes a real spline item, exports it to memory and deletes it again, so the layer's child
    // count and the positions of placed items are the same after the call as before. Different
    // bounds give different snippets, which is how the tests edit a rule.
    std::string FrameSnippet(const PMRect& bounds)
    {
        const UIDList items(PageItemUtils::CreateSplineItem(fLayer, bounds));
        InterfacePtr<MemoryStream> stream(StreamUtil::CreateMemoryStreamWrite());
        EXPECT_EQ(Utils<ISnippetExport>()->ExportToStream(stream.get(), items), kSuccess);
        InterfacePtr<ICommand> remove(PageItemCommandUtils::CreateDeleteCmd(items));
        EXPECT_EQ(CmdUtils::ProcessCommand(remove), kSuccess);
        const std::vector<uint8>& bytes = stream->GetBytes();
        // The snippet is raw bytes, so the string is built from a range and may hold zeros. It is
        // a copy and does not depend on the stream.
        return std::string(bytes.begin(), bytes.end());
    }

    // A new rule, or new content for the one of that name (stamped anew).
    void SetRule(const char* name, const std::string& snippet)
    {
        // The lookup decides between creating and editing: a null reference means no rule has that
        // name yet. Both paths then write their content through the same update command below.
        UIDRef rule = Rules()->P_GetRuleUIDRef(WideString(name));
        if (rule == UIDRef::gNull) {
            ASSERT_EQ(Rules()->P_ProcessNewRuleCmd(WideString(name), &rule), kSuccess);
        }
        InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
        InterfacePtr<ITBRuleData> current(rule, IID_ITBRULEDATA);
        // Starting from the rule's current data keeps its other settings, such as the regenerate
        // flags, when just the snippet is replaced. The status test relies on this when it edits a
        // rule after setting its flags.
        data->Copy(current);
        SetRuleSnippet(data.get(), snippet);
        ASSERT_EQ(Rules()->P_ProcessUpdateRuleDataCmd(rule, data, nullptr), kSuccess);
    }

    UIDRef Place(const char* name)
    {
        // The same point is asked for on each call, so two items of one rule cannot be told apart
        // by position; tests keep the returned references instead.
        PMReal x = 50.0;
        PMReal y = 60.0;
        UIDRef placed;
        PMString error;
        EXPECT_EQ(Rules()->PlaceRuleOnSpread(WideString(name), nullptr, fSpread, x, y, PMRect::kTopLeft, placed, error,
                                             kTrue),
                  kSuccess)
            << error.GetUTF8String();
        return placed;
    }

    // The placed rule's data as `change` leaves a copy of it, through the command.
    template <class Change>
    void ChangeRuleData(const UIDRef& item, Change change)
    {
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kTBSetRulePageItemDataCmdBoss, UIDList(item)));
        InterfacePtr<ITBRulePersistData> data(command, IID_ITBRULEPERSISTDATA);
        // The command carries its own data object. Filling it from the item first means that the
        // callback alters just the fields it sets; without the copy, the rest would come from the
        // newly created command.
        data->Copy(InterfacePtr<ITBRulePersistData>(item, IID_ITBRULEPERSISTDATA));
        change(data.get());
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    }

    // Asks whether the UID still yields a hierarchy interface, so it can be called with the
    // reference of an item that has been deleted.
    bool Exists(const UIDRef& item) const { return InterfacePtr<IHierarchy>(item, IID_IHIERARCHY) != nullptr; }
    int32 IndexOnLayer(const UIDRef& item) const
    {
        InterfacePtr<IHierarchy> layer(fLayer, IID_IHIERARCHY);
        return layer->GetChildIndex(InterfacePtr<IHierarchy>(item, IID_IHIERARCHY));
    }
    // Works the status out afresh on each call, unlike GetStatus, which hands back the last stored
    // answer.
    int32 Status(const UIDRef& item) const
    {
        InterfacePtr<ITBRuleFacade> facade(item, IID_ITBRULEFACADE);
        return facade->ComputeStatus(nullptr);
    }

    UIDRef fDocument;
    // Target of each placement made through Place.
    UIDRef fSpread;
    UIDRef fLayer;
};

// Two items come from one rule and the rule is edited once. The first item is updated directly,
// the second by a run over the document, which shows that the run skips what is already current.
TEST_F(TBFormattingRulesUpdateTest, AnEditedRuleIsReplacedInPlaceCountedOnceAndThenUpToDate)
{
    SetRule("Card", FrameSnippet(PMRect(0, 0, 100, 50)));
    const UIDRef first = Place("Card");
    const UIDRef second = Place("Card");
    // Without records the data check has nothing to compare: that alone asks for nothing.
    constexpr int32 kNoRecords = ITBRuleFacade::kRuleStatusNoRecordSets;
    ASSERT_EQ(Status(first), kNoRecords);
    const int32 index = IndexOnLayer(first);
    // The name exists now, so this takes the editing path and gives the rule a new stamp, while
    // both items keep the old one.
    SetRule("Card", FrameSnippet(PMRect(0, 0, 120, 70)));
    EXPECT_EQ(Status(first), ITBRuleFacade::kRuleStatusRuleChanged | kNoRecords);
    // One item by hand: the other is still out of date for the run below.
    UIDList items(first);
    // Starts false, so the check below proves that the call set it.
    bool16 replaced = kFalse;
    PMString error;
    TBUpdateDocumentStats stats;
    ASSERT_EQ(Rules()->UpdatePageItemIfNecesary(items, replaced, error, &stats), kSuccess) << error.GetUTF8String();
    EXPECT_TRUE(replaced);
    ASSERT_EQ(items.Length(), 1);
    // The list is both input and output: it went in holding the old item and comes back holding
    // its replacement.
    const UIDRef fresh = items.GetRef(0);
    EXPECT_FALSE(Exists(first));
    // The replacement takes the old item's slot among the layer's children, so the stacking order
    // is unchanged.
    EXPECT_EQ(IndexOnLayer(fresh), index);
    EXPECT_EQ(Status(fresh), kNoRecords) << "placed with the rule's new stamp";
    EXPECT_NE(stats.GetDocumentMessage().GetUTF8String().find("1 formatting rule was updated."), std::string::npos);

    UIDList updated(DB());
    // Separate statistics keep this run's count of one apart from the count of one made by the
    // direct call above.
    TBUpdateDocumentStats run;
    EXPECT_EQ(Rules()->UpdateAllRules(updated, &run), kSuccess);
    ASSERT_EQ(updated.Length(), 1) << "only the other item was out of date";
    EXPECT_FALSE(Exists(second));
    EXPECT_TRUE(Exists(fresh));
    EXPECT_NE(run.GetDocumentMessage().GetUTF8String().find("1 formatting rule was updated."), std::string::npos);
}

// A stored tree that goes round in a loop (as only a damaged file can) is walked once, the
// user told; one deeper than any stack is walked whole. Neither crashes the update.
TEST_F(TBFormattingRulesUpdateTest, ALoopOrAVeryDeepTreeIsWalkedOnceAndTheLoopReported)
{
    SetRule("Card", FrameSnippet(PMRect(0, 0, 100, 50)));
    Place("Card");
    const UID outer = DB()->NewUID(kGroupItemBoss);
    const UID inner = DB()->NewUID(kGroupItemBoss);
    InterfacePtr<IHierarchy>(fLayer, IID_IHIERARCHY)->AddChild(outer);
    InterfacePtr<IHierarchy>(DB(), outer, IID_IHIERARCHY)->AddChild(inner);
    // The outer group inside the inner one, and still on the layer: a loop below the layer.
    InterfacePtr<IHierarchy>(DB(), inner, IID_IHIERARCHY)->AddChild(outer);
    // Outer's parent is set back to the layer by hand before it is added there again, so a walk
    // from the layer can enter the loop: layer, outer, inner, outer again.
    InterfacePtr<IHierarchy>(DB(), outer, IID_IHIERARCHY)->SetParentUID(fLayer.GetUID());
    InterfacePtr<IHierarchy>(fLayer, IID_IHIERARCHY)->AddChild(outer);
    // Puts the single placed item out of date so that the run has work to do. Finding it exactly
    // once then shows that the loop neither hides nor repeats it.
    SetRule("Card", FrameSnippet(PMRect(0, 0, 120, 70)));
    // Alerts accumulate in the record, so it is emptied before each run whose alerts are counted.
    HeadlessUser::Get().ClearRecord();
    UIDList updated(DB());
    EXPECT_EQ(Rules()->UpdateAllRules(updated, nullptr), kSuccess);
    EXPECT_EQ(updated.Length(), 1) << "the rule item once";
    auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    // Fatal on purpose, since the next check reads the first element.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].fText.GetUTF8String().find("is damaged: a page item lies inside itself"), std::string::npos)
        << alerts[0].fText.GetUTF8String();

    UID parent = fLayer.GetUID();
    // Each pass nests a new group in the previous one, so the last lies 200000 levels below the
    // layer. A walk that used one call frame per level would need that many frames at once.
    for (int32 i = 0; i < 200000; ++i) {
        const UID group = DB()->NewUID(kGroupItemBoss);
        InterfacePtr<IHierarchy>(DB(), parent, IID_IHIERARCHY)->AddChild(group);
        parent = group;
    }
    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(Rules()->UpdateAllRules(updated, nullptr), kSuccess);
    // The item is already current here, so what counts is the alert: one for the loop and none for
    // the long chain.
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), 1u) << "the loop is still there";
}

// The status word: nothing for an item whose rule name is empty, only the lock for a rule
// that asks for no checks, the record sets missing even when only the rule's edits are
// checked, and the rule missing beside the lock; every command starts it over.
TEST_F(TBFormattingRulesUpdateTest, TheStatusWordFollowsTheChecksTheRuleAsksFor)
{
    SetRule("Card", FrameSnippet(PMRect(0, 0, 100, 50)));
    const UIDRef item = Place("Card");
    // One facade is kept for the whole test, so the stored status can be watched as commands
    // change the item beneath it.
    InterfacePtr<ITBRuleFacade> facade(item, IID_ITBRULEFACADE);
    ASSERT_TRUE(facade);
    EXPECT_EQ(facade->GetStatus(), ITBRuleFacade::kRuleStatusNotComputed);
    // Sets which checks the rule asks for. The update command stamps the rule anew, so the new
    // stamp is copied to the item afterwards; otherwise the rule would also be reported as changed
    // in each case that follows.
    const auto checks = [&](int32 flags) {
        const UIDRef rule = Rules()->P_GetRuleUIDRef(WideString("Card"));
        InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
        data->Copy(InterfacePtr<ITBRuleData>(rule, IID_ITBRULEDATA));
        data->SetRegenerateFlags(flags);
        ASSERT_EQ(Rules()->P_ProcessUpdateRuleDataCmd(rule, data, nullptr), kSuccess);
        // Placed from the rule as it now stands.
        const uint64 stamp = InterfacePtr<ITBRuleData>(rule, IID_ITBRULEDATA)->GetTimeStamp();
        ChangeRuleData(item, [&](ITBRulePersistData* placed) { placed->SetRevisionNo(stamp); });
    };
    // The rule itself still exists; clearing the name on the item is enough for it to count as
    // having no applied rule. The name is put back afterwards for the remaining cases.
    ChangeRuleData(item, [](ITBRulePersistData* data) { data->SetRuleName(WideString()); });
    EXPECT_EQ(facade->ComputeStatus(nullptr), 0);
    EXPECT_EQ(facade->GetStatus(), 0) << "kept as answered";
    EXPECT_FALSE(facade->HasAppliedRule());
    ChangeRuleData(item, [](ITBRulePersistData* data) { data->SetRuleName(WideString("Card")); });

    checks(0);
    // The item still has no records, yet that is not reported, because the rule asks for no
    // checks.
    EXPECT_EQ(facade->ComputeStatus(nullptr), 0);
    ChangeRuleData(item, [](ITBRulePersistData* data) { data->SetFlags(ITBRulePersistData::kRulePersistDataLocked); });
    EXPECT_EQ(facade->ComputeStatus(nullptr), ITBRuleFacade::kRuleStatusLocked) << "no checks: only the lock";
    // The lock survives because the helper changes nothing but the item's revision number. The
    // stamps match again, so the missing record sets are the one addition to the status.
    checks(0x2);
    EXPECT_EQ(facade->ComputeStatus(nullptr),
              ITBRuleFacade::kRuleStatusLocked | ITBRuleFacade::kRuleStatusNoRecordSets);
    // The flags carry over in the copied rule data while the stamp moves on, so the changed bit
    // joins the two bits already there.
    SetRule("Card", FrameSnippet(PMRect(0, 0, 120, 70)));
    EXPECT_EQ(facade->ComputeStatus(nullptr), ITBRuleFacade::kRuleStatusLocked |
                                                  ITBRuleFacade::kRuleStatusNoRecordSets |
                                                  ITBRuleFacade::kRuleStatusRuleChanged);
    EXPECT_FALSE(facade->PopulatedWithData());
    EXPECT_FALSE(facade->IsAssignedDataUpToDate());

    // Empty record sets are enough, as the point is that running the command discards the stored
    // status.
    TBRecordSets sets;
    TBRecordSet level;
    ASSERT_EQ(facade->ProcessSetRecordSetsDataCmd(sets, &level), kSuccess);
    EXPECT_EQ(facade->GetStatus(), ITBRuleFacade::kRuleStatusNotComputed) << "a command starts it over";

    ASSERT_EQ(Rules()->P_ProcessDeleteRulesCmd({WideString("Card")}), kSuccess);
    // With the rule gone, the changed and missing-records bits drop out as well; the lock belongs
    // to the item and stays.
    EXPECT_EQ(facade->ComputeStatus(nullptr), ITBRuleFacade::kRuleStatusLocked | ITBRuleFacade::kRuleStatusRuleMissing);
}

// Brings three items into three different states first, then puts each through the same direct
// update and compares the result with a table.
TEST_F(TBFormattingRulesUpdateTest, WhatTheStatusAsksForIsDoneToTheItem)
{
    SetRule("Card", FrameSnippet(PMRect(0, 0, 100, 50)));
    SetRule("Gone", FrameSnippet(PMRect(0, 0, 40, 40)));
    const UIDRef locked = Place("Card");
    const UIDRef orphan = Place("Gone");
    const UIDRef noView = Place("Card");
    ChangeRuleData(locked, [](ITBRulePersistData* data) {
        data->SetFlags(ITBRulePersistData::kRulePersistDataLocked);
        // Shifting this item's stamp by one makes it look out of date without editing the rule. A
        // real edit would also put the other item of the same rule out of date and add a bit to
        // its expected status.
        data->SetRevisionNo(data->GetRevisionNo() - 1);
    });
    {
        // Records stored, but no packaged view to read them from.
        TBRecordSets sets;
        // One stored record moves the item from having no record sets to having no data source to
        // read them from.
        sets.SetNumberOfRecords(1);
        TBRecordSet level;
        ASSERT_EQ(InterfacePtr<ITBRuleFacade>(noView, IID_ITBRULEFACADE)->ProcessSetRecordSetsDataCmd(sets, &level),
                  kSuccess);
    }
    // Done after placing, since the item has to be made from a rule that still exists.
    ASSERT_EQ(Rules()->P_ProcessDeleteRulesCmd({WideString("Gone")}), kSuccess);

    // One row per item: the status expected before the update, the code the update returns,
    // whether the item survives it, and text the statistics must contain, or null where no text is
    // looked for.
    struct Case {
        UIDRef item;
        int32 status;
        ErrorCode answer;
        bool kept;
        const char* counted;
    };
    // The locked item is out of date but is kept and counted as locked. The orphan is removed,
    // which counts as success though nothing replaces it. The item without a view is kept and
    // answers 1 instead of success.
    const Case cases[] = {
        {locked,
         ITBRuleFacade::kRuleStatusLocked | ITBRuleFacade::kRuleStatusRuleChanged |
             ITBRuleFacade::kRuleStatusNoRecordSets,
         kSuccess, true, "1 formatting rule is locked"},
        {orphan, ITBRuleFacade::kRuleStatusRuleMissing, kSuccess, false, nullptr},
        {noView, ITBRuleFacade::kRuleStatusNoDataSource, 1, true, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Status(c.item), c.status);
        UIDList items(c.item);
        // Starts true, so the check for false proves that the call cleared it. The list and
        // statistics are new for each row too, so one item's result cannot show up in the next.
        bool16 replaced = kTrue;
        PMString error;
        TBUpdateDocumentStats stats;
        EXPECT_EQ(Rules()->UpdatePageItemIfNecesary(items, replaced, error, &stats), c.answer) << c.status;
        EXPECT_FALSE(replaced);
        EXPECT_EQ(Exists(c.item), c.kept) << c.status;
        const std::string message = stats.GetDocumentMessage().GetUTF8String();
        if (c.counted) {
            EXPECT_NE(message.find(c.counted), std::string::npos) << message;
        }
        EXPECT_EQ(message.find("was updated"), std::string::npos) << message;
    }
}

TEST_F(TBFormattingRulesUpdateTest, AMarkedItemIsReplacedByTheNextRunAndAnUnplaceableOneIsCountedAndAnswered)
{
    SetRule("Card", FrameSnippet(PMRect(0, 0, 100, 50)));
    const UIDRef marked = Place("Card");
    const UIDRef plain = Place("Card");
    // Neither item is out of date, so the mark alone explains why the run replaces this one and
    // leaves the other.
    ASSERT_EQ(Rules()->ProcessMarkForUpdateCmd(UIDList(marked)), kSuccess);
    UIDList updated(DB());
    ASSERT_EQ(Rules()->UpdateAllRules(updated, nullptr), kSuccess);
    ASSERT_EQ(updated.Length(), 1);
    EXPECT_FALSE(Exists(marked));
    EXPECT_TRUE(Exists(plain));

    // Content that cannot be placed: the items stay as they were, the run names the rule.
    SetRule("Card", "not a snippet");
    TBUpdateDocumentStats stats;
    EXPECT_NE(Rules()->UpdateAllRules(updated, &stats), kSuccess);
    // The list still held the replacement from the run before, so finding it empty shows that a
    // run starts the list over.
    EXPECT_TRUE(updated.IsEmpty());
    EXPECT_TRUE(Exists(plain));
    // Two items of this rule are out of date, yet its name is held once.
    EXPECT_EQ(stats.GetRulesNotUpdated().count(WideString("Card")), 1u);
    const std::string message = stats.GetDocumentMessage().GetUTF8String();
    EXPECT_NE(message.find("could not be updated: Card"), std::string::npos) << message;
    EXPECT_EQ(message.find("was updated"), std::string::npos) << message;
}

// Nothing is edited before the first update, so the items are current and the replacement comes
// from naming the rule. The lock still protects an item of that rule, and an item of another rule
// is left alone.
TEST_F(TBFormattingRulesUpdateTest, NamedRulesArePlacedAgainAsFramesLockedOnesAndOtherRulesLeft)
{
    SetRule("Card", FrameSnippet(PMRect(0, 0, 100, 50)));
    SetRule("Tag", FrameSnippet(PMRect(0, 0, 30, 30)));
    const UIDRef card = Place("Card");
    const UIDRef locked = Place("Card");
    const UIDRef tag = Place("Tag");
    ChangeRuleData(locked,
                   [](ITBRulePersistData* data) { data->SetFlags(ITBRulePersistData::kRulePersistDataLocked); });
    InterfacePtr<IHierarchy> layer(fLayer, IID_IHIERARCHY);
    const int32 before = layer->GetChildCount();

    EXPECT_EQ(Rules()->UpdateNamedRules({WideString("Card")}), kSuccess);
    EXPECT_FALSE(Exists(card)) << "up to date or not, a named rule is placed again";
    EXPECT_TRUE(Exists(locked));
    EXPECT_TRUE(Exists(tag));
    // One item went and one came, so the total is unchanged; the loop below then checks whose
    // items they are.
    ASSERT_EQ(layer->GetChildCount(), before);
    int32 cards = 0;
    for (int32 i = 0; i < layer->GetChildCount(); ++i) {
        // A child that is not a placed rule may lack this interface, hence the null test before
        // the name is read.
        InterfacePtr<ITBRulePersistData> data(DB(), layer->GetChildUID(i), IID_ITBRULEPERSISTDATA);
        if (data && data->GetRuleName() == WideString("Card")) ++cards;
    }
    // The locked item and the replacement for the other one.
    EXPECT_EQ(cards, 2);

    // A rule that cannot be placed again leaves its frames, and the update says it failed.
    SetRule("Card", "not a snippet");
    EXPECT_NE(Rules()->UpdateNamedRules({WideString("Card")}), kSuccess);
    // An unchanged count means that the old frame was not given up for a new one that could not be
    // made.
    EXPECT_EQ(layer->GetChildCount(), before);
    EXPECT_TRUE(Exists(locked));
}

// A rule placed in text: its record range names the rule, but the story keeps no view of its
// records, so re-applying the story's rule set over it fails visibly and the text stays.
class TBFormattingRulesInTextUpdateTest : public TBFormattingRulesUpdateTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBFormattingRulesUpdateTest::SetUp());
        SetRule("Card", FrameSnippet(PMRect(0, 0, 100, 50)));
        DocumentBuilder builder;
        // Each marker is one character, U+FEFF, written as three UTF-8 bytes. The story is
        // therefore marker at 0, "Chair" at 1 to 5, marker at 6 and " end" from 7. The literals
        // are split because a hex escape takes in as many hex digits as follow, and the C of
        // "Chair" is one.
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 300, 200),
                                   "\xEF\xBB\xBF"
                                   "Chair"
                                   "\xEF\xBB\xBF"
                                   " end");
        // Attaches a marker attribute to the single character at each end. The start marker alone
        // carries the rule name, so the range from 0 to 7, which takes in both markers, gets its
        // rule from position 0.
        for (const int32 at : {0, 6}) {
            InterfacePtr<ITBRecordMarkerAttrData> marker(static_cast<ITBRecordMarkerAttrData*>(
                CreateObject(kTBRecordMarkerAttrBoss, IID_ITBRECORDMARKERATTRDATA)));
            marker->SetType(at == 0 ? ITBRecordMarkerAttrData::eStartMarker : ITBRecordMarkerAttrData::eEndMarker);
            if (at == 0)
                InterfacePtr<ITBRulePersistData>(marker, IID_ITBRULEPERSISTDATA)->SetRuleName(WideString("Card"));
            builder.Run(at, 1, {InterfacePtr<IPMUnknown>(marker, IID_ITBRECORDMARKERATTRDATA)});
        }
        fTextDocument = builder.Build();
        ASSERT_NE(fTextDocument, UIDRef::gNull);
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        ASSERT_TRUE(fStory);
        fFacade = InterfacePtr<ITBRuleSetFacade>(fStory, IID_ITBRULESETFACADE);
        ASSERT_TRUE(fFacade);
        // The rule lives in this document too, so the range names a rule the update finds.
        InterfacePtr<ITBFormattingRulesMgr> rules(fTextDocument, IID_ITBFORMATTINGRULESMGR);
        // Created directly through this document's manager, because SetRule works on the base
        // fixture's document. The rule gets no content here.
        UIDRef rule;
        ASSERT_EQ(rules->P_ProcessNewRuleCmd(WideString("Card"), &rule), kSuccess);
        // Anything shown during setup is dropped, so the tests count just the alerts they cause.
        HeadlessUser::Get().ClearRecord();
    }
    void TearDown() override
    {
        // The story interfaces are released first, so neither is still held while the base fixture
        // tears down.
        fFacade = InterfacePtr<ITBRuleSetFacade>();
        fStory = InterfacePtr<ITextModel>();
        TBFormattingRulesUpdateTest::TearDown();
    }
    // Reads the whole story including the marker characters, so a lost marker would show up as a
    // difference too.
    std::string StoryText() const { return fStory->GetText(0, fStory->TotalLength()).GetUTF8String(); }
    std::vector<std::string> Alerts() const
    {
        std::vector<std::string> texts;
        for (const UserEvent& alert : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(alert.fText.GetUTF8String());
        return texts;
    }

    UIDRef fTextDocument;
    InterfacePtr<ITextModel> fStory;
    InterfacePtr<ITBRuleSetFacade> fFacade;
};

TEST_F(TBFormattingRulesInTextUpdateTest, AForcedReapplicationWithoutTheStorysRecordsIsShownAndLeavesTheText)
{
    const std::string before = StoryText();
    // Starts at the opening marker and ends just past the closing one at 6.
    RangeData range(0, 7);
    TBUpdateDocumentStats stats;
    bool16 handled = kFalse;
    EXPECT_EQ(fFacade->ForceReapplyRuleSet(&handled, &range, &stats), kTBNoRuleSetErr) << "no rule set, no work";
    EXPECT_TRUE(Alerts().empty());

    // With a rule set named, the same call gets past the early answer and fails on the records
    // instead, this time with an alert. The order matters: the silent case has to run before a
    // rule set is applied.
    ASSERT_EQ(fFacade->ProcessSetAppliedRuleSetCmd(WideString("Shelf")), kSuccess);
    EXPECT_NE(fFacade->ForceReapplyRuleSet(&handled, &range, &stats), kSuccess) << "the story keeps no view";
    EXPECT_FALSE(handled);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_NE(Alerts()[0].find("could not be found or opened"), std::string::npos) << Alerts()[0];
    EXPECT_EQ(StoryText(), before);
}

TEST_F(TBFormattingRulesInTextUpdateTest, ARuleInTextWhoseRecordsCannotBeReadIsReportedAndLeft)
{
    ASSERT_EQ(fFacade->ProcessSetAppliedRuleSetCmd(WideString("Shelf")), kSuccess);
    const std::string before = StoryText();
    ITBProductGroupWrapper* node = nullptr;
    // The query itself shows an alert when it fails, which is why the record is cleared before the
    // update below is measured.
    EXPECT_EQ(fFacade->QueryWrapperForRange(RangeData(0, 7), &node), nullptr) << "the story keeps no view";
    EXPECT_EQ(node, nullptr);
    ASSERT_EQ(Alerts().size(), 1u);
    HeadlessUser::Get().ClearRecord();

    // The text document has its own manager; Rules() would reach the base fixture's document,
    // which has no such story.
    InterfacePtr<ITBFormattingRulesMgr> rules(fTextDocument, IID_ITBFORMATTINGRULESMGR);
    EXPECT_NE(rules->UpdateNamedRules({WideString("Card")}), kSuccess) << "nothing was placed again";
    const std::vector<std::string> shown = Alerts();
    // One marked range gives one alert, so the failed lookup is not repeated within the run.
    ASSERT_EQ(shown.size(), 1u) << "the one range, asked once";
    EXPECT_NE(shown[0].find("could not be found or opened"), std::string::npos) << shown[0];
    EXPECT_EQ(StoryText(), before);
}

}  // namespace
