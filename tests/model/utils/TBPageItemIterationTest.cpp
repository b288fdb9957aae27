// The page-item walk (order, anchored objects through their own frame only, stopping and
// leaving out) and the geometry built on it (bounds, collision rectangles, resizing,
// rounding heights to a grid).

#include "ModelHostTest.h"

#include "PaginationModuleDouble.h"
#include "ITBUtils.h"
#include "TBPageItemGeometry.h"
#include "TBPageItemIteration.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/GeometryTypes.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "layout/TransformTypes.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "text/IItemStrand.h"
#include "text/IOwnedItem.h"
#include "text/TextIDs.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// '@' stands for an anchor character, '|' for a frame break.
WideString StoryText(const char* text)
{
    std::u16string units;
    for (const char* c = text; *c; ++c) {
        if (*c == '@')
            units += kTextChar_ObjectReplacement;
        else if (*c == '|')
            units += kTextChar_FrameBreak;
        else
            units += char16_t(*c);
    }
    return WideString(units);
}

UIDList PageItemIterationList(IDataBase* db, std::initializer_list<UID> uids)
{
    UIDList list(db);
    for (UID uid : uids) list.Append(uid);
    return list;
}

ErrorCode RunCmd(ICommand* made, UIDRef* result = nullptr)
{
    InterfacePtr<ICommand> command(made);
    if (!command) return kFailure;
    const ErrorCode code = CmdUtils::ProcessCommand(command);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (result && command->GetItemList() && command->GetItemList()->Length() > 0)
        *result = command->GetItemList()->GetRef(0);
    return code;
}

PMRect Bounds(const UIDRef& item, Geometry::BoundsKind kind = Geometry::kOuterStrokeBounds)
{
    Utils<IGeometryFacade> geometry;
    return geometry->GetItemBounds(item, Transform::PasteboardCoordinates(), kind);
}

// Records every item it is handed; stops (false) at `stopAt`.
class Recorder : public ItemManipulator {
public:
    explicit Recorder(UID stopAt = kInvalidUID) : fStopAt(stopAt) {}
    bool16 ManipulateItem(IHierarchy* item) override
    {
        fVisited.push_back(::GetUIDRef(item).GetUID());
        return ::GetUIDRef(item).GetUID() == fStopAt ? kFalse : kTrue;
    }
    std::vector<UID> fVisited;

private:
    UID fStopAt;
};

// Records every item it is handed; leaves `leaveOut` out.
class CodedRecorder : public TBItemManipulator {
public:
    explicit CodedRecorder(UID leaveOut) : fLeaveOut(leaveOut) {}
    int32 ManipulateCode(IHierarchy* item) override
    {
        fVisited.push_back(::GetUIDRef(item).GetUID());
        return ::GetUIDRef(item).GetUID() == fLeaveOut ? kLeaveOut : kGoOn;
    }
    std::vector<UID> fVisited;

private:
    UID fLeaveOut;
};

}  // namespace

class TBPageItemIterationTest : public ModelHostTest {
protected:
    // Three text frames on page 0; the second holds an anchor character at index 2.
    void MakeThreeFrames()
    {
        fBuilder.TextFrame(0, PMRect(36, 36, 136, 86), "one")
            .TextFrame(0, PMRect(36, 100, 136, 150), StoryText("tw@o"))
            .TextFrame(0, PMRect(36, 200, 136, 250), "three");
        fDocument = fBuilder.Build();
        ASSERT_TRUE(fDocument.GetDataBase());
    }
    IDataBase* DB() const { return fDocument.GetDataBase(); }
    UIDRef Frame(int32 i) const { return fBuilder.GetFrame(i); }
    UIDRef Page0() const
    {
        InterfacePtr<IHierarchy> frame(Frame(0), IID_IHIERARCHY);
        InterfacePtr<IHierarchy> spread(frame->QueryRoot());
        InterfacePtr<IHierarchy> pages(spread->QueryChild(0));
        return UIDRef(DB(), pages->GetChildUID(0));
    }
    UIDRef Spline(const PMRect& bounds, const UIDRef& parent = UIDRef::gNull)
    {
        return FrameUtils::CreateSpline(parent.GetDataBase() ? parent : PageItemUtils::GetPageItemParent(Page0()),
                                        bounds);
    }
    // Hangs `item` at `at` of `story`; answers the text-owned anchor that holds it.
    UIDRef Anchor(const UIDRef& story, const UIDRef& item, int32 at)
    {
        ICommand* command = CmdUtils::CreateCommand(kChangeILGCmdBoss);
        InterfacePtr<IRangeData> range(command, IID_IRANGEDATA);
        InterfacePtr<IUIDData> target(command, IID_IUIDDATA);
        range->Set(at, at, 0);
        target->Set(item);
        command->SetItemList(UIDList(story));
        EXPECT_EQ(RunCmd(command), kSuccess);
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        return UIDRef(DB(), hierarchy->GetParentUID());
    }
    UIDRef Group(const UIDList& items)
    {
        UIDRef group;
        EXPECT_EQ(RunCmd(PageItemCommandUtils::CreateGroupCmd(items), &group), kSuccess);
        return group;
    }
    void Hide(const UIDRef& item)
    {
        ASSERT_EQ(RunCmd(PageItemCommandUtils::CreateShowHidePageItemsCmd(UIDList(item), kFalse)), kSuccess);
    }

