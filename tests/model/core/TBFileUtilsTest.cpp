// The file utilities on real files in a sandbox folder.

#include "FilesHostFixture.h"
#include "ITBDebugUtils.h"
#include "ITBFileUtils.h"
#include "TBFileUtils.h"

#include "base/AFile.h"
#include "objectmodel/Utils.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Turns the names into plain UTF-8 strings, which gtest can compare with literals and print when a
// listing differs.
std::vector<std::string> UTF8(const K2Vector<PMString>& names)
{
    std::vector<std::string> out;
    for (const PMString& name : names) out.push_back(name.GetUTF8String());
    return out;
}

// Keeps only the last part of each path, so a file from a subfolder appears without its folder.
// Where the folder matters, a test has to compare the IDFile values themselves.
std::vector<std::string> FileNames(const K2Vector<IDFile>& files)
{
    std::vector<std::string> out;
    for (const IDFile& file : files) out.push_back(file.GetFileNameString());
    return out;
}

// Gives the tests a folder inside the sandbox and one counted interface pointer to the file
// utilities. SetUp obtains the reference with a query, and TearDown gives it back before the base
// fixture is taken down.
class TBFileUtilsTest : public FilesHostFixture {
protected:
    void SetUp() override
    {
        FilesHostFixture::SetUp();
        fUtils = static_cast<ITBFileUtils*>(UtilsBoss::QueryUtils(IID_ITBFILEUTILS));
        // When this fails, gtest skips the test body but still runs TearDown, which is why the
        // release there checks for null.
        ASSERT_NE(fUtils, nullptr);
        fFolder = fSandbox / "Files";
        fs::create_directories(fFolder);
    }
    void TearDown() override
    {
        if (fUtils) fUtils->Release();
        FilesHostFixture::TearDown();
    }

    ITBFileUtils* fUtils = nullptr;
    fs::path fFolder;
};

TEST_F(TBFileUtilsTest, BuildPathAddsOneSeparatorOfThePathsKind)
{
    struct Case {
        const char* fName;
        const char* fPath;
        bool16 fAddSeparator;
        const char* fExpected;
    };
    // The path decides the separator: "a" is continued with ":", while "/x" is continued with "/".
    // A separator already at the end of the path or the start of the name is not doubled, so "a:"
    // and "b" as well as "a" and ":b" give "a:b". None is added when either side is empty, and
    // with kFalse the two are simply joined to "ab".
    const Case cases[] = {
        {"b", "a", kTrue, "a:b"},   {"b", "/x", kTrue, "/x/b"}, {"b", "a:", kTrue, "a:b"},
        {":b", "a", kTrue, "a:b"},  {"b", "", kTrue, "b"},      {"b", "a", kFalse, "ab"},
        {"", "a", kTrue, "a"},      {"/b", "/x", kTrue, "/x/b"},
    };
    for (const Case& c : cases) {
        PMString path(c.fPath);
        fUtils->BuildPath(PMString(c.fName), path, c.fAddSeparator);
        EXPECT_EQ(path.GetUTF8String(), c.fExpected) << c.fName << " onto " << c.fPath;
    }
}

TEST_F(TBFileUtilsTest, GetFileNameCutsThroughTheLastColonUnlessItLeads)
{
    // The text is changed in place. A colon at the very start does not count as a separator, so
    // ":abc" stays whole, while "a:" has nothing behind its colon and becomes empty.
    const std::pair<const char*, const char*> cases[] = {{":abc", ":abc"}, {"a:b:c", "c"}, {"abc", "abc"}, {"a:", ""}};
    for (const auto& [path, expected] : cases) {
        PMString text(path);
        fUtils->GetFileName(text);
        EXPECT_EQ(text.GetUTF8String(), expected) << path;
    }
}

TEST_F(TBFileUtilsTest, MakeFilenameSafe)
{
    // Control characters have to go before the test for dots: "\x01...\x02" first becomes "...",
    // and only then is it seen as a name made of dots and emptied. An empty result therefore means
    // that no usable name was left, which a caller has to handle. Dots followed by a letter are
    // kept, and a lone "%" is not escaped.
    const std::pair<std::u16string, std::string> cases[] = {
        {u"Ann\tMac:2", "AnnMac%3a2"},  // control characters go, ":" is escaped
        {u"a/b", "a%2fb"},              // "/" would be a folder separator in a POSIX path
        {u"..", ""},                    // names made only of dots name no file
        {u".", ""},
        {u"\x01...\x02", ""},
        {u"..a", "..a"},
        {u"Caf\u00e9 %", "Caf\xC3\xA9 %"},
    };
    for (const auto& [name, expected] : cases) {
        const PMString safe = fUtils->MakeFilenameSafe(PMString(name));
        EXPECT_EQ(safe.GetUTF8String(), expected) << PMString(name).GetUTF8String();
    }
}

