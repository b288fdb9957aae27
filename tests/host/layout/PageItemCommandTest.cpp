// The page-item commands: grouping, deleting with clean-up commands, deleting by UID, stacking
// order, taking out, replacing, moving to a spread, converting to frames, showing, hiding and
// locking; object styles, fills and shapes; and the page-item type and visibility utilities.

#include "StructureTestFixture.h"

#include "base/IDFile.h"
#include "layout/DocumentManager.h"
#include "layout/IFrameList.h"
#include "layout/IObjectStyle.h"
#include "layout/ISwatchList.h"
#include "layout/IFrameType.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IHierarchyCmdData.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageItemTypeUtils.h"
#include "layout/IPageItemVisibilityFacade.h"
#include "layout/ISection.h"
#include "layout/ISectionList.h"
#include "layout/LayoutIDs.h"
#include "layout/PageCommandUtils.h"
#include "layout/PageItemCommandUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/Utils.h"
#include "text/IStoryList.h"

#include <gmock/gmock.h>

using ::testing::HasSubstr;

namespace {

// Lists the children by index, from the back of the stacking order to the front, so the last one
// lies on top. An object without a hierarchy gives an empty list, because the loop condition tests
// the pointer before it asks for a count.
std::vector<UID> Children(const UIDRef& parent)
{
    std::vector<UID> children;
    InterfacePtr<IHierarchy> hierarchy(parent, IID_IHIERARCHY);
    for (int32 i = 0; hierarchy && i < hierarchy->GetChildCount(); ++i) children.push_back(hierarchy->GetChildUID(i));
    return children;
}

// Answers a reference in the item's own database. Its UID is invalid when the item has no
// hierarchy or has been taken out of its parent, so callers look at the UID and not at the
// database.
UIDRef ParentOf(const UIDRef& item)
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    return UIDRef(item.GetDataBase(), hierarchy ? hierarchy->GetParentUID() : kInvalidUID);
}

// Answers -1 when the document has no story list, which keeps that failure apart from a document
// with no stories, where the answer is 0.
int32 ItemTestStoryCount(IDataBase* db)
{
    InterfacePtr<IStoryList> stories(db, db->GetRootUID(), IID_ISTORYLIST);
    return stories ? stories->GetAllTextModelCount() : -1;
}

}  // namespace

// Two pages on two spreads; frames A, B (a text frame) and C on page 1, D on page 2.
class PageItemCommandTest : public StructureTest {
protected:
    // The order of creation is also the stacking order, so the layer starts with A, B, C from back
    // to front. The tests that compare child lists depend on it.
    void SetUp() override
    {
        StructureTest::SetUp();
        fDB = NewDocument(2);
        ASSERT_TRUE(fDB);
        const UIDRef first(fDB, PageAt(fDB, 0));
        fA = Frame(first, PMRect(10, 10, 100, 100));
        fB = Frame(first, PMRect(200, 10, 300, 100), true);
        fC = Frame(first, PMRect(10, 200, 100, 300));
        fD = Frame(UIDRef(fDB, PageAt(fDB, 1)), PMRect(50, 50, 150, 150));
        // A, B and C lie on the same layer of the first spread, so any of them could give it. D
        // lies on the second spread and has another parent.
        fLayer = ParentOf(fA);
    }

    // Keeps the order in which the items are written and drops their database, so every reference
    // has to belong to fDB.
    UIDList Items(std::initializer_list<UIDRef> items) const
    {
        UIDList list(fDB);
        for (const UIDRef& item : items) list.Append(item.GetUID());
        return list;
    }

    IDataBase* fDB = nullptr;
    UIDRef fA, fB, fC, fD;
    UIDRef fLayer;
};

