// Where image and imported-text fields find their files: the candidates in order, the
// project's image folder, extensions, the substitute picture, URL images, several images
// in one content and names that try to leave their folder. Real folders and files in a
// sandbox, a running host with the model plug-in and an open project.

#include "../core/FilesHostFixture.h"

#include "ITBFieldDefinitionList.h"
#include "ITBImageURLCaching.h"
#include "ITBPreferenceManager.h"
#include "ITBProject.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "../project/TBTestProjects.h"
#include "TBPictureOptions.h"
#include "TBRecord.h"

#include "base/FileUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

Strings ToStrings(const K2Vector<PMString>& list)
{
    Strings out;
    for (const PMString& item : list) out.push_back(item.GetUTF8String());
    return out;
}

// The nine candidates of one folder setting for ABC with the extensions "jpg".
Strings NineCandidates(const std::string& folder, const std::string& separator)
{
    Strings out;
    for (const std::string extension : {"", "jpg", ".jpg"}) {
        out.push_back(folder + extension);
        out.push_back(folder + "ABC" + extension);
        out.push_back(folder + separator + "ABC" + extension);
    }
    return out;
}

// Project "Cat" open in a workspace; field "Picture" of record "k1", whose other field
// "Brand" the settings' field commands can read.
class TBFieldImageLocationTest : public FilesHostFixture {
protected:
    void SetUp() override
    {
        FilesHostFixture::SetUp();
        SetWorkspace(fSandbox / "Workspace");
        fProject = InterfacePtr<ITBProject>(OpenTestProject(PMString("Cat")), IID_ITBPROJECT);
        ASSERT_TRUE(fProject);
        fProjectFolder = fProject->GetImageFolderLocation().GetUTF8String();
        ASSERT_FALSE(fProjectFolder.empty());
        fProjectImages = FileUtils::PMStringToSysFile(PMString(fProjectFolder)).GetPath();
        fImages = fSandbox / "Images";
        fs::create_directories(fImages);

        fDefinition = Held(new TBFieldDefinition);
        fDefinition->SetName(PMString("Picture"));
        fField = Held(new TBField);
        fField->SetFieldDefinition(fDefinition);
        fBrandDefinition = Held(new TBFieldDefinition);
        fBrandDefinition->SetName(PMString("Brand"));
        fBrand = Held(new TBField);
        fBrand->SetFieldDefinition(fBrandDefinition);
        fRecord = Held(new TBRecord(PMString("k1")));
        fRecord->AddField(fField);
        fRecord->AddField(fBrand);
    }
    void TearDown() override
    {
        for (ITBRefCountedObject* object : std::initializer_list<ITBRefCountedObject*>{
                 fRecord, fField, fBrand, fDefinition, fBrandDefinition})
            if (object) object->Release();
        fProject.reset();
        FilesHostFixture::TearDown();
    }

    // The test's own reference on a new object.
    template <class T>
    static T* Held(T* object)
    {
        object->AddRef();
        return object;
    }

    void Options(const std::string& folder, const char* extensions, const char* substitute = "",
                 int32 location = TBPictureOptions::kLocationFolder)
    {
        TBPictureOptions options;
        options.SetImagePath(PMString(folder));
        options.SetImageExtensions(PMString(extensions));
        options.SetImageSubstitute(PMString(substitute));
        options.SetLocationType(location);
        fDefinition->SetPictureOptions(options);
    }
    void Content(const std::string& content) { fField->SetContent_Raw(PMString(content)); }
    static void Touch(const fs::path& path) { WriteBytes(path, "image"); }

    struct Result {
        bool fFound = false;
        int16 fSubstitute = -1;
        Strings fTried;
        std::string fFoundPath = "untouched";
        IDFile fFile{fs::path("/untouched")};
    };
    Result Locate(ITBRecord* record = nullptr)
    {
        Result result;
        K2Vector<PMString> tried;
        PMString found("untouched");
        result.fFound = fField->GetImagePath(fProject.get(), record, result.fFile, &result.fSubstitute, &tried, &found);
        result.fTried = ToStrings(tried);
        result.fFoundPath = found.GetUTF8String();
        return result;
    }

