/*
 * Checks the translation between POSIX paths and colon-separated host paths, and the file, folder
 * and name services built on it. Tests of pure path text use made-up paths and touch no disk.
 * Tests that need real files use SandboxTest, which makes a temporary folder and points FileUtils
 * at it. The sandbox root, the clock, and the computer and user names are shared by the whole
 * program, so whatever a test sets has to be put back.
 */
#include "base/AFile.h"
#include "base/FileUtils.h"
#include "base/FolderIterator.h"
#include "base/HostClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// A fresh sandbox root per test, removed afterwards.
class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tz-base-test-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so `pattern` holds the real folder name
        // only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        fRoot = pattern;
        FileUtils::SetSandboxRoot(fRoot);
    }
    void TearDown() override
    {
        FileUtils::SetSandboxRoot(fs::path());
        // Undoes a fixed time even when a test stopped early at a failed ASSERT.
        HostClock::UseSystemClock();
        std::error_code ec;
        // With an error code, a failed removal does not throw out of the teardown.
        fs::remove_all(fRoot, ec);
    }
    IDFile Make(const std::string& relative, const std::string& content = std::string())
    {
        fs::path path = fRoot / relative;
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the content is written
        // before the path is returned. Empty content still makes an empty file.
        std::ofstream(path) << content;
        return IDFile(path);
    }
    fs::path fRoot;
};

TEST(HostPaths, PosixAndHostFormsMapBothWays)
{
    // The two separators trade places inside names, so nothing is lost: the folder named "::"
    // becomes "//" and comes back as "::".
    const struct {
        const char* posix;
        const char* host;
    } cases[] = {
        {"/", "Volume:"},
        {"/Users/ann/a.txt", "Volume:Users:ann:a.txt"},
        {"/tmp/a:b/c", "Volume:tmp:a/b:c"},  // a ":" in a name shows as "/"
        {"/x/\xC3\xA9t\xC3\xA9 2024", "Volume:x:\xC3\xA9t\xC3\xA9 2024"},
        {"/a/::/b", "Volume:a://:b"},
    };
    for (const auto& c : cases) {
        const IDFile file{fs::path(c.posix)};
        EXPECT_EQ(FileUtils::SysFileToPMString(file).GetUTF8String(), c.host) << c.posix;
        EXPECT_EQ(FileUtils::PMStringToSysFile(PMString(c.host)), file) << c.host;
        EXPECT_EQ(FileUtils::PMStringToSysFile(FileUtils::SysFileToPMString(file)), file) << c.posix;
    }
}

TEST(HostPaths, StringsThatNameFilesAndStringsThatDoNot)
{
    // An empty part in the middle or a second colon at the end makes the text invalid, as does an
    // unknown or absent volume name.
    const struct {
        const char* text;
        const char* posix;  // "" when the text names no file
    } cases[] = {
        {"Volume:a:b:", "/a/b"},  // a trailing colon marks a folder
        {"VOLUME:a", "/a"},  // volume names ignore case
        {"/posix/p:q/", "/posix/p:q"},  // a leading slash is a POSIX path, taken as it is
        {"", ""},
        {"Elsewhere:a", ""},
        {"NoColon", ""},
        {"Volume:a::b", ""},
        {"Volume::", ""},
        {":a:b", ""},
    };
    for (const auto& c : cases) {
        // Begins with a real path, so the rows that name no file also prove that the result is
        // cleared.
        IDFile file{fs::path("/unchanged")};
        bool16 named = FileUtils::PMStringToIDFile(PMString(c.text), file);
        EXPECT_EQ(file.GetPathString(), c.posix) << '"' << c.text << '"';
        EXPECT_EQ(named != kFalse, *c.posix != '\0') << '"' << c.text << '"';
    }
    EXPECT_FALSE(FileUtils::SysFileToPMString(IDFile()).IsTranslatable());
    EXPECT_TRUE(FileUtils::SysFileToPMString(IDFile()).IsEmpty());
}

