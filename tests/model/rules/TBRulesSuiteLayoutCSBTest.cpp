// The rules suite of selected page items, reached through the abstract suite as the user
// interface reaches it: what each kind of selection offers, locking, marking, making and
// putting back rules, applying rule sets, and updating placed rules and the rule sets of
// selected text frames run by run.

#include "RulesSuiteFixture.h"

#include "FailingCommand.h"

#include "ITBProductGroupWrapper.h"

#include "layout/LayoutIDs.h"
#include "selection/SelectionIDs.h"
#include "user/HeadlessUser.h"

#include <algorithm>

namespace {

// Adds to the shared fixture two ways to get a placed rule, a quick one that only names it and a
// full one through the rules manager, and a story whose character positions are known.
class TBRulesSuiteLayoutCSBTest : public RulesSuiteFixture {
protected:
    // A page item naming the rule, at `n` on a row of them.
    UIDRef PlacedRule(const char* rule, int32 n = 0, bool locked = false)
    {
        // Frames are 54 wide at steps of 60, so neighbours never overlap: number 0 spans 36 to 90,
        // number 1 spans 96 to 150.
        const UIDRef frame = NewFrame(PMRect(36 + 60 * n, 600, 90 + 60 * n, 650), "Card");
        // Only the name and the lock are set, and the rules manager takes no part. That is enough
        // for tests of what is offered, and it allows names such as "Gone Card".
        NameRule(frame, rule, locked);
        return frame;
    }
    // The rule placed for TB-300 by the rules manager, with its records and view.
    UIDRef PlacedForReal(const char* rule)
    {
        // Goes down two levels, first child of first child. The checks here are EXPECT because a
        // function that returns a value cannot use the ASSERT macros; callers test the result
        // against gNull instead.
        ITBProductGroupWrapper* kitchen = fTop->get()->GetByIndex(0);
        ITBProductGroupWrapper* product = kitchen ? kitchen->GetByIndex(0) : nullptr;
        EXPECT_TRUE(product);
        PMReal x(36.0), y(600.0);
        UIDRef placed;
        PMString error;
        EXPECT_EQ(Rules()->PlaceRule(PMString(rule), fDocument, product, 1, x, y, PMRect::kTopLeft, placed, error),
                  kSuccess)
            << error.GetUTF8String();
        return placed;
    }
    // A deleted item's UID is no longer valid, which is how the tests notice that a frame was
    // deleted or replaced.
    bool Exists(const UIDRef& item) const { return DB()->IsValidUID(item.GetUID()); }

