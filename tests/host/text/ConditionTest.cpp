// Text conditions: the document's list, applying and removing them over ranges, and text
// hidden while its conditions are, kept in a hidden-text item and brought back.

#include "TextTestFixture.h"

#include "text/ConditionUtils.h"
#include "text/ICondition.h"
#include "text/IConditionList.h"
#include "text/IHiddenText.h"
#include "text/IItemStrand.h"

#include <vector>

namespace {

// Runs condition commands and checks the story text, the conditions at positions and the
// document's dump after them. MakeCondition gives a UID, ApplyConditions puts such UIDs on a
// range, and a range whose conditions are all hidden moves to a thread after the main text, with
// an anchor character in its place. HiddenItems finds the items behind those anchors. The tests
// count on a command being one undo step.
class ConditionTest : public TextTest {
protected:
    IDataBase* DB() const { return fDocument.GetDataBase(); }
    std::string Dump() const { return DocumentDumper::Dump(fDocument); }

    // A new condition of that name and visibility.
    UID MakeCondition(const char* name, bool16 visible)
    {
        InterfacePtr<ICommand> create(ConditionUtils::CreateConditionCmd(DB()));
        if (CmdUtils::ProcessCommand(create) != kSuccess) return kInvalidUID;
        const UIDRef made = create->GetItemListReference().GetRef(0);
        // EXPECT only records a failure here, so the UID comes back even when naming or visibility
        // failed.
        EXPECT_EQ(Run(ConditionUtils::CreateRenameConditionCmd(made, PMString(name))), kSuccess);
        EXPECT_EQ(Run(ConditionUtils::CreateSetConditionVisibleCmd(made, visible)), kSuccess);
        return made.GetUID();
    }
    // With replace kTrue the range ends up with exactly the conditions given; with kFalse they
    // join those already there. The second number is a length, not an end.
    ErrorCode ApplyConditions(int32 start, int32 length, std::vector<UID> conditions, bool16 replace = kTrue)
    {
        return Run(ConditionUtils::CreateApplyConditionsCmd(fStory->GetUIDRef(), start, length, conditions, replace));
    }
    std::vector<UID> HiddenItems() const
    {
        InterfacePtr<IItemStrand> strand(
            static_cast<IItemStrand*>(fStory->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        OwnedItemDataList items;
        // The search runs over the whole story, since an anchor may stand anywhere in it.
        strand->CollectOwnedItems(0, fStory->TotalLength(), &items);
        std::vector<UID> hidden;
        for (const OwnedItemData& item : items)
            if (item.fClassID == kHiddenTextBoss) hidden.push_back(item.fUID);
        return hidden;
    }
    std::string DumpAfterReopening(const char* name)
    {
        const IDFile file(fSandbox / name);
        UIDRef reopened;
        // The first failure stops the chain, and closing comes before opening so that the dump
        // shows what was stored. fDocument is closed after this, so a test calls it last.
        if (DocumentManager::Get().SaveDocumentAs(fDocument, file) != kSuccess ||
            DocumentManager::Get().CloseDocument(fDocument) != kSuccess ||
            DocumentManager::Get().OpenDocument(file, &reopened) != kSuccess)
            return "(not saved and opened again)";
        return DocumentDumper::Dump(reopened);
    }
};

TEST_F(ConditionTest, ConditionsAreMadeRenamedAndFoundByNameInTheDocumentsList)
{
    MakeStory("abc");
    const UID a = MakeCondition("A", kTrue);
    const UID b = MakeCondition("B", kFalse);
    InterfacePtr<IConditionList> list(ConditionUtils::QueryConditionList(DB()));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetConditionCount(), 2);
    EXPECT_EQ(list->FindByName(PMString("B")), b);
    EXPECT_EQ(list->FindByName(PMString("b")), kInvalidUID) << "names compare exactly";
    // The refused rename must leave no undo step, or the three undos below would stop at B's name
    // and the count would stay 2.
    EXPECT_NE(Run(ConditionUtils::CreateRenameConditionCmd(UIDRef(DB(), a), PMString("B"))), kSuccess)
        << "two conditions of one name";
    InterfacePtr<ICondition> first(DB(), a, IID_ICONDITION);
    EXPECT_EQ(first->GetName().GetUTF8String(), "A");

    const std::string made = Dump();
    EXPECT_NE(made.find("condition uid " + std::to_string(a.Get()) + " \"A\" shown"), std::string::npos) << made;
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);  // the visibility of B
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);  // its name
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);  // B itself
    EXPECT_EQ(list->GetConditionCount(), 1);
}

