// The images submenu of a panel's popup: shown only for a data source with an image field
// found by URL, downloads that run while downloads are prevented and leave that setting on,
// the settings saved as they are switched, and a declined deletion that keeps the images.

#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProjectManager.h"
#include "ITBUserDataProviderData.h"
#include "LocalHTTPServer.h"
#include "MenuActionsFixture.h"
#include "TBPictureOptions.h"
#include "actions/IMenuManager.h"
#include "session/IApplication.h"

#include <filesystem>
#include <sstream>

namespace {

// The tests look at the submenu as text through Images() and run its commands through Choose(),
// which needs no menu built beforehand.
class TBUIDynamicDownloadMenuTest : public MenuActionsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MenuActionsTest::SetUp());
        InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
        fMenus.reset(static_cast<IMenuManager*>(application->QueryInterface(IID_IMENUMANAGER)));
        ASSERT_TRUE(fMenus);
    }
    void TearDown() override
    {
        // Let go before the base class ends its set-up; the member's destructor would run only
        // after that.
        fMenus.reset();
        MenuActionsTest::TearDown();
    }
    // The images submenu of the popup, one item a line with its state; "(none)" without one.
    std::string Images()
    {
        for (const auto& item :
             fMenus->BuildMenu(PMString(kTBUIPanelPopupMenuName, PMString::kDontTranslateDuringCall), PMPoint(), fTable)) {
            if (item.fText.GetUTF8String() != "Images") continue;
            std::ostringstream out;
            // The state is printed as a number: 0 is off, 1 enabled, and 3 enabled and checked.
            for (const auto& entry : item.fItems)
                out << entry.fText.GetUTF8String() << " " << entry.fState << "\n";
            return out.str();
        }
        return "(none)";
    }
    // The catalogue's "Image" field found by `url`.
    void ImagesByURL(const std::string& url)
    {
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        ITBFieldDefinition* image = definitions ? definitions->GetByName(PMString("Image")) : nullptr;
        // A failed assertion here returns from this helper alone, which is why the tests wrap
        // their calls in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(image);
        // The options are changed in a local object and take effect when SetPictureOptions hands
        // them back to the field.
        TBPictureOptions options(image->GetPictureOptions());
        // An empty address means the opposite case: the field goes back to finding its images in a
        // folder, and its path is emptied.
        options.SetLocationType(url.empty() ? TBPictureOptions::kLocationFolder : TBPictureOptions::kLocationURL);
        options.SetImagePath(PMString(url.c_str(), PMString::kDontTranslateDuringCall));
        image->SetPictureOptions(options);
    }
    void Choose(uint32 action)
    {
        // The component is created and called directly, with the panel's table as the context, so
        // the state of the menu item plays no part in whether the command runs.
        InterfacePtr<IActionComponent> component(
            static_cast<IActionComponent*>(CreateObject(kTBUIDynamicDownloadMenuBoss, IID_IACTIONCOMPONENT)));
        ASSERT_TRUE(component);
        component->DoAction(nullptr, ActionID(action), kNoMousePoint, fTable);
    }
    static std::filesystem::path ConfigurationFile(const char* name, ITBProjectManager::eFileSelector selector)
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        IDFile file;
        manager->GetPathToFile(PMString(name), selector, nullptr, &file);
        return file.GetPath();
    }

    InterfacePtr<IMenuManager> fMenus;
};

TEST_F(TBUIDynamicDownloadMenuTest, TheSubmenuShowsOnlyForImagesFoundByURL)
{
    ASSERT_TRUE(OpenCatalogue("SKU,Name,Image\nTB-100,Lamp,a.jpg\n"));
    // The data has an Image column, but nothing has set it to be found by URL yet, so having the
    // field is not enough for the submenu.
    EXPECT_EQ(Images(), "(none)");
    // No download is chosen in this test, so no server has to answer at this address.
    ASSERT_NO_FATAL_FAILURE(ImagesByURL("http://127.0.0.1:9/a.jpg"));
    EXPECT_EQ(Images(), "Download All Images 1\nDownload Missing Images 1\n- 1\nDelete Unused Images... 1\n- 1\n"
                        "Always Download Latest Images 1\nDelete Images on Synchronise 1\nPrevent Image Downloads 1\n");
    ASSERT_NO_FATAL_FAILURE(ImagesByURL(""));
    EXPECT_EQ(Images(), "(none)") << "the old submenu removed";
}

TEST_F(TBUIDynamicDownloadMenuTest, ADownloadRunsWhilePreventedAndTheSettingsAreSavedAsSwitched)
{
    // Declared first, so it is destroyed last and still answers while the commands below run.
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/a.jpg", "AAAA"}});
    ASSERT_TRUE(OpenCatalogue("SKU,Name,Image\nTB-100,Lamp,a.jpg\n"));
    ASSERT_NO_FATAL_FAILURE(ImagesByURL(server.URL("/a.jpg")));
    InterfacePtr<ITBUserDataProviderData> settings(fProject, IID_ITBUSERDATAPROVIDERDATA);
    ASSERT_TRUE(settings);
    const auto saved = ConfigurationFile("Catalogue", ITBProjectManager::eUserDatasourceFile);

    // Deleted so that finding the file again proves that the switch below wrote it. Removing a
    // file that is not there is no error.
    std::filesystem::remove(saved);
    Choose(0x146c8c);
    EXPECT_EQ(settings->GetPreventDownload(), 1);
    EXPECT_TRUE(std::filesystem::exists(saved)) << "saved at once";
    const std::string shown = Images();
    // While downloads are prevented, the command to fetch the latest images is off, and the one
    // that prevents them shows as checked.
    EXPECT_NE(shown.find("Always Download Latest Images 0\n"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Prevent Image Downloads 3\n"), std::string::npos) << shown;

    Choose(0x8ccec);
    // Exactly one request is expected, so both a download stopped by the setting and one made
    // twice would fail.
    EXPECT_EQ(server.Methods("/a.jpg"), (std::vector<std::string>{"GET"}));
    EXPECT_EQ(settings->GetPreventDownload(), 1) << "still prevented";

    // Declined: the downloaded image stays.
    const auto images = fSandbox;
    // Counts every entry under the sandbox after the download, so the image is included wherever
    // it was stored, and a deletion anywhere in the tree changes the number.
    const auto count = std::distance(std::filesystem::recursive_directory_iterator(images), {});
    // Answer 2 declines, and it has to be waiting before the command asks.
    HeadlessUser::Get().QueueAlertAnswer(2);
    Choose(0x146c80);
    EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(images), {}), count);
    // An unchanged count alone would also fit a command that did nothing; the used-up answer shows
    // that the question really came.
    EXPECT_EQ(HeadlessUser::Get().CountPendingAnswers(), 0u) << "the confirmation was asked";
}

}  // namespace
