// The table fields submenu of a panel's popup as the host builds it: IDs in the view's column
// order, items in alphabetical order from position 5, checked while their column shows, the
// last column shown locked; an item showing or hiding its column; an ID left from an older
// rebuild doing nothing.

#include "ITBDSV.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "MenuActionsFixture.h"

#include <iomanip>

namespace {

class TBUIDynamicFieldMenuTest : public MenuActionsTest {
protected:
    std::string Shown() { return BuiltMenu(kTBUITableFieldsMenuPath, fTable); }
    bool Visible(const char* name) const
    {
        InterfacePtr<ITBDSVFieldViewList> columns(fView, IID_ITBDSVFIELDVIEWLIST);
        const ITBDSVFieldView* column = columns ? columns->GetByName(PMString(name)) : nullptr;
        return column && column->GetVisible() == 1;
    }
    void Hide(const char* name) const
    {
        InterfacePtr<ITBDSV> view(fView, IID_ITBDSV);
        view->ShowHideField(PMString(name), kFalse, kTrue);
    }
};

TEST_F(TBUIDynamicFieldMenuTest, ItemsFollowTheColumnOrderByIDAndTheNamesOnTheMenu)
{
    ASSERT_TRUE(OpenCatalogue("b,A,c\nTB-100,1,2\n"));
    EXPECT_EQ(Shown(), "c4301 5 A checked\nc4300 6 b checked\nc4302 7 c checked\n");

    PerformThroughHost(0xc4300, fTable);
    EXPECT_FALSE(Visible("b"));
    EXPECT_EQ(Shown(), "c4301 5 A checked\nc4300 6 b\nc4302 7 c checked\n");
    PerformThroughHost(0xc4300, fTable);
    EXPECT_TRUE(Visible("b")) << "chosen again, the column shows again";

    Hide("A");
    Hide("b");
    EXPECT_EQ(Shown(), "c4301 5 A\nc4300 6 b\nc4302 7 c off\n") << "the last column shown cannot be hidden";
    PerformThroughHost(0xc4302, fTable);
    EXPECT_TRUE(Visible("c"));
}

TEST_F(TBUIDynamicFieldMenuTest, AnIDPastTheColumnsLeftFromAnOlderRebuildDoesNothing)
{
    ASSERT_TRUE(OpenCatalogue("b,A,c\nTB-100,1,2\n"));
    ASSERT_FALSE(Shown().empty());
    InterfacePtr<ITBDSVFieldViewList> columns(fView, IID_ITBDSVFIELDVIEWLIST);
    ASSERT_EQ(columns->Length(), 3);
    columns->RemoveAt(2);

    InterfacePtr<IActionComponent> component(
        static_cast<IActionComponent*>(CreateObject(kTBUIDynamicFieldMenuBoss, IID_IACTIONCOMPONENT)));
    ASSERT_TRUE(component);
    IActionStateList states({ActionID(0xc4302), ActionID(0xc4301)});
    states.SetNthActionState(0, kSelectedAction);
    component->UpdateActionStates(nullptr, &states, kNoMousePoint, fTable);
    EXPECT_EQ(states.GetNthActionState(0), kSelectedAction) << "no column: the state is left as it was";
    EXPECT_EQ(states.GetNthActionState(1), kEnabledAction | kSelectedAction);
    component->DoAction(nullptr, ActionID(0xc4302), kNoMousePoint, fTable);
    EXPECT_TRUE(Visible("A") && Visible("b"));
}

TEST_F(TBUIDynamicFieldMenuTest, OnlyTheFirst512ColumnsGetItemsPlacedAmongAllTheNames)
{
    // 600 columns named backwards, so that each one's place in the sorted names is 599 - i.
    std::ostringstream header, row;
    for (int i = 0; i < 600; ++i) {
        header << (i ? "," : "") << "f" << std::setw(3) << std::setfill('0') << 599 - i;
        row << (i ? "," : "") << i;
    }
    ASSERT_TRUE(OpenCatalogue((header.str() + "\n" + row.str() + "\n").c_str()));
    const std::string shown = Shown();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 512);
    EXPECT_NE(shown.find("c4300 604 f599 checked\n"), std::string::npos);
    EXPECT_NE(shown.find("c44ff 93 f088 checked\n"), std::string::npos);
    EXPECT_EQ(shown.find("f087"), std::string::npos) << "column 512 has no item";
}

}  // namespace
