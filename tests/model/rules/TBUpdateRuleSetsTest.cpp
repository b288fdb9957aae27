// Which rule-set stories an update re-applies, what it counts, and when a frame anchored in
// a rule-set story stands for its whole record.

#include "RuleSetStoryFixture.h"

#include "TBDSVBlackBox.h"
#include "TBUpdateDocumentStats.h"
#include "TBUpdateRuleSets.h"

#include "base/RangeData.h"
#include "commands/CmdUtils.h"
#include "layout/IHierarchy.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "text/TextIDs.h"
#include "text/TextRange.h"
#include "user/HeadlessUser.h"

namespace {

class TBUpdateRuleSetsTest : public RuleSetStoryFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RuleSetStoryFixture::SetUp());
        PMString error;
        ASSERT_EQ(Populate(RangeData(0, 0), error), kSuccess) << error.GetUTF8String();
    }
    std::string UpdateAll()
    {
        TBUpdateDocumentStats stats;
        EXPECT_EQ(TBUpdateRuleSets::UpdateAllRuleSets(fDocument, &stats), kSuccess);
        return stats.GetDocumentMessage().GetUTF8String();
    }
    // A story naming `set`, keeping the view's state with `source` as its data source.
    UIDRef StoryNaming(const char* set, const char* source = nullptr)
    {
        const UIDRef story = NewStory();
        InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
        EXPECT_EQ(facade->ProcessSetAppliedRuleSetCmd(WideString(set)), kSuccess);
        if (source) {
            EXPECT_EQ(facade->StoreBlackBoxData(fView), kSuccess);
            EXPECT_EQ(TBDSVBlackBox::SetDataSourceName(story, WideString(source)), kSuccess);
        }
        return story;
    }
};

TEST_F(TBUpdateRuleSetsTest, AWholeDocumentUpdateCountsChangedStoriesAndNamesWhatIsMissingOnce)
{
    StoryNaming("Deleted");
    StoryNaming("Deleted");
    StoryNaming("Cards", "Nowhere");
    std::string message = UpdateAll();
    EXPECT_EQ(message.find("rule set was updated"), std::string::npos) << "nothing changed: " << message;
    EXPECT_NE(message.find("These rule sets do not exist: Deleted"), std::string::npos) << message;
    EXPECT_EQ(message.find("Deleted, Deleted"), std::string::npos) << message;
    EXPECT_NE(message.find("their data sources are not open: Nowhere"), std::string::npos) << message;

    Record(2)->GetFieldByName(PMString("Name"))->SetContent_Raw(PMString("Wok"));
    Record(2)->CreateRegularFieldsFormattedContent();
    Record(2)->SetTimeStamp(Record(2)->GetTimeStamp() + 100);
    message = UpdateAll();
    EXPECT_NE(message.find("1 rule set was updated."), std::string::npos) << message;
    EXPECT_NE(Text().find("Wok"), std::string::npos) << Text();
    EXPECT_EQ(UpdateAll().find("rule set was updated"), std::string::npos) << "up to date now";
}

// A rule's filter edited so that no rule of the set takes the Kitchen product any more: its
// card goes, and the summary names it as a populate names the products no rule takes.
TEST_F(TBUpdateRuleSetsTest, AProductNoRuleTakesAnyMoreIsNamedWhenItsCardGoes)
{
    ASSERT_NE(Text().find("Pan"), std::string::npos) << Text();
    ChangeRule("Kitchen Card", [](ITBRuleData* data) {
        data->RemoveFilterByIndex(0);
        data->AddFilter(WideString("Category"), ITBDSVFilter::kEquals, WideString("Garden"));
    });
    const std::string message = UpdateAll();
    EXPECT_EQ(Text().find("Pan"), std::string::npos) << Text();
    EXPECT_NE(message.find("TB-300"), std::string::npos) << message;
    EXPECT_NE(message.find("1 rule set was updated."), std::string::npos) << message;
}

// "Update Rules" after a placed record's name outgrew its card, and after the record went from
// its data source: each is placed again, or taken out, as one step, and undo gives back the
// document exactly as it was.
TEST_F(TBUpdateRuleSetsTest, UpdateRulesAfterARecordGrowsOrGoesIsUndoneToTheSameDocument)
{
    CmdUtils::DiscardHistory(DB());
    const std::string before = Dump();
    const std::string longName(600, 'w');
    Record(0)->GetFieldByName(PMString("Name"))->SetContent_Raw(PMString(longName.c_str(), PMString::kDontTranslateDuringCall));
    Record(0)->CreateRegularFieldsFormattedContent();
    Record(0)->SetTimeStamp(Record(0)->GetTimeStamp() + 100);
    ASSERT_EQ(Rules()->UpdateNamedRules({WideString("Living Card")}), kSuccess);
    EXPECT_NE(Text().find(longName), std::string::npos) << Text();
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Dump(), before);

    Record(0)->SetSynchroniseStatus(ITBRecord::kDeleted);
    PMString error;
    ASSERT_EQ(fProject->PurgeDeleted(error), kSuccess) << error.GetUTF8String();
    ASSERT_EQ(Rules()->UpdateNamedRules({WideString("Living Card")}), kSuccess);
    EXPECT_EQ(Text().find("Sofa"), std::string::npos) << Text();
    EXPECT_NE(Text().find("Lamp"), std::string::npos) << Text();
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Dump(), before);
}

