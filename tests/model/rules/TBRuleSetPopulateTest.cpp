// Records placed into a story through a rule set: record ranges nested like the wrapper tree,
// the start markers remembering records and rule, the story's black box naming its data
// source; and the ranges brought up to date when data, rules or the tree change.

#include "RuleSetStoryFixture.h"

#include "ITBDSVSortOptions.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecord.h"
#include "ITBRecordSetsPersistData.h"
#include "ITBRulePersistData.h"
#include "TBDSVBlackBox.h"
#include "TBRecordSet.h"
#include "TBRecordSets.h"
#include "TBUpdateDocumentStats.h"

#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "layout/DocumentManager.h"
#include "layout/IHierarchy.h"
#include "user/HeadlessUser.h"

namespace {

using RuleSetPopulateTest = RuleSetStoryFixture;

TEST_F(RuleSetPopulateTest, RecordsArePlacedGroupByGroupBetweenMarkersThatRememberTheirRecordsAndRule)
{
    PMString error;
    ASSERT_EQ(Populate(RangeData(0, 0), error), kSuccess) << error.GetUTF8String();
    EXPECT_TRUE(error.IsEmpty()) << error.GetUTF8String();
    // Top node and groups without a rule are enclosed all the same.
    EXPECT_EQ(Outline(), "[ [Kitchen: TB-300 (Kitchen Card)] [Living: TB-100 (Living Card) TB-200 (Living Card)]]");
    // Top, group, product and the rule's field: four markers open before the first name.
    EXPECT_EQ(Text(),
              "<FEFF><FEFF><FEFF><FEFF>Pan<FEFF><FEFF><FEFF><FEFF><FEFF><FEFF>Sofa<FEFF><FEFF><FEFF><FEFF>Lamp"
              "<FEFF><FEFF><FEFF><FEFF><000D>");
    InterfacePtr<ITBRecordMarkerAttrData> start(Markers()->QueryRecordMarkerDataAt(fStory, 2));
    InterfacePtr<ITBRecordSetsPersistData> sets(start, IID_ITBRECORDSETSPERSISTDATA);
    InterfacePtr<ITBRulePersistData> rule(start, IID_ITBRULEPERSISTDATA);
    ASSERT_TRUE(sets && sets->GetRecordSetsData() && sets->GetPaginationLevel() && rule);
    EXPECT_EQ(sets->GetRecordSetsData()->GetNumberOfRecords(), 1);
    EXPECT_EQ(rule->GetRuleName(), WideString("Kitchen Card"));
    EXPECT_EQ(rule->GetRevisionNo(), RuleData("Kitchen Card")->GetTimeStamp());
    WideString source;
    EXPECT_EQ(TBDSVBlackBox::GetDataSourceName(fStory->GetUIDRef(), source), kSuccess);
    EXPECT_EQ(source, WideString("Catalogue"));
}

TEST_F(RuleSetPopulateTest, PopulateReplacesItsRangeAndRefusesAStoryWithoutRuleSet)
{
    PMString error;
    const int32 before = fStory->TotalLength();
    ASSERT_EQ(Facade()->ProcessSetAppliedRuleSetCmd(WideString()), kSuccess);
    EXPECT_EQ(Populate(RangeData(0, 0), error), kFailure);
    EXPECT_EQ(fStory->TotalLength(), before) << "nothing changes";

    ASSERT_EQ(Facade()->ProcessSetAppliedRuleSetCmd(WideString("Cards")), kSuccess);
    ASSERT_EQ(InsertText(0, "old text"), kSuccess);
    ASSERT_EQ(Populate(RangeData(0, 8), error), kSuccess) << error.GetUTF8String();
    EXPECT_EQ(Text().find("old text"), std::string::npos);
    EXPECT_EQ(Outline(), "[ [Kitchen: TB-300 (Kitchen Card)] [Living: TB-100 (Living Card) TB-200 (Living Card)]]");
}

// A rule whose content cannot go in leaves its record range empty; the others are placed, the
// rule is named and the populate answers its failure.
TEST_F(RuleSetPopulateTest, ARuleThatCannotBePlacedLeavesItsRangeEmptyAndIsNamed)
{
    ASSERT_NO_FATAL_FAILURE(BreakRule("Kitchen Card"));
    PMString error;
    ASSERT_EQ(Populate(RangeData(0, 0), error), kFailure);
    EXPECT_NE(error.GetUTF8String().find("Kitchen Card"), std::string::npos) << error.GetUTF8String();
    EXPECT_EQ(Outline(), "[ [Kitchen: TB-300 (Kitchen Card)] [Living: TB-100 (Living Card) TB-200 (Living Card)]]");
    EXPECT_NE(Text().find("Sofa"), std::string::npos);
    EXPECT_EQ(Text().find("Pan"), std::string::npos);
}

// A product whose category no card takes is named, not dropped without a word; the others
// are placed and the populate succeeds.
TEST_F(RuleSetPopulateTest, AProductNoRuleTakesIsNamed)
{
    ASSERT_NO_FATAL_FAILURE(MakeProjectRecord("TB-400", {"Office", "Desk", "300"}));
    ASSERT_NO_FATAL_FAILURE(MakeView());
    PMString error;
    ASSERT_EQ(Populate(RangeData(0, 0), error), kSuccess) << error.GetUTF8String();
    EXPECT_EQ(error.GetUTF8String(),
              "No formatting rule of the set takes these products, so they were not placed: TB-400");
    EXPECT_EQ(Text().find("Desk"), std::string::npos);
    EXPECT_NE(Text().find("Sofa"), std::string::npos);
}

// A card names a field the data no longer has: the products are placed with that field
// empty, and the populate's message names the field, once for all of them.
TEST_F(RuleSetPopulateTest, ATemplateFieldTheDataLacksIsNamedOnceInTheMessage)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    ASSERT_TRUE(definitions && definitions->GetByName(PMString("Name")));
    definitions->GetByName(PMString("Name"))->SetName(PMString("Title"));
    ASSERT_NO_FATAL_FAILURE(MakeView());
    PMString error;
    ASSERT_EQ(Populate(RangeData(0, 0), error), kSuccess) << error.GetUTF8String();
    EXPECT_EQ(error.GetUTF8String(),
              "The data has no field \"Name\", so the template's field of that name was left empty.");
    EXPECT_EQ(Outline(), "[ [Kitchen: TB-300 (Kitchen Card)] [Living: TB-100 (Living Card) TB-200 (Living Card)]]");
    EXPECT_EQ(Text().find("Sofa"), std::string::npos);
}