    InterfacePtr<ITBProject> fProject;
    std::string fProjectFolder;  // host form
    fs::path fProjectImages;
    fs::path fImages;
    TBFieldDefinition* fDefinition = nullptr;
    TBFieldDefinition* fBrandDefinition = nullptr;
    TBField* fField = nullptr;
    TBField* fBrand = nullptr;
    TBRecord* fRecord = nullptr;
};

TEST_F(TBFieldImageLocationTest, ProjectImageFolderIsTheProjectsImagesFolderInTheWorkspace)
{
    EXPECT_EQ(fProjectImages, fSandbox / "Workspace" / "Cat" / "Images");
    EXPECT_EQ(fProjectFolder.find('/'), std::string::npos) << "host form: " << fProjectFolder;
}

TEST_F(TBFieldImageLocationTest, CandidatesAreTriedInOrderAndTheFirstExistingOneWins)
{
    const std::string folder = fImages.string();
    Options(folder, "jpg", "missing.png");
    Content("ABC");

    Strings expected{"ABC"};
    for (const std::string& c : NineCandidates(folder, "/")) expected.push_back(c);
    for (const std::string& c : NineCandidates(fProjectFolder, ":")) expected.push_back(c);
    expected.push_back("missing.png");
    expected.push_back(fProjectFolder + ":missing.png");

    Result missing = Locate();
    EXPECT_FALSE(missing.fFound);
    EXPECT_EQ(missing.fTried, expected);
    EXPECT_EQ(missing.fFoundPath, "untouched");
    EXPECT_EQ(missing.fFile, IDFile(fs::path("/untouched")));
    EXPECT_EQ(missing.fSubstitute, 0);

    // In the project's image folder only.
    Touch(fProjectImages / "ABC.jpg");
    Result inProject = Locate();
    EXPECT_TRUE(inProject.fFound);
    EXPECT_EQ(inProject.fFoundPath, fProjectFolder + ":ABC.jpg");
    EXPECT_EQ(inProject.fFile, IDFile(fProjectImages / "ABC.jpg"));
    EXPECT_EQ(inProject.fTried, Strings(expected.begin(), expected.begin() + 19));

    // The field's folder comes first; there the bare name beats the extension.
    Touch(fImages / "ABC.jpg");
    EXPECT_EQ(Locate().fFoundPath, folder + "/ABC.jpg");
    Touch(fImages / "ABC");
    Result bare = Locate();
    EXPECT_EQ(bare.fFoundPath, folder + "/ABC");
    EXPECT_EQ(bare.fTried.size(), 4u);
    EXPECT_EQ(bare.fSubstitute, 0);
}

TEST_F(TBFieldImageLocationTest, WithoutAProjectThereIsNoImageFolderToSearch)
{
    const std::string folder = fImages.string();
    Options(folder, "jpg", "missing.png");
    Content("ABC");
    Touch(fProjectImages / "ABC.jpg");
    IDFile file;
    K2Vector<PMString> tried;
    EXPECT_FALSE(fField->GetImagePath(nullptr, nullptr, file, nullptr, &tried, nullptr));
    Strings expected{"ABC"};
    for (const std::string& c : NineCandidates(folder, "/")) expected.push_back(c);
    expected.push_back("missing.png");
    EXPECT_EQ(ToStrings(tried), expected);

    // Every output is optional.
    Touch(fImages / "ABC.jpg");
    EXPECT_TRUE(fField->GetImagePath(nullptr, nullptr, file, nullptr, nullptr, nullptr));
    EXPECT_EQ(file, IDFile(fImages / "ABC.jpg"));
}

