// The image URL cache: URLs to cache paths (hostile ones included), download sessions with
// their report and error log, and the clean-up of images no record refers to.

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBImageURLCaching.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "LocalHTTPServer.h"
#include "ModelHostTest.h"
#include "TBField.h"
#include "../../project/TBTestProjects.h"
#include "TBPictureOptions.h"
#include "TBRecord.h"

#include "base/AFile.h"
#include "base/FileUtils.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"

#include <fstream>
#include <set>
#include <iterator>

namespace {

// Runs the image URL cache inside a test host and checks what it leaves behind: files on disk,
// requests a local HTTP server received, and alerts the headless user recorded. MakeShop builds a
// project whose records carry the URLs, and the field and path helpers read from that project, so
// it comes first in each test. Downloads go through a session: begin it, queue URLs from the whole
// project or singly with AddURL, download, then end it with flags that govern the report. Path
// mapping and clean-up are called without a session.
std::string ReadAll(const std::filesystem::path& file)
{
    // A file that can't be opened gives an empty string, just as an empty file does, so a size of
    // 0 can also stand for "not there". Binary mode keeps the bytes as they are on disk.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// fProject is null until MakeShop has run; ImageField, SetImageURL and CachePath all go through
// it.
class TBImageURLCachingTest : public ModelHostTest {
protected:
    TBImageURLCachingTest() : ModelHostTest("imagecache") {}
    void HostStarted() override { fCache = Utils<ITBImageURLCaching>().get(); }

    void SetUp() override
    {
        // A fatal failure in the base set-up only returns from that function. The macro ends this
        // one too, before fSandbox is used.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fWorkspace = fSandbox / "Workspace";
        std::filesystem::create_directories(fWorkspace);
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        // ImageFolder and the error log's path both count on this folder: the project's images are
        // expected under Shop/Images in it, the log under its reports folder.
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fWorkspace)));
        fHost->RunIdle();
    }

    void TearDown() override
    {
        // Lets go of the project while the host is still there. Left to the member's destructor,
        // the release would come only after the base class has torn down.
        fProject = InterfacePtr<ITBProject>();
        ModelHostTest::TearDown();
    }

    // The data source "Shop" with the fields "ID" and "Image" (pictures by URL, in one
    // folder when `singleFolder`) and one record per URL.
    void MakeShop(const std::vector<std::string>& urls, bool singleFolder = false, bool urlField = true)
    {
        fProject = InterfacePtr<ITBProject>(OpenTestProject(PMString("Shop")), IID_ITBPROJECT);
        ASSERT_TRUE(fProject);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        // The order matters: "ID" becomes definition 0 and "Image" definition 1. The record
        // contents below are laid out in the same order, and ImageField asks for index 1.
        for (const char* name : {"ID", "Image"}) {
            ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
            definition->SetName(PMString(name));
            if (std::string(name) == "Image") {
                TBPictureOptions options;
                // With `urlField` false the field takes its pictures from a folder, so its content
                // is no longer a URL to the cache.
                options.SetLocationType(urlField ? TBPictureOptions::kLocationURL : TBPictureOptions::kLocationFolder);
                options.SetStoreURLImagesInSingleFolder(singleFolder ? kTrue : kFalse);
                definition->SetPictureOptions(options);
            }
            definitions->Append(definition);
        }
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        for (size_t i = 0; i < urls.size(); ++i) {
            auto* record = new TBRecord(PMString(std::to_string(i + 1)));
            // Positions count from 0, identifiers and "ID" contents from 1: urls[0] becomes record
            // "1" at index 0. The tests address records by position.
            record->SetIndex(static_cast<int32>(i));
            const std::string contents[] = {std::to_string(i + 1), urls[i]};
            for (uint32 f = 0; f < 2; ++f) {
                auto* field = new TBField(definitions->GetByIndex(f)->GetName(),
                                          PMString(contents[f], PMString::kDontTranslateDuringCall));
                field->SetFieldDefinition(definitions->GetByIndex(f));
                record->AddField(field);
            }
            records->Append(record);
        }
    }

    // Borrowed: the list's reference is released on return, so the field lasts only as long as the
    // project keeps its record.
    ITBField* ImageField(int32 record = 0) const
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        return records->GetAt(record)->GetFieldByIndex(1);
    }

    void SetImageURL(int32 record, const std::string& url)
    {
        ImageField(record)->SetContent(PMString(url, PMString::kDontTranslateDuringCall), ITBField::kContentSourceDefault,
                                       nullptr);
    }

    // Worked out here rather than asked of the cache, so comparisons against it also check where
    // the cache puts its files. The folder need not exist yet.
    std::filesystem::path ImageFolder() const { return fWorkspace / "Shop" / "Images"; }

    // The cache path of `url` inside the image folder, "" when the URL gives none.
    std::string CachePath(const std::string& url, const ITBField* field = nullptr) const
    {
        const IDFile file = fCache->GetCachePathFromURL(fProject.get(), field ? field : ImageField(),
                                                        PMString(url, PMString::kDontTranslateDuringCall));
        if (!file.HasPath()) return "";
        return file.GetPath().lexically_relative(ImageFolder()).generic_string();
    }

    std::filesystem::path fWorkspace;
    InterfacePtr<ITBProject> fProject;
    // The utility service, borrowed: it lives as long as the host.
    ITBImageURLCaching* fCache = nullptr;
};

}  // namespace