TEST_F(RuleSetPopulateTest, AFunctionRuleLeavesAnEmptyRangeCarryingItsName)
{
    ASSERT_NO_FATAL_FAILURE(MakeFunctionRule("Kitchen Card"));
    PMString error;
    ASSERT_EQ(Populate(RangeData(0, 0), error), kSuccess) << error.GetUTF8String();
    EXPECT_TRUE(error.IsEmpty()) << error.GetUTF8String();
    EXPECT_EQ(Outline(), "[ [Kitchen: TB-300 (Kitchen Card)] [Living: TB-100 (Living Card) TB-200 (Living Card)]]");
    EXPECT_EQ(Text().find("Pan"), std::string::npos);
}

TEST_F(RuleSetPopulateTest, TheRecordSetsOfAPartOfTheStoryAndAViewOfThem)
{
    EXPECT_EQ(Facade()->CollectRecordSets(0, fStory->TotalLength()).Length(), 0) << "no record ranges yet";
    PMString viewName("unchanged");
    EXPECT_NE(Facade()->CreatePopulatedDSV(0, -1, &viewName), kSuccess) << "no black box yet";
    EXPECT_EQ(viewName, PMString("unchanged"));

    PMString error;
    ASSERT_EQ(Populate(RangeData(0, 0), error), kSuccess) << error.GetUTF8String();
    const TBRecordSets all = Facade()->CollectRecordSets(0, fStory->TotalLength());
    // Every range's sets: the products', the groups' and the top node's, equal ones once.
    EXPECT_GE(all.Length(), 3);
    const RangeData kitchen = Ranges(false)[1];
    EXPECT_EQ(Facade()->CollectRecordSets(kitchen.Start(), kitchen.Length()).Length(), 2)
        << "the group and its product";

    ASSERT_EQ(Facade()->CreatePopulatedDSV(kitchen.Start(), -1, &viewName), kSuccess);
    EXPECT_FALSE(viewName.IsEmpty());
    PMString second;
    ASSERT_EQ(Facade()->CreatePopulatedDSV(kitchen.Start(), -1, &second), kSuccess);
    EXPECT_NE(second, viewName) << "each view is named uniquely";
}