TEST_F(PageItemCommandTest, GroupsTakeTheFrontMembersPlaceAndKeepMembersWhereTheyLie)
{
    const std::string before = DocumentDumper::Dump(fDB);
    const PMRect aBounds = PageItemUtils::GetPasteboardBounds(fA);
    // C is named before A to show that the order of the list does not decide the stacking inside
    // the group.
    const UIDList grouped = RunForItems(PageItemCommandUtils::CreateGroupCmd(Items({fC, fA})));
    ASSERT_EQ(grouped.Length(), 1);
    const UIDRef group = grouped.GetRef(0);
    // The layer went from A, B, C to B, group: the group stands where C stood, its frontmost
    // member, and therefore in front of B.
    EXPECT_EQ(Children(fLayer), (std::vector<UID>{fB.GetUID(), group.GetUID()}));
    EXPECT_EQ(Children(group), (std::vector<UID>{fA.GetUID(), fC.GetUID()})) << "members in stacking order";
    // The bounds are the union of the members: 10, 10, 100, 100 and 10, 200, 100, 300 together
    // give 10, 10, 100, 300.
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(group), PMRect(10, 10, 100, 300));
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(fA), aBounds);
    Utils<IPageItemTypeUtils> types;
    EXPECT_TRUE(types->IsGroup(group));
    const std::string after = DocumentDumper::Dump(fDB);
    EXPECT_THAT(after, HasSubstr("    group uid " + std::to_string(group.GetUID().Get()) +
                                 " bounds 10 10 100 300\n      spline uid " + std::to_string(fA.GetUID().Get())));
    ExpectUndoRedo(fDB, before, after);
    // The undo/redo check ends undone. The walk and the saved file below need the group, so it is
    // made again.
    ASSERT_EQ(CmdUtils::Redo(fDB), kSuccess);

    // Walks follow child order, and so does a document read back from its file.
    UIDList walked(fDB);
    InterfacePtr<IHierarchy> layer(fLayer, IID_IHIERARCHY);
    layer->GetDescendents(&walked, IID_IPAGEITEMVISIBILITY);
    ASSERT_EQ(walked.Length(), 4);
    // A parent comes before its children, and a child's whole subtree before the next sibling. The
    // content of text frame B does not appear, because the walk collects only objects with the
    // visibility interface.
    EXPECT_EQ(walked, Items({fB, group, fA, fC}));
    const IDFile file(fSandbox / "grouped.tzd");
    const UIDRef document(fDB, fDB->GetRootUID());
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(document, file), kSuccess);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(document), kSuccess);
    UIDRef reopened;
    ASSERT_EQ(DocumentManager::Get().OpenDocument(file, &reopened), kSuccess);
    // The dump contains the UIDs, so equality also means that they survived saving and opening.
    // The document is closed by now, and only the reopened one is read.
    EXPECT_EQ(DocumentDumper::Dump(reopened), after);
}

TEST_F(PageItemCommandTest, UngroupingReleasesMembersIntoTheGroupsPlace)
{
    const UIDList inner = RunForItems(PageItemCommandUtils::CreateGroupCmd(Items({fA, fC})));
    ASSERT_EQ(inner.Length(), 1);
    // Puts the first group inside a second one, so that ungrouping can be seen to release members
    // into a group and not just onto a layer.
    const UIDList outer = RunForItems(PageItemCommandUtils::CreateGroupCmd(Items({fB, inner.GetRef(0)})));
    ASSERT_EQ(outer.Length(), 1);
    EXPECT_EQ(Children(outer.GetRef(0)), (std::vector<UID>{fB.GetUID(), inner[0]}));
    const PMRect cBounds = PageItemUtils::GetPasteboardBounds(fC);
    const std::string before = DocumentDumper::Dump(fDB);

    EXPECT_EQ(RunForItems(PageItemCommandUtils::CreateUngroupCmd(inner)), Items({fA, fC}));
    // The outer group held B and the inner group. A and C take the inner group's one place in
    // their own order, which gives B, A, C.
    EXPECT_EQ(Children(outer.GetRef(0)), (std::vector<UID>{fB.GetUID(), fA.GetUID(), fC.GetUID()}));
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(fC), cBounds);
    EXPECT_FALSE(fDB->IsValidUID(inner[0]));
    // Leaves the ungrouping undone, so the refusals below run against the nested groups.
    ExpectUndoRedo(fDB, before, DocumentDumper::Dump(fDB));

    const std::string unchanged = DocumentDumper::Dump(fDB);
    // Each refusal breaks a different rule: D is no group, A and D lie on different spreads, B
    // already lies inside the outer group, and a page cannot be grouped. One comparison after all
    // of them shows that none left a trace.
    EXPECT_NE(Run(PageItemCommandUtils::CreateUngroupCmd(Items({fD}))), kSuccess) << "no group";
    EXPECT_NE(Run(PageItemCommandUtils::CreateGroupCmd(Items({fA, fD}))), kSuccess) << "two spreads";
    EXPECT_NE(Run(PageItemCommandUtils::CreateGroupCmd(Items({outer.GetRef(0), fB}))), kSuccess) << "B lies inside";
    EXPECT_NE(Run(PageItemCommandUtils::CreateGroupCmd(UIDList(UIDRef(fDB, PageAt(fDB, 0))))), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDB), unchanged);
}