TEST_F(TBImageURLCachingTest, URLsMapToPathsInsideTheImageFolder)
{
    MakeShop({"x"});
    ASSERT_FALSE(ImageFolder().empty());
    const std::string longName(600, 'n');
    // The pairs show the rules: the http, https and ftp schemes go, while "file:" stays as a
    // folder with its colon escaped; doubled slashes and backslashes become one slash; options
    // after the blanks are cut; a requestSecret segment is dropped. A [$...$] hint at the end
    // replaces the whole path, but in the middle it is an ordinary name. The 600 units of the long
    // name are split into parts of 255, 255 and 90. A URL without a file name gives no path.
    const struct {
        std::string url;
        std::string path;
    } cases[] = {
        {"http://h/a/b/c.jpg", "h/a/b/c.jpg"},
        {"https://h//a\\b/c.jpg  --verbose", "h/a/b/c.jpg"},
        {"ftp://h/c.jpg", "h/c.jpg"},
        {"file:///tmp/c.jpg", "file%3a/tmp/c.jpg"},
        {"http://h/requestSecret=abc/c.jpg", "h/c.jpg"},
        {"http://h/a.jpg[$shop/b.jpg$]", "shop/b.jpg"},
        {"http://h/[$x$]/a.jpg", "h/[$x$]/a.jpg"},
        {"http://h/" + longName, "h/" + longName.substr(0, 255) + "/" + longName.substr(0, 255) + "/" + std::string(90, 'n')},
        {"http://h/", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CachePath(c.url), c.path) << c.url;
}

TEST_F(TBImageURLCachingTest, OneFolderPerFieldKeepsOnlyTheFileNameOrTheQuery)
{
    // The one folder is named after the field, "Image". Host and directories are dropped, so URLs
    // that differ only in those share a cache file.
    MakeShop({"x"}, true);
    EXPECT_EQ(CachePath("http://h/a/b/c.jpg"), "Image/c.jpg");
    // With a query, the text after "?" is the file name and script.php is dropped; an empty query,
    // as in the next case, leaves no name and so no path.
    EXPECT_EQ(CachePath("http://h/script.php?id=7.jpg"), "Image/id=7.jpg");
    EXPECT_EQ(CachePath("http://h/x?"), "");
}

TEST_F(TBImageURLCachingTest, HostileURLsAndHintsNeverLeadOutOfTheImageFolder)
{
    MakeShop({"x"});
    const char* hostile[] = {
        "http://h/../../etc/passwd",      "http://h/a/./../../../x.jpg",    "http://../../x.jpg",
        "http://h/a.jpg[$../../escape.jpg$]", "http://h/a.jpg[$/etc/evil.jpg$]", "http://h/a.jpg[$\\evil.jpg$]",
        "http://h/a.jpg[$C:\\evil.jpg$]", "http://h/..",                     "..\\..\\x.jpg",
        "http://h/a.jpg[$..$]",           "/etc/passwd",                     "http://h/a/%2e%2e/x.jpg",
    };
    for (const char* url : hostile) {
        const std::string path = CachePath(url);
        // Compared part by part, so that only a whole ".." counts and not a name that merely
        // contains dots. A URL refused with an empty path passes as well: it has no parts and
        // isn't absolute.
        for (const auto& part : std::filesystem::path(path)) EXPECT_NE(part, "..") << url << " -> " << path;
        EXPECT_FALSE(std::filesystem::path(path).is_absolute()) << url << " -> " << path;
    }
    // Building the folders for them creates nothing outside either.
    const auto everything = [&] {
        std::set<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(fSandbox)) paths.insert(entry.path());
        return paths;
    };
    // Taken before the first AddURL, so that only what the calls create is judged below.
    const auto before = everything();
    for (const char* url : hostile) fCache->AddURL(fProject.get(), PMString(url), ImageField(), nullptr);
    for (const auto& path : everything()) {
        // The first half holds for a path inside the image folder, the second for one of its
        // parents, which may have to be created. Workspace/Shop is ".." seen from the folder, but
        // the folder is "Images" seen from it, so it passes; Workspace/x gives "../../x" and
        // "../Shop/Images" and fails.
        const bool insideOrOnTheWay = path.lexically_relative(ImageFolder()).begin()->string() != ".." ||
                                      ImageFolder().lexically_relative(path).begin()->string() != "..";
        if (!before.count(path)) {
            EXPECT_TRUE(insideOrOnTheWay) << path;
        }
    }
}