TEST_F(RuleSetPopulateTest, ACopiedStoryGetsTheRuleSetAndTheBlackBoxWhenScheduledCommandsRun)
{
    PMString error;
    ASSERT_EQ(Populate(RangeData(0, 0), error), kSuccess) << error.GetUTF8String();
    const UIDRef other = NewStory();
    ASSERT_EQ(Facade()->ScheduleCopyStoryData(other), kSuccess);
    InterfacePtr<ITBRuleSetFacade> copy(other, IID_ITBRULESETFACADE);
    EXPECT_TRUE(copy->GetAppliedRuleSet().empty()) << "not before the idle pump";
    RunIdle();
    EXPECT_EQ(copy->GetAppliedRuleSet(), WideString("Cards"));
    WideString source;
    EXPECT_EQ(TBDSVBlackBox::GetDataSourceName(other, source), kSuccess);
    EXPECT_EQ(source, WideString("Catalogue"));
}

// The copy's two scheduled commands find the document closed: they are dropped, and the user
// hears why.
TEST_F(RuleSetPopulateTest, AStoryCopyScheduledForADocumentThatClosedIsDroppedWithAMessage)
{
    PMString error;
    ASSERT_EQ(Populate(RangeData(0, 0), error), kSuccess) << error.GetUTF8String();
    const UIDRef other = NewStory();
    ASSERT_EQ(Facade()->ScheduleCopyStoryData(other), kSuccess);
    fStory = InterfacePtr<ITextModel>();
    ASSERT_EQ(DocumentManager::Get().CloseDocument(fDocument), kSuccess);
    fDocument = UIDRef::gNull;
    HeadlessUser::Get().ClearRecord();
    RunIdle();
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fText.GetUTF8String(),
              "The rule set \"Cards\" was not given to a copied story: its document was closed first.");
}

// A Function rule places nothing itself: each re-application resolves it to the snippet rule
// it names, whose name the range then keeps.
TEST_F(RuleSetPopulateTest, AFunctionRuleIsResolvedToTheRuleItNamesWhenTheSetIsApplied)
{
    ASSERT_NO_FATAL_FAILURE(ChangeRule("Kitchen Card", [](ITBRuleData* data) {
        data->SetType(ITBRuleData::eFunction);
        data->SetFunction(WideString("Living Card"));
    }));
    PMString error;
    ASSERT_EQ(Populate(RangeData(0, 0), error), kSuccess) << error.GetUTF8String();
    ASSERT_EQ(Text().find("Pan"), std::string::npos);
    bool16 changed = kFalse;
    ASSERT_EQ(Facade()->ReApplyRuleSet(&changed, nullptr, nullptr), kSuccess);
    EXPECT_TRUE(changed);
    EXPECT_NE(Text().find("Pan"), std::string::npos) << Text();
    EXPECT_EQ(Outline(), "[ [Kitchen: TB-300 (Living Card)] [Living: TB-100 (Living Card) TB-200 (Living Card)]]");
    changed = kFalse;
    ASSERT_EQ(Facade()->ReApplyRuleSet(&changed, nullptr, nullptr), kSuccess);
    EXPECT_FALSE(changed) << "resolved again, to the rule the range already shows";
}

