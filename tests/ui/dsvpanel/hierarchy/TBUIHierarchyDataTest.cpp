// The hierarchy browser's data over the folder adaptor: the first column from the root
// folder, opening and closing columns by selection and by the arrow keys, paging, scrolling
// and the shared column widths.

#include "ITBUIHierarchyData.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Level = ITBUIHierarchyData::Level;

// Runs the hierarchy browser's data object against a real folder tree written in the sandbox.
// SetUp builds the tree and gives the browser its root path, but no column exists until a test
// calls Root(), which fills the first one; selecting a member then opens its column and drops
// those further right. The paging and long-column tests need no folder and fill one column by hand
// with AddEmptyLevel and AddMember. Column widths are shared between browsers, so a test that
// changes one has to put it back.
class TBUIHierarchyDataTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fRoot = fSandbox / "tree";
        fs::create_directories(fRoot / "B" / "inner");
        fs::create_directories(fRoot / "a");
        // The expected lists name only A.txt and z.txt, so .hidden is here to be left out. z.txt
        // is written before A.txt so that creation order cannot pass for sorted order.
        for (const char* name : {"z.txt", "A.txt", ".hidden"}) std::ofstream(fRoot / name) << name;
        std::ofstream(fRoot / "B" / "inner.txt") << "x";
        fBrowser = Browser(fRoot);
        ASSERT_TRUE(fBrowser);
    }
    void TearDown() override
    {
        // Released before the base class tears down, so that the browser does not outlive the host
        // it was created in.
        fBrowser.reset();
        UIHostTest::TearDown();
    }

    // Only stores the path; no folder is read before PopulateRoot. A root that does not exist is
    // therefore accepted here, and the last test depends on that.
    static InterfacePtr<ITBUIHierarchyData> Browser(const fs::path& root)
    {
        InterfacePtr<ITBUIHierarchyData> data(
            static_cast<ITBUIHierarchyData*>(CreateObject(kTBUIHierarchyBrowserWidgetBoss, IID_ITBUIHIERARCHYDATA)));
        InterfacePtr<IStringData> folder(data, IID_ISTRINGDATA);
        if (folder) folder->Set(PMString(root.string().c_str(), PMString::kDontTranslateDuringCall));
        return data;
    }
    // A null level gives an empty list, so a missing column shows up as a failed comparison and
    // not as a crash.
    static std::vector<std::string> Names(const Level* level)
    {
        std::vector<std::string> names;
        for (int32 i = 0; level && i < level->GetMemberCount(); ++i)
            names.push_back(PMString(level->GetMember(i)->GetName()).GetUTF8String());
        return names;
    }
    // Gives column and name together, as in "1:inner" for a member of the second column, so one
    // comparison checks both; "none" stands for no selection.
    static std::string SelectedName(const ITBUIHierarchyData* data)
    {
        int32 level = -1;
        const ITBUIHierarchyData::LevelMember* member = data->GetSelectedMember(level);
        return member ? std::to_string(level) + ":" + PMString(member->GetName()).GetUTF8String() : "none";
    }
    Level* Root()
    {
        PMString error;
        EXPECT_EQ(fBrowser->PopulateRoot(error), 0);
        return fBrowser->GetLevel(0);
    }

    fs::path fRoot;
    InterfacePtr<ITBUIHierarchyData> fBrowser;
};

// The sub-folders as `find` lists them.
std::vector<std::string> FoldersAsFindListsThem(const fs::path& root)
{
    std::vector<std::string> names;
    // find prints the names unsorted, as the directory yields them, and -mindepth 1 leaves out the
    // root itself. If the command cannot be started the list stays empty, which the caller's size
    // check catches.
    const std::string command = "find '" + root.string() + "' -mindepth 1 -maxdepth 1 -type d -printf '%f\\n'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return names;
    char line[512];
    while (fgets(line, sizeof line, pipe)) {
        std::string name(line);
        // fgets keeps the line's newline, which would make every name differ from the browser's.
        if (!name.empty() && name.back() == '\n') name.pop_back();
        names.push_back(name);
    }
    pclose(pipe);
    return names;
}

TEST_F(TBUIHierarchyDataTest, TheFirstColumnListsFoldersInDirectoryOrderThenFilesSorted)
{
    Level* root = Root();
    ASSERT_TRUE(root);
    // The order of "B" and "a" depends on the file system, so it is asked for at run time and not
    // written into the test. The files follow in a fixed order.
    std::vector<std::string> expected = FoldersAsFindListsThem(fRoot);
    ASSERT_EQ(expected.size(), 2u);
    expected.push_back("A.txt");
    expected.push_back("z.txt");
    EXPECT_EQ(Names(root), expected);
    EXPECT_TRUE(root->GetMember(0)->HasChildren());
    EXPECT_FALSE(root->GetMember(2)->HasChildren());
    PMString again;
    fBrowser->PopulateRoot(again);
    EXPECT_EQ(fBrowser->GetLevelCount(), 1) << "a browser with a column keeps it";
}