TEST_F(TBImageURLCachingTest, ASessionDownloadsWhatIsMissingOrChangedAndReportsIt)
{
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/p/a.jpg", "AAAA"}, {"/p/b.jpg", "BBBB"}, {"/q/a.jpg", "other a"}});
    server.SetLastModified("/p/a.jpg", 1500000000);
    MakeShop({server.URL("/p/a.jpg"), server.URL("/p/b.jpg")});
    fCache->BeginSession();
    // The answer is 1 although two URLs are queued, so it is no count of images; the alert below
    // tells that both were fetched.
    EXPECT_EQ(fCache->BuildListOfUniqueImageURLs(fProject.get()), 1);
    EXPECT_EQ(fCache->DownloadImages(kFalse), 0);
    // In these tests the report appears when the first flag is set, or when the second is set and
    // a download failed. With both off nothing is shown.
    fCache->EndSession(kTrue, kTrue);
    // Looks under a host folder cut off right after the escaped colon. No such file may exist, and
    // ReadAll gives "" for it.
    EXPECT_EQ(ReadAll(ImageFolder() / "127.0.0.1%3a" / "p" / "a.jpg").size(), 0u) << "the port's colon is escaped";
    // The port is known only at run time, so the folder's name is put together here.
    const std::string host = "127.0.0.1%3a" + std::to_string(server.Port());
    EXPECT_EQ(ReadAll(ImageFolder() / host / "p" / "a.jpg"), "AAAA");
    EXPECT_EQ(ReadAll(ImageFolder() / host / "p" / "b.jpg"), "BBBB");
    auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), "2 images were downloaded.");

    // Cached already: nothing to fetch. With the metadata check, an unchanged image is not
    // fetched again, one whose size differs is, and an emptied file always is.
    std::ofstream(ImageFolder() / host / "p" / "b.jpg", std::ios::binary | std::ios::trunc) << "";
    // The same four bytes again, so the size the server tells still matches the cached file.
    server.SetBody("/p/a.jpg", "AAAA");
    fCache->BeginSession();
    fCache->BuildListOfUniqueImageURLs(fProject.get());
    fCache->DownloadImages(kTrue);
    fCache->EndSession(kTrue, kFalse);
    // The server's list runs over both sessions: the GET is from the first, the HEAD is the
    // metadata check, and no second GET follows. The emptied b.jpg is fetched without a HEAD
    // before it.
    EXPECT_EQ(server.Methods("/p/a.jpg"), (std::vector<std::string>{"GET", "HEAD"}));
    EXPECT_EQ(server.Methods("/p/b.jpg"), (std::vector<std::string>{"GET", "GET"}));
    alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    EXPECT_EQ(alerts.back().fText.GetUTF8String(), "1 images were downloaded.");

    // Twelve bytes against the four cached: the differing size is what makes the check fetch the
    // image again.
    server.SetBody("/p/a.jpg", "AAAA changed");
    fCache->BeginSession();
    fCache->BuildListOfUniqueImageURLs(fProject.get());
    fCache->DownloadImages(kTrue);
    fCache->EndSession(kFalse, kFalse);
    EXPECT_EQ(ReadAll(ImageFolder() / host / "p" / "a.jpg"), "AAAA changed");
    // `alerts` was taken after the second session, so an equal count means that the third added
    // none.
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), alerts.size()) << "nothing shown";
    EXPECT_FALSE(fCache->HasSessionErrors());
}

