// The population of dropped items: a lone frame's outermost group populated at the next
// idle run, several items as dropped, the smallest part of the selection that holds it,
// groups of a shift-drop taking a part each, and a failure told to the user and to a
// caller that runs the drop at once.

#include "ProductTemplateFixture.h"

#include "ITBProductPopulation.h"
#include "ITBTagUtils.h"
#include "TBIdleTaskManager.h"
#include "TBPostLibraryDragIdler.h"

#include "layout/DocumentManager.h"
#include "layout/PageItemCommandUtils.h"

#include "objectmodel/Boss.h"
#include "user/HeadlessUser.h"
#include "user/ModifierKeys.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A drop is queued as an idle process and does nothing until the host's idle run, after which the
// tests read what each frame shows. `Selected` marks records in one group of three, and `Queue`
// hands that tree and the dropped items to the process. The process looks for the smallest node
// holding the selection and populates from there, so the record that appears need not be the one
// selected. The last test goes through `Paginate` instead, which does the same work at once and
// also returns its messages.
class TBPostLibraryDragIdlerTest : public ProductTemplateFixture {
protected:
    TBPostLibraryDragIdlerTest() : ProductTemplateFixture("librarydrop") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProductTemplateFixture::SetUp());
        ASSERT_NO_FATAL_FAILURE(BuildTemplate({"<<Name>>", "<<Price>>", "<<Name>>"}));
    }
    // The project's records `selected` of a top-level group holding all three.
    ITBProductGroupWrapper* Selected(const std::vector<int32>& selected)
    {
        ITBProductGroupWrapper* top = Group({0, 1, 2});
        for (const int32 i : selected) top->GetByIndex(static_cast<uint32>(i))->SetSelected(kTrue);
        return top;
    }
    // Queueing only registers the work. The caller has to run the idle loop before it looks at the
    // frames.
    void Queue(const UIDList& items, ITBProductGroupWrapper* wrapper)
    {
        ITBIdleProcess* idler =
            Utils<ITBProductPopulation>()->NewLibraryDropProcess(items, wrapper, ::GetUIDRef(fProject.get()));
        ASSERT_TRUE(TBIdleTaskManager::AddIdler(idler));
    }
    // The alerts since the record was last cleared. A test that counts them clears the record
    // first if its set-up may have raised some.
    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(event.fText.GetUTF8String());
        return texts;
    }
};

TEST_F(TBPostLibraryDragIdlerTest, ALoneFrameInAGroupPopulatesTheGroupAtTheNextIdleRun)
{
    GroupFrames({0, 1});
    // Only frame 0 is dropped, but it is grouped with frame 1, so both are filled. Record 1 is
    // selected, yet the start is its parent, whose first record is Lamp at 49.90.
    Queue(Items({0}), Selected({1}));
    EXPECT_EQ(Drawn(0), "[]") << "not before the idle run";
    fHost->RunIdle();
    // The selected record's parent is populated: its first record fills the template.
    EXPECT_EQ(Drawn(0), "[Lamp]");
    EXPECT_EQ(Drawn(1), "[49.90]");
    EXPECT_EQ(Drawn(2), "[]") << "outside the group";
    // Both frames must be empty after one Undo, so filling the group counts as a single step for
    // the user.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Drawn(0), "[]") << "one step";
    EXPECT_EQ(Drawn(1), "[]");
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(TBPostLibraryDragIdlerTest, SeveralItemsArePopulatedAsDropped)
{
    GroupFrames({0, 1});
    // Frame 1 is in a group with frame 0 and frame 2 is not. With two items dropped the group is
    // not widened to, so frame 0 stays empty while the other two show the third record.
    Queue(Items({1, 2}), Product(2));
    fHost->RunIdle();
    EXPECT_EQ(Drawn(0), "[]") << "the group is not looked for";
    EXPECT_EQ(Drawn(1), "[20.00]");
    EXPECT_EQ(Drawn(2), "[Chair]");
}

TEST_F(TBPostLibraryDragIdlerTest, TheStartIsTheSmallestPartOfTheTreeThatHoldsTheSelection)
{
    using Idler = TBPostLibraryDragIdler;
    ITBProductGroupWrapper* one = Selected({1});
    EXPECT_EQ(Idler::FindStartPointInProductGroupWrapper(one), one) << "a record's parent";
    // With nothing selected there is no start, and the caller gets nil rather than the top.
    EXPECT_EQ(Idler::FindStartPointInProductGroupWrapper(Selected({})), nullptr);

    // A top level of two groups: a record of each gives the top; a selected group itself.
    ITBProductGroupWrapper* top = Utils<ITBClassFactory>()->NewTopLevelGroupWrapper(fProject.get());
    top->AddRef();
    fProducts.push_back(top);
    // The tree is built by hand to have two levels: the first group holds records 0 and 1, the
    // second holds record 2.
    for (const std::vector<int32>& records : {std::vector<int32>{0, 1}, std::vector<int32>{2}}) {
        ITBProductGroupWrapper* group = Utils<ITBClassFactory>()->NewGroupWrapper(0);
        for (const int32 i : records) {
            ITBProductGroupWrapper* record = Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), Record(i), 0);
            group->Append(record);
        }
        top->Append(group);
    }
    // One selected record gives its own group, and a second one in the other group moves the start
    // up to the node they share.
    top->GetByIndex(0)->GetByIndex(1)->SetSelected(kTrue);
    EXPECT_EQ(Idler::FindStartPointInProductGroupWrapper(top), top->GetByIndex(0));
    top->GetByIndex(1)->GetByIndex(0)->SetSelected(kTrue);
    EXPECT_EQ(Idler::FindStartPointInProductGroupWrapper(top), top);
    // Both records are deselected before the group is selected. Left as they were, they would
    // still pull the start up to the top.
    top->GetByIndex(0)->GetByIndex(1)->SetSelected(kFalse);
    top->GetByIndex(1)->GetByIndex(0)->SetSelected(kFalse);
    top->GetByIndex(1)->SetSelected(kTrue);
    // A selected group is its own start, unlike a selected record, whose start is the parent.
    EXPECT_EQ(Idler::FindStartPointInProductGroupWrapper(top), top->GetByIndex(1));
}