TEST_F(TBFieldImageLocationTest, FolderSettingWithoutExtensionsIsAPrefixAFileOrAFolder)
{
    const std::string prefix = (fImages / "thumb_").string();
    Options(prefix, "");
    Content("ABC");
    Touch(fImages / "thumb_ABC");
    Result direct = Locate();
    EXPECT_TRUE(direct.fFound);
    EXPECT_EQ(direct.fTried, (Strings{"ABC", prefix, prefix + "ABC"}));

    // A folder setting that names a file is that file, whatever the content.
    Options((fImages / "thumb_ABC").string(), "");
    Content("other");
    EXPECT_EQ(Locate().fTried, (Strings{"other", (fImages / "thumb_ABC").string()}));
}

TEST_F(TBFieldImageLocationTest, ContentThatIsACompletePathIsFoundBeforeAnyFolder)
{
    Options(fImages.string(), "jpg");
    const fs::path inside = fImages / "Shoes" / "pic.tif";
    Touch(inside);
    Content(inside.string());
    Result result = Locate();
    EXPECT_TRUE(result.fFound);
    EXPECT_EQ(result.fTried, Strings{inside.string()});
    EXPECT_EQ(result.fFile, IDFile(inside));

    // The host form is a complete path as well.
    const std::string host = HostPath(inside).GetUTF8String();
    Content(host);
    EXPECT_EQ(Locate().fFoundPath, host);
}