TEST_F(TBUIHierarchyDataTest, ADecomposedNameIsListedComposedAndStillOpens)
{
    // The name on disk is "cafe" plus the combining accent U+0301; the browser is expected to show
    // the single character U+00E9 instead. Where file names are compared byte by byte, a path
    // rebuilt from the shown name would miss the folder, so reaching menu.txt proves that the name
    // on disk is still used.
    const fs::path decomposed = fRoot / "a" / "cafe\xcc\x81";
    fs::create_directories(decomposed);
    std::ofstream(decomposed / "menu.txt") << "x";
    Level* root = Root();
    ASSERT_TRUE(root);
    int32 a = -1;
    for (int32 i = 0; i < root->GetMemberCount(); ++i)
        if (PMString(root->GetMember(i)->GetName()).GetUTF8String() == "a") a = i;
    ASSERT_GE(a, 0);
    fBrowser->SelectMember(root->GetMember(a));
    ASSERT_EQ(fBrowser->GetLevelCount(), 2);
    EXPECT_EQ(Names(fBrowser->GetLevel(1)), std::vector<std::string>{"caf\xc3\xa9"});
    fBrowser->SelectMember(fBrowser->GetLevel(1)->GetMember(0));
    ASSERT_EQ(fBrowser->GetLevelCount(), 3);
    EXPECT_EQ(Names(fBrowser->GetLevel(2)), std::vector<std::string>{"menu.txt"});
}

TEST_F(TBUIHierarchyDataTest, TheArrowKeysWalkTheTreeAndSelectionDropsTheColumnsRightOfIt)
{
    // No levels: the keys do nothing.
    fBrowser->SelectNextMember();
    fBrowser->PageDown();
    EXPECT_EQ(fBrowser->GetLevelCount(), 0);
    Level* root = Root();
    ASSERT_TRUE(root);
    fBrowser->SelectNextMember();
    EXPECT_EQ(SelectedName(fBrowser), "0:" + Names(root)[0]) << "nothing selected: the first member";
    // "B" may be member 0 or 1, depending on directory order.
    int32 b = Names(root)[0] == "B" ? 0 : 1;
    fBrowser->SelectMember(root->GetMember(b));
    ASSERT_EQ(fBrowser->GetLevelCount(), 2);
    EXPECT_EQ(Names(fBrowser->GetLevel(1)), (std::vector<std::string>{"inner", "inner.txt"}));
    fBrowser->SelectFirstChildMember();
    EXPECT_EQ(SelectedName(fBrowser), "1:inner");
    EXPECT_EQ(fBrowser->GetLevelCount(), 3) << "inner opened, empty";
    K2Vector<ITBUIHierarchyData::LevelMember*> path;
    fBrowser->GetSelectedPath(path);
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(PMString(path[0]->GetName()).GetUTF8String(), "B");
    // The members in the path come with a reference that the caller has to release, unlike those
    // from GetMember.
    for (auto* member : path) member->Release();
    fBrowser->SelectParentMember();
    EXPECT_EQ(SelectedName(fBrowser), "0:B");
    EXPECT_EQ(fBrowser->GetLevelCount(), 2) << "B's column again, once";
    // A file selected in the first column drops the rest and opens nothing.
    fBrowser->SelectMember(root->GetMember(3));
    // Member 3 is z.txt, after the two folders and A.txt.
    EXPECT_EQ(fBrowser->GetLevelCount(), 1);
    fBrowser->SelectMember(nullptr);
    EXPECT_EQ(SelectedName(fBrowser), "none");
    EXPECT_EQ(fBrowser->GetLevelCount(), 1);
}