// Each product's Name is placed once in the story, and once more in each card rule's own
// document for TB-100, the record the cards were made from. The counts say so after a
// populate, after every update and after a record's range went, whether or not the story's
// document is the one in front; undo gives back the counts with the text.
TEST_F(RuleSetPopulateTest, EachPlacedProductCountsOnceThroughPopulateUpdatesAndUndo)
{
    fProject->BuildIndex();
    const auto counts = [this] {
        std::string out;
        for (int32 i = 0; i < 3; ++i)
            out += Record(i)->GetUniqueIdentifier().GetUTF8String() + "=" +
                   std::to_string(Record(i)->GetFieldByName(PMString("Name"))->GetPlacedCount()) + " ";
        return out;
    };
    ASSERT_EQ(counts(), "TB-100=2 TB-200=0 TB-300=0 ");
    const std::string empty = Dump();
    for (const UIDRef front : {fDocument, UIDRef::gNull}) {
        SCOPED_TRACE(front == fDocument ? "in front" : "in the background");
        DocumentManager::Get().SetFrontDocument(front);
        PMString error;
        ASSERT_EQ(Populate(RangeData(0, 0), error), kSuccess) << error.GetUTF8String();
        EXPECT_EQ(counts(), "TB-100=3 TB-200=1 TB-300=1 ");
        const std::string placed = Dump();
        bool16 changed = kFalse;
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_EQ(Facade()->ForceReapplyRuleSet(&changed, nullptr, nullptr), kSuccess);
            EXPECT_EQ(counts(), "TB-100=3 TB-200=1 TB-300=1 ");
        }
        // TB-200 goes to a category no rule takes: its range goes, and its count with it.
        Record(1)->GetFieldByName(PMString("Category"))->SetContent_Raw(PMString("Office"));
        Record(1)->CreateRegularFieldsFormattedContent();
        Record(1)->SetTimeStamp(Record(1)->GetTimeStamp() + 100);
        ASSERT_EQ(Facade()->ReApplyRuleSet(&changed, nullptr, nullptr), kSuccess);
        ASSERT_EQ(Text().find("Lamp"), std::string::npos) << Text();
        EXPECT_EQ(counts(), "TB-100=3 TB-200=0 TB-300=1 ");
        ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
        EXPECT_EQ(counts(), "TB-100=3 TB-200=1 TB-300=1 ");
        Record(1)->GetFieldByName(PMString("Category"))->SetContent_Raw(PMString("Living"));
        Record(1)->CreateRegularFieldsFormattedContent();
        for (int pass = 0; pass < 2; ++pass) ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
        EXPECT_EQ(Dump(), placed);
        // Back to before the populate.
        while (Dump() != empty && CmdUtils::GetUndoStepCount(DB()) > 0) ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
        ASSERT_EQ(Dump(), empty);
        EXPECT_EQ(counts(), "TB-100=2 TB-200=0 TB-300=0 ");
    }
}

// A card placed on the page for TB-200 counts TB-200's Name, not the record it was made from;
// an update that replaces the card after the rule changed leaves the counts as they were.
TEST_F(RuleSetPopulateTest, ARuleOnThePageCountsItsProductOnceAndAnUpdateKeepsTheCount)
{
    fProject->BuildIndex();
    DocumentManager::Get().SetFrontDocument(fDocument);
    const auto counts = [this] {
        return std::to_string(Record(0)->GetFieldByName(PMString("Name"))->GetPlacedCount()) + " " +
               std::to_string(Record(1)->GetFieldByName(PMString("Name"))->GetPlacedCount());
    };
    ASSERT_EQ(counts(), "2 0");
    ITBProductGroupWrapper* living = fTop->get()->GetByIndex(1);
    ITBProductGroupWrapper* lamp = living ? living->GetByIndex(1) : nullptr;
    ASSERT_TRUE(lamp && lamp->GetRecordForFieldByIndex(0) == Record(1));
    InterfacePtr<IHierarchy> frame(FrameOfStory(), IID_IHIERARCHY);
    PMReal x = 50.0;
    PMReal y = 60.0;
    UIDRef placed;
    PMString error;
    ASSERT_EQ(Rules()->PlaceRuleOnSpread(WideString("Living Card"), lamp, UIDRef(DB(), frame->GetSpreadUID()),
                                         x, y, PMRect::kTopLeft, placed, error, kTrue),
              kSuccess)
        << error.GetUTF8String();
    EXPECT_EQ(counts(), "2 1");
    ASSERT_NO_FATAL_FAILURE(ChangeRule("Living Card", [](ITBRuleData*) {}));
    UIDList items(placed);
    bool16 replaced = kFalse;
    ASSERT_EQ(Rules()->UpdatePageItemIfNecesary(items, replaced, error, nullptr), kSuccess) << error.GetUTF8String();
    ASSERT_TRUE(replaced);
    EXPECT_EQ(counts(), "2 1");
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(counts(), "2 1");
}

