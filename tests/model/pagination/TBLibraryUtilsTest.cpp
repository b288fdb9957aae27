// The library utilities' assets and mark: assets found by name (case ignored) or ID in an
// open library and handed back, and the plug-in's mark kept in the library file itself.

#include "ModelHostTest.h"

#include "ITBLibraryUtils.h"
#include "base/IDFile.h"
#include "libraries/ILibrary.h"
#include "libraries/ILibraryAssetCollection.h"
#include "libraries/ILibraryService.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <gtest/gtest.h>

namespace {

// Runs the library utilities on libraries that each test creates for itself in the sandbox.
// MakeLibrary fills one with two assets and leaves the ID of "Lamp" in fLamp, which the first test
// uses for its lookup by ID. The second test sets the mark, closes the library and opens the same
// file again, so the value it then reads cannot come from the old object.
class TBLibraryUtilsTest : public ModelHostTest {
protected:
    TBLibraryUtilsTest() : ModelHostTest("libraryutils") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fUtils = InterfacePtr<ITBLibraryUtils>(Utils<ITBLibraryUtils>().get(), IID_ITBLIBRARYUTILS);
        ASSERT_TRUE(fUtils);
    }
    void TearDown() override
    {
        // The pointer goes before the host is taken down; as a member it would otherwise last
        // until the fixture is destroyed, after the base TearDown.
        fUtils.reset();
        ModelHostTest::TearDown();
    }

    // A new library with the assets "Lamp" and "Desk Set", open in the host.
    InterfacePtr<ILibrary> MakeLibrary(const char* name)
    {
        InterfacePtr<ILibraryService> service(fUtils->QueryLibraryService());
        ILibrary* made = nullptr;
        EXPECT_EQ(service->CreateLibrary(IDFile(fSandbox / name), &made), kSuccess);
        InterfacePtr<ILibrary> library(made);
        InterfacePtr<ILibraryAssetCollection> assets(library, IID_ILIBRARYASSETCOLLECTION);
        // The two assets carry different bytes, 1 and 2, so a lookup can be checked by the data it
        // returns.
        EXPECT_EQ(assets->AddAsset(PMString("Lamp"), {1}, &fLamp), kSuccess);
        EXPECT_EQ(assets->AddAsset(PMString("Desk Set"), {2}, nullptr), kSuccess);
        return library;
    }

    InterfacePtr<ITBLibraryUtils> fUtils;
    LibraryAssetID fLamp;
};

TEST_F(TBLibraryUtilsTest, AssetsAreFoundByNameOrIDAndHandedBack)
{
    InterfacePtr<ILibrary> library = MakeLibrary("Catalogue.indl");
    struct Case {
        const char* library;
        const char* asset;
        int16 expected;
    };
    // Libraries are named without their ".indl" extension, and the second case differs in letter
    // case in both names.
    const Case cases[] = {
        {"Catalogue", "Lamp", 1}, {"catalogue", "desk set", 1}, {"Catalogue", "Chair", 0}, {"Other", "Lamp", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(fUtils->IsLibraryAssetAvailable(PMString(c.library), PMString(c.asset)), c.expected)
            << c.library << "/" << c.asset;

    ILibraryAsset* byName = fUtils->QueryLibraryAssetByName(library, PMString("DESK SET"));
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->GetData(), std::vector<uint8>({2}));
    fUtils->ReleaseLibraryAsset(byName);
    ILibraryAsset* byID = fUtils->QueryLibraryAssetByAssetID(library, fLamp);
    ASSERT_TRUE(byID);
    EXPECT_EQ(byID->GetName(), PMString("Lamp"));
    fUtils->ReleaseLibraryAsset(byID);
    // A default-constructed ID matches neither asset, and a null library gives a null asset.
    EXPECT_EQ(fUtils->QueryLibraryAssetByAssetID(library, LibraryAssetID()), nullptr);
    EXPECT_EQ(fUtils->QueryLibraryAssetByName(nullptr, PMString("Lamp")), nullptr);
}

TEST_F(TBLibraryUtilsTest, TheMarkIsKeptInTheLibraryFile)
{
    InterfacePtr<ILibrary> library = MakeLibrary("Marked.indl");
    EXPECT_EQ(fUtils->GetOvtarLibrary(library), 0) << "never marked";
    // The result tells that the mark was stored, not its value: storing 0 further down also
    // returns 1.
    EXPECT_EQ(fUtils->SetOvtarLibrary(library, 1), 1);
    EXPECT_EQ(fUtils->GetOvtarLibrary(library), 1);

    // Closed and opened again: the mark came from the file.
    const IDFile file = library->GetLibraryFile();
    // Here 0 means success, unlike SetOvtarLibrary. The file was read from the library first,
    // because the reopening needs it once the library is closed.
    ASSERT_EQ(fUtils->CloseLibrary(library), 0);
    library = InterfacePtr<ILibrary>(fUtils->OpenLibrary(file));
    ASSERT_TRUE(library);
    EXPECT_EQ(fUtils->GetOvtarLibrary(library), 1);
    EXPECT_EQ(fUtils->SetOvtarLibrary(library, 0), 1);
    EXPECT_EQ(fUtils->GetOvtarLibrary(library), 0);
    EXPECT_EQ(fUtils->GetOvtarLibrary(nullptr), 0);
}

}  // namespace
