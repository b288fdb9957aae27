// The object library panel's list: the shown library's assets, page items added to it, and
// a library locked against changes refusing with the host's alert.

#include "UITestFixture.h"

#include "libraries/ILibrary.h"
#include "libraries/ILibraryAssetCollection.h"
#include "libraries/ILibraryService.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ServiceRegistry.h"
#include "testing/DocumentBuilder.h"
#include "ui/ILibraryPanelData.h"
#include "ui/UIDumper.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Each test gets a new library file, a list widget showing it and a document with one text frame
// to add. The tests add the frame through the panel data, then check the library's asset count and
// the list's dump, which must agree.
class LibraryPanelTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        InterfacePtr<IK2ServiceProvider> provider(ServiceRegistry::Get().QueryDefaultServiceProvider(kLibraryService));
        InterfacePtr<ILibraryService> service(provider, IID_ILIBRARYSERVICE);
        ASSERT_TRUE(service);
        ILibrary* made = nullptr;
        // CreateLibrary hands the library back through a plain pointer, which fLibrary then holds
        // until TearDown.
        ASSERT_EQ(service->CreateLibrary(File("Parts.indl"), &made), kSuccess);
        fLibrary.reset(made);
        // The list is created on its own, outside any window, which is why its dumps show the ID
        // 0x0 and an empty frame.
        fList.reset(static_cast<IControlView*>(CreateObject(kLibraryListWidgetBoss, IID_ICONTROLVIEW)));
        fPanel = InterfacePtr<ILibraryPanelData>(fList, IID_ILIBRARYPANELDATA);
        ASSERT_TRUE(fPanel);
        fPanel->SetLibrary(fLibrary);
        DocumentBuilder builder;
        builder.Pages(1).TextFrame(0, PMRect(0, 0, 100, 50), "Bolt");
        ASSERT_NE(builder.Build().GetDataBase(), nullptr);
        fFrame = builder.GetFrame(0);
    }
    // The panel data, the list and the library are let go before the base class takes down what
    // they rest on.
    void TearDown() override
    {
        fPanel.reset();
        fList.reset();
        fLibrary.reset();
        UITest::TearDown();
    }

    // Returns -1 when the library has no asset collection, so that cannot pass for an empty
    // library.
    int32 AssetCount() const
    {
        InterfacePtr<ILibraryAssetCollection> assets(fLibrary, IID_ILIBRARYASSETCOLLECTION);
        return assets ? assets->GetAssetCount() : -1;
    }
    static PMString Name(const char* text) { return PMString(text, PMString::kDontTranslateDuringCall); }

    InterfacePtr<ILibrary> fLibrary;
    InterfacePtr<IControlView> fList;
    InterfacePtr<ILibraryPanelData> fPanel;
    UIDRef fFrame;
};

TEST_F(LibraryPanelTest, AddedItemsBecomeAnAssetTheListShows)
{
    EXPECT_EQ(fPanel->GetLibrary(), fLibrary.get());
    ASSERT_EQ(fPanel->AddItems(UIDList(fFrame), Name("Bolt frame")), kSuccess);
    EXPECT_EQ(AssetCount(), 1);
    EXPECT_EQ(UIDumper::DumpWidget(fList), "library-list 0x0 (0,0,0,0) entries [\"Bolt frame\"]\n");
    // A list that names a database but holds no items is refused. The add further down fails for
    // the other reason: the panel shows no library.
    EXPECT_EQ(fPanel->AddItems(UIDList(fFrame.GetDataBase()), Name("Nothing")), kFailure);
    fPanel->SetLibrary(nullptr);
    EXPECT_EQ(fPanel->AddItems(UIDList(fFrame), Name("Nowhere")), kFailure);
    EXPECT_EQ(UIDumper::DumpWidget(fList), "library-list 0x0 (0,0,0,0) entries []\n");
}

TEST_F(LibraryPanelTest, ALockedLibraryRefusesAnAddWithTheHostsAlert)
{
    ASSERT_EQ(fPanel->AddItems(UIDList(fFrame), Name("First")), kSuccess);
    const auto file = fLibrary->GetLibraryFile().GetPath();
    // The size before the refused add, compared afterwards to show that nothing was written to the
    // file.
    const auto bytes = std::filesystem::file_size(file);
    // Taking the write permission from everyone is all it takes: IsLocked follows the file's state
    // without the library being opened again.
    std::filesystem::permissions(file,
                                 std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_TRUE(fLibrary->IsLocked());
    EXPECT_EQ(fPanel->AddItems(UIDList(fFrame), Name("Second")), kLibraryLockedError);
    EXPECT_EQ(RecordOf({UserEventKind::kAlert}).size(), 1u);
    // The record escapes the quotes around the name, hence the backslashes in the text searched
    // for. The name is the file's without its extension.
    EXPECT_NE(RecordOf({UserEventKind::kAlert})
                  .front()
                  .find("The library \\\"Parts\\\" is locked against changes. Unlock it to add items to it."),
              std::string::npos)
        << RecordOf({UserEventKind::kAlert}).front();
    EXPECT_EQ(AssetCount(), 1);
    EXPECT_EQ(std::filesystem::file_size(file), bytes);
    EXPECT_EQ(UIDumper::DumpWidget(fList), "library-list 0x0 (0,0,0,0) entries [\"First\"]\n");

    // Unlocked again, the add goes through.
    std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
    // The same library and panel objects are used, so the refusal left nothing behind that blocks
    // a later add.
    EXPECT_EQ(fPanel->AddItems(UIDList(fFrame), Name("Second")), kSuccess);
    EXPECT_EQ(AssetCount(), 2);
}

}  // namespace
