// Styles found by typed names, typed paths turned into files, opening in the browser.

#include "ModelHostTest.h"

#include "ITBUtils.h"
#include "TBPlugIn.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "layout/DocumentManager.h"
#include "layout/NewDocumentSettings.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "testing/HeadlessHost.h"
#include "text/IStyleGroupManager.h"
#include "text/StyleUtils.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace {

// Checks the ITBUtils calls for style lookup, path conversion, file tests, browser opening and the
// build number against a headless host. The fixture points HOME at a folder inside the sandbox and
// puts the old value back afterwards, so expected tilde paths are built from fHome. Style tests
// make a document, fill it through StyleUtils and compare the UIDs found. Browser tests read the
// requested URLs back from the record kept by HeadlessUser. Test strings go through a helper that
// marks them as not to be translated, so the lookups receive the names exactly as typed.
PMString Untranslated(const std::string& text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

}  // namespace

class TBStylesAndFilesTest : public ModelHostTest {
protected:
    TBStylesAndFilesTest() : ModelHostTest("stylesfiles") {}

    void SetUp() override
    {
        // A fatal failure inside the base SetUp returns from that function alone; the macro makes
        // this one return too, before the code below uses fSandbox.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        // "~" must not reach outside the sandbox.
        if (const char* home = std::getenv("HOME")) fOldHome = home;
        fHome = fSandbox / "home";
        std::filesystem::create_directories(fHome);
        // The last argument, 1, replaces a HOME that is already set; with 0 the real home folder
        // would stay in force.
        setenv("HOME", fHome.c_str(), 1);
    }

    void TearDown() override
    {
        // An unset HOME is removed again rather than set to an empty string, which is a different
        // state for code that reads it.
        if (fOldHome) setenv("HOME", fOldHome->c_str(), 1);
        else unsetenv("HOME");
        ModelHostTest::TearDown();
        // HeadlessUser is reached through a shared Get(), so events left over from one test would
        // otherwise show up in the next test's OpenedURLs().
        HeadlessUser::Get().Reset();
    }

    // Returns the path that a typed string turns into, with an empty string standing for an empty
    // file. The PMString is a named local because the conversion takes a pointer to it.
    static std::string SysPath(const std::string& typed)
    {
        const PMString path = Untranslated(typed);
        return Utils<ITBUtils>()->PMStringToSysFile(&path).GetPathString();
    }

    // Lists the texts of the recorded external events in the order of the record, so callers can
    // compare both the URLs and their sequence.
    std::vector<std::string> OpenedURLs() const
    {
        std::vector<std::string> urls;
        for (const auto& event : HeadlessUser::Get().GetRecord(UserEventKind::kExternal)) {
            // This has to be an EXPECT: gtest's ASSERT macros return without a value and do not
            // compile in a function that returns a vector.
            EXPECT_EQ(event.fAction, "open-url");
            urls.push_back(event.fText.GetUTF8String());
        }
        return urls;
    }

    std::filesystem::path fHome;
    // Empty when HOME was not set at all, which TearDown tells apart from a HOME set to an empty
    // string.
    std::optional<std::string> fOldHome;
};