TEST_F(PageItemCommandTest, DeleteRunsTheCleanUpCommandsInsideItsOwnStep)
{
    CleanupScript& script = TheCleanupScript();
    const UIDRef toHide = fD;
    const UIDRef toLock = fC;
    // The script's functions only build a command and return it; the delete runs it. They capture
    // locals by reference, so they may be called only while this test's body is running.
    script.fPre = [&](const UIDRef&) {
        return PageItemCommandUtils::CreateShowHidePageItemsCmd(UIDList(toHide), kFalse);
    };
    script.fPost = [&](const UIDRef&) { return PageItemCommandUtils::CreateLockPageItemsCmd(UIDList(toLock), kTrue); };
    const std::string before = DocumentDumper::Dump(fDB);
    // Step and story counts are compared with their values before the delete, so the test does not
    // depend on how many steps the set-up recorded.
    const int32 steps = CmdUtils::GetUndoStepCount(fDB);
    const int32 stories = ItemTestStoryCount(fDB);

    ASSERT_EQ(Run(PageItemCommandUtils::CreateDeleteCmd(Items({fB}))), kSuccess);
    // One call before and one after, both for the deleted item B and not for the items that the
    // clean-up commands change.
    EXPECT_EQ(script.fLog, (std::vector<std::string>{"pre " + std::to_string(fB.GetUID().Get()),
                                                     "post " + std::to_string(fB.GetUID().Get())}));
    EXPECT_FALSE(fDB->IsValidUID(fB.GetUID()));
    EXPECT_EQ(ItemTestStoryCount(fDB), stories - 1) << "its story goes with its only frame";
    const std::string after = DocumentDumper::Dump(fDB);
    // D is hidden by the command from the first function and C locked by the one from the second,
    // so both ran. The step count below shows that they joined the delete's step, and a single
    // undo takes back all three changes.
    EXPECT_THAT(after, HasSubstr("spline uid " + std::to_string(fD.GetUID().Get()) + " bounds 50 50 150 150 hidden\n"));
    EXPECT_THAT(after,
                HasSubstr("spline uid " + std::to_string(fC.GetUID().Get()) + " bounds 10 200 100 300 locked\n"));
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fDB), steps + 1) << "one step";
    ExpectUndoRedo(fDB, before, after);

    // The page-item delete asks no clean-up.
    script.fLog.clear();
    // The script is still set up, so an empty log proves that this command does not ask it at all.
    ASSERT_EQ(Run(PageItemCommandUtils::CreateDeletePageItemCmd(Items({fB}))), kSuccess);
    EXPECT_TRUE(script.fLog.empty());
    // Brings B back and restores the state of "before", which the comparison after the failing
    // delete needs.
    CmdUtils::Undo(fDB);

    // A clean-up that fails fails the delete, which changes nothing.
    script.fPre = [&](const UIDRef&) {
        // Hiding a page is refused, which gives a clean-up command that is certain to fail. The
        // delete then has to keep both A and B.
        return PageItemCommandUtils::CreateShowHidePageItemsCmd(UIDList(UIDRef(fDB, PageAt(fDB, 0))), kFalse);
    };
    EXPECT_NE(Run(PageItemCommandUtils::CreateDeleteCmd(Items({fA, fB}))), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDB), before);
    EXPECT_NE(Run(PageItemCommandUtils::CreateDeleteCmd(UIDList(fLayer))), kSuccess) << "a layer is no page item";
}

// A story lives as long as some frame shows it. The two frames are deleted by two different
// commands, so the rule is tested for both.
TEST_F(PageItemCommandTest, ThreadedStoriesLoseFramesUntilTheLastOneGoes)
{
    InterfacePtr<IGraphicFrameData> frameData(fB, IID_IGRAPHICFRAMEDATA);
    InterfacePtr<IMultiColumnTextFrame> text(fDB, frameData->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME);
    const UIDRef story = text->GetTextModelRef();
    // Passing the story's UID makes the new frame a second frame of B's story instead of giving it
    // one of its own.
    const UIDRef second = PageItemUtils::CreateSplineItem(fLayer, PMRect(400, 10, 500, 100), story.GetUID());
    ASSERT_TRUE(second.GetDataBase());
    CmdUtils::DiscardHistory(fDB);
    InterfacePtr<IFrameList> frames(story, IID_IFRAMELIST);
    ASSERT_EQ(frames->GetFrameCount(), 2);

    ASSERT_EQ(Run(PageItemCommandUtils::CreateDeleteCmd(Items({fB}))), kSuccess);
    // With two frames, losing one shortens the frame list to one and leaves the story alone.
    EXPECT_TRUE(fDB->IsValidUID(story.GetUID()));
    EXPECT_EQ(frames->GetFrameCount(), 1);
    const std::string oneLeft = DocumentDumper::Dump(fDB);
    // Now the last frame goes, and the story has to go with it although only the frame was listed.
    ASSERT_EQ(Run(PageItemCommandUtils::CreateDeleteUIDsCmd(Items({second}))), kSuccess);
    EXPECT_FALSE(fDB->IsValidUID(story.GetUID()));
    ExpectUndoRedo(fDB, oneLeft, DocumentDumper::Dump(fDB));
}