    // The item and, depth first, what lies below it in the hierarchy, leaving out the
    // text-owned anchors (the walk reaches those through their frame's text).
    void Subtree(UID uid, std::vector<UID>& out) const
    {
        out.push_back(uid);
        Children(uid, out);
    }
    void Children(UID uid, std::vector<UID>& out) const
    {
        InterfacePtr<IHierarchy> item(DB(), uid, IID_IHIERARCHY);
        for (int32 i = 0; item && i < item->GetChildCount(); ++i) {
            const UID child = item->GetChildUID(i);
            if (InterfacePtr<IOwnedItem>(DB(), child, IID_IOWNEDITEM)) continue;
            Subtree(child, out);
        }
    }
    bool Contains(const std::vector<UID>& visited, UID uid) const
    {
        return std::find(visited.begin(), visited.end(), uid) != visited.end();
    }

    DocumentBuilder fBuilder;
    UIDRef fDocument;
};

TEST_F(TBPageItemIterationTest, GroupOfThreeFramesIsWalkedItemThenAnchoredObjectsThenChildren)
{
    MakeThreeFrames();
    const UIDRef inner = Spline(PMRect(400, 400, 420, 410));
    const UIDRef anchor = Anchor(fBuilder.GetStory(1), inner, 2);
    const UIDRef group = Group(PageItemIterationList(DB(), {Frame(0).GetUID(), Frame(1).GetUID(), Frame(2).GetUID()}));
    ASSERT_TRUE(group.GetDataBase());

    std::vector<UID> expected{group.GetUID()};
    Subtree(Frame(0).GetUID(), expected);
    expected.push_back(Frame(1).GetUID());
    Subtree(anchor.GetUID(), expected);
    Children(Frame(1).GetUID(), expected);
    Subtree(Frame(2).GetUID(), expected);
    ASSERT_TRUE(Contains(expected, inner.GetUID()));

    Recorder recorder;
    InterfacePtr<IHierarchy> groupHierarchy(group, IID_IHIERARCHY);
    EXPECT_TRUE(TBPageItemIteration::ForEachItemIncGroupsAndAnchoredItems(groupHierarchy.get(), recorder));
    EXPECT_EQ(recorder.fVisited, expected);

    // Stopping at frame 2 ends the whole walk, in a list too.
    Recorder stopping(Frame(1).GetUID());
    EXPECT_FALSE(TBPageItemIteration::ForEachItemIncGroupsAndAnchoredItems(UIDList(group), stopping));
    EXPECT_EQ(stopping.fVisited.back(), Frame(1).GetUID());
    EXPECT_FALSE(Contains(stopping.fVisited, anchor.GetUID()));
    EXPECT_FALSE(Contains(stopping.fVisited, Frame(2).GetUID()));
}

TEST_F(TBPageItemIterationTest, LeavingAnItemOutEndsItsTreeButNotTheListWalk)
{
    MakeThreeFrames();
    const UIDRef anchor = Anchor(fBuilder.GetStory(1), Spline(PMRect(400, 400, 420, 410)), 2);
    const UIDRef group = Group(PageItemIterationList(DB(), {Frame(0).GetUID(), Frame(1).GetUID(), Frame(2).GetUID()}));
    const UIDRef loose = Spline(PMRect(300, 300, 350, 350));

    CodedRecorder single(Frame(1).GetUID());
    InterfacePtr<IHierarchy> groupHierarchy(group, IID_IHIERARCHY);
    EXPECT_EQ(TBPageItemIteration::ForEachItemIncGroupsAndAnchoredItems(groupHierarchy.get(), single),
              TBItemManipulator::kLeaveOut);

    CodedRecorder listed(Frame(1).GetUID());
    EXPECT_TRUE(TBPageItemIteration::ForEachItemIncGroupsAndAnchoredItems(PageItemIterationList(DB(), {group.GetUID(), loose.GetUID()}),
                                                                          listed));
    for (const auto* visited : {&single.fVisited, &listed.fVisited}) {
        EXPECT_TRUE(Contains(*visited, Frame(1).GetUID()));
        EXPECT_FALSE(Contains(*visited, anchor.GetUID()));
        EXPECT_FALSE(Contains(*visited, Frame(2).GetUID()));
    }
    EXPECT_EQ(listed.fVisited.back(), loose.GetUID());
}