// Re-applying after data changed: the fixture's records placed, then edited.
class RuleSetReApplyTest : public RuleSetStoryFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RuleSetStoryFixture::SetUp());
        PMString error;
        ASSERT_EQ(Populate(RangeData(0, 0), error), kSuccess) << error.GetUTF8String();
        HeadlessUser::Get().ClearRecord();
    }
    // The record's field as the data source now reads it, stamped later than before.
    void Edit(int32 record, const char* field, const char* value)
    {
        Record(record)->GetFieldByName(PMString(field))->SetContent_Raw(PMString(value));
        Record(record)->CreateRegularFieldsFormattedContent();
        Record(record)->SetTimeStamp(Record(record)->GetTimeStamp() + 100);
    }
    std::string Message(const TBUpdateDocumentStats& stats) const { return stats.GetDocumentMessage().GetUTF8String(); }
    size_t Alerts() const { return HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(); }
};

TEST_F(RuleSetReApplyTest, AChangedRecordReplacesOnlyItsOwnRangeAndOneUndoGivesTheStoryBack)
{
    const std::string dump = Dump();
    bool16 changed = kFalse;
    TBUpdateDocumentStats stats;
    ASSERT_EQ(Facade()->ReApplyRuleSet(&changed, nullptr, &stats), kSuccess);
    EXPECT_FALSE(changed) << "nothing changed yet";
    EXPECT_EQ(Message(stats).find("formatting rule"), std::string::npos) << Message(stats);
    EXPECT_EQ(Dump(), dump);

    Edit(1, "Price", "45");
    Edit(1, "Name", "Lantern");
    ASSERT_EQ(Facade()->ReApplyRuleSet(&changed, nullptr, &stats), kSuccess);
    EXPECT_TRUE(changed);
    EXPECT_NE(Message(stats).find("1 formatting rule was updated."), std::string::npos) << Message(stats);
    EXPECT_NE(Text().find("Lantern"), std::string::npos) << Text();
    EXPECT_EQ(Text().find("Lamp"), std::string::npos) << Text();
    const std::string outline = Outline();
    ASSERT_EQ(CmdUtils::GetUndoStepName(DB()), PMString("Update Rules"));
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Dump(), dump);
    EXPECT_EQ(Outline(), outline) << "the ranges are as placed";
}

TEST_F(RuleSetReApplyTest, ForcingReplacesUnchangedRecordsAndAStoryWithoutRangesNeedsNothing)
{
    bool16 changed = kFalse;
    TBUpdateDocumentStats stats;
    ASSERT_EQ(Facade()->ForceReapplyRuleSet(&changed, nullptr, &stats), kSuccess);
    EXPECT_TRUE(changed);
    EXPECT_NE(Message(stats).find("3 formatting rules were updated."), std::string::npos) << Message(stats);
    EXPECT_EQ(Outline(), "[ [Kitchen: TB-300 (Kitchen Card)] [Living: TB-100 (Living Card) TB-200 (Living Card)]]");

    // Another story without ranges and without black box: nothing to do, no step.
    InterfacePtr<ITBRuleSetFacade> other(NewStory(), IID_ITBRULESETFACADE);
    ASSERT_EQ(other->ProcessSetAppliedRuleSetCmd(WideString("Cards")), kSuccess);
    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    changed = kFalse;
    EXPECT_EQ(other->ReApplyRuleSet(&changed, nullptr, nullptr), kSuccess);
    EXPECT_FALSE(changed);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps);
    EXPECT_EQ(Alerts(), 0u);
}

TEST_F(RuleSetReApplyTest, RecordsThatLeftGoAndThoseThatCameArePlacedInTheDatasOrder)
{
    // TB-200 leaves (a filter-free way: it moves to the kitchen), TB-400 comes to the living room.
    Edit(1, "Category", "Kitchen");
    ASSERT_NO_FATAL_FAILURE(MakeProjectRecord("TB-050", {"Living", "Chair", "60"}));
    bool16 changed = kFalse;
    ASSERT_EQ(Facade()->ReApplyRuleSet(&changed, nullptr, nullptr), kSuccess);
    EXPECT_TRUE(changed);
    EXPECT_EQ(Outline(),
              "[ [Kitchen: TB-200 (Kitchen Card) TB-300 (Kitchen Card)] [Living: TB-100 (Living Card) TB-050 (Living "
              "Card)]]");
    EXPECT_NE(Text().find("Chair"), std::string::npos);
}

