// The stacking order of page items: back to front within a layer, layers in their order,
// a group before its members, spreads in their order; sorting by it is consistent.

#include "StructureTestFixture.h"

#include "layout/IHierarchy.h"
#include "layout/LayerCommandUtils.h"
#include "layout/PageItemCommandUtils.h"
#include "layout/StackingOrder.h"

#include <algorithm>

namespace {

bool Behind(const UIDRef& a, const UIDRef& b)
{
    InterfacePtr<IHierarchy> first(a, IID_IHIERARCHY), second(b, IID_IHIERARCHY);
    return StackingOrder::IsBehind(first, second) != kFalse;
}

}  // namespace

TEST_F(StructureTest, StackingOrderFollowsLayersChildrenAndSpreads)
{
    IDataBase* db = NewDocument(2);
    ASSERT_TRUE(db);
    const UIDRef page0(db, PageAt(db, 0)), page1(db, PageAt(db, 1));
    const UIDRef back = Frame(page0, PMRect(0, 0, 50, 50));
    const UIDRef front = Frame(page0, PMRect(10, 10, 60, 60));
    const UIDRef grouped = Frame(page0, PMRect(100, 100, 150, 150));
    const UIDRef member = Frame(page0, PMRect(200, 100, 250, 150));
    UIDList members(grouped);
    members.Append(member.GetUID());
    const UIDList group = RunForItems(PageItemCommandUtils::CreateGroupCmd(members));
    ASSERT_EQ(group.Length(), 1);
    // A new layer lies in front of the first, and becomes the active one.
    ASSERT_EQ(Run(LayerCommandUtils::CreateNewLayerCmd(UIDRef(db, db->GetRootUID()))), kSuccess);
    const UIDRef upper = Frame(page0, PMRect(0, 0, 10, 10));
    const UIDRef later = Frame(page1, PMRect(0, 0, 10, 10));

    const struct {
        UIDRef fA, fB;
        bool fBehind;
        const char* fWhy;
    } cases[] = {
        {back, front, true, "made first, drawn first"},
        {front, back, false, "the other way round"},
        {back, back, false, "an item is not behind itself"},
        {group.GetRef(0), grouped, true, "a group before its member"},
        {grouped, group.GetRef(0), false, "a member after its group"},
        {grouped, member, true, "members in their order"},
        {front, grouped, true, "a member lies where its group lies"},
        {grouped, upper, true, "the first layer behind the second"},
        {upper, later, true, "the first spread before the second"},
        {later, back, false, "whatever its layer"},
        {back, UIDRef(), false, "no item"},
    };
    for (const auto& c : cases) EXPECT_EQ(Behind(c.fA, c.fB), c.fBehind) << c.fWhy;

    // Sorting by it gives one order whatever the order it starts from.
    std::vector<UIDRef> items{later, grouped, upper, front, group.GetRef(0), back};
    std::vector<UIDRef> reversed(items.rbegin(), items.rend());
    std::sort(items.begin(), items.end(), Behind);
    std::sort(reversed.begin(), reversed.end(), Behind);
    EXPECT_EQ(items, reversed);
    EXPECT_EQ(items, (std::vector<UIDRef>{back, front, group.GetRef(0), grouped, upper, later}));
}