TEST_F(TBFileUtilsTest, ListingsOfATree)
{
    // The names mix upper and lower case, since a plain byte order would put "C.txt" before
    // "b.txt". One invisible file lies directly in the folder, and one visible file lies in an
    // invisible folder, so that the two cases can be told apart in the listings.
    for (const char* name : {"b.txt", "C.txt", "A.txt", ".DS_Store", ".hidden/inner.txt", "Sub/z.txt", "Sub/Y.txt"})
        WriteBytes(fFolder / name, "x");
    fs::create_directories(fFolder / "Empty");
    const IDFile folder(fFolder);

    // The list is not emptied first: the entry already in it remains and is sorted together with
    // the new ones.
    K2Vector<PMString> flat{PMString("kept")};
    ASSERT_TRUE(fUtils->GetFileList(folder, flat, kFalse));
    EXPECT_EQ(UTF8(flat), (std::vector<std::string>{"A.txt", "b.txt", "C.txt", "kept"})) << "appended, then sorted";

    K2Vector<PMString> deep;
    ASSERT_TRUE(fUtils->GetFileList(folder, deep, kTrue));
    // With subfolders included, a name is given relative to the listed folder, with ":" between
    // its parts. The invisible folder is entered and its visible file listed, whereas ".DS_Store"
    // itself is left out.
    EXPECT_EQ(UTF8(deep), (std::vector<std::string>{".hidden:inner.txt", "A.txt", "b.txt", "C.txt", "Sub:Y.txt",
                                                    "Sub:z.txt"}));

    K2Vector<IDFile> files;
    ASSERT_TRUE(fUtils->GetFileList(folder, files, kTrue, kTrue));
    EXPECT_EQ(FileNames(files), (std::vector<std::string>{"inner.txt", "A.txt", "b.txt", "C.txt", "Y.txt", "z.txt"}))
        << "invisible files are left out, the sort is by whole path";

    K2Vector<PMString> folders;
    ASSERT_TRUE(fUtils->GetFolderList(folder, folders, kFalse));
    // Folders are treated differently from files: an invisible folder is listed.
    EXPECT_EQ(UTF8(folders), (std::vector<std::string>{".hidden", "Empty", "Sub"}));
    K2Vector<IDFile> folderFiles;
    ASSERT_TRUE(fUtils->GetFolderList(folder, folderFiles));
    EXPECT_EQ(FileNames(folderFiles), (std::vector<std::string>{".hidden", "Empty", "Sub"}));

    // A file and a missing path are both refused as the folder to list, and the caller's list is
    // left untouched.
    K2Vector<PMString> none;
    EXPECT_FALSE(fUtils->GetFileList(IDFile(fFolder / "A.txt"), none, kTrue));
    EXPECT_FALSE(fUtils->GetFolderList(IDFile(fFolder / "missing"), none, kTrue));
    EXPECT_TRUE(none.empty());
}

TEST_F(TBFileUtilsTest, ListedNamesAreComposed)
{
    // The name on disk has "e" followed by a separate accent, bytes CC 81. The listing must give
    // the single letter, bytes C3 A9, or a comparison with a name typed in composed form would
    // fail.
    WriteBytes(fFolder / "Cafe\xCC\x81.txt", "x");  // "e" + combining acute
    K2Vector<PMString> names;
    ASSERT_TRUE(fUtils->GetFileList(IDFile(fFolder), names, kFalse));
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].GetUTF8String(), "Caf\xC3\xA9.txt");
}

TEST_F(TBFileUtilsTest, LinksToFoldersCountOnlyWhenResolved)
{
    fs::create_directories(fSandbox / "Target");
    WriteBytes(fSandbox / "Target/t.txt", "x");
    fs::create_directory_symlink(fSandbox / "Target", fFolder / "Link");
    fs::create_directory_symlink(fFolder, fFolder / "Loop");  // would never end if followed

    // Without resolving, a link to a folder is not reported as a folder, so the list stays empty
    // although both links lead to existing folders.
    K2Vector<PMString> plain;
    ASSERT_TRUE(fUtils->GetFolderList(IDFile(fFolder), plain, kFalse));
    EXPECT_TRUE(plain.empty());
    // With resolving, the links are listed under their own names and not under those of their
    // targets. They are still not entered, as "Loop" leads back to the folder being listed.
    K2Vector<PMString> resolved;
    ASSERT_TRUE(fUtils->GetFolderList(IDFile(fFolder), resolved, kTrue));
    EXPECT_EQ(UTF8(resolved), (std::vector<std::string>{"Link", "Loop"}));

    // The return value tells whether the file was a link, not whether the target is usable. The
    // target is set in both cases: to the place the link leads to, or to the file that was passed
    // in.
    IDFile target;
    EXPECT_TRUE(fUtils->ResolveAlias(IDFile(fFolder / "Link"), target));
    EXPECT_EQ(target, IDFile(fs::canonical(fSandbox / "Target")));
    EXPECT_FALSE(fUtils->ResolveAlias(IDFile(fSandbox / "Target"), target));
    EXPECT_EQ(target, IDFile(fSandbox / "Target")) << "the file itself when it is no link";

    K2Vector<PMString> names;
    EXPECT_TRUE(fUtils->GetFileList(IDFile(fFolder), names, kTrue));
    EXPECT_TRUE(names.empty()) << "links are not entered";
}

