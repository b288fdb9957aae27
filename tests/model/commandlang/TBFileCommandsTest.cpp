// Commands that read files, folder listings and web addresses for a record: the catalogue's
// data file lies in Sources/, which the commands may read beside it; Outside/ is no folder
// of the data source.

#include "../providers/TBTestDataProvider.h"
#include "CatalogueFixture.h"
#include "LocalHTTPServer.h"

#include "ITBDataProvider.h"
#include "ITBDebugUtils.h"
#include "ITBPreferenceManager.h"
#include "TBPictureOptions.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class FileCommandsTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CatalogueFixture::SetUp());
        RegisterTestDataProviders({"Test"});
        OpenTestProject(PMString("Catalogue"), TestProviderClass(0));
        MakeCatalogue({"Name"}, {{"Bolt"}, {"Nut"}});
        fSources = fSandbox / "Sources";
        fs::create_directories(fSources / "sub");
        fs::create_directories(fSandbox / "Outside");
        Write(fSources / "products.csv", "Name\nBolt\n");
        InterfacePtr<ITBDataProvider>(fProject, IID_ITBDATAPROVIDER)
            ->SetSpecifier(PMString((fSources / "products.csv").string()));
    }

    static void Write(const fs::path& file, const std::string& bytes)
    {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }

    std::string Run(const std::string& text) { return RunFor(0, text.c_str()); }

    fs::path fSources;
};