    // One story "one\r<two\rthree>\rfour" (a record around "two\rthree", its markers at 4 and
    // 14) with the rule set "Cards", shown by four frames of one line each: [0, 4), [4, 9),
    // [9, 16), [16, 21).
    std::vector<UIDRef> FourLineStory()
    {
        // 18 characters plus the final paragraph mark make 19, and the two markers bring the story
        // to 21, the end of the last frame's range.
        std::vector<UIDRef> frames{NewFrame(PMRect(300, 36, 500, 56), "one\rtwo\rthree\rfour")};
        InterfacePtr<ITextModel> story(StoryOf(frames[0]));
        // The start marker has to go in first, because position 14 of the end marker already
        // counts it: "three" then occupies 9 to 13, and the end marker lands just before its
        // paragraph mark.
        EXPECT_EQ(Markers()->InsertMarkerCharacter(story, 4, ITBRecordMarkerAttrData::eStartMarker, nullptr, nullptr),
                  kSuccess);
        EXPECT_EQ(Markers()->InsertMarkerCharacter(story, 14, ITBRecordMarkerAttrData::eEndMarker, nullptr, nullptr),
                  kSuccess);
        EXPECT_EQ(InterfacePtr<ITBRuleSetFacade>(story, IID_ITBRULESETFACADE)
                      ->ProcessSetAppliedRuleSetCmd(WideString("Cards")),
                  kSuccess);
        // The further frames get no text of their own but the UID of the first frame's story, so
        // the lines run on through them.
        for (int32 n = 1; n < 4; ++n)
            frames.push_back(NewFrame(PMRect(300, 36 + 30 * n, 500, 56 + 30 * n), "", story->GetUIDRef().GetUID()));
        // Five bounds for four frames, each end being the next start. The tests below rely on
        // these exact positions, so a change in how the lines break is reported here and not as a
        // wrong re-apply range.
        const int32 starts[] = {0, 4, 9, 16, 21};
        for (int32 n = 0; n < 4; ++n) {
            InterfacePtr<IHierarchy> frame(frames[n], IID_IHIERARCHY);
            // The text range belongs to the multi-column frame, which is the first child of the
            // page item and not the item itself.
            InterfacePtr<IMultiColumnTextFrame> text(DB(), frame->GetChildUID(0), IID_IMULTICOLUMNTEXTFRAME);
            EXPECT_EQ(text->GetTextStart(), starts[n]) << "frame " << n;
            EXPECT_EQ(text->GetTextStart() + text->GetTextSpan(), starts[n + 1]) << "frame " << n;
        }
        return frames;
    }
    static std::vector<RecordingRuleSetFacade::Reapply> Reapplied() { return RecordingRuleSetFacade::Reapplied(); }
};

TEST_F(TBRulesSuiteLayoutCSBTest, ATextFrameOffersTheRuleSetOfItsStory)
{
    ASSERT_NO_FATAL_FAILURE(Select({fFrame}));
    EXPECT_TRUE(Suite()->CanPlaceDataUsingRules());
    EXPECT_TRUE(Suite()->CanApplyRuleSet());
    EXPECT_TRUE(Suite()->CanDetachRuleSet());
    EXPECT_TRUE(Suite()->CanUpdateSelectedRules());
    EXPECT_TRUE(Suite()->CanApplyRule()) << "every frame can take a rule";
    EXPECT_FALSE(Suite()->CanQuerySelectedRecordSetsPersistData());
    // The layout suite replaces what the list held: "old" is gone afterwards. The abstract suite
    // only passes the list on.
    K2Vector<WideString> sets{WideString("old")};
    Suite()->GetSelectedRuleSets(sets);
    EXPECT_EQ(sets, (K2Vector<WideString>{WideString("Cards")}));

    const UIDRef plain = NewFrame(PMRect(36, 400, 300, 500), "Plain");
    // Placing needs exactly one frame, while detaching is still offered when just one of the
    // selected stories has a rule set.
    ASSERT_NO_FATAL_FAILURE(Select({fFrame, plain}));
    EXPECT_FALSE(Suite()->CanPlaceDataUsingRules()) << "one frame only";
    EXPECT_TRUE(Suite()->CanDetachRuleSet());
    ASSERT_NO_FATAL_FAILURE(Select({plain}));
    EXPECT_TRUE(Suite()->CanApplyRuleSet());
    EXPECT_FALSE(Suite()->CanDetachRuleSet());
    EXPECT_FALSE(Suite()->CanPlaceDataUsingRules());
    EXPECT_FALSE(Suite()->CanUpdateSelectedRules());
}

TEST_F(TBRulesSuiteLayoutCSBTest, RecordsArePlacedAtTheEndOfTheFramesStoryAndTheAnswerIsPopulates)
{
    const UIDRef view = MakeListedView();
    ASSERT_NE(view, UIDRef::gNull);
    ASSERT_NO_FATAL_FAILURE(Select({fFrame}));
    ASSERT_TRUE(Suite()->CanPlaceDataUsingRules());
    // Measured before placing. In a story of 30 characters the new range would start at 29 and end
    // one before the new length, leaving the final paragraph mark last.
    const int32 before = fStory->TotalLength();
    EXPECT_EQ(Suite()->PlaceDataUsingRules(view, fListedProducts->get()), kSuccess);
    ASSERT_EQ(Ranges(kTrue).size(), 2u) << "a second top-level record range";
    EXPECT_EQ(Ranges(kTrue)[1].Start(), before - 1) << "before the final paragraph mark";
    EXPECT_EQ(Ranges(kTrue)[1].End(), fStory->TotalLength() - 1);

    const UIDRef plain = NewFrame(PMRect(36, 400, 300, 500), "Plain");
    ASSERT_NO_FATAL_FAILURE(Select({plain}));
    EXPECT_EQ(Suite()->PlaceDataUsingRules(view, fListedProducts->get()), kFailure) << "no rule set";
    // "Plain" and its paragraph mark: the refused placement left no text behind.
    EXPECT_EQ(StoryOf(plain)->TotalLength(), 6);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

// The user hears of a card that could not be placed, and the answer says it failed.
TEST_F(TBRulesSuiteLayoutCSBTest, PlacingRecordsWithARuleThatCannotBePlacedFailsAndNamesIt)
{
    const UIDRef view = MakeListedView();
    ASSERT_NE(view, UIDRef::gNull);
    ASSERT_NO_FATAL_FAILURE(BreakRule("Kitchen Card"));
    ASSERT_NO_FATAL_FAILURE(Select({fFrame}));
    // Drops earlier user events, so that the single alert counted below can only come from this
    // placement.
    HeadlessUser::Get().ClearRecord();
    EXPECT_EQ(Suite()->PlaceDataUsingRules(view, fListedProducts->get()), kFailure);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    // Fatal, because the next line reads the first alert.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), "These formatting rules could not be placed: Kitchen Card");
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

TEST_F(TBRulesSuiteLayoutCSBTest, WhatPlacedRulesOfEachKindOffer)
{
    const UIDRef first = PlacedRule("Living Card", 0);
    const UIDRef second = PlacedRule("Kitchen Card", 1);
    const UIDRef locked = PlacedRule("Living Card", 2, true);
    const UIDRef anchored = PlacedRule("Living Card", 3);
    // Anchored in a story without a rule set, unlike the next one, which goes into the fixture's
    // story with "Cards". That difference decides whether the rule can be detached by itself.
    ASSERT_NO_FATAL_FAILURE(Anchor(StoryOf(NewFrame(PMRect(36, 400, 300, 500), "Plain")), anchored, 0));
    const UIDRef inRuleSet = PlacedRule("Kitchen Card", 4);
    ASSERT_NO_FATAL_FAILURE(Anchor(fStory, inRuleSet, 22));

    ASSERT_NO_FATAL_FAILURE(Select({first}));
    EXPECT_TRUE(Suite()->CanInspectRule());
    EXPECT_TRUE(Suite()->CanApplyRule());
    UIDRef object;
    EXPECT_EQ(Suite()->GetOneBlackBoxData(object), kSuccess);
    EXPECT_EQ(object, first);

    // Two rules leave no single one to inspect. The action refuses by itself too, even when called
    // without asking its test first.
    ASSERT_NO_FATAL_FAILURE(Select({first, second}));
    EXPECT_FALSE(Suite()->CanInspectRule());
    EXPECT_FALSE(Suite()->CanGetOneBlackBoxData());
    EXPECT_EQ(Suite()->GetOneBlackBoxData(object), kFailure);
    // The caller of a failed action clears the failure before the next one.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);

    ASSERT_NO_FATAL_FAILURE(Select({locked}));
    EXPECT_FALSE(Suite()->CanLockRules());
    EXPECT_TRUE(Suite()->CanUnlockRules());
    EXPECT_FALSE(Suite()->CanUpdateSelectedRules());

    ASSERT_NO_FATAL_FAILURE(Select({anchored}));
    EXPECT_FALSE(Suite()->CanUpdateSelectedRules()) << "anchored rules are updated with their story";
    EXPECT_TRUE(Suite()->CanLockRules());
    EXPECT_FALSE(Suite()->CanUnlockRules());
    // The anchored rule alone offers no update, so the true answer here comes from the frame of
    // the rule-set story.
    ASSERT_NO_FATAL_FAILURE(Select({anchored, fFrame}));
    EXPECT_TRUE(Suite()->CanUpdateSelectedRules()) << "the rule-set story's frame";

    // A rule inside a rule set's story cannot be detached or put back when it is alone, but it can
    // still be named and marked.
    ASSERT_NO_FATAL_FAILURE(Select({inRuleSet}));
    EXPECT_FALSE(Suite()->CanDetachRule());
    EXPECT_FALSE(Suite()->CanPutRulesBack());
    EXPECT_TRUE(Suite()->CanGetSelectedRules());
    EXPECT_TRUE(Suite()->CanMarkForUpdate());
    // One detachable rule is enough for the offer, and the action then covers the whole selection,
    // including the rule that offered nothing alone.
    ASSERT_NO_FATAL_FAILURE(Select({inRuleSet, first}));
    EXPECT_TRUE(Suite()->CanDetachRule());
    EXPECT_EQ(Suite()->DetachRule(), kSuccess);
    EXPECT_TRUE(RuleOf(inRuleSet)->GetRuleName().empty()) << "detached like the other";
    EXPECT_TRUE(RuleOf(first)->GetRuleName().empty());
}

TEST_F(TBRulesSuiteLayoutCSBTest, LockingAndUnlockingAreEachAnUndoStep)
{
    const UIDRef rule = PlacedRule("Living Card");
    const UIDRef other = PlacedRule("Kitchen Card", 1, true);
    // One rule is unlocked and one already locked, so that undo can be checked against a mixed
    // starting state.
    ASSERT_NO_FATAL_FAILURE(Select({rule, other}));
    const int32 steps = UndoSteps();
    EXPECT_EQ(Suite()->LockRules(), kSuccess);
    EXPECT_TRUE(RuleOf(rule)->IsLocked());
    EXPECT_TRUE(RuleOf(other)->IsLocked());
    EXPECT_EQ(RuleOf(rule)->GetRuleName(), WideString("Living Card"));
    // Two rules, but a single step: the user takes back the whole action at once.
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(Suite()->UnlockRules(), kSuccess);
    EXPECT_FALSE(RuleOf(rule)->IsLocked());
    EXPECT_FALSE(RuleOf(other)->IsLocked());
    EXPECT_EQ(UndoSteps(), steps + 2);

    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_TRUE(RuleOf(rule)->IsLocked());
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_FALSE(RuleOf(rule)->IsLocked());
    // Undo restores each rule's own earlier state; it does not simply unlock both.
    EXPECT_TRUE(RuleOf(other)->IsLocked()) << "as it was before";
}

TEST_F(TBRulesSuiteLayoutCSBTest, AMarkedRuleIsFoundChanged)
{
    const UIDRef placed = PlacedForReal("Kitchen Card");
    ASSERT_NE(placed, UIDRef::gNull);
    InterfacePtr<ITBRuleFacade> facade(placed, IID_ITBRULEFACADE);
    // Only the one bit is tested before marking, whereas afterwards the whole status must equal
    // it, so no other status may be set.
    EXPECT_EQ(facade->ComputeStatus(nullptr) & ITBRuleFacade::kRuleStatusRuleChanged, 0);
    ASSERT_NO_FATAL_FAILURE(Select({placed}));
    EXPECT_EQ(Suite()->MarkForUpdate(), kSuccess);
    EXPECT_EQ(facade->ComputeStatus(nullptr), ITBRuleFacade::kRuleStatusRuleChanged);
}

TEST_F(TBRulesSuiteLayoutCSBTest, ANewRuleIsMadeOfTheSelectionOnlyWhenThereIsOne)
{
    const int32 before = Rules()->P_GetRuleCount();
    // Calls the concrete suite directly with no selection, so the action's own refusal is tested,
    // without its Can test in front of it.
    EXPECT_EQ(Unselected(kLayoutSuiteBoss)->CreateNewRuleFromSelection(), kFailure);
    EXPECT_EQ(Rules()->P_GetRuleCount(), before);

    const UIDRef frame = NewFrame(PMRect(36, 400, 300, 500), "New card");
    ASSERT_NO_FATAL_FAILURE(Select({frame}));
    EXPECT_TRUE(Suite()->CanCreateNewRuleFromSelection());
    EXPECT_EQ(Suite()->CreateNewRuleFromSelection(), kSuccess);
    ASSERT_EQ(Rules()->P_GetRuleCount(), before + 1);
    K2Vector<WideString> names;
    Rules()->P_GetRulesList(names);
    // Takes the last name in the list as the new rule's. A count of 1 means that no existing rule
    // shares it.
    EXPECT_EQ(std::count(names.begin(), names.end(), names.back()), 1) << "a name of its own";
}

TEST_F(TBRulesSuiteLayoutCSBTest, PuttingBackMakesAGoneRuleAgainAndDeletesTheFrameOnlyOnceItIsSafe)
{
    const UIDRef gone = PlacedRule("Gone Card", 0);
    const UIDRef living = PlacedRule("Living Card", 1);
    ASSERT_NO_FATAL_FAILURE(Select({gone, living}));
    ASSERT_TRUE(Suite()->CanPutRulesBack());
    // Kept to show later that the living rule was really rewritten, since its name alone would
    // look the same either way.
    const uint64 stamp = RuleData("Living Card")->GetTimeStamp();
    {
        // The first frame's delete fails: it stays; the second is still put back.
        FailingCommand refuse(kDeleteCmdBoss, 1);
        // One failure makes the whole answer a failure, yet it does not stop the loop: "Living
        // Card" comes second and is still finished.
        EXPECT_EQ(Suite()->PutRulesBack(), kFailure);
    }
    EXPECT_NE(Rules()->P_GetRuleUIDRef(WideString("Gone Card")), UIDRef::gNull) << "made again from the frame";
    // The rule was saved before the delete was tried, so a refused delete costs nothing: the frame
    // is still there and the rule exists again.
    EXPECT_TRUE(Exists(gone));
    EXPECT_FALSE(Exists(living));
    EXPECT_NE(RuleData("Living Card")->GetTimeStamp(), stamp) << "the rule took the frame's content";
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);

    ASSERT_NO_FATAL_FAILURE(Select({gone}));
    // The refusing object went out of scope with its block, so this time the delete goes through
    // and the frame disappears.
    EXPECT_EQ(Suite()->PutRulesBack(), kSuccess);
    EXPECT_FALSE(Exists(gone));
}

TEST_F(TBRulesSuiteLayoutCSBTest, SelectedRulesAreNamedOnceEach)
{
    ASSERT_NO_FATAL_FAILURE(
        Select({PlacedRule("Living Card", 0), PlacedRule("Kitchen Card", 1), PlacedRule("Living Card", 2)}));
    K2Vector<WideString> names{WideString("old")};
    Suite()->GetSelectedRules(names);
    // "Living Card" is selected twice but listed once, at the place of its first appearance.
    EXPECT_EQ(names, (K2Vector<WideString>{WideString("Living Card"), WideString("Kitchen Card")}));
}

TEST_F(TBRulesSuiteLayoutCSBTest, ARuleSetIsAppliedOncePerStory)
{
    const std::vector<UIDRef> frames = FourLineStory();
    const UIDRef other = NewFrame(PMRect(36, 400, 300, 500), "Other");
    // Three frames but only two stories, as the first and the last belong to the same one.
    ASSERT_NO_FATAL_FAILURE(Select({frames[0], other, frames[2]}));
    // Set to refuse nothing, it serves as a counter of the commands that pass.
    FailingCommand count(kTBFormattingRulesSetAppliedRuleSetCmdBoss, 0);
    EXPECT_EQ(Suite()->ApplyRuleSet(WideString("Sets")), kSuccess);
    EXPECT_EQ(count.Seen(), 2);
    EXPECT_EQ(InterfacePtr<ITBRuleSetFacade>(StoryOf(frames[0]), IID_ITBRULESETFACADE)->GetAppliedRuleSet(),
              WideString("Sets"));
    EXPECT_EQ(InterfacePtr<ITBRuleSetFacade>(StoryOf(other), IID_ITBRULESETFACADE)->GetAppliedRuleSet(),
              WideString("Sets"));
    EXPECT_EQ(Suite()->DetachRuleSet(), kSuccess);
    // Detaching uses the same command, again once per story: two more on top of the two for
    // applying.
    EXPECT_EQ(count.Seen(), 4);
    EXPECT_FALSE(Suite()->CanDetachRuleSet());
}

TEST_F(TBRulesSuiteLayoutCSBTest, ThePlacedRuleIsUpdatedBeforeTheStorysRuleSet)
{
    const UIDRef placed = PlacedForReal("Kitchen Card");
    ASSERT_NE(placed, UIDRef::gNull);
    // The text frame is selected first on purpose, so the order checked below cannot come from the
    // selection order.
    ASSERT_NO_FATAL_FAILURE(Select({fFrame, placed}));
    ASSERT_TRUE(Suite()->CanUpdateSelectedRules());
    bool placedAgainFirst = false;
    RecordingRuleSetFacade::Answer(kSuccess, false);
    // Runs during the re-apply. Updating a placed rule replaces its frame, so by then the old UID
    // must already be invalid.
    RecordingRuleSetFacade::OnReapply([&] { placedAgainFirst = !Exists(placed); });
    EXPECT_EQ(Suite()->UpdateSelectedRules(), kSuccess);
    EXPECT_TRUE(placedAgainFirst) << "the placed rule was replaced before the re-apply";
    ASSERT_EQ(Reapplied().size(), 1u);
    EXPECT_EQ(Reapplied()[0].fStory, fStory->GetUIDRef().GetUID());
}

TEST_F(TBRulesSuiteLayoutCSBTest, TouchingFramesOfAStoryAreReappliedTogetherToTheEndOfTheirLastRecord)
{
    const std::vector<UIDRef> frames = FourLineStory();
    const UID story = StoryOf(frames[0])->GetUIDRef().GetUID();
    RecordingRuleSetFacade::Answer(kSuccess, false);
    using Reapply = RecordingRuleSetFacade::Reapply;

    // The second frame ends inside the record: the run goes on to its end marker.
    ASSERT_NO_FATAL_FAILURE(Select({frames[1], frames[0]}));
    EXPECT_EQ(Suite()->UpdateSelectedRules(), kSuccess);
    EXPECT_EQ(Reapplied(), (std::vector<Reapply>{{story, RangeData(0, 15)}}));

    // The recorded calls pile up until they are reset, and the answer is set again after each
    // reset.
    RecordingRuleSetFacade::Reset();
    RecordingRuleSetFacade::Answer(kSuccess, false);
    // [4, 9) grows to [4, 15) as before, but the last frame starts at 16. The one character
    // between them keeps the runs apart.
    ASSERT_NO_FATAL_FAILURE(Select({frames[3], frames[1]}));
    EXPECT_EQ(Suite()->UpdateSelectedRules(), kSuccess);
    EXPECT_EQ(Reapplied(), (std::vector<Reapply>{{story, RangeData(4, 15)}, {story, RangeData(16, 21)}}))
        << "apart: one call each";

    // Another story: a call of its own. A failing re-apply is answered once all were tried.
    RecordingRuleSetFacade::Reset();
    RecordingRuleSetFacade::Answer(0x53500, false);
    // [9, 16) and [16, 21) touch and become [9, 21). The run begins inside the record, and its
    // start is not moved back to the start marker.
    ASSERT_NO_FATAL_FAILURE(Select({frames[3], fFrame, frames[2]}));
    EXPECT_EQ(Suite()->UpdateSelectedRules(), 0x53500);
    const UID main = fStory->GetUIDRef().GetUID();
    // Stories are handled in order of UID, not of selection. UIDs are given out at run time, so
    // either order can be the right one.
    const std::vector<Reapply> expected =
        main.Get() < story.Get() ? std::vector<Reapply>{{main, RangeData(0, 30)}, {story, RangeData(9, 21)}}
                                 : std::vector<Reapply>{{story, RangeData(9, 21)}, {main, RangeData(0, 30)}};
    // Both calls are recorded although the first one already failed.
    EXPECT_EQ(Reapplied(), expected);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), 0x53500);
}

}  // namespace