TEST_F(TBPageItemIterationTest, AnchoredObjectsOfAThreadedStoryAreVisitedOnlyThroughTheirOwnFrame)
{
    fBuilder.TextFrame(0, PMRect(36, 36, 336, 136), StoryText("a@|b@")).ThreadedFrame(0, PMRect(36, 400, 336, 500));
    fDocument = fBuilder.Build();
    ASSERT_TRUE(fDocument.GetDataBase());
    const UIDRef first = Anchor(fBuilder.GetStory(0), Spline(PMRect(400, 400, 420, 410)), 1);
    const UIDRef second = Anchor(fBuilder.GetStory(0), Spline(PMRect(400, 500, 420, 510)), 4);

    Recorder one;
    TBPageItemIteration::ForEachItemIncGroupsAndAnchoredItems(UIDList(Frame(0)), one);
    Recorder two;
    TBPageItemIteration::ForEachItemIncGroupsAndAnchoredItems(UIDList(Frame(1)), two);
    EXPECT_EQ(std::count(one.fVisited.begin(), one.fVisited.end(), first.GetUID()), 1);
    EXPECT_FALSE(Contains(one.fVisited, second.GetUID()));
    EXPECT_EQ(std::count(two.fVisited.begin(), two.fVisited.end(), second.GetUID()), 1);
    EXPECT_FALSE(Contains(two.fVisited, first.GetUID()));

    UIDList stories;
    TBPageItemIteration::GetTextModels(PageItemIterationList(DB(), {Frame(0).GetUID(), Frame(1).GetUID()}), stories);
    ASSERT_EQ(stories.Length(), 1);
    EXPECT_EQ(stories.GetRef(0), fBuilder.GetStory(0));
}

TEST_F(TBPageItemIterationTest, OutermostGroupClimbsAnUnbrokenChainOfGroups)
{
    MakeThreeFrames();
    const UIDRef inner = Group(PageItemIterationList(DB(), {Frame(0).GetUID(), Frame(1).GetUID()}));
    const UIDRef outer = Group(PageItemIterationList(DB(), {inner.GetUID(), Frame(2).GetUID()}));
    UIDRef item = Frame(0);
    TBPageItemIteration::GetOutermostGroup(item);
    EXPECT_EQ(item, outer);

    const UIDRef loose = Spline(PMRect(300, 300, 350, 350));
    item = loose;
    TBPageItemIteration::GetOutermostGroup(item);
    EXPECT_EQ(item, loose);
}

TEST_F(TBPageItemIterationTest, EntireBoundsLeaveOutHiddenFramesAndFrameContent)
{
    MakeThreeFrames();
    const UIDRef content = Spline(PMRect(0, 0, 500, 500), Frame(0));
    ASSERT_TRUE(content.GetDataBase());
    Hide(Frame(2));
    PMRect bounds;
    K2Vector<PMRect> rects;
    EXPECT_TRUE(TBPageItemGeometry::CalculateEntireBounds(
        PageItemIterationList(DB(), {Frame(0).GetUID(), Frame(1).GetUID(), Frame(2).GetUID()}), bounds, &rects));
    PMRect expected = Bounds(Frame(0));
    expected.Union(Bounds(Frame(1)));
    EXPECT_EQ(bounds, expected);
    EXPECT_EQ(rects, (K2Vector<PMRect>{Bounds(Frame(0)), Bounds(Frame(1))}));

    // Nothing measured: all-zero bounds and the list untouched.
    rects.clear();
    EXPECT_TRUE(TBPageItemGeometry::CalculateEntireBounds(UIDList(Frame(2)), bounds, &rects));
    EXPECT_EQ(bounds, PMRect());
    EXPECT_TRUE(rects.empty());
}

TEST_F(TBPageItemIterationTest, CollisionRectanglesRecordAGroupOnceAndSkipHiddenTrees)
{
    MakeThreeFrames();
    const UIDRef group = Group(PageItemIterationList(DB(), {Frame(0).GetUID(), Frame(1).GetUID()}));
    K2Vector<PMRect> rects;
    EXPECT_TRUE(TBPageItemGeometry::GetRectsForCollisionDetection(UIDList(group), &rects));
    EXPECT_EQ(rects, (K2Vector<PMRect>{Bounds(group)}));

    // Appended to, not cleared; a hidden frame adds nothing.
    Hide(Frame(2));
    EXPECT_TRUE(TBPageItemGeometry::GetRectsForCollisionDetection(UIDList(Frame(2)), &rects));
    EXPECT_EQ(rects.size(), 1u);
    EXPECT_TRUE(TBPageItemGeometry::GetRectsForCollisionDetection(UIDList(Frame(2)), nullptr));
}

