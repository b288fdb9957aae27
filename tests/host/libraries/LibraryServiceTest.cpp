// Object libraries: made, opened once per file, their file held while open so that no copy
// reads or replaces it, and let go when closed.

#include "libraries/ILibrary.h"
#include "libraries/ILibraryAssetCollection.h"
#include "libraries/ILibraryData.h"
#include "libraries/ILibraryService.h"

#include "base/CoreFileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ServiceRegistry.h"
#include "testing/HostTestFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Runs the object library service on real files in a sandbox of its own. SetUp makes the sandbox,
// starts the host and fetches the service, and TearDown undoes this in reverse order. The tests
// create, close and reopen libraries through the service, then reach assets and stored texts
// through further interfaces of the library object. What must last is checked after a close and a
// reopen, so that the answers come from the file and not from memory.
class LibraryServiceTest : public HostTestFixture {
protected:
    LibraryServiceTest() : HostTestFixture("libraries") {}

    void SetUp() override
    {
        MakeSandbox();
        StartHost({}, false);
        // An ASSERT that fails inside a called function leaves only that function, so SetUp has to
        // stop here itself before it uses a host that did not start.
        if (HasFatalFailure()) return;
        InterfacePtr<IK2ServiceProvider> provider(ServiceRegistry::Get().QueryDefaultServiceProvider(kLibraryService));
        ASSERT_TRUE(provider);
        fService = InterfacePtr<ILibraryService>(provider, IID_ILIBRARYSERVICE);
        ASSERT_TRUE(fService);
    }
    void TearDown() override
    {
        // The fixture object is destroyed only after TearDown returns, so without this reset the
        // reference would outlive the host that StopHost shuts down.
        fService.reset();
        StopHost();
        RemoveSandbox();
    }

    InterfacePtr<ILibraryService> fService;
};

TEST_F(LibraryServiceTest, AnOpenLibraryHoldsItsFileUntilItIsClosed)
{
    const IDFile file = File("Catalogue.indl");
    ILibrary* made = nullptr;
    ASSERT_EQ(fService->CreateLibrary(file, &made), kSuccess);
    InterfacePtr<ILibrary> library(made);
    EXPECT_EQ(library->GetName().GetUTF8String(), "Catalogue");
    EXPECT_EQ(library->GetLibraryFile(), file);
    // The first library is still open at this point. The caller may pass null when it does not
    // want the library.
    EXPECT_EQ(fService->CreateLibrary(file, nullptr), kLibraryExistsError);

    ILibrary* again = nullptr;
    // The extra "." spells the path differently while naming the same file. The same object comes
    // back and the count stays at 1.
    ASSERT_EQ(fService->OpenLibrary(IDFile(fSandbox / "." / "Catalogue.indl"), &again), kSuccess);
    InterfacePtr<ILibrary> second(again);
    EXPECT_EQ(second.get(), library.get()) << "one library per file";
    EXPECT_EQ(fService->GetLibraryCount(), 1);

    EXPECT_NE(CoreFileUtils::CopyFile(file, File("copy.indl"), kFalse), kSuccess) << "held while open";
    EXPECT_NE(CoreFileUtils::CopyFile(File("Catalogue.indl"), file, kTrue), kSuccess);
    ASSERT_EQ(fService->CloseLibrary(library), kSuccess);
    EXPECT_EQ(fService->GetLibraryCount(), 0);
    // The InterfacePtr keeps the object alive after the close, so it can be handed in a second
    // time; the service then no longer counts it as open and answers kFailure.
    EXPECT_EQ(fService->CloseLibrary(library), kFailure) << "closed once";
    // This is the copy that was refused above. It also makes the file opened next.
    EXPECT_EQ(CoreFileUtils::CopyFile(file, File("copy.indl"), kFalse), kSuccess) << "let go";

    // The copy is a library in its own right; a file without the signature is none.
    ILibrary* copy = nullptr;
    EXPECT_EQ(fService->OpenLibrary(File("copy.indl"), &copy), kSuccess);
    InterfacePtr<ILibrary> copied(copy);
    // The temporary stream is destroyed at the end of the statement, which writes the text out
    // before the service reads the file.
    std::ofstream(fSandbox / "notes.indl") << "not a library";
    ILibrary* none = nullptr;
    EXPECT_EQ(fService->OpenLibrary(File("notes.indl"), &none), kLibraryNotALibraryError);
    EXPECT_EQ(none, nullptr);
    // A file that does not exist gives the same error as one with the wrong content, so the code
    // alone does not tell the two apart.
    EXPECT_EQ(fService->OpenLibrary(File("missing.indl"), &none), kLibraryNotALibraryError);
}

