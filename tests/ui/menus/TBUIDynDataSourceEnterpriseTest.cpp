// The new data source submenu with an enterprise data provider module installed (a fake on
// the utility boss): the kinds it hides left out unless it shows them, the Lua templates
// offered, and its manager's item, which shows the manager.

#include "MenuActionsFixture.h"

#include "ITBEnterpriseDataProviders.h"
#include "ITBPreferences.h"
#include "actions/IMenuManager.h"
#include "base/FileUtils.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/PlugIn.h"
#include "objectmodel/Resources.h"
#include "session/IApplication.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Puts a fake enterprise data provider service and manager on the utility boss, then builds the
// new data source submenu and compares it as a whole. The plug-in joins this factory list with its
// resources, and the fixture installs it through ExtraPlugIns, so both fakes are there when the
// menu is built. The service answers with fixed names of kinds to hide and to show; the manager
// only counts how often it is shown, which is how the test knows that the menu item reached it.
InterfaceFactory*& EnterpriseTestFactories()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

constexpr PluginID kEnterpriseTestPluginID{0x79b00};
constexpr ImplementationID kFakeEnterpriseServiceImpl{0x79b01};
// Both implementation IDs appear twice, in the factory macro and in the add-in table, and have to
// agree there.
constexpr ImplementationID kFakeEnterpriseManagerImpl{0x79b02};

// Kept outside the fake, since the test holds no pointer to the instance that the menu item
// reaches.
int& ManagerShown()
{
    static int shown = 0;
    return shown;
}

class FakeEnterpriseService : public CPMUnknown<ITBEnterpriseDataProviderService> {
public:
    explicit FakeEnterpriseService(IPMUnknown* boss) : CPMUnknown<ITBEnterpriseDataProviderService>(boss) {}
    // "Delimited text file" is named here and also as shown, which puts the two lists against each
    // other: shown wins and its item stays, while "Combined", only hidden, is left out.
    void GetHiddenProviderNames(K2Vector<PMString>& names) override
    {
        names.push_back(PMString("Combined", PMString::kDontTranslateDuringCall));
        names.push_back(PMString("Delimited text file", PMString::kDontTranslateDuringCall));
    }
    void GetShownProviderNames(K2Vector<PMString>& names) override
    {
        names.push_back(PMString("Delimited text file", PMString::kDontTranslateDuringCall));
    }
};
TZ_DEFINE_IMPLEMENTATION_(EnterpriseTestFactories, FakeEnterpriseService, kFakeEnterpriseServiceImpl, nullptr)

class FakeEnterpriseManager : public CPMUnknown<ITBEnterpriseDataProviderManager> {
public:
    explicit FakeEnterpriseManager(IPMUnknown* boss) : CPMUnknown<ITBEnterpriseDataProviderManager>(boss) {}
    void ShowManager() override { ++ManagerShown(); }
};
TZ_DEFINE_IMPLEMENTATION_(EnterpriseTestFactories, FakeEnterpriseManager, kFakeEnterpriseManagerImpl, nullptr)

const PlugInResources& EnterpriseTestResources()
{
    // Filled once, on first use, and kept, as a reference to it is returned.
    static const PlugInResources resources = [] {
        PlugInResources r;
        r.fPluginID = kEnterpriseTestPluginID;
        r.fName = "enterprise test";
        // Both interfaces are added to the existing utility boss, where code looking for an
        // enterprise module asks for them.
        r.fAddIns = {{kUtilsBoss,
                      {{IID_ITBENTERPRISEDATAPROVIDERSERVICE, kFakeEnterpriseServiceImpl},
                       {IID_ITBENTERPRISEDATAPROVIDERMANAGER, kFakeEnterpriseManagerImpl}}}};
        return r;
    }();
    return resources;
}

// Ties the resources to the factory list, so the fixture can create the plug-in without arguments.
class EnterpriseTestPlugIn : public PlugIn {
public:
    EnterpriseTestPlugIn() : PlugIn(&EnterpriseTestResources, &EnterpriseTestFactories) {}
};

class TBUIDynDataSourceEnterpriseTest : public MenuActionsTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override
    {
        // Static, so that the pointer handed out stays valid beyond this call.
        static EnterpriseTestPlugIn plugIn;
        return {&plugIn};
    }
};

TEST_F(TBUIDynDataSourceEnterpriseTest, TheModuleHidesKindsOffersLuaTemplatesAndItsManager)
{
    ASSERT_TRUE(OpenCatalogue());
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    const std::filesystem::path templates =
        std::filesystem::path(FileUtils::PMStringToSysFile(preferences->GetProjectHome()).GetPath()) /
        "Tabrova Zodi Data Source Templates";
    // The template has to be on disk before the menu is built, because its item comes from the
    // folder's contents.
    std::filesystem::create_directories(templates);
    // The stream is a temporary: it is closed at the end of the statement, so the text is written
    // before the menu is built.
    std::ofstream(templates / "Scripted.lua") << "-- a Lua template\n";

    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    std::ostringstream shown;
    for (const auto& item :
         menus->BuildMenu(PMString("Main:&File:&New:0x53500kTBNewDataSourceKey", PMString::kDontTranslateDuringCall)))
        shown << item.fText.GetUTF8String() << "\n";
    // Covers order and separators as well as names. The Lua template gives its item the file's
    // name without the extension, "Scripted", and the open data source comes last.
    EXPECT_EQ(shown.str(),
              "New Delimited text file Data Source...\n"
              "New Scripted Data Source...\n"
              "-\n"
              "Import Workspace from Package...\n"
              "Manage Enterprise Data Providers...\n"
              "-\n"
              "-\n"
              "Catalogue\n");

    // The counter outlives a test, so it starts from 0 here for the check to mean one call.
    ManagerShown() = 0;
    // Chosen by the names as displayed, without the ampersands and key that the path given to
    // BuildMenu has.
    menus->ChooseMenuItem(PMString("Main:File:New:New Data Source:Manage Enterprise Data Providers...",
                                   PMString::kDontTranslateDuringCall));
    EXPECT_EQ(ManagerShown(), 1);
}

}  // namespace