// The document's story list goes back by its own edits: a story taken out of its middle comes
// back at its place, and every story is found where the list shows it.
TEST_F(PageItemCommandTest, StoriesOfDeletedFramesComeBackToTheirPlacesInTheStoryList)
{
    const UIDRef first(fDB, PageAt(fDB, 0));
    const UIDRef middle = Frame(first, PMRect(10, 400, 100, 450), true);
    const UIDRef last = Frame(first, PMRect(10, 500, 100, 550), true);
    InterfacePtr<IStoryList> stories(fDB, fDB->GetRootUID(), IID_ISTORYLIST);
    // Reads the whole list and checks it on the way: each story's index lookup has to answer the
    // position where it was just found, and the user-accessible list has to match the full one.
    // Every call thus tests lookups as well as order.
    const auto listed = [&stories]() {
        std::vector<UID> all;
        for (int32 i = 0; i < stories->GetAllTextModelCount(); ++i) {
            all.push_back(stories->GetNthTextModelUID(i).GetUID());
            EXPECT_EQ(stories->GetStoryIndex(all.back()), i);
        }
        std::vector<UID> accessible;
        for (int32 i = 0; i < stories->GetUserAccessibleStoryCount(); ++i)
            accessible.push_back(stories->GetNthUserAccessibleStoryUID(i).GetUID());
        EXPECT_EQ(accessible, all) << "frames' stories are all the user's";
        return all;
    };
    const std::vector<UID> start = listed();
    ASSERT_EQ(start.size(), 3u);
    const std::string before = DocumentDumper::Dump(fDB);

    ASSERT_EQ(Run(PageItemCommandUtils::CreateDeleteCmd(Items({middle}))), kSuccess);
    EXPECT_EQ(listed(), (std::vector<UID>{start[0], start[2]}));
    // A story that is no longer listed answers -1. The lookup must not keep the old position 1,
    // where start[2] now stands.
    EXPECT_EQ(stories->GetStoryIndex(start[1]), -1);
    ExpectUndoRedo(fDB, before, DocumentDumper::Dump(fDB));
    // The check above ended undone, so the story must be back in the middle and not appended at
    // the end.
    EXPECT_EQ(listed(), start);
    ASSERT_EQ(CmdUtils::Redo(fDB), kSuccess);
    EXPECT_EQ(listed(), (std::vector<UID>{start[0], start[2]}));

    // Both at once, then back.
    ASSERT_EQ(CmdUtils::Undo(fDB), kSuccess);
    // Takes out the first and the last story in one step. Undoing it has to put two stories back
    // around the one that stayed, each at its old index.
    ASSERT_EQ(Run(PageItemCommandUtils::CreateDeleteCmd(Items({fB, last}))), kSuccess);
    EXPECT_EQ(listed(), (std::vector<UID>{start[1]}));
    ASSERT_EQ(CmdUtils::Undo(fDB), kSuccess);
    EXPECT_EQ(listed(), start);
    EXPECT_EQ(DocumentDumper::Dump(fDB), before);
}

TEST_F(PageItemCommandTest, DeleteUIDsTakesObjectsOfAnyKindButTheDocumentsFrame)
{
    // A section is an object of the document that has no place in the page-item hierarchy, which
    // makes it a fair test of deleting by UID alone.
    const UIDList section =
        RunForItems(PageCommandUtils::CreateNewSectionCmd(UIDList(UIDRef(fDB, PageAt(fDB, 1))), SectionNumbering()));
    ASSERT_EQ(section.Length(), 1);
    const std::string before = DocumentDumper::Dump(fDB);
    // A section is no page item; deleting its object leaves a list that no longer finds it.
    ASSERT_EQ(Run(PageItemCommandUtils::CreateDeleteUIDsCmd(UIDList(section.GetRef(0)))), kSuccess);
    EXPECT_FALSE(fDB->IsValidUID(section[0]));
    InterfacePtr<ISectionList> sections(fDB, fDB->GetRootUID(), IID_ISECTIONLIST);
    EXPECT_EQ(sections->GetSectionCount(), 0);
    ExpectUndoRedo(fDB, before, DocumentDumper::Dump(fDB));

    // The objects that carry the document refuse: a page, a spread, a layer and the root. The
    // section's deletion was undone just before, so the dump can be compared with "before".
    for (UID refused : {PageAt(fDB, 0), SpreadAt(fDB, 0), fLayer.GetUID(), fDB->GetRootUID()})
        EXPECT_NE(Run(PageItemCommandUtils::CreateDeleteUIDsCmd(UIDList(UIDRef(fDB, refused)))), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDB), before);
}