TEST_F(TBPostLibraryDragIdlerTest, AShiftDropGivesEachInnerGroupThePartOfTheSelectionItsTurnComesTo)
{
    // A second template takes the place of the three frames from the set-up: three pairs of name
    // and price, and a seventh frame on its own.
    ASSERT_NO_FATAL_FAILURE(BuildTemplate({"<<Name>>", "<<Price>>", "<<Name>>", "<<Price>>", "<<Name>>", "<<Price>>",
                                           "<<Name>>"}));
    UIDList groups(DB());
    for (const std::vector<int32>& frames : {std::vector<int32>{0, 1}, {2, 3}, {4, 5}})
        groups.Append(GroupFrames(frames).GetUID());
    // The seventh frame joins the outer group directly, so it lies in none of the inner ones.
    groups.Append(fFrames[6].GetUID());
    InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(groups));
    ASSERT_EQ(CmdUtils::ProcessCommand(group), kSuccess);
    // Once the command has been processed its item list gives the new group, and that is the
    // single item dropped.
    const UIDRef card = group->GetItemList()->GetRef(0);
    History()->DiscardHistory(fDocument);

    // Two groups of the selection: Lamp and Desk, then Chair.
    ITBProductGroupWrapper* top = Utils<ITBClassFactory>()->NewTopLevelGroupWrapper(fProject.get());
    top->AddRef();
    fProducts.push_back(top);
    for (const std::vector<int32>& records : {std::vector<int32>{0, 1}, std::vector<int32>{2}}) {
        ITBProductGroupWrapper* part = Utils<ITBClassFactory>()->NewGroupWrapper(0);
        for (const int32 i : records) {
            ITBProductGroupWrapper* record = Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), Record(i), 0);
            record->SetSelected(kTrue);
            part->Append(record);
        }
        top->Append(part);
    }
    // Shift is down from the queueing to the end of the idle run. It is released afterwards
    // because the headless user is shared, and a later drop would otherwise be taken for a
    // shift-drop.
    HeadlessUser::Get().SetModifierKeys(ModifierKeys::kShift);
    Queue(UIDList(card), top);
    fHost->RunIdle();
    HeadlessUser::Get().SetModifierKeys(ModifierKeys::kNone);
    // Parts and inner groups are paired in order. The first part is Lamp and Desk, and its first
    // record fills the first pair; Chair alone fills the second.
    EXPECT_EQ(Drawn(0) + " " + Drawn(1), "[Lamp] [49.90]");
    EXPECT_EQ(Drawn(2) + " " + Drawn(3), "[Chair] [20.00]");
    EXPECT_EQ(Drawn(4) + " " + Drawn(5), "[] []") << "no part left for the third group";
    EXPECT_EQ(Drawn(6), "[Lamp]") << "outside the inner groups: the whole selection";
}

// The drop's document closes before the idle run: the work is dropped and the user told.
TEST_F(TBPostLibraryDragIdlerTest, ADropWhoseDocumentClosedFirstIsDroppedWithAMessage)
{
    Queue(Items({0}), Selected({1}));
    // These references point into the document about to be closed, so they are dropped first, and
    // the document's own reference is reset after the close.
    fFrames.clear();
    ASSERT_EQ(DocumentManager::Get().CloseDocument(fDocument), kSuccess);
    fDocument = UIDRef::gNull;
    // Cleared as late as possible, so that the one message expected below comes from the idle run
    // and not from closing the document.
    HeadlessUser::Get().ClearRecord();
    fHost->RunIdle();
    EXPECT_EQ(Alerts(), (std::vector<std::string>{"The dropped items were not populated: their document was closed first."}));
}

TEST_F(TBPostLibraryDragIdlerTest, AFailedPopulationIsToldToTheUserAndToTheCaller)
{
    // The text is neither an index, a path nor an extreme, so choosing a product for this frame
    // fails and the message can be recognised by the word.
    SetPositionCode(fFrames[2], "sideways");
    HeadlessUser::Get().ClearRecord();
    PMString messages;
    // No idle run is needed: the work is finished when this returns. The caller's text and the
    // single alert must be the same.
    Utils<ITBTagUtils>()->Paginate(Items({2}), Selected({0}), ::GetUIDRef(fProject.get()), messages);
    EXPECT_NE(messages.GetUTF8String().find("sideways"), std::string::npos) << messages.GetUTF8String();
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0], messages.GetUTF8String());

    // A drop that went well says nothing.
    Utils<ITBTagUtils>()->Paginate(Items({0}), Selected({0}), ::GetUIDRef(fProject.get()), messages);
    EXPECT_TRUE(messages.IsEmpty()) << messages.GetUTF8String();
    EXPECT_EQ(Drawn(0), "[Lamp]");
}

}  // namespace