TEST(HostPaths, NamesAndExtensions)
{
    // The extension starts after the last point, so report.final.xml keeps report.final as its
    // base. A point at the very start of a name does not begin an extension.
    const struct {
        const char* posix;
        const char* name;
        const char* base;
        const char* ext;
    } cases[] = {
        {"/d/report.final.xml", "report.final.xml", "report.final", "xml"},
        {"/d/README", "README", "README", ""},
        {"/d/.profile", ".profile", ".profile", ""},
        {"/d/a:b.txt", "a/b.txt", "a/b", "txt"},  // names are given in host form
    };
    for (const auto& c : cases) {
        const IDFile file{fs::path(c.posix)};
        PMString name, base, ext;
        FileUtils::GetFileName(file, name);
        FileUtils::GetBaseFileName(file, base);
        FileUtils::GetExtension(file, ext);
        EXPECT_EQ(name.GetUTF8String(), c.name) << c.posix;
        EXPECT_EQ(base.GetUTF8String(), c.base) << c.posix;
        EXPECT_EQ(ext.GetUTF8String(), c.ext) << c.posix;
    }
    IDFile parent;
    // The closing slash is ignored, so the parent is /a and not /a/b. The root has no parent, and
    // the call says so by returning false.
    EXPECT_TRUE(FileUtils::GetParentDirectory(IDFile(fs::path("/a/b/")), parent));
    EXPECT_EQ(parent.GetPathString(), "/a");
    EXPECT_FALSE(FileUtils::GetParentDirectory(IDFile(fs::path("/")), parent));
    // The relative path is in host form: colons separate its parts, and the slash in x/y becomes a
    // colon on disk.
    EXPECT_EQ(FileUtils::AppendPath(IDFile(fs::path("/r")), PMString(":sub:x/y")).GetPathString(), "/r/sub/x:y");
}

TEST_F(SandboxTest, WellKnownFoldersLiveUnderTheSandboxRoot)
{
    using Getter = bool16 (*)(IDFile&);
    // The last two getters go through lambdas because their functions also accept a subfolder, as
    // used below, so their own addresses do not fit Getter.
    const struct {
        Getter get;
        const char* name;
    } cases[] = {
        {FileUtils::GetDocumentsFolder, "Documents"},
        {FileUtils::GetDesktopFolder, "Desktop"},
        {FileUtils::GetUserPreferencesFolder, "Preferences"},
        {FileUtils::GetAppFolder, "Application"},
        {FileUtils::GetTemporaryFolder, "Temp"},
        {[](IDFile& f) { return FileUtils::GetAppRoamingDataFolder(f); }, "Roaming"},
        {[](IDFile& f) { return FileUtils::GetAppLocalCachedDataFolder(f); }, "Caches"},
    };
    for (const auto& c : cases) {
        IDFile folder;
        // The sandbox starts out empty, so asking for a folder must also create it.
        ASSERT_TRUE(c.get(folder)) << c.name;
        EXPECT_EQ(folder.GetPath(), fRoot / c.name);
        EXPECT_TRUE(AFile(folder).IsDirectory()) << c.name;
    }
    IDFile sub;
    // The subfolder is given in host form, and both of its levels are created.
    ASSERT_TRUE(FileUtils::GetAppRoamingDataFolder(sub, PMString("Norvane:Cache")));
    EXPECT_EQ(sub.GetPath(), fRoot / "Roaming" / "Norvane" / "Cache");
    EXPECT_TRUE(AFile(sub).IsDirectory());

    // With an empty root FileUtils falls back to a folder of its own under /tmp; rfind from
    // position 0 tests for that prefix.
    FileUtils::SetSandboxRoot(fs::path());
    EXPECT_EQ(FileUtils::GetSandboxRoot().GetPathString().rfind("/tmp/tz-host-sandbox-", 0), 0u);
}

TEST_F(SandboxTest, CreateFolderIfNeeded)
{
    const IDFile nested{fRoot / "a" / "b" / "c"};
    // kFalse forbids making missing parents, and a/b does not exist yet. The next call makes them,
    // and repeating it on an existing folder still succeeds.
    EXPECT_EQ(FileUtils::CreateFolderIfNeeded(nested, kFalse), kFailure);
    EXPECT_EQ(FileUtils::CreateFolderIfNeeded(nested), kSuccess);
    EXPECT_EQ(FileUtils::CreateFolderIfNeeded(nested), kSuccess);
    const IDFile file = Make("plain.txt", "x");
    // A plain file already has this name, so no folder can be there.
    EXPECT_EQ(FileUtils::CreateFolderIfNeeded(file), kFailure);
    // The text form must lead to the same place: d:e becomes d/e in the host path and d:e again on
    // disk.
    EXPECT_EQ(FileUtils::CreateFolderIfNeeded(FileUtils::SysFileToPMString(IDFile(fRoot / "d:e"))), kSuccess);
    EXPECT_TRUE(fs::is_directory(fRoot / "d:e"));
}