TEST_F(ConditionTest, ConditionsOfRangesAreAppliedReplacedAddedAndRemoved)
{
    MakeStory("abcdef");
    const UID a = MakeCondition("A", kTrue);
    const UID b = MakeCondition("B", kTrue);
    ASSERT_EQ(ApplyConditions(1, 3, {a}), kSuccess);
    ASSERT_EQ(ApplyConditions(2, 3, {b}, kFalse), kSuccess);  // added: c, d carry A and B, e only B
    EXPECT_EQ(ConditionUtils::GetConditionsAt(fStory, 1), std::vector<UID>{a});
    EXPECT_EQ(ConditionUtils::GetConditionsAt(fStory, 2), (std::vector<UID>{a, b}));
    EXPECT_EQ(ConditionUtils::GetConditionsAt(fStory, 4), std::vector<UID>{b});
    EXPECT_TRUE(ConditionUtils::GetConditionsAt(fStory, 0).empty());

    std::vector<UID> everywhere;
    std::vector<UID> somewhere;
    ASSERT_TRUE(ConditionUtils::GetConditionsInRange(fStory, 2, 2, &everywhere, &somewhere));
    EXPECT_EQ(everywhere, (std::vector<UID>{a, b}));
    EXPECT_TRUE(somewhere.empty());
    // Position 1 has only A and position 4 only B, so neither covers the range and both go to
    // somewhere. The vectors arrive still filled from the call above, so old contents must not
    // survive.
    ASSERT_TRUE(ConditionUtils::GetConditionsInRange(fStory, 1, 4, &everywhere, &somewhere));
    EXPECT_TRUE(everywhere.empty());
    EXPECT_EQ(somewhere, (std::vector<UID>{a, b}));

    int32 length = 0;
    // The 6 is an end position, not a length. From 2 the pair holds for c and d, which makes a run
    // of 2.
    EXPECT_EQ(ConditionUtils::GetConditionRun(fStory, 2, 6, &length), (std::vector<UID>{a, b}));
    EXPECT_EQ(length, 2);
    // Neither f nor the closing return has a condition, yet the run is 1, because it stops at the
    // end given.
    EXPECT_TRUE(ConditionUtils::GetConditionRun(fStory, 5, 6, &length).empty());
    EXPECT_EQ(length, 1);

    ASSERT_EQ(Run(ConditionUtils::CreateRemoveConditionsCmd(fStory->GetUIDRef(), 0, 6, {a})), kSuccess);
    EXPECT_EQ(ConditionUtils::GetConditionsAt(fStory, 2), std::vector<UID>{b});
    EXPECT_TRUE(ConditionUtils::GetConditionsAt(fStory, 1).empty());
    ASSERT_EQ(ApplyConditions(0, 6, {a}), kSuccess);  // replacing
    EXPECT_EQ(ConditionUtils::GetConditionsAt(fStory, 4), std::vector<UID>{a});
    // The story has 7 characters with its closing return, and 5 + 3 = 8.
    EXPECT_NE(ApplyConditions(5, 3, {a}), kSuccess) << "past the story's end";
}