// A hidden item is left out with what lies inside it; the items beside it are not.
TEST_F(TBPageItemIterationTest, CollisionRectanglesSkipAHiddenItemButNotTheItemsBesideIt)
{
    MakeThreeFrames();
    const UIDRef layer = PageItemUtils::GetPageItemParent(Page0());
    Hide(Frame(0));
    K2Vector<PMRect> rects;
    EXPECT_TRUE(TBPageItemGeometry::GetRectsForCollisionDetection(UIDList(layer), &rects));
    EXPECT_EQ(rects, (K2Vector<PMRect>{Bounds(Frame(1)), Bounds(Frame(2))}));

    // A hidden group keeps its members out, visible as they are.
    const UIDRef group = Group(PageItemIterationList(DB(), {Frame(1).GetUID(), Frame(2).GetUID()}));
    Hide(group);
    rects.clear();
    EXPECT_TRUE(TBPageItemGeometry::GetRectsForCollisionDetection(UIDList(layer), &rects));
    EXPECT_TRUE(rects.empty());
}

class TBCollisionOptOutTest : public TBPageItemIterationTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleDouble::GetPlugIn()}; }
};

// Attribute 49 opts an item out unless it is empty or says yes; what lies inside an item
// that opted out still counts.
TEST_F(TBCollisionOptOutTest, ThePaginationAttributeOptsAnItemOutOfCollisionDetection)
{
    MakeThreeFrames();
    const UIDRef inner = Spline(PMRect(400, 400, 420, 410));
    Anchor(fBuilder.GetStory(1), inner, 2);
    struct Case {
        const char* fValue;
        bool fRecorded;
    };
    const Case cases[] = {
        {"", true},
        {"0x53500kTBPaginationIncludeInCollisionDetectionYesStringKey", true},
        {"0x53500kTBPaginationIncludeInCollisionDetectionNoStringKey", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fValue);
        PaginationModuleDouble* attributes = PaginationModuleDouble::Of(Frame(1));
        ASSERT_TRUE(attributes);
        attributes->fStrings[ITBPaginationPageItemAttributes::kIncludeInCollisionDetection] = c.fValue;
        K2Vector<PMRect> rects;
        EXPECT_TRUE(TBPageItemGeometry::GetRectsForCollisionDetection(UIDList(Frame(1)), &rects));
        // The anchored item lies inside the frame: the frame's rectangle covers it.
        EXPECT_EQ(rects, (K2Vector<PMRect>{Bounds(c.fRecorded ? Frame(1) : inner)}));
    }
}

TEST(TBPageItemGeometryRounding, HeightsRoundUpToTheNextMultiple)
{
    struct Case {
        double height, multiple, expected;
    };
    for (const Case& c : {Case{100, 12, 108}, Case{96, 12, 96}, Case{100, 0, 100}, Case{100, -5, 100},
                          Case{96.000000001, 12, 96.000000001}, Case{0.5, 1, 1}}) {
        EXPECT_EQ(TBPageItemGeometry::RoundHeightForFittingUsingMultiple(c.height, c.multiple), PMReal(c.expected))
            << c.height << " by " << c.multiple;
    }
}

TEST_F(TBPageItemIterationTest, ResizingToPageItemsKeepsTheTopLeftCorner)
{
    MakeThreeFrames();
    const UIDRef resized = Spline(PMRect(300, 300, 350, 320));
    const UIDRef scaled = Spline(PMRect(300, 400, 350, 420));
    const PMRect resizedBefore = Bounds(resized, Geometry::kPathBounds);
    const PMRect scaledBefore = Bounds(scaled, Geometry::kPathBounds);
    ASSERT_EQ(resizedBefore.Width(), PMReal(50));
    ASSERT_EQ(resizedBefore.Height(), PMReal(20));
    Utils<ITBUtils> utils;
    ASSERT_TRUE(utils);
    EXPECT_EQ(utils->ResizeToPageitems(resized, 100, 40, kFalse), kSuccess);
    EXPECT_EQ(utils->ResizeToPageitems(scaled, 100, 40, kTrue), kSuccess);
    for (const auto& [item, before] : {std::pair{resized, resizedBefore}, std::pair{scaled, scaledBefore}}) {
        const PMRect after = Bounds(item, Geometry::kPathBounds);
        EXPECT_EQ(after, PMRect(before.Left(), before.Top(), before.Left() + 100, before.Top() + 40));
    }
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}
