// The table format submenu of a panel's popup as the host builds it: IDs in the field order,
// items in alphabetical order at 5.000, 5.001 ..., each with its kind of content; an item
// opening the field options of its own field; an ID past the fields doing nothing.

#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBUIFieldFormatDlgData.h"
#include "MenuActionsFixture.h"

namespace {

class TBUIDynamicFormatMenuTest : public MenuActionsTest {
protected:
    std::string Shown() { return BuiltMenu(kTBUITableFormatMenuPath, fTable); }
    ITBFieldDefinition* Definition(const char* name) const
    {
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        return definitions ? definitions->GetByName(PMString(name)) : nullptr;
    }
    // The name of the field whose options open for `action`; empty when none open.
    std::string Opened(uint32 action)
    {
        std::string name;
        HeadlessUser::Get().QueueDialogCallback(kTBUIFieldOptionsDialogRsrcID.Get(), [&name](IPMUnknown* panel) {
            InterfacePtr<ITBUIFieldFormatDlgData> data(panel, IID_ITBUIFIELDFORMATDLGDATA);
            name = data ? data->GetName().GetUTF8String() : "(no data)";
        });
        PerformThroughHost(action, fTable);
        return name;
    }
};

TEST_F(TBUIDynamicFormatMenuTest, ItemsFollowTheFieldOrderByIDAndTheNamesOnTheMenuWithTheirKinds)
{
    ASSERT_TRUE(OpenCatalogue("b,A,c,d\nTB-100,1,2,3\n"));
    Definition("A")->SetType(ITBFieldDefinition::kNumeric);
    Definition("c")->SetType(ITBFieldDefinition::kDateTime);
    Definition("d")->SetType(ITBFieldDefinition::kHyperlink);
    EXPECT_EQ(Shown(), "160101 5 A (Numeric)\n160100 5.001 b (Alphanumeric)\n160102 5.002 c (Alphanumeric)\n"
                       "160103 5.003 d (Hyperlink)\n");
    EXPECT_EQ(Opened(0x160102), "c");

    InterfacePtr<IActionComponent> component(
        static_cast<IActionComponent*>(CreateObject(kTBUIDynamicFormatMenuBoss, IID_IACTIONCOMPONENT)));
    ASSERT_TRUE(component);
    IActionStateList states({ActionID(0x160104), ActionID(0x160103)});
    states.SetNthActionState(0, kDisabledAction);
    states.SetNthActionState(1, kDisabledAction);
    component->UpdateActionStates(nullptr, &states, kNoMousePoint, fTable);
    EXPECT_EQ(states.GetNthActionState(0), kDisabledAction) << "past the fields: left as it was";
    EXPECT_EQ(states.GetNthActionState(1), kEnabledAction);
}

}  // namespace
