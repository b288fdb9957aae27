// The bank's formatting-rule assets follow the document's rules at every refresh: kept while
// a rule is unchanged, captured again (a group as its members) when it changed, dropped with
// the rule; a rule that cannot be placed leaves bank and document as they were.

#include "VersionRecordsFixture.h"

#include "../RuleSnippet.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IHierarchy.h"
#include "layout/PageItemCommandUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/ObjectModel.h"

namespace {

class RuleAssetsTest : public VersionRecordsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VersionRecordsTest::SetUp());
        Add({"DE1", "Lampe", "DE", "1", "1"});
    }
    InterfacePtr<ITBFormattingRulesMgr> Rules() const
    {
        return InterfacePtr<ITBFormattingRulesMgr>(fDocument, IID_ITBFORMATTINGRULESMGR);
    }
    // A rule made from new frames on the first page, which then go; two frames make a group.
    void MakeRule(const char* name, int32 frames)
    {
        UIDList items(fDocument.GetDataBase());
        for (int32 i = 0; i < frames; ++i) items.Append(PageItemOnFirstPage(i).GetUID());
        UIDRef made = items.GetRef(0);
        if (frames > 1) {
            InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(items));
            ASSERT_EQ(CmdUtils::ProcessCommand(group), kSuccess);
            made = group->GetItemListReference().GetRef(0);
        }
        ASSERT_EQ(Rules()->ProcessNewRuleFromPageItemCmdSequence(WideString(name), UIDList(made), nullptr), kSuccess);
        InterfacePtr<ICommand> remove(PageItemCommandUtils::CreateDeleteCmd(UIDList(made)));
        ASSERT_EQ(CmdUtils::ProcessCommand(remove), kSuccess);
    }
    VersionFrameCollectionPtr Asset(const char* name) const
    {
        return Data()->GetAssetBank().FindFomattingRuleAssetByName(PMString(name));
    }
    std::string Assets() const
    {
        std::string text;
        for (const auto& [name, collection] : Data()->GetAssetBank().fFormattingRuleAssets)
            text += Text(name) + ":" + std::to_string(collection->fFrames.size()) + " ";
        return text;
    }
    int32 ItemsOnFirstPage() const
    {
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        const UIDRef layer = PageItemUtils::GetPageItemParent(UIDRef(fDocument.GetDataBase(), pages->GetNthPageUID(0)));
        InterfacePtr<IHierarchy> hierarchy(layer, IID_IHIERARCHY);
        return hierarchy->GetChildCount();
    }
};

TEST_F(RuleAssetsTest, ChangedRulesAreCapturedAgainAndUnchangedOnesKeptWithoutACommand)
{
    MakeRule("Card", 1);
    MakeRule("Pair", 2);
    const int32 items = ItemsOnFirstPage();
    int32 steps = Steps();
    Refresh();
    ASSERT_EQ(Error(), "");
    EXPECT_EQ(Assets(), "Card:1 Pair:2 ") << "a rule placing as a group is stored as its members";
    EXPECT_EQ(Steps(), steps + 1) << "one modify command";
    EXPECT_EQ(ItemsOnFirstPage(), items) << "what was placed to capture is gone again";
    const VersionFrameCollectionPtr card = Asset("Card"), pair = Asset("Pair");
    ASSERT_TRUE(card && pair);
    EXPECT_FALSE(card->fFrames[0]->fSnippet.empty());
    EXPECT_TRUE(card->fTime.IsValid());
    EXPECT_EQ(pair->fFrames[0]->fStackingIndex, 1);
    EXPECT_EQ(pair->fFrames[1]->fStackingIndex, 2);

    steps = Steps();
    Refresh();
    EXPECT_EQ(Steps(), steps) << "unchanged rules process no command";
    EXPECT_EQ(Asset("Card"), card);
    EXPECT_EQ(Asset("Pair"), pair);

    // A rule whose stamp no longer matches its asset is captured anew; the other stays.
    card->fTime = IDTime::FromUnixTime(1);
    Refresh();
    EXPECT_NE(Asset("Card"), card);
    EXPECT_EQ(Asset("Pair"), pair);
    EXPECT_EQ(Steps(), steps + 1);

    // A deleted rule drops its asset, the count telling; undo brings the asset back.
    ASSERT_EQ(Rules()->P_ProcessDeleteRulesCmd(K2Vector<WideString>{WideString("Card")}), kSuccess);
    steps = Steps();
    Refresh();
    EXPECT_EQ(Assets(), "Pair:2 ");
    EXPECT_EQ(Asset("Pair"), pair);
    EXPECT_EQ(Steps(), steps + 1);
    Undo();
    EXPECT_EQ(Assets(), "Card:1 Pair:2 ");

    // A renamed rule is stored under its new name, the old one dropped.
    Redo();
    InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
    InterfacePtr<ITBRuleData> current(Rules()->P_GetRuleUIDRef(WideString("Pair")), IID_ITBRULEDATA);
    ASSERT_TRUE(data && current);
    data->Copy(current);
    const WideString renamed("Twins");
    ASSERT_EQ(Rules()->P_ProcessUpdateRuleDataCmd(::GetUIDRef(current), data, &renamed), kSuccess);
    Refresh();
    EXPECT_EQ(Assets(), "Twins:2 ");
}

TEST_F(RuleAssetsTest, ARuleThatCannotBePlacedIsTheRefreshsErrorAndChangesNothing)
{
    MakeRule("Card", 1);
    Refresh();
    ASSERT_EQ(Error(), "");
    const VersionFrameCollectionPtr card = Asset("Card");
    ASSERT_TRUE(card);

    UIDRef broken;
    ASSERT_EQ(Rules()->P_ProcessNewRuleCmd(WideString("Broken"), &broken), kSuccess);
    InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
    data->Copy(InterfacePtr<ITBRuleData>(broken, IID_ITBRULEDATA));
    ASSERT_TRUE(SetRuleSnippet(data.get(), "not a snippet"));
    ASSERT_EQ(Rules()->P_ProcessUpdateRuleDataCmd(broken, data, nullptr), kSuccess);
    card->fTime = IDTime::FromUnixTime(1);
    const int32 items = ItemsOnFirstPage();
    const int32 steps = Steps();
    Refresh();
    EXPECT_NE(Error(), "");
    EXPECT_EQ(Assets(), "Card:1 ");
    EXPECT_EQ(Asset("Card"), card) << "the changed rule's new capture was taken back too";
    EXPECT_EQ(ItemsOnFirstPage(), items);
    EXPECT_EQ(Steps(), steps);
}

}  // namespace