TEST_F(PageItemCommandTest, StackingOrderCommandsMoveTheListedItems)
{
    // Added last, this frame lies in front, and the layer reads A, B, C, E from back to front in
    // the table below.
    const UIDRef e = Frame(UIDRef(fDB, PageAt(fDB, 0)), PMRect(300, 300, 400, 400));
    const UID a = fA.GetUID(), b = fB.GetUID(), c = fC.GetUID(), ee = e.GetUID();
    const std::vector<UID> original{a, b, c, ee};
    ASSERT_EQ(Children(fLayer), original);
    // Each row gives a command, the listed items and the expected order from back to front. Listed
    // items keep their stacking order among themselves whatever the list says: bringing C, A to
    // the front gives B, E, A, C. Forward and backward move by one place, and a pair moves as a
    // block, so A, B forward gives C, A, B, E. An item already at the end stays where it is.
    const struct {
        ClassID fCommand;
        std::vector<UID> fListed;
        std::vector<UID> fExpected;
    } cases[] = {
        {kBringToFrontCmdBoss, {a}, {b, c, ee, a}},  {kBringToFrontCmdBoss, {c, a}, {b, ee, a, c}},
        {kSendToBackCmdBoss, {ee}, {ee, a, b, c}},   {kSendToBackCmdBoss, {ee, c}, {c, ee, a, b}},
        {kBringForwardCmdBoss, {a}, {b, a, c, ee}},  {kBringForwardCmdBoss, {a, b}, {c, a, b, ee}},
        {kBringForwardCmdBoss, {ee}, {a, b, c, ee}}, {kSendBackwardCmdBoss, {c}, {a, c, b, ee}},
        {kSendBackwardCmdBoss, {a}, {a, b, c, ee}},
    };
    for (const auto& testCase : cases) {
        UIDList listed(fDB);
        for (UID uid : testCase.fListed) listed.Append(uid);
        const std::string before = DocumentDumper::Dump(fDB);
        ASSERT_EQ(Run(PageItemCommandUtils::CreateArrangeCmd(testCase.fCommand, listed)), kSuccess);
        EXPECT_EQ(Children(fLayer), testCase.fExpected) << "command " << testCase.fCommand.Get();
        // Every row starts from the original order, so a changed order is undone. Rows that leave
        // the order alone, such as bringing the front item forward, skip the undo, and the dump
        // below must match for them as well.
        if (Children(fLayer) != original) {
            ASSERT_EQ(CmdUtils::Undo(fDB), kSuccess);
        }
        EXPECT_EQ(DocumentDumper::Dump(fDB), before);
    }
    // The command class has to be one of the stacking commands. Any other, here the group command,
    // gives no command at all instead of one that fails later.
    EXPECT_EQ(PageItemCommandUtils::CreateArrangeCmd(kGroupCmdBoss, UIDList(fA)), nullptr);
}

TEST_F(PageItemCommandTest, ItemsAreTakenOutReplacedMovedAndFramed)
{
    // Taking out: the item stays in the database, without a parent.
    std::string before = DocumentDumper::Dump(fDB);
    // Unlike a delete this only cuts the link to the parent, so the UID stays valid while the
    // parent becomes invalid. The undo then puts A back for the next part.
    ASSERT_EQ(Run(PageItemCommandUtils::CreateRemoveFromHierarchyCmd(Items({fA}))), kSuccess);
    EXPECT_FALSE(ParentOf(fA).GetUID().IsValid());
    EXPECT_TRUE(fDB->IsValidUID(fA.GetUID()));
    ExpectUndoRedo(fDB, before, DocumentDumper::Dump(fDB));

    // Replacing: D takes A's place, A goes.
    before = DocumentDumper::Dump(fDB);
    // With kTrue the replaced item is deleted too. D comes from the other spread, so it also
    // leaves its old parent.
    EXPECT_EQ(RunForItems(PageItemCommandUtils::CreateReplacePageItemCmd(fA, fD, kTrue)), Items({fD}));
    // The first child is the backmost one. A lay there, and D has to take exactly that place.
    EXPECT_EQ(Children(fLayer).front(), fD.GetUID());
    EXPECT_FALSE(fDB->IsValidUID(fA.GetUID()));
    ExpectUndoRedo(fDB, before, DocumentDumper::Dump(fDB));
    // An item cannot replace itself: with kTrue it would have to be placed and deleted at once.
    EXPECT_NE(Run(PageItemCommandUtils::CreateReplacePageItemCmd(fA, fA, kTrue)), kSuccess);

    // Moving to the other spread: the same place on it.
    before = DocumentDumper::Dump(fDB);
    const PMRect onSpread = PageItemUtils::GetPasteboardBounds(fC);
    ASSERT_EQ(Run(PageItemCommandUtils::CreateMoveToSpreadCmd(Items({fC}), UIDRef(fDB, SpreadAt(fDB, 1)))), kSuccess);
    InterfacePtr<IHierarchy> moved(fC, IID_IHIERARCHY);
    EXPECT_EQ(moved->GetSpreadUID(), SpreadAt(fDB, 1));
    // The item now belongs to the other spread, but the bounds it reports are the same as before
    // the move.
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(fC), onSpread);
    ExpectUndoRedo(fDB, before, DocumentDumper::Dump(fDB));

    // Converting: a spline is a frame already; a group gets a frame round it.
    const UIDList group = RunForItems(PageItemCommandUtils::CreateGroupCmd(Items({fA, fC})));
    ASSERT_EQ(group.Length(), 1);
    before = DocumentDumper::Dump(fDB);
    // The results follow the list. B is a spline and comes back as itself, while the group is
    // answered by the new frame that became its parent.
    const UIDList frames = RunForItems(PageItemCommandUtils::CreateConvertItemToFrameCmd(Items({fB, group.GetRef(0)})));
    ASSERT_EQ(frames.Length(), 2);
    EXPECT_EQ(frames[0], fB.GetUID());
    EXPECT_EQ(ParentOf(group.GetRef(0)).GetUID(), frames[1]);
    // The new frame fits its content exactly, so the group's bounds and the frame's are equal.
    EXPECT_EQ(PageItemUtils::GetPasteboardBounds(frames.GetRef(1)),
              PageItemUtils::GetPasteboardBounds(group.GetRef(0)));
    Utils<IPageItemTypeUtils> types;
    EXPECT_TRUE(types->IsGraphicFrame(frames.GetRef(1)));
    ExpectUndoRedo(fDB, before, DocumentDumper::Dump(fDB));
}

