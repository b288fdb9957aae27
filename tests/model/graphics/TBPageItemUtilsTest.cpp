// Page-item utilities: ungrouping with the released items, showing and hiding, the outermost
// group, the depth of a page, and the commands that record master-item overrides.

#include "ModelHostTest.h"
#include "TBPageItemUtils.h"

#include "TBID.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/FrameUtils.h"
#include "layout/IHierarchy.h"
#include "layout/IMasterOverrideList.h"
#include "layout/IPageItemVisibilityFacade.h"
#include "layout/IPageList.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"

#include <vector>

namespace {

// Checks the page-item utilities against a real document that SetUp builds anew for each test.
// SetUp stores the first page and the parent under which frames for it are created, and the
// helpers turn these into frames, groups and override entries. Groups and overrides go through
// processed commands, so the tests can count undo steps and undo them. DB() is usable once SetUp
// has filled fDocument, and the lists and references are bound to that database.
class TBPageItemUtilsTest : public ModelHostTest {
protected:
    TBPageItemUtilsTest() : ModelHostTest("pageitemutils") {}

    void SetUp() override
    {
        // A fatal failure in the base SetUp returns from that function alone; this wrapper stops
        // here too, before a document is built on a host that did not start.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fDocument = DocumentBuilder().Build();
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        fPage = UIDRef(DB(), pages->GetNthPageUID(0));
        fLayer = PageItemUtils::GetPageItemParent(fPage);
    }
    IDataBase* DB() const { return fDocument.GetDataBase(); }
    // A frame is 20 by 20: Frame(10) spans 10 to 30 and Frame(40) spans 40 to 60, so the frames at
    // 10, 40, 70 and 100 do not overlap.
    UIDRef Frame(PMReal left) const { return FrameUtils::CreateSpline(fLayer, PMRect(left, 10, left + 20, 30)); }
    UIDList List(std::initializer_list<UIDRef> items) const
    {
        UIDList list(DB());
        for (const UIDRef& item : items) list.Append(item.GetUID());
        return list;
    }
    UIDRef Group(const UIDList& items) const
    {
        InterfacePtr<ICommand> command(PageItemCommandUtils::CreateGroupCmd(items));
        // EXPECT is used because a fatal assertion cannot stand in a function that returns a
        // value. The group's reference is taken from the command's item list after processing.
        EXPECT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
        return command->GetItemListReference().GetRef(0);
    }
    // The order of `items` carries meaning: the add command takes the local item first and its
    // master second. The page goes in through IUIDData before processing, and the result is
    // returned so that callers can judge it.
    ErrorCode Override(ClassID command, std::initializer_list<UIDRef> items) const
    {
        InterfacePtr<ICommand> made(CmdUtils::CreateCommand(command, List(items)));
        InterfacePtr<IUIDData> page(made, IID_IUIDDATA);
        page->Set(fPage);
        return CmdUtils::ProcessCommand(made);
    }
    // The page's override list as (master, override) pairs in order.
    std::vector<std::pair<UID, UID>> Overrides() const
    {
        InterfacePtr<IMasterOverrideList> list(fPage, IID_IMASTEROVERRIDELIST);
        std::vector<std::pair<UID, UID>> pairs;
        for (int32 i = 0; i < list->GetOverrideCount(); ++i) {
            UID master, local;
            list->GetNthOverride(i, &master, &local);
            pairs.emplace_back(master, local);
        }
        return pairs;
    }