TEST_F(LibraryServiceTest, AssetsAndStoredTextsStayWithTheLibraryFile)
{
    const IDFile file = File("Parts.indl");
    ILibrary* made = nullptr;
    ASSERT_EQ(fService->CreateLibrary(file, &made), kSuccess);
    InterfacePtr<ILibrary> library(made);
    InterfacePtr<ILibraryAssetCollection> assets(library, IID_ILIBRARYASSETCOLLECTION);
    InterfacePtr<ILibraryData> data(library, IID_ILIBRARYDATA);
    ASSERT_TRUE(assets && data);
    EXPECT_EQ(assets->GetAssetCount(), 0) << "a new library is empty";
    LibraryAssetID lamp, mug;
    ASSERT_EQ(assets->AddAsset(PMString("Lamp"), {1, 2, 3}, &lamp), kSuccess);
    // An asset may have no data at all; it still gets an ID and is counted.
    ASSERT_EQ(assets->AddAsset(PMString("Mug"), {}, &mug), kSuccess);
    EXPECT_TRUE(lamp.IsValid() && mug.IsValid() && !(lamp == mug));
    ASSERT_EQ(data->SetValue(PMString("mark"), PMString("Y")), kSuccess);
    // The second argument is what comes back when the key was never stored.
    EXPECT_EQ(data->GetValue(PMString("other"), PMString("N")), PMString("N"));

    // Closed and opened again, everything is read back from the file.
    ASSERT_EQ(fService->CloseLibrary(library), kSuccess);
    // The pointers to the closed library are dropped first, so that all further questions go to
    // the newly opened one.
    assets.reset();
    data.reset();
    library.reset();
    ILibrary* reopened = nullptr;
    ASSERT_EQ(fService->OpenLibrary(file, &reopened), kSuccess);
    library = InterfacePtr<ILibrary>(reopened);
    assets = InterfacePtr<ILibraryAssetCollection>(library, IID_ILIBRARYASSETCOLLECTION);
    data = InterfacePtr<ILibraryData>(library, IID_ILIBRARYDATA);
    ASSERT_EQ(assets->GetAssetCount(), 2);
    // Positions follow the order of adding: Lamp is at 0 and Mug at 1.
    InterfacePtr<ILibraryAsset> first(assets->QueryNthAsset(0));
    EXPECT_EQ(first->GetName(), PMString("Lamp"));
    EXPECT_EQ(first->GetData(), std::vector<uint8>({1, 2, 3}));
    // The ID was given out before the library was closed, so this finds Mug only if IDs are kept
    // in the file.
    InterfacePtr<ILibraryAsset> byID(assets->QueryAsset(mug));
    ASSERT_TRUE(byID);
    EXPECT_EQ(byID->GetName(), PMString("Mug"));
    EXPECT_EQ(assets->QueryAsset(LibraryAssetID()), nullptr);
    // Valid positions are 0 and 1; a position equal to the count gives null, as does an ID that
    // was never assigned.
    EXPECT_EQ(assets->QueryNthAsset(2), nullptr);
    // The fallback differs from the stored text, so a lost value would show as N.
    EXPECT_EQ(data->GetValue(PMString("mark"), PMString("N")), PMString("Y"));
    ASSERT_EQ(fService->CloseLibrary(library), kSuccess);

    // A file cut short is no library.
    std::filesystem::resize_file(file.GetPath(), std::filesystem::file_size(file.GetPath()) - 3);
    ILibrary* none = nullptr;
    // The cut took three bytes off the end and left the beginning intact, so a good start of the
    // file is not enough to open it.
    EXPECT_EQ(fService->OpenLibrary(file, &none), kLibraryNotALibraryError);
}

TEST_F(LibraryServiceTest, ALibraryLockedAgainstChangesTakesNoAssetAndNoText)
{
    ILibrary* made = nullptr;
    ASSERT_EQ(fService->CreateLibrary(File("Locked.indl"), &made), kSuccess);
    InterfacePtr<ILibrary> library(made);
    InterfacePtr<ILibraryData> data(library, IID_ILIBRARYDATA);
    InterfacePtr<ILibraryAssetCollection> assets(library, IID_ILIBRARYASSETCOLLECTION);
    ASSERT_EQ(data->SetValue(PMString("mark"), PMString("Y")), kSuccess);
    EXPECT_FALSE(library->IsLocked());

    const auto path = library->GetLibraryFile().GetPath();
    // The permission is changed on disk while the library stays open. IsLocked changes its answer
    // without a reopen, so the lock follows the file's present state.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    EXPECT_TRUE(library->IsLocked());
    EXPECT_EQ(data->SetValue(PMString("mark"), PMString("N")), kLibraryLockedError);
    // Reading still works while locked, and the refused SetValue has not replaced the text held in
    // memory.
    EXPECT_EQ(data->GetValue(PMString("mark"), PMString()), PMString("Y"));
    EXPECT_EQ(assets->AddAsset(PMString("Bolt"), {1, 2, 3}, nullptr), kLibraryLockedError);
    EXPECT_EQ(assets->GetAssetCount(), 0);
    // The write permission is given back before TearDown removes the sandbox, since some platforms
    // do not delete a file that is read-only.
    std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

}  // namespace