// The folder a listing is asked for is listed even when its name is a link; only links met
// on the way down are not entered.
TEST_F(TBFileUtilsTest, ListingsStartInALinkedFolder)
{
    WriteBytes(fSandbox / "Target/t.txt", "x");
    WriteBytes(fSandbox / "Target/Sub/u.txt", "x");
    // Together with "Link" below this forms a circle: Files/Link leads to Target, and Target/Back
    // leads to Files. Listing through "Link" ends only because "Back" is not followed.
    fs::create_directory_symlink(fFolder, fSandbox / "Target/Back");  // never entered
    fs::create_directory_symlink(fSandbox / "Target", fFolder / "Link");
    const IDFile link(fFolder / "Link");

    K2Vector<PMString> names;
    ASSERT_TRUE(fUtils->GetFileList(link, names, kTrue));
    EXPECT_EQ(UTF8(names), (std::vector<std::string>{"Sub:u.txt", "t.txt"}));
    K2Vector<IDFile> files;
    ASSERT_TRUE(fUtils->GetFileList(link, files, kTrue, kTrue));
    // Whole paths are compared here, since bare file names could not show whether the results run
    // through "Link" or through the real "Target" folder.
    EXPECT_EQ(files, (K2Vector<IDFile>{IDFile(fFolder / "Link/Sub/u.txt"), IDFile(fFolder / "Link/t.txt")}))
        << "named through the link";
    K2Vector<PMString> folders;
    ASSERT_TRUE(fUtils->GetFolderList(link, folders, kFalse));
    // "Back" is missing from the result, because it is a link met inside the listed folder and
    // this call does not resolve links.
    EXPECT_EQ(UTF8(folders), (std::vector<std::string>{"Sub"}));
    K2Vector<IDFile> folderFiles;
    ASSERT_TRUE(fUtils->GetFolderList(link, folderFiles));
    EXPECT_EQ(FileNames(folderFiles), (std::vector<std::string>{"Sub"}));

    fs::create_symlink(fSandbox / "Target/t.txt", fFolder / "FileLink");
    EXPECT_FALSE(fUtils->GetFileList(IDFile(fFolder / "FileLink"), names, kTrue)) << "a link to a file is no folder";
}

TEST_F(TBFileUtilsTest, ExistenceOfFilesAndFolders)
{
    WriteBytes(fFolder / "a.txt", "x");
    const PMString filePath = HostPath(fFolder / "a.txt");
    const PMString folderPath = HostPath(fFolder);

    IDFile found;
    EXPECT_TRUE(fUtils->DoesFileExist(filePath, &found));
    EXPECT_EQ(found, IDFile(fFolder / "a.txt"));
    // A folder exists but is not a file, so both the path form and the IDFile form must say no.
    EXPECT_FALSE(fUtils->DoesFileExist(folderPath));
    EXPECT_FALSE(fUtils->DoesFileExist(IDFile(fFolder)));
    EXPECT_TRUE(fUtils->DoesFileExist(IDFile(fFolder / "a.txt")));
    EXPECT_TRUE(fUtils->DoesFolderExist(folderPath));
    EXPECT_FALSE(fUtils->DoesFolderExist(HostPath(fFolder / "missing")));

    // A file URL is read only on the second try.
    const PMString url(std::string("file://") + (fFolder / "a.txt").string());
    EXPECT_FALSE(fUtils->DoesFileExist(url, &found, kFalse));
    // A fresh variable, because the earlier one already holds this very file and would hide a call
    // that succeeds without setting its result.
    IDFile second;
    EXPECT_TRUE(fUtils->DoesFileExist(url, &second, kTrue));
    EXPECT_EQ(second, IDFile(fFolder / "a.txt"));
}