TEST_F(FileCommandsTest, LoadFileDecodesTheFileBesideTheDataSource)
{
    Write(fSources / "note.txt", "Caf\xC3\xA9");
    Write(fSources / "utf16le.txt", std::string("\xFF\xFE"
                                                "A\0",
                                                4));
    Write(fSources / "utf16be.txt", std::string("\xFE\xFF\0B\0", 5));  // the odd last byte is dropped
    Write(fSources / "latin.txt", "Caf\xE9");
    Write(fSources / "one.txt", "x");
    Write(fSources / "sub" / "deep.txt", "deep");
    const std::string sources = fSources.string();
    const struct {
        std::string fText;
        const char* fExpected;
    } cases[] = {
        {"LOADFILE('note.txt')", "Caf\xC3\xA9"},  {"LOADFILE('" + sources + "/note.txt')", "Caf\xC3\xA9"},
        {"LOADFILE('utf16le.txt')", "A"},         {"LOADFILE('utf16be.txt')", "B"},
        {"LOADFILE('latin.txt')", "Caf\xC3\xA9"}, {"LOADFILE('one.txt')", "x"},
        {"LOADFILE('sub/deep.txt')", "deep"},     {"LOADFILE('missing.txt')", "FILE NOT FOUND :missing.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.fText), c.fExpected) << c.fText;
}

TEST_F(FileCommandsTest, LoadFileKeepsWhatFollowsAZeroCharacter)
{
    Write(fSources / "utf16le.txt", std::string("\xFF\xFE"
                                                "A\0\0\0B\0",
                                                8));
    Write(fSources / "utf16be.txt", std::string("\xFE\xFF\0A\0\0\0B", 8));
    Write(fSources / "latin.txt", std::string("\xE9\0z", 3));
    Write(fSources / "utf8.txt", std::string("a\0b", 3));
    const struct {
        const char* fText;
        std::string fExpected;
    } cases[] = {
        {"LOADFILE('utf16le.txt')", std::string("A\0B", 3)},
        {"LOADFILE('utf16be.txt')", std::string("A\0B", 3)},
        {"LOADFILE('latin.txt')", std::string("\xC3\xA9\0z", 4)},
        {"LOADFILE('utf8.txt')", std::string("a\0b", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.fText), c.fExpected) << c.fText;
}

TEST_F(FileCommandsTest, LoadFileReadsNothingOutsideTheDataSourceNorAnythingButAFile)
{
    Write(fSandbox / "Outside" / "secret.txt", "secret");
    ASSERT_EQ(::mkfifo((fSources / "pipe").c_str(), 0600), 0);
    const std::string outside = (fSandbox / "Outside" / "secret.txt").string();
    const std::string cases[] = {outside, "../Outside/secret.txt", fSources.string() + "/../Outside/secret.txt", "sub",
                                 "pipe"};
    Utils<ITBDebugUtils> log;
    log->SetLogging(kTrue);
    for (const std::string& path : cases) EXPECT_EQ(Run("LOADFILE('" + path + "')"), "FILE NOT FOUND :" + path) << path;
    log->SetLogging(kFalse);
    std::ostringstream logged;
    logged << std::ifstream(fSandbox / "Workspace Folder" / "Tabrova Zodi Log.txt").rdbuf();
    EXPECT_NE(logged.str().find("LOADFILE: '" + outside + "' lies outside the data source's folders"),
              std::string::npos)
        << logged.str();
    // Links lead where they point, also after a file of the same folder was read.
    Write(fSources / "one.txt", "x");
    fs::create_symlink(fSandbox / "Outside" / "secret.txt", fSources / "link.txt");
    fs::create_directory_symlink(fSandbox / "Outside", fSources / "linked");
    fs::create_symlink(fSources / "one.txt", fSources / "sub" / "inner.txt");
    EXPECT_EQ(Run("LOADFILE('one.txt')/LOADFILE('link.txt')/LOADFILE('linked/secret.txt')/LOADFILE('sub/inner.txt')"),
              "x/FILE NOT FOUND :link.txt/FILE NOT FOUND :linked/secret.txt/x");

    // The setting lets data name files anywhere.
    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    settings->SetKeyValue(PMString("AllowImagePathsOutsideImageFolders"), PMString("true"), PMString("Tabrova"),
                          kFalse);
    EXPECT_EQ(Run("LOADFILE('" + outside + "')"), "secret");
}

TEST_F(FileCommandsTest, LoadFileReadsFromManyFoldersInOneRun)
{
    // More folders than a parser holds open: the later ones are read by their whole path.
    std::string text;
    std::string expected;
    for (int folder = 0; folder < 80; ++folder) {
        const std::string name = "f" + std::to_string(folder);
        fs::create_directories(fSources / name);
        Write(fSources / name / "n.txt", name);
        text += "LOADFILE('" + (fSources / name / "n.txt").string() + "')/";
        expected += name + "/";
    }
    text += "LOADFILE('" + (fSources / "f79" / "none.txt").string() + "')";
    expected += "FILE NOT FOUND :" + (fSources / "f79" / "none.txt").string();
    EXPECT_EQ(Run(text), expected);
}

TEST_F(FileCommandsTest, LoadFileOverItsCapGivesNothing)
{
    {
        std::ofstream out(fSources / "huge.bin", std::ios::binary);
    }
    fs::resize_file(fSources / "huge.bin", 65u * 1024u * 1024u);  // sparse: costs no disk
    EXPECT_EQ(Run("LOADFILE('huge.bin')"), "");
}

TEST_F(FileCommandsTest, SizesAndExistence)
{
    Write(fSources / "empty.txt", "");
    Write(fSources / "five.txt", "12345");
    const std::string empty = (fSources / "empty.txt").string();
    const std::string five = (fSources / "five.txt").string();
    const std::string missing = (fSources / "missing.txt").string();
    const struct {
        std::string fText;
        const char* fExpected;
    } cases[] = {
        {"FILESIZE('" + empty + "')", "0"},
        {"FILESIZE('" + five + "')", "5"},
        {"FILESIZE('" + missing + "')", "-1"},
        {"FILESIZE('" + fSources.string() + "')", "-1"},
        {"FILESIZE('')", "-1"},
        {"DOESFILEEXIST('')", "FALSE"},
        {"DOESFILEEXIST('','')", "FALSE"},
        {"DOESFILEEXIST('" + five + "','')", "TRUE"},
        {"DOESFILEEXIST('" + five + "','" + empty + "')", "TRUE"},
        {"DOESFILEEXIST('" + five + "','" + missing + "')", "FALSE"},
        // The developers' self-test stores nothing, so the command shows its parameter.
        {"DEBUG('a')", "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.fText), c.fExpected) << c.fText;
}

TEST_F(FileCommandsTest, FolderSearches)
{
    fs::create_directories(fSources / ".hidden" / "inner");
    for (const char* name :
         {"a.txt", "Bolt.jpg", "cable.PNG", "sub/bag.tif", ".b-hidden", ".hidden/bag.tif", ".hidden/inner/bag.png"})
        Write(fSources / name, "");
    const std::string folder = "'" + fSources.string() + "'";
    const struct {
        std::string fText;
        const char* fExpected;
    } cases[] = {
        {"FOLDERSEARCH(" + folder + ",'b')", "Bolt.jpg"},
        {"FOLDERSEARCH(" + folder + ",'b','TRUE')", "Bolt.jpg\rcable.PNG"},
        {"FOLDERSEARCH(" + folder + ",'zz','^C.*G$')", "cable.PNG"},
        {"FOLDERSEARCH(" + folder + ",'bag')", ""},
        // Entries below the folder are named in the host's form.
        {"FOLDERDEEPSEARCH(" + folder + ",'bag')", "sub:bag.tif"},
        {"FOLDERDEEPSEARCH(" + folder + ",'^SUB')", ""},
        // Nothing of a hidden folder is found, as no hidden file is.
        {"FOLDERDEEPSEARCH(" + folder + ",'bag','TRUE')", "sub:bag.tif"},
        {"FOLDERSEARCH(" + folder + ",'')", ""},
        {"FOLDERSEARCH(" + folder + ",'TRUE')", ""},
        {"FOLDERSEARCH('" + (fSources / "nowhere").string() + "','b')", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Run(c.fText), c.fExpected) << c.fText;
}

TEST_F(FileCommandsTest, FileAndFolderQuestionsAnswerNothingOutsideTheDataSource)
{
    Write(fSandbox / "Outside" / "secret.txt", "secret");
    Write(fSources / "five.txt", "12345");
    fs::create_symlink(fSandbox / "Outside" / "secret.txt", fSources / "link.txt");
    fs::create_directory_symlink(fSandbox / "Outside", fSources / "linked");
    const std::string outside = (fSandbox / "Outside" / "secret.txt").string();
    const std::string climbing = fSources.string() + "/../Outside/secret.txt";
    const std::string five = (fSources / "five.txt").string();
    const std::string link = (fSources / "link.txt").string();
    const struct {
        std::string fText;
        const char* fExpected;
        const char* fWithTheSetting;
    } cases[] = {
        {"FILESIZE('" + five + "')", "5", "5"},
        {"FILESIZE('" + outside + "')", "-1", "6"},
        {"FILESIZE('" + climbing + "')", "-1", "6"},
        {"FILESIZE('" + link + "')", "-1", "6"},
        {"DOESFILEEXIST('" + five + "')", "TRUE", "TRUE"},
        {"DOESFILEEXIST('" + outside + "')", "FALSE", "TRUE"},
        {"DOESFILEEXIST('" + five + "','" + link + "')", "FALSE", "TRUE"},
        {"FOLDERSEARCH('" + (fSandbox / "Outside").string() + "','SECRET')", "", "secret.txt"},
        {"FOLDERSEARCH('" + (fSources / "linked").string() + "','SECRET')", "", "secret.txt"},
        {"FOLDERSEARCH('" + fSources.string() + "/../Outside','SECRET')", "", "secret.txt"},
        {"FOLDERDEEPSEARCH('" + fSandbox.string() + "','SECRET')", "", "Outside:secret.txt"},
        {"FOLDERSEARCH('" + fSources.string() + "','FIVE')", "five.txt", "five.txt"},
    };
    Utils<ITBDebugUtils> log;
    log->SetLogging(kTrue);
    for (const auto& c : cases) EXPECT_EQ(Run(c.fText), c.fExpected) << c.fText;
    log->SetLogging(kFalse);
    std::ostringstream logged;
    logged << std::ifstream(fSandbox / "Workspace Folder" / "Tabrova Zodi Log.txt").rdbuf();
    for (const std::string& refusal :
         {"FILESIZE: '" + outside + "' lies outside", "DOESFILEEXIST: '" + link + "' lies outside",
          "FOLDERDEEPSEARCH: '" + fSandbox.string() + "' lies outside"})
        EXPECT_NE(logged.str().find(refusal), std::string::npos) << refusal << "\n" << logged.str();

    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    settings->SetKeyValue(PMString("AllowImagePathsOutsideImageFolders"), PMString("true"), PMString("Tabrova"),
                          kFalse);
    for (const auto& c : cases) EXPECT_EQ(Run(c.fText), c.fWithTheSetting) << c.fText;
}

TEST_F(FileCommandsTest, AnEmptyFolderIsTheImageFolderOfTheComputedField)
{
    Write(fSources / "Bolt.jpg", "");
    TBPictureOptions options;
    options.SetImagePath(PMString(fSources.string()));
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    definitions->GetByName(PMString("Result"))->SetPictureOptions(options);
    EXPECT_EQ(Run("FOLDERSEARCH('','OLT')"), "Bolt.jpg");

    // The image folder is the user's setting: it may lie outside the data source's folders.
    Write(fSandbox / "Outside" / "Nut.jpg", "");
    options.SetImagePath(PMString((fSandbox / "Outside").string()));
    definitions->GetByName(PMString("Result"))->SetPictureOptions(options);
    EXPECT_EQ(Run("FOLDERSEARCH('','UT')"), "Nut.jpg");
    EXPECT_EQ(Run("FOLDERSEARCH('" + (fSandbox / "Outside").string() + "','UT')"), "Nut.jpg");
}

TEST_F(FileCommandsTest, AFolderIsListedOncePerParser)
{
    Write(fSources / "first.txt", "");
    const std::string text = "FOLDERSEARCH('" + fSources.string() + "','ADDED')";
    TBEmbeddedCommandParser parser(fProject.get(), PMString("Result"), 0);
    PMString result, error;
    ASSERT_TRUE(parser.ParseAndExecuteRecordOnlyCommands(fProject.get(), Record(0), PMString(text), result, &error));
    EXPECT_EQ(result.GetUTF8String(), "");
    Write(fSources / "added.txt", "");
    ASSERT_TRUE(parser.ParseAndExecuteRecordOnlyCommands(fProject.get(), Record(1), PMString(text), result, &error));
    EXPECT_EQ(result.GetUTF8String(), "") << "the listing of the first record serves the second";
    EXPECT_EQ(Run(text), "added.txt") << "a new parser lists again";
}

class URLStringTest : public FileCommandsTest {
protected:
    LocalHTTPServer fServer{{{"/body", "Caf\xC3\xA9"}, {"/empty", ""}, {"/bad", "\xC3("}},
                            {{"/tofile",
                              "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\n"
                              "Content-Length: 0\r\n\r\n"}}};
};

TEST_F(URLStringTest, AnswersTheBodyOfASuccessAndNamesAFailedStatus)
{
    fServer.SetStatus("/missing", 404, "not here page");
    fServer.SetStatus("/broken", 500, "stack trace");
    EXPECT_EQ(Run("URLSTR('" + fServer.URL("/body") + "')"), "Caf\xC3\xA9");
    EXPECT_EQ(Run("URLSTR('" + fServer.URL("/empty") + "')"), "");
    EXPECT_EQ(Run("URLSTR('" + fServer.URL("/bad") + "')"), "Error converting from UTF-8");
    EXPECT_EQ(Run("URLSTR('" + fServer.URL("/missing") + "')"), "HTTP error 404");
    EXPECT_EQ(Run("URLSTR('" + fServer.URL("/broken") + "')"), "HTTP error 500");
}

TEST_F(URLStringTest, SendsCredentialsAsBasicAuthenticationAndNeverShowsThem)
{
    fServer.RequireBasic("/private", "ann", "s3cret");
    fServer.SetBody("/private", "inside");
    EXPECT_EQ(Run("URLSTR('" + fServer.URL("/private") + "','ann:s3cret')"), "inside");
    const std::string refused = Run("URLSTR('" + fServer.URL("/private") + "','ann:wrong')");
    EXPECT_EQ(refused, "HTTP error 401");
    EXPECT_EQ(Run("URLSTR('" + fServer.URL("/body") + "','')"), "Caf\xC3\xA9");
    const auto requests = fServer.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().Header("Authorization"), "") << "an empty user and password send none";
}

TEST_F(URLStringTest, RefusesFileAddressesAndCutsASlowAnswer)
{
    Write(fSources / "note.txt", "local");
    const std::string fileAnswer = Run("URLSTR('file://" + (fSources / "note.txt").string() + "')");
    EXPECT_NE(fileAnswer, "local");
    EXPECT_FALSE(fileAnswer.empty()) << "the refusal is said";
    const std::string redirected = Run("URLSTR('" + fServer.URL("/tofile") + "')");
    std::string hostname;
    std::getline(std::ifstream("/etc/hostname"), hostname);
    EXPECT_TRUE(hostname.empty() || redirected.find(hostname) == std::string::npos) << redirected;

    InterfacePtr<ITBPreferenceManager> settings(QuerySessionPreferences<ITBPreferenceManager>());
    settings->SetKeyValue(PMString("HTTP Request Timeout(Seconds)"), PMString("1"), PMString("Tabrova"), kFalse);
    fServer.SetDelay(std::chrono::milliseconds(3000));
    const std::string slow = Run("URLSTR('" + fServer.URL("/body") + "')");
    EXPECT_NE(slow, "Caf\xC3\xA9");
    EXPECT_FALSE(slow.empty());
}

}  // namespace