TEST_F(TBStylesAndFilesTest, FindStyleByNameWithAndWithoutGroups)
{
    NewDocumentSettings settings;
    UIDRef document;
    ASSERT_EQ(DocumentManager::Get().NewDocument(settings, &document), kSuccess);
    IDataBase* db = document.GetDataBase();
    const auto para = IStyleInfo::kParagraphStyle;
    const UID headings = StyleUtils::CreateStyleGroup(db, para, Untranslated("Headings"));
    // The two styles named "Title" differ by group, and the grouped one is made first. A third
    // style, made without a group, has the literal name "Headings:Title", which reads the same as
    // the path of the grouped one; the lookup must prefer the group path.
    const UID groupedTitle = StyleUtils::CreateStyle(db, para, Untranslated("Title"), headings);
    const UID title = StyleUtils::CreateStyle(db, para, Untranslated("Title"));
    const UID odd = StyleUtils::CreateStyle(db, para, Untranslated("Headings:Title"));
    const UID body = StyleUtils::CreateStyle(db, para, Untranslated("Body"), headings);
    // An invalid UID here would equal kInvalidUID, so a lookup that finds nothing would wrongly
    // pass its case below.
    ASSERT_TRUE(groupedTitle.IsValid() && title.IsValid() && odd.IsValid() && body.IsValid());
    InterfacePtr<IStyleGroupManager> paragraphs(StyleUtils::QueryStyleGroupManager(db, para));
    InterfacePtr<IStyleGroupManager> characters(StyleUtils::QueryStyleGroupManager(db, IStyleInfo::kCharacterStyle));
    // The table below calls GetRootStyleUID() on both managers, so they must not be null.
    ASSERT_TRUE(paragraphs && characters);

    const struct {
        // A plain pointer that owns nothing; the InterfacePtr variables above keep the managers
        // alive while the table is used.
        IStyleGroupManager* fManager;
        const char* fName;
        UID fExpected;
    } cases[] = {
        {paragraphs, "Headings:Title", groupedTitle},
        {paragraphs, "Title", groupedTitle},  // the first in host order
        {paragraphs, "Body", body},
        {paragraphs, "Headings:Body", body},
        {paragraphs, "Headings", kInvalidUID},  // a group is no style
        {paragraphs, "headings:title", kInvalidUID},
        {paragraphs, "Nothing", kInvalidUID},
        {paragraphs, "", kInvalidUID},
        {paragraphs, "[No paragraph style]", paragraphs->GetRootStyleUID()},
        {characters, "[No character style]", characters->GetRootStyleUID()},
        {characters, "Title", kInvalidUID},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils<ITBUtils>()->FindStyleByName(c.fManager, Untranslated(c.fName)), c.fExpected) << c.fName;
    }
    // A null manager is answered with "not found" instead of being dereferenced.
    EXPECT_EQ(Utils<ITBUtils>()->FindStyleByName(nullptr, Untranslated("Title")), kInvalidUID);
}

// The built-in "none" styles answer to their names in the user-interface language; other
// styles are found by their own names only.
TEST_F(TBStylesAndFilesTest, FindStyleByNameTakesTheTranslatedNamesOfTheNoneStyles)
{
    PlugInResources resources{kTBPluginID, "styles in German", {}, {}, {}, {}};
    // Maps the English names of the two root styles to German ones. The two translations differ,
    // so a lookup among the wrong kind of styles can be told apart.
    resources.fStringTables.push_back({"de_DE",
                                       {{"[No paragraph style]", "[Kein Absatzformat]"},
                                        {"[No character style]", "[Ohne]"}}});
    RegisterPlugInResources(resources);
    NewDocumentSettings settings;
    UIDRef document;
    ASSERT_EQ(DocumentManager::Get().NewDocument(settings, &document), kSuccess);
    IDataBase* db = document.GetDataBase();
    InterfacePtr<IStyleGroupManager> paragraphs(StyleUtils::QueryStyleGroupManager(db, IStyleInfo::kParagraphStyle));
    InterfacePtr<IStyleGroupManager> characters(StyleUtils::QueryStyleGroupManager(db, IStyleInfo::kCharacterStyle));
    ASSERT_TRUE(paragraphs && characters);

    // The locale belongs to the shared object model. The four lookups therefore store their
    // results, and the locale goes back to en_US before anything is checked.
    ObjectModel::Get().SetLocale("de_DE");
    const UID paragraphNone = Utils<ITBUtils>()->FindStyleByName(paragraphs, Untranslated("[Kein Absatzformat]"));
    const UID characterNone = Utils<ITBUtils>()->FindStyleByName(characters, Untranslated("[Ohne]"));
    // The English name must still find the root style while the German locale is active.
    const UID untranslated = Utils<ITBUtils>()->FindStyleByName(paragraphs, Untranslated("[No paragraph style]"));
    const UID otherKind = Utils<ITBUtils>()->FindStyleByName(paragraphs, Untranslated("[Ohne]"));
    ObjectModel::Get().SetLocale("en_US");

    EXPECT_EQ(paragraphNone, paragraphs->GetRootStyleUID());
    EXPECT_EQ(characterNone, characters->GetRootStyleUID());
    EXPECT_EQ(untranslated, paragraphs->GetRootStyleUID());
    EXPECT_EQ(otherKind, kInvalidUID) << "the character style's name finds nothing among paragraph styles";
}

