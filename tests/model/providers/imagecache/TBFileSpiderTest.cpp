// The file spider over a fixture tree.

#include "ITBFileSpider.h"
#include "ModelHostTest.h"
#include "TBID.h"

#include "base/FileUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

#include <fstream>
#include <set>

namespace {

// The tests build a small tree in the sandbox, scan it with a new spider and compare the spider's
// list with what is on disk.
class TBFileSpiderTest : public ModelHostTest {
protected:
    TBFileSpiderTest() : ModelHostTest("spider") {}

    InterfacePtr<ITBFileSpider> NewSpider()
    {
        return InterfacePtr<ITBFileSpider>(static_cast<ITBFileSpider*>(CreateObject(kTBFileSpiderBoss, IID_ITBFILESPIDER)));
    }
    PMString Path(const std::filesystem::path& path) { return FileUtils::SysFileToPMString(IDFile(path)); }

    // Makes six files: two at the top, three below "b" and one below "g", which has no files
    // directly in it. "empty" stays without any.
    void MakeTree()
    {
        for (const char* file : {"a.txt", "b/c.jpg", "b/d/e.png", "b/d/f", "g/h/i.tif", "j.pdf"}) {
            // Parent folders come first, because opening a file stream doesn't create them.
            std::filesystem::create_directories((fSandbox / "tree" / file).parent_path());
            std::ofstream(fSandbox / "tree" / file) << file;
        }
        std::filesystem::create_directories(fSandbox / "tree" / "empty");
    }
};

}  // namespace

TEST_F(TBFileSpiderTest, FindsWhatARecursiveWalkFindsFilesBeforeSubFolders)
{
    MakeTree();
    InterfacePtr<ITBFileSpider> spider = NewSpider();
    ASSERT_TRUE(spider);
    EXPECT_TRUE(spider->Scan(Path(fSandbox / "tree")));
    std::set<std::filesystem::path> walked;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fSandbox / "tree"))
        if (!entry.is_directory()) walked.insert(entry.path());
    std::set<std::filesystem::path> found;
    for (const IDFile& file : spider->GetFiles()) found.insert(file.GetPath());
    EXPECT_EQ(found, walked);
    // The sets above hide duplicates, so the list's length is checked as well.
    ASSERT_EQ(spider->GetFiles().size(), 6u);
    // "j.pdf" comes second although "b" sorts before it, so a folder's files are listed before its
    // subfolders are entered.
    EXPECT_EQ(spider->GetFiles()[0].GetPath().filename(), "a.txt");
    EXPECT_EQ(spider->GetFiles()[1].GetPath().filename(), "j.pdf");

    // A second scan adds to the first; an empty folder adds nothing.
    EXPECT_TRUE(spider->Scan(Path(fSandbox / "tree" / "b")));
    // Three files lie below "b", so 6 + 3 = 9: files already found are listed again, not merged.
    EXPECT_EQ(spider->GetFiles().size(), 9u);
    EXPECT_TRUE(spider->Scan(Path(fSandbox / "tree" / "empty")));
    EXPECT_EQ(spider->GetFiles().size(), 9u);
}

TEST_F(TBFileSpiderTest, CancellingStopsBeforeTheNextFolder)
{
    MakeTree();
    InterfacePtr<ITBFileSpider> spider = NewSpider();
    // Queued beforehand, because Scan doesn't return until it has finished or been cancelled.
    HeadlessUser::Get().QueueProgressCancel(2);
    EXPECT_FALSE(spider->Scan(Path(fSandbox / "tree")));
    EXPECT_LT(spider->GetFiles().size(), 6u);
    // A cancelled scan returns false but keeps what it had found, here "a.txt" and "j.pdf".
    EXPECT_EQ(spider->GetFiles().size(), 2u) << "the first folder's files only";
}