// A synchronisation that deleted a group's only product, and one of another group's: both go
// with their ranges, the emptied group's range with them, and nothing is left between the
// products that stay; undo gives the story back.
TEST_F(RuleSetReApplyTest, DeletedRecordsGoAndAGroupTheyEmptiedGoesWithThem)
{
    const std::string dump = Dump();
    for (const int32 gone : {0, 2}) {
        Record(gone)->SetSynchroniseStatus(ITBRecord::kDeleted);
        Record(gone)->SetTimeStamp(Record(gone)->GetTimeStamp() + 100);
    }
    PMString error;
    ASSERT_EQ(fProject->PurgeDeleted(error), kSuccess) << error.GetUTF8String();
    bool16 changed = kFalse;
    ASSERT_EQ(Facade()->ReApplyRuleSet(&changed, nullptr, nullptr), kSuccess);
    EXPECT_TRUE(changed);
    EXPECT_EQ(Outline(), "[ [Living: TB-200 (Living Card)]]");
    EXPECT_EQ(Text().find("Sofa"), std::string::npos) << Text();
    EXPECT_EQ(Text().find("Pan"), std::string::npos) << Text();
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Dump(), dump);
}

// The sofa stands before the lamp that was deleted: it keeps its place, and placed again with
// its new name it counts in the summary as every card placed again does.
TEST_F(RuleSetReApplyTest, ACardBeforeADeletedOneIsPlacedAgainWhereItStandsAndCounted)
{
    const std::string dump = Dump();
    Record(1)->SetSynchroniseStatus(ITBRecord::kDeleted);
    Record(1)->SetTimeStamp(Record(1)->GetTimeStamp() + 100);
    PMString error;
    ASSERT_EQ(fProject->PurgeDeleted(error), kSuccess) << error.GetUTF8String();
    Edit(0, "Name", "Armchair");
    bool16 changed = kFalse;
    TBUpdateDocumentStats stats;
    ASSERT_EQ(Facade()->ReApplyRuleSet(&changed, nullptr, &stats), kSuccess);
    EXPECT_TRUE(changed);
    EXPECT_EQ(Outline(), "[ [Kitchen: TB-300 (Kitchen Card)] [Living: TB-100 (Living Card)]]");
    EXPECT_NE(Text().find("Armchair"), std::string::npos) << Text();
    EXPECT_EQ(Text().find("Lamp"), std::string::npos) << Text();
    EXPECT_NE(Message(stats).find("1 formatting rule was updated."), std::string::npos) << Message(stats);
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Dump(), dump);
}

// A record placed again through a card that names a field the data no longer has: the
// update's summary names the field; without a summary to carry it, one warning does.
TEST_F(RuleSetReApplyTest, ATemplateFieldTheDataLacksIsNamedInTheUpdatesSummary)
{
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    definitions->GetByName(PMString("Name"))->SetName(PMString("Title"));
    const std::string note = "The data has no field \"Name\", so the template's field of that name was left empty.";
    TBUpdateDocumentStats stats;
    ASSERT_EQ(Facade()->ForceReapplyRuleSet(nullptr, nullptr, &stats), kSuccess);
    EXPECT_NE(Message(stats).find(note), std::string::npos) << Message(stats);
    EXPECT_EQ(Text().find("Sofa"), std::string::npos) << Text();
    EXPECT_EQ(Alerts(), 0u);

    ASSERT_EQ(Facade()->ForceReapplyRuleSet(nullptr, nullptr, nullptr), kSuccess);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), note);
}