// Covers three forms: POSIX paths kept as they are, a leading tilde, and colon-separated host
// paths. "Volume:tmp:a.txt" loses its volume name and becomes "/tmp/a.txt", while an unknown
// volume gives an empty file. Both "~" and "~/" give the home folder without a trailing slash, and
// a tilde followed by an unknown user name stays as typed.
TEST_F(TBStylesAndFilesTest, TypedPathsBecomeFilesWithTildeAsTheHomeFolder)
{
    const std::string home = fHome.string();
    const struct {
        const char* fTyped;
        std::string fExpected;
    } cases[] = {
        {"/tmp/a.txt", "/tmp/a.txt"},
        {"~", home},
        {"~/", home},
        {"~/Reports/r.html", home + "/Reports/r.html"},
        {"Volume:tmp:a.txt", "/tmp/a.txt"},
        {"Volume:", "/"},
        {"Elsewhere:tmp:a.txt", ""},
        {"", ""},
        {"~no-such-user-here/x", "~no-such-user-here/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(SysPath(c.fTyped), c.fExpected) << c.fTyped;
    EXPECT_TRUE(Utils<ITBUtils>()->PMStringToSysFile(nullptr).IsEmpty());

    // Starts with a path so that the calls have something to replace. The empty string must clear
    // the file, not leave the result of the previous call in it.
    IDFile file(std::filesystem::path("/old"));
    Utils<ITBUtils>()->PMStringToIDFile(Untranslated("~/b.txt"), file);
    EXPECT_EQ(file.GetPathString(), home + "/b.txt");
    Utils<ITBUtils>()->PMStringToIDFile(PMString(), file);
    EXPECT_TRUE(file.IsEmpty());
}

TEST_F(TBStylesAndFilesTest, FileExistsInEveryPathForm)
{
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // the first check.
    std::ofstream(fHome / "here.txt") << "x";
    const std::string posix = (fHome / "here.txt").string();
    const PMString hostForm = FileUtils::SysFileToPMString(IDFile(fHome / "here.txt"));
    EXPECT_TRUE(Utils<ITBUtils>()->FileExists(Untranslated(posix)));
    EXPECT_TRUE(Utils<ITBUtils>()->FileExists(hostForm));
    EXPECT_TRUE(Utils<ITBUtils>()->FileExists(Untranslated("~/here.txt")));
    // A folder counts as existing too, since "~" names the home folder itself.
    EXPECT_TRUE(Utils<ITBUtils>()->FileExists(Untranslated("~")));
    EXPECT_FALSE(Utils<ITBUtils>()->FileExists(Untranslated("~/gone.txt")));
    EXPECT_FALSE(Utils<ITBUtils>()->FileExists(Untranslated(posix + ".gone")));
    EXPECT_FALSE(Utils<ITBUtils>()->FileExists(PMString()));
}

TEST_F(TBStylesAndFilesTest, OpenFileInBrowserAsksForFileURLsOnly)
{
    Utils<ITBUtils>()->OpenFileInBrowser(PMString());
    Utils<ITBUtils>()->OpenFileInBrowser(IDFile());
    // Checked before the real requests because the record accumulates; later, these empty calls
    // could not be told apart from the others.
    EXPECT_TRUE(OpenedURLs().empty()) << "empty paths open nothing";

    Utils<ITBUtils>()->OpenFileInBrowser(Untranslated("/tmp/Log File.html"));
    Utils<ITBUtils>()->OpenFileInBrowser(Untranslated("Volume:tmp:r.html"));
    Utils<ITBUtils>()->OpenFileInBrowser(Untranslated("~/r.html"));
    Utils<ITBUtils>()->OpenFileInBrowser(IDFile(std::filesystem::path("/tmp/r.html")));
    // Listed in call order. The space becomes %20, and the home URL is built with FileUtils
    // because the sandbox path is known only at run time.
    const std::vector<std::string> expected = {
        "file:///tmp/Log%20File.html", "file:///tmp/r.html",
        FileUtils::SysFileToFileURL(IDFile(fHome / "r.html")).GetUTF8String(), "file:///tmp/r.html"};
    EXPECT_EQ(OpenedURLs(), expected);
}

// Pins the exact number, so this value has to change together with what GetBuildNumber() returns.
TEST_F(TBStylesAndFilesTest, BuildNumber)
{
    EXPECT_EQ(Utils<ITBUtils>()->GetBuildNumber(), 24841);
}