TEST_F(TBUpdateRuleSetsTest, FramesOfOneStoryReApplyItOnceAndARangeHandsTheStatisticsOn)
{
    Record(2)->SetTimeStamp(Record(2)->GetTimeStamp() + 100);
    UIDList frames(DB());
    frames.Append(FrameOfStory().GetUID());
    frames.Append(FrameOfStory().GetUID());
    TBUpdateDocumentStats stats;
    ASSERT_EQ(TBUpdateRuleSets::UpdateRuleSetForSplines(frames, &stats), kSuccess);
    const std::string message = stats.GetDocumentMessage().GetUTF8String();
    EXPECT_NE(message.find("1 rule set was updated."), std::string::npos) << message;
    EXPECT_EQ(message.find("formatting rule"), std::string::npos) << "the story's own count only: " << message;

    Record(0)->SetTimeStamp(Record(0)->GetTimeStamp() + 100);
    TBUpdateDocumentStats inRange;
    bool16 changed = kFalse;
    ASSERT_EQ(TBUpdateRuleSets::UpdateRuleSetForTextRange(fStory, 0, fStory->TotalLength(), &changed, &inRange),
              kSuccess);
    EXPECT_TRUE(changed);
    EXPECT_NE(inRange.GetDocumentMessage().GetUTF8String().find("1 formatting rule was updated."), std::string::npos)
        << inRange.GetDocumentMessage().GetUTF8String();

    ASSERT_EQ(Facade()->ProcessSetAppliedRuleSetCmd(WideString()), kSuccess);
    changed = kTrue;
    EXPECT_EQ(TBUpdateRuleSets::UpdateRuleSetForTextRange(fStory, 0, 1, &changed, nullptr), kTBNoRuleSetErr);
    EXPECT_TRUE(changed) << "left alone";
}

// A frame anchored in a rule-set story: an implied rule selection when only its anchor, and
// perhaps one return, stands between a record's markers.
TEST_F(TBUpdateRuleSetsTest, AFrameAnchoredAloneInARecordStandsForTheWholeRecord)
{
    const struct {
        const char* text;
        int32 anchorAt;  // where the object replacement character waits
        bool implied;
        int32 length;
    } cases[] = {
        {"A\xEF\xBF\xBC\rB", 1, true, 4},
        {"A\xEF\xBF\xBC"
         "B",
         1, true, 3},
        {"A\xEF\xBF\xBCxB", 1, false, 0},
        {"\xEF\xBF\xBC\rB", 0, false, 0},
    };
    for (const auto& c : cases) {
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(36, 36, 300, 300), c.text).TextFrame(0, PMRect(36, 400, 100, 450), "");
        const UIDRef document = builder.Build();
        ASSERT_NE(document, UIDRef::gNull);
        InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
        InterfacePtr<ICommand> hang(CmdUtils::CreateCommand(kChangeILGCmdBoss));
        InterfacePtr<IRangeData>(hang, IID_IRANGEDATA)->Set(c.anchorAt, c.anchorAt, 0);
        InterfacePtr<IUIDData>(hang, IID_IUIDDATA)->Set(builder.GetFrame(1));
        hang->SetItemList(UIDList(builder.GetStory(0)));
        ASSERT_EQ(CmdUtils::ProcessCommand(hang), kSuccess);
        // The record: its start before the anchor, its end after the anchor (and the return).
        const int32 end = c.anchorAt + (c.length == 3 ? 1 : 2) + 1;
        // At index 0 no start marker can come first.
        if (c.anchorAt > 0) {
            ASSERT_EQ(Markers()->InsertMarkerCharacter(story, c.anchorAt, ITBRecordMarkerAttrData::eStartMarker,
                                                       nullptr, nullptr),
                      kSuccess);
            ASSERT_EQ(
                Markers()->InsertMarkerCharacter(story, end, ITBRecordMarkerAttrData::eEndMarker, nullptr, nullptr),
                kSuccess);
        }
        InDesign::TextRange range;
        EXPECT_FALSE(TBUpdateRuleSets::IsImpliedRuleSelection(builder.GetFrame(1), range)) << "no rule set yet";
        InterfacePtr<ITBRuleSetFacade> facade(story, IID_ITBRULESETFACADE);
        ASSERT_EQ(facade->ProcessSetAppliedRuleSetCmd(WideString("Cards")), kSuccess);
        EXPECT_EQ(TBUpdateRuleSets::IsImpliedRuleSelection(builder.GetFrame(1), range), c.implied ? kTrue : kFalse)
            << c.text;
        if (c.implied) {
            EXPECT_EQ(range.Start(), c.anchorAt);
            EXPECT_EQ(range.Length(), c.length);
        }
    }
}

}  // namespace
