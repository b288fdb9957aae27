// The group path and configuration tab strips laid out, fitted and hit-tested: labels cut
// to 25 characters, items narrowed alike but never below 35, the home item kept, the
// current level never a target, an arrow tip hit, and the tabs after their 40-pixel start.

#include "FileSource.h"
#include "ITBDSVGroupOptions.h"
#include "TBUITableStrips.h"
#include "UIHostTest.h"
#include "drawing/IInterfaceFonts.h"

namespace {

class TBUITableStripsTest : public UIHostTest {
protected:
    const InterfaceFontInfo& Font() const
    {
        InterfacePtr<IInterfaceFonts> fonts(GetExecutionContextSession(), IID_IINTERFACEFONTS);
        return fonts->GetFontInfo(kInterfaceFontStandard);
    }
};

TEST_F(TBUITableStripsTest, TheGroupPathCutsLongValuesFitsItsItemsAndHitsAllButTheLast)
{
    const UIDRef project = MakeFileSource(fSandbox, "Items", "Code,Name\n1,Chair\n");
    const UIDRef view = MakeView(project, "Items");
    InterfacePtr<ITBDSVGroupOptions> groups(view, IID_ITBDSVGROUPOPTIONS);
    ASSERT_TRUE(groups);
    K2Vector<ITBDSVGroupOptions::GroupCriteria> criteria(3);
    const char* values[] = {"Living", "A value of thirty characters!!", "Kitchen"};
    for (int32 i = 0; i < 3; ++i) {
        // The labels come from the match values, not from the field names, so two levels may share
        // a field.
        criteria[static_cast<size_t>(i)].fField = PMString(i == 0 ? "Code" : "Name");
        criteria[static_cast<size_t>(i)].fHasMatchValue = kTrue;
        criteria[static_cast<size_t>(i)].fMatchValue = PMString(values[i]);
    }
    groups->SetCriteriaList(criteria);

    TBUIGroupPathStrip strip;
    strip.Build(*groups, Font());
    const auto& items = strip.GetItems();
    // Item 0 is home and criterion i becomes item i + 1, so the long value is items[2].
    ASSERT_EQ(items.size(), 4u) << "home and three levels";
    EXPECT_EQ(items[0].fWidth, 20);
    // The 30 characters are cut to the first 25 and the dots come on top, which makes 28.
    EXPECT_EQ(items[2].fLabel.GetUTF8String(), "A value of thirty charact...");
    int32 index = -1;
    // Right of the previous item's arrow tip.
    EXPECT_TRUE(strip.ItemAt(PMPoint(items[1].fX + 12, 10), &index));
    EXPECT_EQ(index, 1);
    // Five pixels beyond the item's own width still belong to it. That is why the other points
    // tried lie 12 inside their item, clear of the tip before it.
    const int32 tip = items[1].fX + items[1].fWidth + 5;
    EXPECT_TRUE(strip.ItemAt(PMPoint(tip, 10), &index)) << "inside the arrow tip";
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(strip.ItemAt(PMPoint(items[3].fX + 12, 10), &index)) << "the current level";

    // Too narrow on purpose: home takes 20 and three items at their minimum take 105, together
    // 125. The minimum wins over the width asked for.
    strip.Fit(120);
    for (size_t i = 1; i < items.size(); ++i) EXPECT_GE(items[i].fWidth, 35) << i;
    EXPECT_EQ(items[0].fX, 0);
    EXPECT_EQ(items[0].fWidth, 20) << "the home item keeps its width";
    EXPECT_TRUE(items[2].fTruncated);
}

TEST_F(TBUITableStripsTest, TabsStartAfterFortyPixelsAndEndInTheAddButton)
{
    TBUIConfigurationTabStrip tabs;
    tabs.Build({}, Font());
    ASSERT_EQ(tabs.GetTabs().size(), 1u);
    EXPECT_EQ(tabs.GetTabs()[0].fX, 40) << "a project without configurations: only the add button";

    // Building again replaces the earlier tabs: two names and one add button make three, not four.
    tabs.Build({PMString("Spring"), PMString("Autumn")}, Font());
    ASSERT_EQ(tabs.GetTabs().size(), 3u);
    int32 index = -1;
    // Five pixels into the first tab, which starts at 40.
    EXPECT_TRUE(tabs.TabAt(PMPoint(45, 10), &index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(tabs.TabAt(PMPoint(20, 10), &index)) << "before the tabs";
    PMString name;
    // The add button is a valid index with an empty name, so only the return value tells it from
    // an index out of range such as 3 or -1.
    EXPECT_TRUE(tabs.GetName(2, name));
    EXPECT_TRUE(name.IsEmpty()) << "the add button";
    EXPECT_FALSE(tabs.GetName(3, name));
    EXPECT_FALSE(tabs.GetName(-1, name));
    // Two tabs at 35 and the button at 30 need 100, so here too the minimum widths hold although
    // 60 was asked for.
    tabs.Fit(60);
    EXPECT_EQ(tabs.GetTabs()[2].fWidth, 30) << "the add button is never narrowed";
    EXPECT_GE(tabs.GetTabs()[0].fWidth, 35);
}

}  // namespace