TEST_F(RuleSetReApplyTest, AFailingStepAbortsTheWholeUpdateWithOneAlert)
{
    // The living room, the last group, is brought up to date first: TB-200 is placed again.
    // Then the kitchen's rule names no snippet rule to resolve to: the update stops with an
    // alert, and TB-200's new text goes again with the rest of the step.
    Edit(1, "Name", "Lantern");
    ASSERT_NO_FATAL_FAILURE(MakeFunctionRule("Kitchen Card"));
    HeadlessUser::Get().ClearRecord();
    const std::string before = Dump();
    bool16 changed = kFalse;
    EXPECT_NE(Facade()->ReApplyRuleSet(&changed, nullptr, nullptr), kSuccess);
    EXPECT_FALSE(changed);
    EXPECT_EQ(Alerts(), 1u);
    EXPECT_EQ(Text().find("Lantern"), std::string::npos) << Text();
    EXPECT_EQ(Dump(), before);
}

// Each record placed again takes its new text, however much longer the records before it
// grew meanwhile.
TEST_F(RuleSetReApplyTest, NamedRulesArePlacedAgainForEveryRecordWhenTheTextBeforeThemGrows)
{
    Edit(0, "Name", "A sofa whose name has grown much longer than it was");
    Edit(1, "Name", "A lamp renamed at length too");
    const std::string outline = Outline();
    ASSERT_EQ(Rules()->UpdateNamedRules({WideString("Living Card")}), kSuccess);
    EXPECT_NE(Text().find("grown much longer"), std::string::npos) << Text();
    EXPECT_NE(Text().find("renamed at length"), std::string::npos) << Text();
    EXPECT_EQ(Outline(), outline);
}

TEST_F(RuleSetReApplyTest, ANamedRuleInTextIsPlacedAgainAndOneThatCannotBeKeepsItsTextAndIsNamedOnce)
{
    Edit(2, "Name", "Wok");
    ASSERT_EQ(Rules()->UpdateNamedRules({WideString("Kitchen Card")}), kSuccess);
    EXPECT_NE(Text().find("Wok"), std::string::npos) << Text();
    EXPECT_EQ(Alerts(), 0u);

    ASSERT_NO_FATAL_FAILURE(BreakRule("Kitchen Card"));
    Edit(2, "Name", "Pot");
    HeadlessUser::Get().ClearRecord();
    EXPECT_NE(Rules()->UpdateNamedRules({WideString("Kitchen Card")}), kSuccess);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].fText.GetUTF8String().find("Kitchen Card"), std::string::npos)
        << alerts[0].fText.GetUTF8String();
    EXPECT_NE(Text().find("Wok"), std::string::npos) << "the old content stays: " << Text();
    EXPECT_EQ(Outline(), "[ [Kitchen: TB-300 (Kitchen Card)] [Living: TB-100 (Living Card) TB-200 (Living Card)]]");
}

// Sorted by Name, the living room shows Lamp (TB-200) before Sofa (TB-100); the sofa renamed
// Armchair comes first: its range is moved, and placed again there with its new name.
TEST_F(RuleSetReApplyTest, RangesOutOfTheDatasOrderAreMovedIntoIt)
{
    InterfacePtr<ITBDSVSortOptions> sort(fView, IID_ITBDSVSORTOPTIONS);
    InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
    ASSERT_TRUE(sort && utils);
    ITBDSVSortOptions::SortCriteria byName;
    byName.fName = PMString("Name");
    byName.fIndex = 2;
    K2Vector<ITBDSVSortOptions::SortCriteria> criteria;
    criteria.push_back(byName);
    sort->SetCriteriaList(criteria);
    utils->ApplySort();
    ASSERT_NO_FATAL_FAILURE(RefreshTree());
    PMString error;
    ASSERT_EQ(Populate(RangeData(0, fStory->TotalLength() - 1), error), kSuccess) << error.GetUTF8String();
    ASSERT_EQ(Outline(), "[ [Kitchen: TB-300 (Kitchen Card)] [Living: TB-200 (Living Card) TB-100 (Living Card)]]");
    const std::string dump = Dump();

    Edit(0, "Name", "Armchair");
    bool16 changed = kFalse;
    ASSERT_EQ(Facade()->ReApplyRuleSet(&changed, nullptr, nullptr), kSuccess);
    EXPECT_TRUE(changed);
    EXPECT_EQ(Outline(), "[ [Kitchen: TB-300 (Kitchen Card)] [Living: TB-100 (Living Card) TB-200 (Living Card)]]");
    EXPECT_LT(Text().find("Armchair"), Text().find("Lamp")) << Text();
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Dump(), dump);
}

}  // namespace