TEST_F(TBFileUtilsTest, IsSubFolderOf)
{
    const IDFile folder(fFolder);
    EXPECT_TRUE(fUtils->IsSubFolderOf(folder, folder));
    // Neither "a/b/c.txt" nor its folders were created, so the answer must come from the paths
    // alone. The outer folder is the first argument, and a folder counts as lying within itself.
    EXPECT_TRUE(fUtils->IsSubFolderOf(folder, IDFile(fFolder / "a/b/c.txt")));
    EXPECT_FALSE(fUtils->IsSubFolderOf(folder, IDFile(fSandbox / "Other")));
    EXPECT_FALSE(fUtils->IsSubFolderOf(IDFile(fFolder / "a"), folder));
}

TEST_F(TBFileUtilsTest, LoadUnicodeFileReadsEveryEncoding)
{
    struct Case {
        const char* fName;
        std::string fBytes;
        std::u16string fText;
    };
    // Bytes FF FE or FE FF at the start select little-endian or big-endian UTF-16, and the mark is
    // not part of the text. Without a mark the file is read as UTF-8, and if any part of it is
    // invalid the whole file is read as Latin-1, one character per byte. So "caf" plus C3 ends in
    // U+00C3, and ED A0 80, which would encode a lone surrogate, gives three characters. Contents
    // with NUL bytes need an explicit length, because a plain literal would stop at the first one.
    const Case cases[] = {
        {"mark only", std::string("\xFF\xFE", 2), u""},
        {"little-endian", std::string("\xFF\xFE" "A\0\xE9\0", 6), u"A\u00e9"},
        {"big-endian", std::string("\xFE\xFF\0A\x20\xAC", 6), u"A\u20ac"},
        {"odd byte dropped", std::string("\xFE\xFF\0A\0", 5), u"A"},
        {"UTF-8", "Gr\xC3\xBC\xC3\x9F" "e\r\n", u"Gr\u00fc\u00dfe\r\n"},
        {"not UTF-8", "caf\xE9", u"caf\u00e9"},
        {"UTF-8 beyond the first plane", "\xF0\x9F\x98\x80!", u"\U0001F600!"},
        {"UTF-8 cut off at the end", "caf\xC3", u"caf\u00c3"},
        {"a surrogate written as UTF-8", "\xED\xA0\x80", u"\u00ed\u00a0\u0080"},
        {"empty", "", u""},
    };
    for (const Case& c : cases) {
        const fs::path path = fFolder / "text.txt";
        WriteBytes(path, c.fBytes);
        // The old text makes sure that the rows with an empty result really replace the content.
        PMString text("before");
        EXPECT_EQ(fUtils->LoadUnicodeFile(IDFile(path), text), kSuccess) << c.fName;
        EXPECT_EQ(text.Units(), c.fText) << c.fName;
    }

    PMString unchanged("before");
    // A missing file and a folder both give error 1, and the text is not touched on failure.
    EXPECT_EQ(fUtils->LoadUnicodeFile(IDFile(fFolder / "missing.txt"), unchanged), 1);
    EXPECT_EQ(fUtils->LoadUnicodeFile(IDFile(fFolder), unchanged), 1);
    EXPECT_EQ(unchanged.GetUTF8String(), "before");
}

TEST_F(TBFileUtilsTest, WriteFileReplacesTheContent)
{
    const IDFile file(fFolder / "out.txt");
    WriteBytes(file.GetPath(), "old old old");
    EXPECT_TRUE(fUtils->WriteFile(file, "new", 3));
    EXPECT_EQ(ReadBytes(file.GetPath()), "new");
    // The two write calls differ for length 0: this one succeeds and leaves an empty file, while
    // WriteBufferToFile below refuses and keeps the old content.
    EXPECT_TRUE(fUtils->WriteFile(file, "ignored", 0));
    EXPECT_EQ(ReadBytes(file.GetPath()), "") << "a zero-length write empties the file";

    IDFile target(file);
    WriteBytes(file.GetPath(), "kept");
    EXPECT_FALSE(fUtils->WriteBufferToFile(target, "x", 0));
    EXPECT_EQ(ReadBytes(file.GetPath()), "kept");
    EXPECT_TRUE(fUtils->WriteBufferToFile(target, "buffer", 6));
    EXPECT_EQ(ReadBytes(file.GetPath()), "buffer");

    // A missing parent folder is not created; the write fails instead.
    EXPECT_FALSE(fUtils->WriteFile(IDFile(fFolder / "no such folder/out.txt"), "x", 1));
    EXPECT_FALSE(fUtils->WriteFile(IDFile(fFolder), "x", 1)) << "a folder is no file to write";
    EXPECT_TRUE(fs::is_directory(fFolder));
}