TEST_F(PageItemCommandTest, VisibilityLocksAndTypesAnswerForItemsAndWhatHoldsThem)
{
    const UIDList grouped = RunForItems(PageItemCommandUtils::CreateGroupCmd(Items({fA, fC})));
    ASSERT_EQ(grouped.Length(), 1);
    const UIDRef group = grouped.GetRef(0);
    Utils<IPageItemVisibilityFacade> visibility;
    ASSERT_TRUE(visibility);
    // The group is visible, so there is nothing to show but something to hide. After Hide() the
    // answer to CanShow turns round.
    EXPECT_FALSE(visibility->CanShow(grouped));
    EXPECT_TRUE(visibility->CanHide(grouped));
    const std::string before = DocumentDumper::Dump(fDB);

    ASSERT_EQ(visibility->Hide(grouped), kSuccess);
    EXPECT_TRUE(visibility->IsHidden(group));
    // IsHidden looks at the item and at what holds it, while CanShow asks only for the item's own
    // flag. A is therefore hidden inside its group, yet showing A itself would change nothing.
    EXPECT_TRUE(visibility->IsHidden(fA)) << "hidden with its group";
    EXPECT_FALSE(visibility->IsHidden(fB));
    EXPECT_TRUE(visibility->CanShow(grouped));
    EXPECT_FALSE(visibility->CanShow(Items({fA}))) << "A's own flag is not set";
    EXPECT_THAT(DocumentDumper::Dump(fDB), HasSubstr(" bounds 10 10 100 300 hidden\n"));
    ExpectUndoRedo(fDB, before, DocumentDumper::Dump(fDB));

    ASSERT_EQ(Run(PageItemCommandUtils::CreateLockPageItemsCmd(Items({fB}), kTrue)), kSuccess);
    Utils<IPageItemTypeUtils> types;
    EXPECT_TRUE(types->IsLocked(fB));
    EXPECT_FALSE(types->IsLocked(fA));
    // Locking follows the same rule as deleting: a layer is no page item, so the command refuses
    // it.
    EXPECT_NE(Run(PageItemCommandUtils::CreateLockPageItemsCmd(UIDList(fLayer), kTrue)), kSuccess);

    InterfacePtr<IHierarchy> textFrame(fB, IID_IHIERARCHY);
    // The first child of a text frame is its text content, an object in the hierarchy that must
    // not be taken for a page item.
    const UIDRef content(fDB, textFrame->GetChildUID(0));
    const UIDRef page(fDB, PageAt(fDB, 0));
    // The flags stand in the order of the checks below. A frame with text is neither graphic nor
    // empty, a frame without content is empty but not yet graphic, and the page and the text
    // content answer no to everything.
    const struct {
        UIDRef fItem;
        bool fGroup, fText, fGraphic, fEmpty, fPageItem;
    } cases[] = {
        {group, true, false, false, false, true},  {fB, false, true, false, false, true},
        {fA, false, false, false, true, true},     {fD, false, false, false, true, true},
        {page, false, false, false, false, false}, {content, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fItem.GetUID().Get());
        // The utility answers in an integer type. Comparing with 0 turns that into a bool, so that
        // any nonzero answer equals true.
        EXPECT_EQ(types->IsGroup(c.fItem) != 0, c.fGroup);
        EXPECT_EQ(types->IsTextFrame(c.fItem) != 0, c.fText);
        EXPECT_EQ(types->IsGraphicFrame(c.fItem) != 0, c.fGraphic);
        EXPECT_EQ(types->IsEmptyFrame(c.fItem) != 0, c.fEmpty);
        EXPECT_EQ(types->IsPageItem(c.fItem) != 0, c.fPageItem);
    }
    // Walks that collect page items leave out text contents and pages by these markers.
    InterfacePtr<IPMUnknown> contentMarker(content, IID_ITEXTCONTENTMARKER);
    InterfacePtr<IPMUnknown> pageMarker(page, IID_IPAGEMARKER);
    InterfacePtr<IPMUnknown> frameMarker(fB, IID_ITEXTCONTENTMARKER);
    EXPECT_TRUE(contentMarker && pageMarker);
    EXPECT_FALSE(frameMarker);
}