TEST_F(TBUIHierarchyDataTest, SelectingInTheSecondOfFourColumnsKeepsTwoAndOpensOne)
{
    for (const char* sub : {"B/inner/deep", "B/inner/deep/deeper", "B/other"}) fs::create_directories(fRoot / sub);
    Level* root = Root();
    ASSERT_TRUE(root);
    fBrowser->SelectMember(root->GetMember(Names(root)[0] == "B" ? 0 : 1));
    // Fetches the column anew on each call, since an earlier selection may have replaced it. The
    // loop may go on after selecting, because only columns to the right of this one are dropped.
    auto select = [&](int32 level, const char* name) {
        Level* column = fBrowser->GetLevel(level);
        for (int32 i = 0; column && i < column->GetMemberCount(); ++i)
            if (PMString(column->GetMember(i)->GetName()).GetUTF8String() == name)
                fBrowser->SelectMember(column->GetMember(i));
    };
    select(1, "inner");
    select(2, "deep");
    // The four columns list the root, B, inner and deep.
    ASSERT_EQ(fBrowser->GetLevelCount(), 4);
    select(1, "other");
    EXPECT_EQ(fBrowser->GetLevelCount(), 3) << "columns 2 and 3 dropped, one opened";
    EXPECT_EQ(fBrowser->GetLevel(0)->GetCurrentMemberIndex(), Names(root)[0] == "B" ? 0 : 1);
}

TEST_F(TBUIHierarchyDataTest, PagingScrollingAndTheSharedWidths)
{
    Level* level = fBrowser->AddEmptyLevel(nullptr, nullptr);
    for (int i = 0; i < 8; ++i) {
        const std::string name = "m" + std::to_string(i);
        level->AddMember(new ITBUIHierarchyData::LevelMember(WideString(name.c_str()), WideString(name.c_str()), kFalse));
    }
    // A height of 100 with rows of 20 makes a page of five rows: down from 3 gives 8, limited to
    // 7, and up from 3 gives -2, limited to 0.
    fBrowser->SetBounds(PMRect(0, 0, 400, 100));
    fBrowser->SelectMember(level->GetMember(3));
    fBrowser->PageDown();
    EXPECT_EQ(SelectedName(fBrowser), "0:m7") << "3 + 5 rows, limited to the last";
    fBrowser->SelectMember(level->GetMember(3));
    fBrowser->PageUp();
    EXPECT_EQ(SelectedName(fBrowser), "0:m0");

    // Eight rows (160 pixels) in a 100-pixel column scroll between 0 and -60.
    level->SetFrame(PMRect(0, 0, 120, 100));
    fBrowser->ScrollLevel(level, 30);
    EXPECT_EQ(level->GetScrollOffset(), 0);
    fBrowser->ScrollLevel(level, -500);
    EXPECT_EQ(level->GetScrollOffset(), -60);

    // One column of 120 in 400 pixels: nothing to scroll horizontally.
    fBrowser->ScrollHorizontally(-50, kFalse);
    EXPECT_EQ(fBrowser->GetHorizontalOffset(), 0);

    InterfacePtr<ITBUIHierarchyData> other(Browser(fRoot));
    // The second browser has no columns yet and still answers with the default width.
    EXPECT_EQ(other->GetColumnWidth(5), 120);
    fBrowser->SetColumnWidth(0, 200);
    EXPECT_EQ(other->GetColumnWidth(0), 200) << "widths are shared";
    fBrowser->SetColumnWidth(0, 120);
}

// A column of 5000 rows scrolls to its last row and to a selection deep inside it, far past
// what 16 bits of offset reach (about 1,638 rows of 20).
TEST_F(TBUIHierarchyDataTest, ALongColumnScrollsToItsEnd)
{
    Level* level = fBrowser->AddEmptyLevel(nullptr, nullptr);
    for (int i = 0; i < 5000; ++i) {
        const std::string name = "m" + std::to_string(i);
        level->AddMember(new ITBUIHierarchyData::LevelMember(WideString(name.c_str()), WideString(name.c_str()), kFalse));
    }
    fBrowser->SetBounds(PMRect(0, 0, 400, 100));
    level->SetFrame(PMRect(0, 0, 120, 100));
    fBrowser->ScrollLevel(level, -200000);
    // 5000 rows take 100000 pixels, so the lowest offset is -99900, well below the -32768 that a
    // 16-bit value can hold.
    EXPECT_EQ(level->GetScrollOffset(), 100 - 20 * 5000) << "the last row at the column's foot";
    fBrowser->ScrollLevel(level, 200000);
    EXPECT_EQ(level->GetScrollOffset(), 0);
}

TEST_F(TBUIHierarchyDataTest, AFolderThatCannotBeReadGivesAnEmptyColumn)
{
    InterfacePtr<ITBUIHierarchyData> gone(Browser(fSandbox / "no such folder"));
    PMString error;
    EXPECT_EQ(gone->PopulateRoot(error), 0);
    // An unreadable root is no error: it gives one column without members, not zero columns.
    ASSERT_EQ(gone->GetLevelCount(), 1);
    EXPECT_EQ(gone->GetLevel(0)->GetMemberCount(), 0);
}

}  // namespace