TEST_F(SandboxTest, AFileAnswersAboutRealFiles)
{
    IDTime fixed;
    ASSERT_TRUE(fixed.SetTime(2021, 12, 24, 14, 5, 9));
    // Touch takes its time from HostClock, so the modification time below can be compared exactly.
    HostClock::SetFixedTime(fixed);

    // The braces matter: with round ones the line would declare a function instead of an object.
    AFile file{IDFile(fRoot)};
    file.AppendName(PMString("new.txt"));
    EXPECT_FALSE(file.Exists());
    // A size of -1 means there is no file to measure, which keeps a missing file apart from an
    // empty one. A folder gives -1 as well.
    EXPECT_EQ(file.GetSize(), -1);
    EXPECT_FALSE(file.GetModificationTime().IsValid());
    ASSERT_TRUE(file.Touch());
    EXPECT_TRUE(file.Exists());
    EXPECT_EQ(file.GetSize(), 0);
    EXPECT_EQ(file.GetModificationTime(), fixed);
    IDTime attribute;
    EXPECT_TRUE(file.GetAttribute(AFile::kModificationTime, attribute));
    EXPECT_EQ(attribute, fixed);
    // The creation time cannot be set, and the call reports that by returning false.
    EXPECT_FALSE(file.SetAttribute(AFile::kCreationTime, fixed));
    EXPECT_EQ(file.GetParentPath(), IDFile(fRoot));

    AFile sized(Make("five.bin", "12345"));
    EXPECT_EQ(sized.GetSize(), 5);
    EXPECT_FALSE(sized.IsDirectory());
    EXPECT_FALSE(sized.IsHidden());
    EXPECT_TRUE(AFile(Make(".hidden")).IsHidden());

    AFile folder(IDFile(fRoot / "full"));
    Make("full/inside.txt");
    EXPECT_EQ(folder.GetSize(), -1);
    EXPECT_FALSE(folder.Delete());  // not empty
    EXPECT_TRUE(folder.Delete(kTrue));
    EXPECT_FALSE(folder.Exists());
    EXPECT_TRUE(file.Delete());
    // Deleting what is already gone is reported as a failure.
    EXPECT_FALSE(file.Delete());
}

TEST_F(SandboxTest, FolderIteratorListsInNameOrder)
{
    Make("b.txt");
    Make("a/z.txt");
    Make("a/y/deep.txt");
    Make("c.txt");
    Make(".h");
    fs::create_symlink(fRoot / "a", fRoot / "link");  // listed, never entered

    // Gives paths relative to the root, so the expected lists do not depend on the temporary
    // folder's name.
    auto list = [&](bool16 recursive) {
        std::vector<std::string> names;
        FolderIterator it(IDFile(fRoot), recursive);
        EXPECT_TRUE(it.IsValid());
        IDFile entry;
        while (it.Next(entry)) names.push_back(entry.GetPath().lexically_relative(fRoot).string());
        return names;
    };
    EXPECT_EQ(list(kFalse), (std::vector<std::string>{".h", "a", "b.txt", "c.txt", "link"}));
    // A folder comes just before its own contents, and names are sorted at each level, so
    // a/y/deep.txt precedes a/z.txt. Hidden files are listed too.
    EXPECT_EQ(list(kTrue), (std::vector<std::string>{".h", "a", "a/y", "a/y/deep.txt", "a/z.txt", "b.txt", "c.txt",
                                                     "link"}));
    // Neither a missing path nor a plain file can be iterated.
    EXPECT_FALSE(FolderIterator(IDFile(fRoot / "missing")).IsValid());
    EXPECT_FALSE(FolderIterator(IDFile(fRoot / "b.txt")).IsValid());
}

TEST(HostNames, ComputerAndUserNamesAreFixedUnlessSet)
{
    EXPECT_EQ(FileUtils::GetComputerName().GetUTF8String(), "Headless Host");
    EXPECT_EQ(FileUtils::GetUserName().GetUTF8String(), "user");
    FileUtils::SetComputerName(PMString("Studio:3"));
    FileUtils::SetUserName(PMString("ann"));
    EXPECT_EQ(FileUtils::GetComputerName().GetUTF8String(), "Studio:3");
    EXPECT_EQ(FileUtils::GetUserName().GetUTF8String(), "ann");
    // There is no fixture here to restore the names, so the defaults are set again by hand for
    // tests that run later.
    FileUtils::SetComputerName(PMString("Headless Host"));
    FileUtils::SetUserName(PMString("user"));
}

}  // namespace