TEST_F(PageItemCommandTest, AddToHierarchyTakesAParentAndAPositionPerItem)
{
    // As the plug-ins' builder fills it: the parent once per item, -1 for each position.
    const UIDRef target = ParentOf(fD);
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kAddToHierarchyCmdBoss));
    InterfacePtr<IHierarchyCmdData> data(command, IID_IHIERARCHYCMDDATA);
    ASSERT_TRUE(data);
    command->SetItemList(Items({fA, fC}));
    // The parents and positions run parallel to the item list: item i goes to parent i at position
    // i. A position of -1 appends, so D's layer becomes D, A, C.
    data->Set(List(fDB, {target.GetUID(), target.GetUID()}), K2Vector<int32>{-1, -1});
    const std::string before = DocumentDumper::Dump(fDB);
    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    EXPECT_EQ(Children(target), (std::vector<UID>{fD.GetUID(), fA.GetUID(), fC.GetUID()}));
    // Adding moves the items: A and C leave their old layer without a separate command to take
    // them out.
    EXPECT_EQ(Children(fLayer), (std::vector<UID>{fB.GetUID()}));
    ExpectUndoRedo(fDB, before, DocumentDumper::Dump(fDB));

    InterfacePtr<ICommand> mismatched(CmdUtils::CreateCommand(kAddToHierarchyCmdBoss));
    InterfacePtr<IHierarchyCmdData> wrong(mismatched, IID_IHIERARCHYCMDDATA);
    mismatched->SetItemList(Items({fA, fC}));
    // Two items with one parent and one position. The command refuses the lists for their unequal
    // lengths and does not reuse the single parent for the second item.
    wrong->Set(UIDList(target), K2Vector<int32>{-1});
    EXPECT_NE(CmdUtils::ProcessCommand(mismatched), kSuccess) << "one parent for two items";
    // ProcessCommand is called directly here, so the error from the expected refusal is cleared by
    // hand before anything else runs.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDB), before);
}

TEST_F(PageItemCommandTest, EmptyFramesBecomeGraphicFramesUndoably)
{
    // An object without the frame type interface answers kNotAFrame, so a missing interface shows
    // up as a failed comparison and not as a crash.
    auto frameType = [](const UIDRef& item) {
        InterfacePtr<IFrameType> type(item, IID_IFRAMETYPE);
        return type ? type->GetFrameType() : IFrameType::kNotAFrame;
    };
    ASSERT_EQ(frameType(fA), IFrameType::kUnassignedFrame);
    ASSERT_EQ(Run(PageItemCommandUtils::CreateSetFrameContentTypeCmd(Items({fA, fC}), kTrue)), kSuccess);
    EXPECT_EQ(frameType(fA), IFrameType::kEmptyGraphicFrame);
    EXPECT_EQ(frameType(fC), IFrameType::kEmptyGraphicFrame);
    // D alone would be accepted and stands first in the list. It must still be unassigned
    // afterwards, so a refusal further down leaves the earlier items as they were.
    EXPECT_NE(Run(PageItemCommandUtils::CreateSetFrameContentTypeCmd(Items({fD, fB}), kTrue)), kSuccess)
        << "a text frame refuses, and the whole list is left";
    EXPECT_EQ(frameType(fD), IFrameType::kUnassignedFrame);
    // This undo has to reach the change to A and C, which shows that the refused command left no
    // step of its own in the history.
    ASSERT_EQ(CmdUtils::Undo(fDB), kSuccess);
    EXPECT_EQ(frameType(fA), IFrameType::kUnassignedFrame);
    ASSERT_EQ(CmdUtils::Redo(fDB), kSuccess);
    EXPECT_EQ(frameType(fA), IFrameType::kEmptyGraphicFrame);

}

