// The rules suite of a text selection, reached through the abstract suite: the story's rule
// set applied and detached, the rules and record sets around the selection, the record
// holding the selection's last character re-applied, and records placed at the selection.

#include "RulesSuiteFixture.h"

#include "FailingCommand.h"

#include "ITBRecordSetsPersistData.h"
#include "TBRecordSets.h"

#include "user/HeadlessUser.h"

namespace {

using TBRulesSuiteTextCSBTest = RulesSuiteFixture;

TEST_F(TBRulesSuiteTextCSBTest, ACaretInAStoryWithoutRuleSetCanTakeOne)
{
    InterfacePtr<ITextModel> plain(StoryOf(NewFrame(PMRect(36, 400, 300, 500), "Plain")));
    ASSERT_NO_FATAL_FAILURE(SelectText(plain, 2, 0));
    EXPECT_TRUE(Suite()->CanApplyRuleSet());
    EXPECT_FALSE(Suite()->CanDetachRuleSet());
    EXPECT_FALSE(Suite()->CanGetSelectedRuleSets());
    EXPECT_TRUE(Suite()->CanUpdateSelectedRules());
    EXPECT_FALSE(Suite()->CanQuerySelectedRecordSetsPersistData());
    K2Vector<WideString> sets{WideString("old")};
    Suite()->GetSelectedRuleSets(sets);
    EXPECT_EQ(sets, (K2Vector<WideString>{WideString()})) << "one empty name";
    // Placed rule frames are not text's.
    EXPECT_FALSE(Suite()->CanCreateNewRuleFromSelection());
    EXPECT_FALSE(Suite()->CanLockRules());
    EXPECT_FALSE(Suite()->CanPutRulesBack());
    EXPECT_EQ(Suite()->LockRules(), kFailure);
    EXPECT_EQ(Suite()->PutRulesBack(), kFailure);
    // The caller of a failed action clears the failure before the next one.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);

    EXPECT_EQ(Suite()->ApplyRuleSet(WideString("Cards")), kSuccess);
    EXPECT_TRUE(Suite()->CanDetachRuleSet());
    Suite()->GetSelectedRuleSets(sets);
    EXPECT_EQ(sets, (K2Vector<WideString>{WideString("Cards")}));
}

TEST_F(TBRulesSuiteTextCSBTest, DetachingClearsTheNameThroughTheApplyCommandAndUndoBringsItBack)
{
    ASSERT_NO_FATAL_FAILURE(SelectText(fStory, 14, 0));
    {
        FailingCommand count(kTBFormattingRulesSetAppliedRuleSetCmdBoss, 0);
        EXPECT_EQ(Suite()->ApplyRuleSet(WideString("Cards")), kSuccess);
        EXPECT_EQ(count.Seen(), 0) << "the name it has already";
        EXPECT_EQ(Suite()->DetachRuleSet(), kSuccess);
        EXPECT_EQ(count.Seen(), 1);
    }
    EXPECT_TRUE(Facade()->GetAppliedRuleSet().empty());
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Facade()->GetAppliedRuleSet(), WideString("Cards"));
}

TEST_F(TBRulesSuiteTextCSBTest, TheRulesAndRecordSetsAroundTheSelection)
{
    ASSERT_NO_FATAL_FAILURE(SelectText(fStory, 14, 8));  // Sofa into Lamp
    K2Vector<WideString> rules;
    ASSERT_TRUE(Suite()->CanGetSelectedRules());
    Suite()->GetSelectedRules(rules);
    EXPECT_EQ(rules, (K2Vector<WideString>{WideString("Living Card")}));
    UIDRef object;
    EXPECT_EQ(Suite()->GetOneBlackBoxData(object), kSuccess);
    EXPECT_EQ(object, fStory->GetUIDRef()) << "the story's own data";

    ASSERT_TRUE(Suite()->CanQuerySelectedRecordSetsPersistData());
    ITBRecordSetsPersistData* data = nullptr;
    Suite()->QuerySelectedRecordSetsPersistData(&data);
    InterfacePtr<ITBRecordSetsPersistData> sofa(data);
    ASSERT_TRUE(sofa && sofa->GetRecordSetsData());
    EXPECT_EQ(sofa->GetRecordSetsData()->GetNumberOfRecords(), 1) << "TB-100's record";

    // The story's final paragraph mark lies outside every record.
    ASSERT_NO_FATAL_FAILURE(SelectText(fStory, fStory->TotalLength() - 1, 0));
    data = reinterpret_cast<ITBRecordSetsPersistData*>(&object);
    Suite()->QuerySelectedRecordSetsPersistData(&data);
    EXPECT_EQ(data, nullptr);
}

TEST_F(TBRulesSuiteTextCSBTest, AnUpdateReappliesTheRecordHoldingTheLastCharacter)
{
    RecordingRuleSetFacade::Answer(kSuccess, false);
    ASSERT_NO_FATAL_FAILURE(SelectText(fStory, 14, 8));  // from Sofa (TB-100) into Lamp (TB-200)
    EXPECT_EQ(Suite()->UpdateSelectedRules(), kSuccess);
    EXPECT_EQ(RecordingRuleSetFacade::Reapplied(),
              (std::vector<RecordingRuleSetFacade::Reapply>{{fStory->GetUIDRef().GetUID(), RangeData(19, 27)}}));
}

TEST_F(TBRulesSuiteTextCSBTest, PlacingRecordsAtTheSelectionAnswersPopulatesResult)
{
    const UIDRef view = MakeListedView();
    ASSERT_NE(view, UIDRef::gNull);
    ITBProductGroupWrapper* all = fListedProducts->get();

    // A caret before the final paragraph mark: the catalogue placed a second time.
    const int32 before = fStory->TotalLength();
    ASSERT_NO_FATAL_FAILURE(SelectText(fStory, before - 1, 0));
    ASSERT_TRUE(Suite()->CanPlaceDataUsingRules());
    EXPECT_EQ(Suite()->PlaceDataUsingRules(view, all), kSuccess);
    EXPECT_GT(fStory->TotalLength(), before);
    EXPECT_EQ(Ranges(kTrue).size(), 2u) << "a second top-level record range";
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());

    // Without a rule set nothing is placed; the failure is answered, and as it comes with no
    // text to show, no alert is shown.
    ASSERT_EQ(Facade()->ProcessSetAppliedRuleSetCmd(WideString()), kSuccess);
    const int32 placed = fStory->TotalLength();
    const ErrorCode result = Suite()->PlaceDataUsingRules(view, all);
    EXPECT_NE(result, kSuccess);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), result);
    EXPECT_EQ(fStory->TotalLength(), placed);
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());
}

}  // namespace