TEST_F(TBImageURLCachingTest, FailuresAreLoggedToErrorsXMLWithoutSecretsAndCheckFailuresKeepTheImage)
{
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/p/a.jpg", "AAAA"}});
    // One URL that works and one the server doesn't know, the latter with a secret in its query,
    // so that the report, the log and the cache path can each be checked for it.
    MakeShop({server.URL("/p/a.jpg"), server.URL("/p/missing.jpg?requestSecret=hush")});
    // Shown only where the host is not the server edition, as the headless host is at first.
    InterfacePtr<ISessionEnvironment>(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT)
        ->SetLocaleFeatureSet(ISessionEnvironment::kDesktopFeatureSet);
    fCache->BeginSession();
    fCache->BuildListOfUniqueImageURLs(fProject.get());
    fCache->DownloadImages(kFalse);
    EXPECT_TRUE(fCache->HasSessionErrors());
    fCache->EndSession(kFalse, kTrue);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), "1 images were downloaded.\n1 images could not be downloaded.");
    const std::filesystem::path log = fWorkspace / "Tabrova Zodi Reports" / "errors.xml";
    const std::string text = ReadAll(log);
    EXPECT_NE(text.find("Shop"), std::string::npos) << text;
    EXPECT_NE(text.find("missing.jpg?requestSecret=****"), std::string::npos) << text;
    // The closing quote directly after the file name is the point: it shows that the query isn't
    // part of the logged path.
    EXPECT_NE(text.find("p/missing.jpg\""), std::string::npos) << "the cache path leaves the secret out";
    EXPECT_EQ(text.find("hush"), std::string::npos) << text;
    EXPECT_NE(text.find("\"22\""), std::string::npos) << text;
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kExternal).size(), 1u) << "opened in the browser";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ImageFolder()))
        EXPECT_EQ(entry.path().string().find("hush"), std::string::npos) << entry.path();

    // The image is gone from the server: the check fails, and the cached copy stays.
    server.SetStatus("/p/a.jpg", 404, "gone");
    fCache->BeginSession();
    fCache->BuildListOfUniqueImageURLs(fProject.get());
    // The check has to be on here. Without it the cached a.jpg would count as present and the
    // server wouldn't be asked about it.
    fCache->DownloadImages(kTrue);
    fCache->EndSession(kFalse, kFalse);
    const IDFile cached = fCache->GetCachePathFromURL(fProject.get(), ImageField(), PMString(server.URL("/p/a.jpg")));
    EXPECT_EQ(ReadAll(cached.GetPath()), "AAAA");
    EXPECT_TRUE(fCache->HasSessionErrors());
}