TEST_F(PageItemCommandTest, FramesTakeObjectStylesFillsAndShapesUndoablyAndKeepThemThroughASave)
{
    // Processed by hand because the new swatch's UID is read from the command's own item list,
    // which is filled only once the command has run.
    InterfacePtr<ICommand> red(SwatchUtils::CreateNewSwatchCmd(fDB, PMString("Red"), {ISwatch::kRGB, {255, 0, 0}}));
    ASSERT_EQ(CmdUtils::ProcessCommand(red), kSuccess);
    const UID swatch = red->GetItemList()->GetRef(0).GetUID();
    // The style carries the swatch as its fill and a stroke of 3, and both are looked for below on
    // the frame that takes the style.
    const UIDList styles = RunForItems(ObjectStyleUtils::CreateNewObjectStyleCmd(fDB, PMString("Framed"), swatch, 3.0));
    ASSERT_EQ(styles.Length(), 1);
    EXPECT_NE(Run(ObjectStyleUtils::CreateNewObjectStyleCmd(fDB, PMString("Framed"), kInvalidUID, -1.0)), kSuccess)
        << "names are unique";

    // A style gives its fill and stroke and is remembered; a fill and a shape on their own.
    std::string before = DocumentDumper::Dump(fDB);
    // Three commands on three frames make three steps: the style on A, a fill alone on D, and a
    // six-sided polygon on C. The loops below undo and redo exactly this many.
    ASSERT_EQ(Run(ObjectStyleUtils::CreateApplyObjectStyleCmd(Items({fA}), styles[0])), kSuccess);
    ASSERT_EQ(Run(ObjectStyleUtils::CreateSetFillSwatchCmd(Items({fD}), swatch)), kSuccess);
    ASSERT_EQ(Run(PageItemCommandUtils::CreateConvertShapeCmd(Items({fC}), PageItemCommandUtils::kShapePolygon, 6)),
              kSuccess);
    std::string after = DocumentDumper::Dump(fDB);
    // The fill and stroke on A come only from the style. D shows the same fill without a style
    // name, so the dump tells the two ways apart.
    EXPECT_THAT(after, HasSubstr("bounds 10 10 100 100 fill \"Red\" object style \"Framed\" stroke 3\n"));
    EXPECT_THAT(after, HasSubstr("bounds 10 200 100 300 polygon 6\n"));
    EXPECT_THAT(after, HasSubstr("bounds 50 50 150 150 fill \"Red\"\n"));
    EXPECT_THAT(after, HasSubstr("object style uid " + std::to_string(styles[0].Get()) +
                                 " \"Framed\" fill \"Red\" stroke 3\n"));
    for (int32 step = 0; step < 3; ++step) ASSERT_EQ(CmdUtils::Undo(fDB), kSuccess);
    // After three undos the swatch and the style still exist, because they were made before this
    // dump was taken.
    EXPECT_EQ(DocumentDumper::Dump(fDB), before);
    for (int32 step = 0; step < 3; ++step) ASSERT_EQ(CmdUtils::Redo(fDB), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDB), after);

    // What cannot take them refuses, changing nothing.
    const UIDRef spread(fDB, SpreadAt(fDB, 0));
    EXPECT_NE(Run(ObjectStyleUtils::CreateApplyObjectStyleCmd(UIDList(spread), styles[0])), kSuccess);
    // The swatch and the style change roles here and in the next check: each is a valid UID of
    // this document but of the wrong kind, so the commands must check what the UID names and not
    // just that it exists.
    EXPECT_NE(Run(ObjectStyleUtils::CreateApplyObjectStyleCmd(Items({fA}), swatch)), kSuccess) << "no style";
    EXPECT_NE(Run(ObjectStyleUtils::CreateSetFillSwatchCmd(Items({fA}), styles[0])), kSuccess) << "no swatch";
    // Two sides make no polygon, so the count is refused, while the 6 used above was accepted.
    EXPECT_NE(Run(PageItemCommandUtils::CreateConvertShapeCmd(Items({fA}), PageItemCommandUtils::kShapePolygon, 2)),
              kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDB), after);

    const UIDRef document(fDB, fDB->GetRootUID());
    ASSERT_EQ(DocumentManager::Get().SaveDocumentAs(document, File("styled.tzd")), kSuccess);
    ASSERT_EQ(DocumentManager::Get().CloseDocument(document), kSuccess);
    UIDRef reopened;
    ASSERT_EQ(DocumentManager::Get().OpenDocument(File("styled.tzd"), &reopened), kSuccess);
    // The reopened document has to give the same text, which covers the style, the fills and the
    // polygon's side count as well as the UIDs.
    EXPECT_EQ(DocumentDumper::Dump(reopened.GetDataBase()), after);
}
