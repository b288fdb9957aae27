// The set-up dialog's field menu: the versions' data source's names sorted, a chosen name
// appended to the box the button serves, another data source listing its own, and more
// fields than the menu holds.

#include "VersionsDialogTestBase.h"

#include "actions/IActionComponent.h"
#include "actions/IActionManager.h"
#include "actions/IActionStateList.h"
#include "actions/IDynamicMenu.h"
#include "objectmodel/ObjectModel.h"
#include "session/IApplication.h"

// Checks the field menu from both ends: the names it lists after a rebuild, and the text a chosen
// name leaves in the box beside its button. The names are read from the action manager under
// consecutive action IDs, so the menu must be rebuilt before they are read. The last test swaps
// the document's data source and overfills the menu, whose final entry then counts the fields left
// out.
class TBUIVersionsFieldMenuTest : public VersionsDialogTestBase {
protected:
    static InterfacePtr<IActionManager> Actions()
    {
        return InterfacePtr<IActionManager>(
            InterfacePtr<IApplication>(GetExecutionContextSession()->QueryApplication()), IID_IACTIONMANAGER);
    }
    // The menu's item names after a rebuild, "|" between.
    static std::string Names(int32 most = 600)
    {
        InterfacePtr<IDynamicMenu> menu(
            static_cast<IDynamicMenu*>(CreateObject(kTBUIVersionsPrefsFieldMenuBoss, IID_IDYNAMICMENU)));
        menu->RebuildMenu(kTBUIVersionsPrefsFieldMenuAction, nullptr);
        std::string names;
        // Reading stops at the first ID without an action. The limit of 600 lies above the 512
        // entries of a full menu, so surplus entries would show up in the result.
        for (int32 i = 0; i < most && Actions()->IsValidAction(ActionID(0xc4300 + i)); ++i)
            names += (i ? "|" : "") + Actions()->GetActionName(ActionID(0xc4300 + i)).GetUTF8String();
        return names;
    }
};

TEST_F(TBUIVersionsFieldMenuTest, TheButtonAppendsTheChosenNameToItsBox)
{
    VersionedDocument();
    EXPECT_EQ(Names(), "Name|Page|Position|SKU|Version");
    InDialog(450, [&](IPMUnknown* panel, IDialog* dialog) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        ASSERT_TRUE(Choose(dialog, 0xe548f, "Field-based"));
        ASSERT_TRUE(Set(dialog, 0x146c96, ""));
        // The choice must be queued before the click, as the click opens the menu.
        HeadlessUser::Get().QueueMenuChoice(VersionsDialogText("Name"));
        ASSERT_TRUE(Click(dialog, 0x146ed9));
        EXPECT_EQ(utils->GetText(WidgetID(0x146c96)).GetUTF8String(), "Name");
        // A box that already holds text gets a comma before the name, while the empty box above
        // got the name alone.
        ASSERT_TRUE(Set(dialog, 0x146c96, "A"));
        HeadlessUser::Get().QueueMenuChoice(VersionsDialogText("Name"));
        ASSERT_TRUE(Click(dialog, 0x146ed9));
        EXPECT_EQ(utils->GetText(WidgetID(0x146c96)).GetUTF8String(), "A,Name");
        Cancel(dialog);
    });
    EXPECT_TRUE(Dialogs()->ShowVersionsDialog());
}

TEST_F(TBUIVersionsFieldMenuTest, AnotherDataSourceListsItsOwnAndTooManyAreCounted)
{
    const UIDRef document = VersionedDocument();
    std::string header = "SKU,Version";
    // SKU, Version and F1000 to F1597 make 600 fields.
    for (int32 i = 0; i < 598; ++i) header += ",F" + std::to_string(1000 + i);
    // The 598 commas after "DE" give the record an empty value for each F field, matching the
    // header's width.
    MakeFileSource(fSandbox, "Wide", header + "\nTB-1,DE" + std::string(598, ',') + "\n");
    Versions(document)->SetDataSourceName(VersionsDialogText("Wide"));
    Versions(document)->SetupDataSource();
    const std::string names = Names();
    EXPECT_EQ(names.substr(0, 11), "F1000|F1001") << "the other data source's fields";
    EXPECT_EQ(names.find("Position"), std::string::npos) << "none left of the first";
    // Of the 600 fields 511 are listed, which leaves 600 - 511 = 89.
    EXPECT_EQ(names.substr(names.rfind('|') + 1), "89 more fields");
    EXPECT_EQ(std::count(names.begin(), names.end(), '|'), 511) << "511 names and the count";
    // The second ID is 0xc4300 + 511, the 512th entry, which holds the count.
    IActionStateList states({ActionID(0xc4300), ActionID(0xc44ff)});
    InterfacePtr<IActionComponent> component(
        static_cast<IActionComponent*>(CreateObject(kTBUIVersionsPrefsFieldMenuBoss, IID_IACTIONCOMPONENT)));
    component->UpdateActionStates(nullptr, &states, PMPoint(), nullptr);
    EXPECT_EQ(states.GetNthActionState(0), kEnabledAction);
    EXPECT_EQ(states.GetNthActionState(1), kDisabledAction) << "the count is no field";
}