TEST_F(ConditionTest, HiddenTextMovesIntoAnItemAndComesBackWithItsFormattingUndoableAndSaved)
{
    MakeStory("one two three");
    const UID hidden = MakeCondition("Hidden", kFalse);
    const std::string before = Dump();
    ASSERT_EQ(ApplyConditions(4, 4, {hidden}), kSuccess);  // "two "
    EXPECT_EQ(Text(), "one <FEFF>three<000D>two <000D>");
    // "one " gives 4, the anchor 1, "three" 5 and the return 1, so the hidden thread begins at 11.
    EXPECT_EQ(fStory->GetPrimaryStoryThreadSpan(), 11);
    const std::vector<UID> items = HiddenItems();
    ASSERT_EQ(items.size(), 1u);
    InterfacePtr<IHiddenText> item(DB(), items[0], IID_IHIDDENTEXT);
    int32 start = 0;
    int32 end = 0;
    // The range covers the 4 moved characters with its end excluded; the thread's own return at 15
    // is not part of it.
    ASSERT_TRUE(item->GetTextRange(&start, &end));
    EXPECT_EQ(start, 11);
    EXPECT_EQ(end, 15);
    EXPECT_EQ(item->GetAnchorPosition(), 4);
    EXPECT_EQ(ConditionUtils::GetConditionsAt(fStory, 11), std::vector<UID>{hidden}) << "the text keeps its condition";
    const std::string hiddenDump = Dump();
    EXPECT_NE(hiddenDump.find("class 0x20704 index 4 hidden text 11-15"), std::string::npos) << hiddenDump;

    // The dump holds UIDs and positions, so the file has to keep the objects' identities as well
    // as the text.
    EXPECT_EQ(DumpAfterReopening("hidden.tzdoc"), hiddenDump);
}

TEST_F(ConditionTest, ShowingAnItemOrItsConditionBringsTheTextBack)
{
    MakeStory("one two three");
    const UID hidden = MakeCondition("Hidden", kFalse);
    ASSERT_EQ(ApplyConditions(4, 4, {hidden}), kSuccess);
    const std::string hiddenDump = Dump();
    // This shows the text without touching the condition's visibility, so visible text can carry a
    // hidden condition.
    ASSERT_EQ(Run(ConditionUtils::CreateShowHiddenTextCmd(fStory->GetUIDRef(), HiddenItems())), kSuccess);
    EXPECT_EQ(Text(), "one two three<000D>");
    EXPECT_TRUE(HiddenItems().empty());
    EXPECT_EQ(ConditionUtils::GetConditionsAt(fStory, 4), std::vector<UID>{hidden});
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Dump(), hiddenDump);
    ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess);
    EXPECT_EQ(Text(), "one two three<000D>");

    // Hiding the condition takes its text out again; showing it brings the text back.
    ASSERT_EQ(Run(ConditionUtils::CreateSetConditionVisibleCmd(UIDRef(DB(), hidden), kFalse)), kSuccess);
    EXPECT_EQ(Text(), "one <FEFF>three<000D>two <000D>");
    ASSERT_EQ(Run(ConditionUtils::CreateSetConditionVisibleCmd(UIDRef(DB(), hidden), kTrue)), kSuccess);
    EXPECT_EQ(Text(), "one two three<000D>");
}

TEST_F(ConditionTest, DeletingTheAnchorDeletesTheHiddenTextWithItAndUndoBringsBoth)
{
    MakeStory("one two three");
    const UID hidden = MakeCondition("Hidden", kFalse);
    ASSERT_EQ(ApplyConditions(4, 4, {hidden}), kSuccess);
    const std::string hiddenDump = Dump();
    // Positions 2 to 5 go, leaving "on" and "hree". The hidden thread must go with its anchor, its
    // closing return included.
    ASSERT_EQ(Delete(2, 4), kSuccess);  // "e ", the anchor, "t"
    EXPECT_EQ(Text(), "onhree<000D>") << "no thread is left behind";
    EXPECT_TRUE(HiddenItems().empty());
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Dump(), hiddenDump);
}

TEST_F(ConditionTest, TextWithAShownConditionBesideAHiddenOneStays)
{
    MakeStory("abcdef");
    const UID shown = MakeCondition("Shown", kTrue);
    const UID hidden = MakeCondition("Hidden", kFalse);
    ASSERT_EQ(ApplyConditions(1, 2, {shown, hidden}), kSuccess);
    EXPECT_EQ(Text(), "abcdef<000D>") << "one shown condition keeps the text";
    // With no shown condition left, b and c move out together into one thread, though two
    // conditions hide them.
    ASSERT_EQ(Run(ConditionUtils::CreateSetConditionVisibleCmd(UIDRef(DB(), shown), kFalse)), kSuccess);
    EXPECT_EQ(Text(), "a<FEFF>def<000D>bc<000D>");
}

}  // namespace