    UIDRef fDocument;
    UIDRef fPage;
    UIDRef fLayer;
};

TEST_F(TBPageItemUtilsTest, UngroupingReportsTheMembersInChildOrder)
{
    const UIDRef a = Frame(10), b = Frame(40), c = Frame(70);
    const UIDRef group = Group(List({c, a, b}));
    // The child order has to be read before ungrouping, since the group no longer exists
    // afterwards. The members were listed as c, a, b, so the expected order comes from the
    // hierarchy and not from this list.
    InterfacePtr<IHierarchy> hierarchy(group, IID_IHIERARCHY);
    std::vector<UID> children;
    for (int32 i = 0; i < hierarchy->GetChildCount(); ++i) children.push_back(hierarchy->GetChildUID(i));

    UIDList released;
    EXPECT_EQ(TBPageItemUtils::DoUngroup(group, &released, nullptr), kSuccess);
    ASSERT_EQ(released.Length(), 3);
    for (int32 i = 0; i < 3; ++i) EXPECT_EQ(released[i], children[static_cast<size_t>(i)]);
    EXPECT_FALSE(DB()->IsValidUID(group.GetUID())) << "the group is gone";

    EXPECT_EQ(TBPageItemUtils::DoUngroup(UIDRef(DB(), DB()->GetRootUID()), &released, nullptr), kFailure)
        << "no hierarchy: nothing done";
}

TEST_F(TBPageItemUtilsTest, OutermostGroupShowHideAndPageDepth)
{
    const UIDRef a = Frame(10), b = Frame(40), c = Frame(70);
    const UIDRef inner = Group(List({a, b}));
    const UIDRef outer = Group(List({inner, c}));
    // GetOutermostGroup changes its argument in place, so a copy is passed and `a` stays usable
    // below. From a the climb goes through inner to outer; stopping after one level would give
    // inner.
    UIDRef item = a;
    TBPageItemUtils::GetOutermostGroup(item);
    EXPECT_EQ(item, outer);
    const UIDRef alone = Frame(100);
    UIDRef widened = alone;
    TBPageItemUtils::GetOutermostGroup(widened);
    EXPECT_EQ(widened, alone) << "an item in no group stays itself";

    const int32 steps = CmdUtils::GetUndoStepCount(DB());
    TBPageItemUtils::ShowHide(c, kTrue);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(DB()), steps) << "shown already: nothing processed";
    TBPageItemUtils::ShowHide(c, kFalse);
    EXPECT_TRUE(Utils<IPageItemVisibilityFacade>()->IsHidden(c));
    TBPageItemUtils::ShowHide(c, kTrue);
    EXPECT_FALSE(Utils<IPageItemVisibilityFacade>()->IsHidden(c));

    // The depth is found although a lies two groups deep. An object without a hierarchy, such as
    // the root, gives 0.0 and not an error.
    EXPECT_EQ(TBPageItemUtils::GetPageDepthForSpline(a), 792.0);
    EXPECT_EQ(TBPageItemUtils::GetPageDepthForSpline(UIDRef(DB(), DB()->GetRootUID())), 0.0);
}

TEST_F(TBPageItemUtilsTest, AnAddedOverrideReplacesTheMasterItemsEntry)
{
    const UIDRef master = Frame(10), firstLocal = Frame(40), secondLocal = Frame(70), other = Frame(100);
    // Both masters get an entry whose local item is kInvalidUID, in the order they were passed.
    ASSERT_EQ(Override(kTBOverrideAndDeleteCmdBoss, {master, other}), kSuccess);
    using Pairs = std::vector<std::pair<UID, UID>>;
    EXPECT_EQ(Overrides(), (Pairs{{master.GetUID(), kInvalidUID}, {other.GetUID(), kInvalidUID}}));

    ASSERT_EQ(Override(kTBAddOverrideCmdBoss, {firstLocal, master}), kSuccess);
    ASSERT_EQ(Override(kTBAddOverrideCmdBoss, {secondLocal, master}), kSuccess);
    // The master's old entry is dropped and the new one goes to the end: (master, none), (other,
    // none) becomes (other, none), (master, firstLocal), and the second add then replaces
    // firstLocal with secondLocal.
    EXPECT_EQ(Overrides(), (Pairs{{other.GetUID(), kInvalidUID}, {master.GetUID(), secondLocal.GetUID()}}));

    const Pairs before = Overrides();
    EXPECT_EQ(Override(kTBAddOverrideCmdBoss, {firstLocal, master, other}), kSuccess) << "no error for an odd list";
    EXPECT_EQ(Overrides(), before);

    // The undo has to reach the second add. Had the three-item call left an undo step of its own,
    // the list would still name secondLocal here.
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Overrides(), (Pairs{{other.GetUID(), kInvalidUID}, {master.GetUID(), firstLocal.GetUID()}}));
}

}  // namespace
