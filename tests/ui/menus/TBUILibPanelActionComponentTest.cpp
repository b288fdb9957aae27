// The library panel's catalogue-library mark: checked exactly while the shown library carries
// it, toggled by the item, and kept with an error alert when the library is locked.

#include "MenuActionsFixture.h"
#include "ITBLibraryUtils.h"
#include "libraries/ILibrary.h"
#include "libraries/ILibraryService.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/ServiceRegistry.h"
#include "ui/ILibraryPanelData.h"
#include "ui/UIIDs.h"

#include <filesystem>

namespace {

// Tests the mark's action component by calling it directly, without the menu host. SetUp makes a
// real library file in the sandbox and a list widget that shows it; the component gets that widget
// with every call and finds the library through it. So a test changes what the component works on
// by changing the widget's library or the file's permissions, then compares the state and the
// alerts.
class TBUILibPanelActionComponentTest : public MenuActionsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MenuActionsTest::SetUp());
        InterfacePtr<IK2ServiceProvider> provider(ServiceRegistry::Get().QueryDefaultServiceProvider(kLibraryService));
        InterfacePtr<ILibraryService> service(provider, IID_ILIBRARYSERVICE);
        ASSERT_TRUE(service);
        ILibrary* made = nullptr;
        ASSERT_EQ(service->CreateLibrary(IDFile(fSandbox / "Parts.indl"), &made), kSuccess);
        // The new library comes back through a raw pointer; fLibrary holds it from here until
        // TearDown lets it go.
        fLibrary.reset(made);
        fList.reset(static_cast<IControlView*>(CreateObject(kLibraryListWidgetBoss, IID_ICONTROLVIEW)));
        InterfacePtr<ILibraryPanelData> shown(fList, IID_ILIBRARYPANELDATA);
        ASSERT_TRUE(shown);
        shown->SetLibrary(fLibrary);
        fMark.reset(static_cast<IActionComponent*>(CreateObject(kTBUILibPanelActionComponentBoss, IID_IACTIONCOMPONENT)));
        ASSERT_TRUE(fMark);
    }
    void TearDown() override
    {
        // Gives back the write permission that the locked-library test takes away, so the file can
        // be removed afterwards. The check is needed because TearDown also runs when SetUp stopped
        // early, before there was a library.
        if (fLibrary)
            std::filesystem::permissions(fLibrary->GetLibraryFile().GetPath(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
        // The component, the widget and the library are released before the base class takes down
        // what they were made in.
        fMark.reset();
        fList.reset();
        fLibrary.reset();
        MenuActionsTest::TearDown();
    }
    // Asks the component for the state of one action through a list of one, so the answer is at
    // index 0. Callers compare the whole value: kEnabledAction alone means enabled and not
    // checked.
    int16 MarkState()
    {
        IActionStateList list({kTBUILibPanelMarkAction});
        fMark->UpdateActionStates(nullptr, &list, kNoMousePoint, fList);
        return list.GetNthActionState(0);
    }
    void Toggle() { fMark->DoAction(nullptr, kTBUILibPanelMarkAction, kNoMousePoint, fList); }

    InterfacePtr<ILibrary> fLibrary;
    InterfacePtr<IControlView> fList;
    InterfacePtr<IActionComponent> fMark;
};

// Goes from unmarked to marked and back, reading the mark from the library itself as well as from
// the item, so both must agree after each toggle.
TEST_F(TBUILibPanelActionComponentTest, TheItemIsCheckedWhileTheLibraryIsMarkedAndTogglesIt)
{
    EXPECT_EQ(MarkState(), kEnabledAction);
    Toggle();
    EXPECT_TRUE(Utils<ITBLibraryUtils>()->GetOvtarLibrary(fLibrary));
    EXPECT_EQ(MarkState(), kEnabledAction | kSelectedAction);
    Toggle();
    EXPECT_FALSE(Utils<ITBLibraryUtils>()->GetOvtarLibrary(fLibrary));
    EXPECT_EQ(MarkState(), kEnabledAction);

    // Empties the widget while the library object lives on: the item stays enabled, and toggling
    // it must do nothing and say nothing.
    InterfacePtr<ILibraryPanelData>(fList, IID_ILIBRARYPANELDATA)->SetLibrary(nullptr);
    EXPECT_EQ(MarkState(), kEnabledAction) << "no library shown";
    Toggle();
    EXPECT_EQ(Alerts(), std::vector<std::string>());
}

TEST_F(TBUILibPanelActionComponentTest, ALockedLibraryKeepsItsMarkWithAnErrorAlert)
{
    // The mark is set while the file can still be written, so the refused toggle later is one that
    // would have cleared it.
    Toggle();
    ASSERT_EQ(MarkState(), kEnabledAction | kSelectedAction);
    std::filesystem::permissions(fLibrary->GetLibraryFile().GetPath(),
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    // The lock comes from the file's permissions alone; this confirms that the library sees it
    // before the refusal is tested.
    ASSERT_TRUE(fLibrary->IsLocked());
    Toggle();
    EXPECT_EQ(Alerts(), std::vector<std::string>({"The library is locked: its catalogue library mark was not changed."}));
    EXPECT_EQ(MarkState(), kEnabledAction | kSelectedAction);
}

}  // namespace