TEST_F(TBImageURLCachingTest, TwoFieldsOfOneCacheFileAreFetchedOnce)
{
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/a/pic.jpg", "first"}, {"/b/pic.jpg", "second"}});
    // In one folder both URLs map to Image/pic.jpg, although they name different images.
    MakeShop({server.URL("/a/pic.jpg"), server.URL("/b/pic.jpg")}, true);
    fCache->BeginSession();
    IDFile first, second;
    // The order decides the content: the first URL queued for a cache file is the one fetched, and
    // the second is told the same path without a download of its own.
    fCache->AddURL(fProject.get(), PMString(server.URL("/a/pic.jpg")), ImageField(0), &first);
    fCache->AddURL(fProject.get(), PMString(server.URL("/b/pic.jpg")), ImageField(1), &second);
    EXPECT_EQ(first, second);
    fCache->DownloadImages(kFalse);
    fCache->EndSession(kFalse, kFalse);
    EXPECT_EQ(ReadAll(first.GetPath()), "first");
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(TBImageURLCachingTest, CleanUpDeletesOnlyImagesTheCacheDownloadedThatNoRecordNeeds)
{
    LocalHTTPServer server(LocalHTTPServer::Bodies{{"/p/a.jpg", "AAAA"}, {"/p/b.jpg", "BBBB"}, {"/p/sub/c.jpg", "CCCC"}});
    MakeShop({server.URL("/p/a.jpg"), server.URL("/p/sub/c.jpg")});
    fCache->BeginSession();
    fCache->BuildListOfUniqueImageURLs(fProject.get());
    fCache->DownloadImages(kFalse);
    fCache->EndSession(kFalse, kFalse);
    const std::string host = "127.0.0.1%3a" + std::to_string(server.Port());
    std::ofstream(ImageFolder() / "by hand.jpg") << "mine";
    // Placed beside a downloaded image, so that lying in a folder the cache made isn't enough to
    // be deleted.
    std::ofstream(ImageFolder() / host / "p" / "placed.jpg") << "mine too";

    // Record 1 moves from sub/c.jpg to b.jpg, which leaves c.jpg without a record. b.jpg itself
    // was never downloaded, and record 0 still needs a.jpg.
    SetImageURL(1, server.URL("/p/b.jpg"));
    fCache->DeleteUnusedImages(fProject.get());
    EXPECT_TRUE(std::filesystem::exists(ImageFolder() / host / "p" / "a.jpg"));
    EXPECT_FALSE(std::filesystem::exists(ImageFolder() / host / "p" / "sub")) << "the emptied folder goes";
    EXPECT_EQ(ReadAll(ImageFolder() / "by hand.jpg"), "mine");
    EXPECT_EQ(ReadAll(ImageFolder() / host / "p" / "placed.jpg"), "mine too");
}

TEST_F(TBImageURLCachingTest, CleanUpNeverFollowsALinkOutOfTheImageFolder)
{
    // Nothing is downloaded from this URL. It gives the project a URL field, without which the
    // clean-up would leave the folder alone, and it refers to none of the files below.
    MakeShop({"http://127.0.0.1:1/kept.jpg"});
    const std::filesystem::path outside = fSandbox / "Outside";
    std::filesystem::create_directories(outside / "deep");
    std::ofstream(outside / "victim.txt") << "precious";
    std::ofstream(outside / "deep" / "victim.txt") << "precious too";
    std::filesystem::create_directories(ImageFolder() / "inside");
    std::ofstream(ImageFolder() / "inside" / "gone.jpg") << "cached";
    std::filesystem::create_directory_symlink(outside, ImageFolder() / "out");
    std::filesystem::create_directory_symlink(ImageFolder() / "inside", ImageFolder() / "alias");
    // Written by hand in the manifest's form, one path a line relative to the image folder, so
    // that all three files pass for downloads no record needs. Only where the links lead then
    // tells them apart: "out" ends outside the folder, "alias" in its own "inside".
    std::ofstream(ImageFolder() / ".urlcache-manifest") << "out/victim.txt\nout/deep/victim.txt\nalias/gone.jpg\n";

    fCache->DeleteUnusedImages(fProject.get());
    EXPECT_EQ(ReadAll(outside / "victim.txt"), "precious");
    EXPECT_EQ(ReadAll(outside / "deep" / "victim.txt"), "precious too");
    EXPECT_FALSE(std::filesystem::exists(ImageFolder() / "inside" / "gone.jpg"))
        << "a link that stays inside the image folder is no obstacle";
}

TEST_F(TBImageURLCachingTest, AProjectWithoutURLFieldsKeepsItsImageFolder)
{
    // The last argument makes "Image" a folder field. Its content "a.jpg" doesn't name h/a.jpg
    // either, so the file is kept because of the field's kind and not because a record uses it.
    MakeShop({"a.jpg"}, false, false);
    std::filesystem::create_directories(ImageFolder() / "h");
    std::ofstream(ImageFolder() / "h" / "a.jpg") << "folder image";
    // Even a manifest left by an earlier configuration deletes nothing.
    std::ofstream(ImageFolder() / ".urlcache-manifest") << "h/a.jpg\n";
    EXPECT_FALSE(fCache->HasURLBasedContent(ImageField()));
    fCache->DeleteUnusedImages(fProject.get());
    EXPECT_EQ(ReadAll(ImageFolder() / "h" / "a.jpg"), "folder image");
}