// Record data may name a file by its complete path only inside the image folders (the
// field's folder setting and the project's image folder), with links and ".." resolved
// first; a setting lets it name any file, except in a project whose images come from the web.
TEST_F(TBFieldImageLocationTest, CompletePathsFromTheDataStayInsideTheImageFolders)
{
    Touch(fImages / "Shoes" / "in.tif");
    Touch(fProjectImages / "p.tif");
    const fs::path outside = fSandbox / "Elsewhere" / "pic.tif";
    Touch(outside);
    fs::create_directory_symlink(fSandbox / "Elsewhere", fImages / "Link");
    const std::string inProject = HostPath(fProjectImages / "p.tif").GetUTF8String();
    const std::string climbing = (fImages / "Shoes" / ".." / ".." / "Elsewhere" / "pic.tif").string();
    const std::string linked = (fImages / "Link" / "pic.tif").string();
    const struct {
        std::string fFolder;
        std::string fContent;
        bool fFound;
    } cases[] = {
        {fImages.string(), (fImages / "Shoes" / "in.tif").string(), true},
        {fImages.string(), inProject, true},
        {fImages.string(), outside.string(), false},
        {fImages.string(), linked, false},
        {fImages.string(), climbing, false},
        {fImages.string(), "/etc/hosts", false},
        // Without a folder setting the name alone is each candidate of the folder step.
        {"", inProject, true},
        {"", (fImages / "Shoes" / "in.tif").string(), false},
        {"", outside.string(), false},
        {"", "/etc/hosts", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("folder '" + c.fFolder + "', content " + c.fContent);
        Options(c.fFolder, "");
        Content(c.fContent);
        Result result = Locate();
        EXPECT_EQ(result.fFound, c.fFound);
        if (!c.fFound) {
            EXPECT_EQ(result.fFile, IDFile(fs::path("/untouched")));
            EXPECT_EQ(result.fFoundPath, "untouched");
        }
    }

    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    ASSERT_TRUE(store);
    store->SetKeyValue(PMString("AllowImagePathsOutsideImageFolders"), PMString("true"), PMString("Tabrova"), kFalse);
    Options(fImages.string(), "");
    for (const std::string& content : {outside.string(), linked, climbing}) {
        Content(content);
        EXPECT_TRUE(Locate().fFound) << content;
    }

    // A data source that takes images from web addresses gets no such exception.
    TBFieldDefinition* web = Held(new TBFieldDefinition);
    web->SetName(PMString("Photo"));
    TBPictureOptions fromTheWeb;
    fromTheWeb.SetLocationType(TBPictureOptions::kLocationURL);
    web->SetPictureOptions(fromTheWeb);
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    ASSERT_TRUE(definitions);
    definitions->Append(web);
    web->Release();
    Content(outside.string());
    EXPECT_FALSE(Locate().fFound);
    Content((fImages / "Shoes" / "in.tif").string());
    EXPECT_TRUE(Locate().fFound);
}

TEST_F(TBFieldImageLocationTest, SeveralImagesLocateTheSelectedOne)
{
    Options(fImages.string(), "");
    Touch(fImages / "A.jpg");
    Touch(fImages / "B.jpg");
    Content("A.jpg\r\n{B.jpg}\r\nC.jpg");
    EXPECT_EQ(Locate().fFoundPath, (fImages / "B.jpg").string());

    // Without braces the first name is the selected one.
    Content("A.jpg\nB.jpg");
    EXPECT_EQ(Locate().fFoundPath, (fImages / "A.jpg").string());
}

TEST_F(TBFieldImageLocationTest, EmptyContentSearchesOnlyWhenMissingContentIsAnError)
{
    Options(fImages.string(), "jpg", "none.png");
    Touch(fProjectImages / "none.png");
    Content("");
    fDefinition->SetMissingImageContentIsError(kFalse);
    Result quiet = Locate();
    EXPECT_FALSE(quiet.fFound);
    EXPECT_TRUE(quiet.fTried.empty());
    EXPECT_EQ(quiet.fSubstitute, 0);

    fDefinition->SetMissingImageContentIsError(kTrue);
    Result substituted = Locate();
    EXPECT_TRUE(substituted.fFound);
    EXPECT_EQ(substituted.fSubstitute, 1);
    EXPECT_EQ(substituted.fFoundPath, fProjectFolder + ":none.png");
    EXPECT_EQ(substituted.fFile, IDFile(fProjectImages / "none.png"));
    EXPECT_EQ(substituted.fTried.front(), "");
}

TEST_F(TBFieldImageLocationTest, SettingsRunTheRecordsFieldCommands)
{
    fBrand->SetContent_Raw(PMString("Acme"));
    Options(fImages.string() + "/FIELDSTR(Brand)", "", (fSandbox / "Subs" / "FIELDSTR(Brand).png").string().c_str());
    Content("ABC");
    Touch(fImages / "Acme" / "ABC");
    Result inBrandFolder = Locate(fRecord);
    EXPECT_EQ(inBrandFolder.fFoundPath, (fImages / "Acme" / "ABC").string());

    // The substitute evaluated for the record, as a complete path.
    Content("nothing");
    Touch(fSandbox / "Subs" / "Acme.png");
    Result substitute = Locate(fRecord);
    EXPECT_EQ(substitute.fSubstitute, 1);
    EXPECT_EQ(substitute.fFoundPath, (fSandbox / "Subs" / "Acme.png").string());

    // Without a record the settings are taken as stored.
    EXPECT_FALSE(Locate().fFound);

    // A failing command names no folder, and the field keeps its content.
    Options(fImages.string() + "/SUBSTR(Brand,x,1)", "");
    Result failing = Locate(fRecord);
    EXPECT_FALSE(failing.fFound);
    EXPECT_EQ(fField->GetContent().GetUTF8String(), "nothing");
    EXPECT_FALSE(fField->IsErroneous());
}

TEST_F(TBFieldImageLocationTest, NamesFromTheDataDoNotLeaveTheirFolders)
{
    Options((fImages / "Inner").string(), "");
    fs::create_directories(fImages / "Inner");
    Touch(fImages / "secret");
    for (const char* name : {"../secret", "x/../../secret", "..:secret"}) {
        Content(name);
        Result result = Locate();
        EXPECT_FALSE(result.fFound) << name;
        EXPECT_EQ(result.fTried, (Strings{name, "", fProjectFolder})) << name;
    }

    // Nor can record data bring a ".." into the folder setting.
    fBrand->SetContent_Raw(PMString(".."));
    Options((fImages / "Inner").string() + "/FIELDSTR(Brand)", "");
    Content("secret");
    Result climbing = Locate(fRecord);
    EXPECT_FALSE(climbing.fFound);
    EXPECT_EQ(climbing.fTried.size(), 1u + 3u + 2u);

    // A ".." the user wrote into the setting is the user's choice, but record data may not
    // add another one to it.
    Options((fImages / "Inner" / "..").string(), "");
    EXPECT_TRUE(Locate().fFound);
    fs::create_directories(fImages / "Inner" / "Deeper");
    Options((fImages / "Inner" / "Deeper" / "..").string() + "/FIELDSTR(Brand)", "");
    EXPECT_FALSE(Locate(fRecord).fFound);

    // Nor can the name form a ".." together with the end of the setting, in a path or in a
    // file URL that is read with its escapes undone.
    const std::string innerURL = FileUtils::SysFileToFileURL(IDFile(fImages / "Inner")).GetUTF8String() + "/";
    for (const auto& [folder, name] : {std::pair<std::string, const char*>{(fImages / "Inner" / ".").string(), "./secret"},
                                       {innerURL, "%2e%2e/secret"},
                                       {innerURL, ".%2E/secret"}}) {
        Options(folder, "");
        Content(name);
        EXPECT_FALSE(Locate().fFound) << folder << " + " << name;
    }
    // The setting's own escapes and dots stay the user's.
    Options(innerURL + "%2e%2e/", "");
    Content("secret");
    EXPECT_TRUE(Locate().fFound);
    // Dots inside a name are no climb.
    Touch(fImages / "Inner" / "a..b");
    Options((fImages / "Inner").string(), "");
    Content("a..b");
    EXPECT_TRUE(Locate().fFound);
}

TEST_F(TBFieldImageLocationTest, NormalisedNamesAreLowerCaseWithoutPlusAndStar)
{
    Options(fImages.string(), "");
    Touch(fImages / "redblue.jpg");
    Content("Red+Blue*.JPG");
    EXPECT_FALSE(Locate().fFound);

    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    ASSERT_TRUE(store);
    store->SetKeyValue(PMString("NormaliseImageFileNames"), PMString("true"), PMString("Tabrova"), kFalse);
    Result result = Locate();
    EXPECT_TRUE(result.fFound);
    EXPECT_EQ(result.fFoundPath, (fImages / "redblue.jpg").string());
    // The content as a complete path is not normalised.
    EXPECT_EQ(result.fTried.front(), "Red+Blue*.JPG");
}

TEST_F(TBFieldImageLocationTest, URLImagesComeFromTheCacheOrAreLive)
{
    const std::string url = "http://127.0.0.1:9/pics/a.jpg";
    Options("", "", "none.png", TBPictureOptions::kLocationURL);
    Touch(fProjectImages / "none.png");
    Content(url);
    Result uncached = Locate();
    EXPECT_TRUE(uncached.fFound);
    EXPECT_EQ(uncached.fSubstitute, 1);
    EXPECT_EQ(uncached.fTried, (Strings{"none.png", fProjectFolder + ":none.png"}));

    Utils<ITBImageURLCaching> cache;
    ASSERT_TRUE(cache);
    const IDFile cached = cache->GetCachePathFromURL(fProject.get(), fField, PMString(url));
    Touch(cached.GetPath());
    Result hit = Locate();
    EXPECT_TRUE(hit.fFound);
    EXPECT_EQ(hit.fSubstitute, 0);
    EXPECT_EQ(hit.fFile, cached);
    EXPECT_TRUE(hit.fTried.empty());

    Options("", "", "none.png", TBPictureOptions::kLocationURLLive);
    Result live = Locate();
    EXPECT_TRUE(live.fFound);
    EXPECT_EQ(live.fFoundPath, url);
    EXPECT_EQ(live.fFile, IDFile(fs::path("/untouched")));
}

TEST_F(TBFieldImageLocationTest, MissingImagePathIsTheSubstituteUntested)
{
    IDFile file(fs::path("/untouched"));
    Options("", "");
    EXPECT_FALSE(fField->GetMissingImagePath(fProject.get(), fRecord, file));
    EXPECT_EQ(file, IDFile(fs::path("/untouched")));

    fBrand->SetContent_Raw(PMString("Acme"));
    Options("", "", (fSandbox / "FIELDSTR(Brand).png").string().c_str());
    EXPECT_TRUE(fField->GetMissingImagePath(fProject.get(), fRecord, file));
    EXPECT_EQ(file, IDFile(fSandbox / "Acme.png"));
    EXPECT_FALSE(fs::exists(fSandbox / "Acme.png"));
}

TEST_F(TBFieldImageLocationTest, ImportedTextTriesThePathThenTheFolderWithEachExtension)
{
    fDefinition->SetType(ITBFieldDefinition::kImportedText);
    fDefinition->SetImportedTextPath(PMString(fImages.string()));
    fDefinition->SetImportedTextExtensions(PMString("txt"));
    Content("notes");
    IDFile file(fs::path("/untouched"));
    EXPECT_FALSE(fField->GetImportedTextPath(nullptr, file));
    EXPECT_EQ(file, IDFile(fs::path("/untouched")));

    // notes.txt, then notestxt, then notes win in turn as each appears.
    Touch(fImages / "notes.txt");
    EXPECT_TRUE(fField->GetImportedTextPath(nullptr, file));
    EXPECT_EQ(file, IDFile(fImages / "notes.txt"));
    Touch(fImages / "notestxt");
    EXPECT_TRUE(fField->GetImportedTextPath(nullptr, file));
    EXPECT_EQ(file, IDFile(fImages / "notestxt"));
    Touch(fImages / "notes");
    EXPECT_TRUE(fField->GetImportedTextPath(nullptr, file));
    EXPECT_EQ(file, IDFile(fImages / "notes"));

    // Without extensions only the joined name counts; the folder runs the record's commands.
    fBrand->SetContent_Raw(PMString("Acme"));
    fDefinition->SetImportedTextPath(PMString(fImages.string() + "/FIELDSTR(Brand)"));
    fDefinition->SetImportedTextExtensions(PMString(""));
    Touch(fImages / "Acme" / "notes");
    EXPECT_TRUE(fField->GetImportedTextPath(fRecord, file));
    EXPECT_EQ(file, IDFile(fImages / "Acme" / "notes"));

    // A complete path inside the folder; a name that climbs out is not joined.
    fDefinition->SetImportedTextPath(PMString(fImages.string()));
    Content((fImages / "notes.txt").string());
    EXPECT_TRUE(fField->GetImportedTextPath(nullptr, file));
    EXPECT_EQ(file, IDFile(fImages / "notes.txt"));
    fDefinition->SetImportedTextPath(PMString((fImages / "Acme").string()));
    Content("../notes");
    EXPECT_FALSE(fField->GetImportedTextPath(nullptr, file));

    // A complete path only inside the imported-text folder or the project's image folder.
    Content((fImages / "notes.txt").string());
    EXPECT_FALSE(fField->GetImportedTextPath(nullptr, file));
    Content("/etc/hosts");
    EXPECT_FALSE(fField->GetImportedTextPath(nullptr, file));
    Content((fImages / "Acme" / "notes").string());
    EXPECT_TRUE(fField->GetImportedTextPath(nullptr, file));
    fDefinition->SetImportedTextPath(PMString());
    Content("/etc/hosts");
    EXPECT_FALSE(fField->GetImportedTextPath(nullptr, file)) << "nor joined onto an empty folder setting";
}

}  // namespace