// Replacing the content is no licence to widen who may read it (a decrypted file stays
// private) or to cut a link off from the file it stands for.
TEST_F(TBFileUtilsTest, WriteFileKeepsPermissionsAndWritesThroughALink)
{
    const IDFile secret(fFolder / "secret.txt");
    WriteBytes(secret.GetPath(), "sealed");
    fs::permissions(secret.GetPath(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(fUtils->WriteFile(secret, "plain", 5));
    EXPECT_EQ(ReadBytes(secret.GetPath()), "plain");
    // The mask keeps only the read, write and execute bits. A new file put in place of the old one
    // would normally get default permissions, so the old ones have to be carried over.
    EXPECT_EQ(fs::status(secret.GetPath()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    fs::create_directories(fSandbox / "Shared");
    WriteBytes(fSandbox / "Shared/settings.txt", "old");
    fs::create_symlink(fSandbox / "Shared/settings.txt", fFolder / "settings.txt");
    EXPECT_TRUE(fUtils->WriteFile(IDFile(fFolder / "settings.txt"), "new", 3));
    // The link must still be a link afterwards. Renaming a new file onto the link's own path would
    // replace the link and leave the shared file with its old text.
    EXPECT_TRUE(fs::is_symlink(fFolder / "settings.txt"));
    EXPECT_EQ(ReadBytes(fSandbox / "Shared/settings.txt"), "new");
}

// A write that the file system stops half-way (here: the process's file size limit, as a
// full disk would) reports failure and leaves the old content and no stray file behind.
TEST_F(TBFileUtilsTest, WriteFileThatFailsHalfWayKeepsTheOldContent)
{
    const IDFile file(fFolder / "big.txt");
    WriteBytes(file.GetPath(), "the old content");
    // 64 KiB against the limit of 4096 bytes set below, so the write cannot finish and has to fail
    // after it has begun.
    const std::string bytes(64 * 1024, 'x');

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. When the signal is
    // ignored, the write reports an error instead, and that is the path to be tested.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is kept and checked only after the limit and the signal handler are restored, so
    // that a failing check cannot leave them changed for the tests that follow. Only the soft
    // limit was lowered, which is why the process may raise it again.
    const bool16 written = fUtils->WriteFile(file, bytes.data(), bytes.size());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(file.GetPath()), "the old content");
    // One entry means that only "big.txt" is left; a partly written temporary file would be
    // counted as a second one.
    EXPECT_EQ(std::distance(fs::directory_iterator(fFolder), fs::directory_iterator()), 1);
}

TEST_F(TBFileUtilsTest, WriteBufferToWorkspaceFolder)
{
    // The target folder is the workspace folder set here, so the call takes a bare file name and
    // reports the full location through its last argument, which may be null.
    SetWorkspace(fSandbox / "Workspace");
    IDFile written;
    EXPECT_TRUE(fUtils->WriteBufferToWorkspaceFolder("note.txt", "hello", 5, &written));
    EXPECT_EQ(written, IDFile(fSandbox / "Workspace/note.txt"));
    EXPECT_EQ(ReadBytes(fSandbox / "Workspace/note.txt"), "hello");
    EXPECT_FALSE(fUtils->WriteBufferToWorkspaceFolder(nullptr, "hello", 5, nullptr));
    EXPECT_FALSE(fUtils->WriteBufferToWorkspaceFolder("note.txt", nullptr, 5, nullptr));

    // With an empty project home there is no folder to write to, and the call fails instead of
    // choosing another place.
    SetProjectHome(PMString());
    EXPECT_FALSE(fUtils->WriteBufferToWorkspaceFolder("note.txt", "x", 1, nullptr)) << "no workspace folder";
}

TEST_F(TBFileUtilsTest, CopyMoveAndDelete)
{
    WriteBytes(fFolder / "Tree/a.txt", "a");
    WriteBytes(fFolder / "Tree/Sub/b.txt", "b");
    const PMString tree = HostPath(fFolder / "Tree");

    // Files.
    EXPECT_TRUE(fUtils->CopyFile(HostPath(fFolder / "Tree/a.txt"), HostPath(fFolder / "copy.txt"), false));
    EXPECT_EQ(ReadBytes(fFolder / "copy.txt"), "a");
    WriteBytes(fFolder / "copy.txt", "changed");
    // The last argument allows overwriting. Without it an existing target makes the copy fail, and
    // the changed content proves that nothing was written before the refusal.
    EXPECT_FALSE(fUtils->CopyFile(HostPath(fFolder / "Tree/a.txt"), HostPath(fFolder / "copy.txt"), false));
    EXPECT_EQ(ReadBytes(fFolder / "copy.txt"), "changed");
    EXPECT_TRUE(fUtils->CopyFile(HostPath(fFolder / "Tree/a.txt"), HostPath(fFolder / "copy.txt"), true));
    EXPECT_EQ(ReadBytes(fFolder / "copy.txt"), "a");
    EXPECT_FALSE(fUtils->DeleteFile(HostPath(fFolder / "Tree"))) << "a folder is not deleted as a file";
    EXPECT_TRUE(fUtils->DeleteFile(HostPath(fFolder / "copy.txt")));
    EXPECT_FALSE(fs::exists(fFolder / "copy.txt"));
    // Deleting something that is already gone counts as a failure, for files here and for folders
    // further down.
    EXPECT_FALSE(fUtils->DeleteFile(HostPath(fFolder / "copy.txt")));

    // Folders.
    EXPECT_FALSE(fUtils->CopyFolder(tree, PMString("NoColon"), kTrue));
    EXPECT_TRUE(fUtils->CopyFolder(tree, HostPath(fFolder / "Copy"), kFalse));
    EXPECT_EQ(ReadBytes(fFolder / "Copy/Sub/b.txt"), "b");
    WriteBytes(fFolder / "Copy/extra.txt", "e");
    // The extra file exists only in the copy. It has to survive the refused copy here and
    // disappear with the allowed one, which shows that the old folder is replaced and not merged
    // with the source.
    EXPECT_FALSE(fUtils->CopyFolder(tree, HostPath(fFolder / "Copy"), kFalse));
    EXPECT_TRUE(fs::exists(fFolder / "Copy/extra.txt"));
    EXPECT_TRUE(fUtils->CopyFolder(tree, HostPath(fFolder / "Copy"), kTrue));
    EXPECT_FALSE(fs::exists(fFolder / "Copy/extra.txt")) << "overwriting replaces the whole folder";

    // Unlike the copy calls, moving has no argument that allows overwriting, so a caller must
    // delete the target first.
    EXPECT_FALSE(fUtils->MoveFolder(tree, HostPath(fFolder / "Copy"))) << "never over an existing folder";
    EXPECT_TRUE(fUtils->MoveFolder(tree, HostPath(fFolder / "Moved")));
    EXPECT_FALSE(fs::exists(fFolder / "Tree"));
    EXPECT_EQ(ReadBytes(fFolder / "Moved/Sub/b.txt"), "b");

    EXPECT_TRUE(fUtils->DeleteFolder(HostPath(fFolder / "Moved")));
    EXPECT_FALSE(fs::exists(fFolder / "Moved"));
    EXPECT_FALSE(fUtils->DeleteFolder(HostPath(fFolder / "Moved")));

    // A link to a folder is not a way to empty its target.
    fs::create_directory_symlink(fFolder / "Copy", fFolder / "Link");
    // Deleting through the link is refused, and the file two levels down in the target must still
    // be there.
    EXPECT_FALSE(fUtils->DeleteFolder(IDFile(fFolder / "Link")));
    EXPECT_TRUE(fs::exists(fFolder / "Copy/Sub/b.txt"));

    // With kTrue the missing parent "New" is created as well. With kFalse the call below fails,
    // because "Other" does not exist and only the last folder may be made.
    EXPECT_TRUE(fUtils->CreateFolderIfNeeded(HostPath(fFolder / "New/Deep"), kTrue));
    EXPECT_TRUE(fs::is_directory(fFolder / "New/Deep"));
    EXPECT_FALSE(fUtils->CreateFolderIfNeeded(HostPath(fFolder / "Other/Deep"), kFalse));
}

TEST_F(TBFileUtilsTest, WellKnownFolders)
{
    const PMString documents = fUtils->GetUserDocumentsFolder();
    EXPECT_EQ(documents, HostPath(fSandbox / "Documents"));
    PMString workspace;
    ASSERT_TRUE(fUtils->GetDefaultWorkspaceFolderLocation(workspace));
    EXPECT_EQ(workspace.GetUTF8String(), documents.GetUTF8String() + ":Tabrova Workspace");
    // Asking for the default location only builds the path; the folder is not created by it.
    EXPECT_FALSE(fs::exists(fSandbox / "Documents/Tabrova Workspace"));

    PMString desktop;
    ASSERT_TRUE(fUtils->GetDesktopFolder(desktop));
    EXPECT_EQ(desktop, HostPath(fSandbox / "Desktop"));

    IDFile preferencesFile;
    ASSERT_TRUE(fUtils->GetPreferenceFile(PMString("Tabrova Zodi Preferences.xml"), preferencesFile));
    EXPECT_EQ(preferencesFile, IDFile(fSandbox / "Preferences/Norvane Software/Tabrova Zodi Preferences.xml"));
    // Asking for a preference file does create the folder it belongs in, so that the caller can
    // write at once, but not the file itself.
    EXPECT_TRUE(fs::is_directory(fSandbox / "Preferences/Norvane Software"));
    EXPECT_FALSE(fs::exists(preferencesFile.GetPath()));
}

TEST_F(TBFileUtilsTest, DefaultSuppressedUIFileIsFoundInAnyLetterCase)
{
    SetWorkspace(fSandbox / "Workspace");
    // With no file present, the name with a capital "S" is the answer, so new files get the same
    // spelling. Once a file with another spelling exists, its real name must be returned, or a
    // file system that tells case apart would not find it.
    EXPECT_EQ(fUtils->GetDefaultSuppressedUIFile(), IDFile(fSandbox / "Workspace/SuppressedUI.xml"))
        << "one spelling when there is no file yet";
    WriteBytes(fSandbox / "Workspace/suppressedUI.xml", "<x/>");
    EXPECT_EQ(fUtils->GetDefaultSuppressedUIFile(), IDFile(fSandbox / "Workspace/suppressedUI.xml"));
}

TEST_F(TBFileUtilsTest, RevealShowsExistingItemsAndAlertsOtherwise)
{
    WriteBytes(fFolder / "a.txt", "x");
    // Clears earlier events so that the counts below cover only these four calls: two for items
    // that exist and two for items that are missing.
    HeadlessUser::Get().ClearRecord();
    fUtils->RevealFile(HostPath(fFolder / "a.txt"));
    fUtils->RevealFolder(HostPath(fFolder));
    fUtils->RevealFile(HostPath(fFolder / "missing.txt"));
    fUtils->RevealFolder(HostPath(fFolder / "missing"));

    const auto shown = HeadlessUser::Get().GetRecord(UserEventKind::kExternal);
    // Fatal, because the entries are read by index right after it. Exactly two events also mean
    // that nothing was shown for the missing items.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].fAction, "show-file");
    EXPECT_EQ(shown[0].fText, HostPath(fFolder / "a.txt"));
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), "The file cannot be found.");
    EXPECT_EQ(alerts[1].fText.GetUTF8String(), "The folder cannot be found.");
}

TEST_F(TBFileUtilsTest, SaveDialogAnswersTheChosenFile)
{
    IDFile chosen;
    EXPECT_FALSE(fUtils->DoSaveAsTextFileDialog(PMString("Report.txt"), chosen)) << "nothing scripted: cancelled";
    // The answer must be queued before the dialog is opened, as nobody is there to choose. With an
    // empty queue, as in the call above, the dialog counts as cancelled and returns false.
    HeadlessUser::Get().QueueChooserAnswer(HostPath(fFolder / "Report.txt"));
    EXPECT_TRUE(fUtils->DoSaveAsTextFileDialog(PMString("Report.txt"), chosen));
    EXPECT_EQ(chosen, IDFile(fFolder / "Report.txt"));
}

TEST_F(TBFileUtilsTest, DoesFileExistTracesToTheLog)
{
    SetWorkspace(fSandbox / "Workspace");
    // An empty log file is placed in the workspace before the utilities are asked whether they are
    // logging; without active logging there would be no trace to look for.
    WriteBytes(fSandbox / "Workspace/Tabrova Zodi Log.txt", "");
    Utils<ITBDebugUtils> log;
    ASSERT_TRUE(log && log->IsLogging());
    WriteBytes(fFolder / "a.txt", "x");
    const PMString path = HostPath(fFolder / "a.txt");
    fUtils->DoesFileExist(path);
    const std::string text = ReadBytes(fSandbox / "Workspace/Tabrova Zodi Log.txt");
    // Searches for the block instead of comparing the whole file, so other log entries do not
    // disturb the test. The three lines must follow each other directly, each indented by eight
    // spaces and ended by "\r\n".
    EXPECT_NE(text.find("        TBFileUtils::DoesFileExist - '" + path.GetUTF8String() + "'\r\n"
                        "        idFile.Exists() == 'kTrue'\r\n"
                        "        idFile.GetAttribute(AFile::kFile) == 'kTrue'\r\n"),
              std::string::npos)
        << text;
}

// Whole text files through the utility service's encryption of single values.
TEST_F(TBFileUtilsTest, EncryptAndDecryptATextFile)
{
    IDFile file(fFolder / "secret.txt");
    WriteBytes(file.GetPath(), "Gr\xC3\xBC\xC3\x9F" "e, world");
    EXPECT_FALSE(fUtils->IsEncryptedFile(file));
    PMString key("k1");
    ASSERT_TRUE(fUtils->EncryptFile(file, key));
    const std::string sealed = ReadBytes(file.GetPath());
    EXPECT_EQ(sealed.find("world"), std::string::npos);
    EXPECT_TRUE(fUtils->IsEncryptedFile(file));
    // The file holds no key: the caller's candidate is checked against it.
    PMString known("k1");
    // The key is passed in and may be changed: a candidate that fits is kept, one that does not is
    // emptied. A caller can therefore compare it with the key it expects even without looking at
    // the return value.
    EXPECT_TRUE(fUtils->GetEncryptionKey(file, known));
    EXPECT_EQ(known, key);
    // "K1" differs from the real key only in case and must be refused, as must an empty key.
    for (const char* candidate : {"k2", "K1", ""}) {
        PMString other(candidate);
        EXPECT_FALSE(fUtils->GetEncryptionKey(file, other)) << candidate;
        EXPECT_TRUE(other.IsEmpty()) << "compares as a different key";
    }

    PMString wrong("k2");
    // The flag lets a caller tell a wrong key from other reasons for failure, for example to ask
    // for the key again.
    bool16 wrongKey = kFalse;
    EXPECT_FALSE(fUtils->DecryptFile(file, &wrong, &wrongKey));
    EXPECT_TRUE(wrongKey);
    EXPECT_EQ(ReadBytes(file.GetPath()), sealed) << "left as it was";
    ASSERT_TRUE(fUtils->DecryptFile(file, &key, &wrongKey));
    EXPECT_EQ(ReadBytes(file.GetPath()), "Gr\xC3\xBC\xC3\x9F" "e, world");

    IDFile missing(fFolder / "missing.txt");
    EXPECT_FALSE(fUtils->IsEncryptedFile(missing));
    EXPECT_FALSE(fUtils->EncryptFile(missing, key));
    PMString cleared("k1");
    // The file was decrypted above, so even the key that used to fit is now refused and cleared.
    EXPECT_FALSE(fUtils->GetEncryptionKey(file, cleared)) << "a plain file has no key";
    EXPECT_TRUE(cleared.IsEmpty());
}

// Text is written back by its converted length: a NUL is a character like any other. Bytes
// that are not UTF-8 were read as Latin-1 and come back as the same characters in UTF-8.
TEST_F(TBFileUtilsTest, EncryptedTextFilesComeBackWhole)
{
    struct Case {
        const char* fName;
        std::string fContent;
        std::string fDecrypted;
    };
    // The lengths are given because the contents hold NUL bytes. In the last row E9 and FF are
    // invalid as UTF-8; each is read as one Latin-1 character and written back as two bytes, C3 A9
    // and C3 BF, so 9 bytes become 11.
    const Case cases[] = {
        {"nul", std::string("A\0B tail", 8), std::string("A\0B tail", 8)},
        {"nul first", std::string("\0\0x", 3), std::string("\0\0x", 3)},
        {"invalid utf-8", std::string("caf\xE9 \0 \xFF!", 9), std::string("caf\xC3\xA9 \0 \xC3\xBF!", 11)},
    };
    PMString key("k1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        IDFile file(fFolder / "text.txt");
        WriteBytes(file.GetPath(), c.fContent);
        ASSERT_TRUE(fUtils->EncryptFile(file, key));
        EXPECT_TRUE(fUtils->IsEncryptedFile(file));
        // The wrong-key flag is optional, and null is accepted for it.
        ASSERT_TRUE(fUtils->DecryptFile(file, &key, nullptr));
        EXPECT_EQ(ReadBytes(file.GetPath()), c.fDecrypted);
    }
}

TEST(TBFileUtilsCompareTest, CaseInsensitiveOrder)
{
    EXPECT_TRUE(CompareCaseInsensitive(PMString("apple"), PMString("Banana")));
    EXPECT_FALSE(CompareCaseInsensitive(PMString("Banana"), PMString("apple")));
    // Names that differ only in case count as equal, so neither comes before the other. A
    // comparison used for sorting must answer false here, since std::sort needs a strict order.
    EXPECT_FALSE(CompareCaseInsensitive(PMString("A"), PMString("a")));
    // Bytewise "B" (0x42) would come before "a" (0x61); ignoring case puts "a.txt" first.
    EXPECT_TRUE(CompareCaseInsensitiveIDFiles(IDFile("/x/a.txt"), IDFile("/x/B.txt")));
    // "e" + combining acute and the composed letter compare equal once composed.
    EXPECT_FALSE(CompareCaseInsensitiveIDFiles(IDFile("/x/Cafe\xCC\x81"), IDFile("/x/Caf\xC3\xA9")));
    // Both directions are tested, because two names are equal in this order only when neither is
    // less than the other.
    EXPECT_FALSE(CompareCaseInsensitiveIDFiles(IDFile("/x/Caf\xC3\xA9"), IDFile("/x/Cafe\xCC\x81")));
}

}  // namespace
