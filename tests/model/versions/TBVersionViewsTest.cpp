// View presets per version: each active version's preset, loaded into a view, filters the
// data source's records on the version field by that version's name.

#include "VersionsFixture.h"

#include "../project/TBTestProjects.h"
#include "ITBDSVFilter.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"

#include "base/FileUtils.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using VersionViewsVersion = ITBVersionData::Version;

// Opens the project "Shop" from a workspace inside the sandbox and makes Language the version
// field, the name the saved filters are expected to carry.
class VersionViewsTest : public VersionsTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside the base SetUp returns only from that function, so it has to be
        // caught here to stop this one too.
        ASSERT_NO_FATAL_FAILURE(VersionsTest::SetUp());
        fs::create_directories(fSandbox / "Workspace");
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        // The home is set before the project is opened, because the presets are looked for in the
        // project's folder below it.
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox / "Workspace")));
        fProject = OpenTestProject(PMString("Shop"));
        ASSERT_TRUE(fProject.GetDataBase());
        fVersions->SetVersionField(PMString("Language"));
    }
    fs::path Presets() const { return fSandbox / "Workspace" / "Shop" / "Configurations"; }

    UIDRef fProject;
};

TEST_F(VersionViewsTest, EachActiveVersionSavesAPresetThatFiltersOnItsOwnName)
{
    // The second flag after the name makes a version active. It is on for these three and off for
    // ES below.
    for (const char* name : {"DE", "FR", "IT"}) fVersions->AppendVersion(VersionViewsVersion(PMString(name), kTrue, kTrue, kFalse));
    fVersions->AppendVersion(VersionViewsVersion(PMString("ES"), kTrue, kFalse, kFalse));
    // A name that reads as a relative path must still become a plain file in the presets folder,
    // here "_.._x".
    fVersions->AppendVersion(VersionViewsVersion(PMString("../x"), kTrue, kTrue, kFalse));
    ASSERT_EQ(fVersions->CreateConfigurationsForAllVersions(fProject), 0);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(Presets())) files.push_back(entry.path().filename().string());
    // A directory is listed in no defined order. Sorted, the underscore name comes last because
    // its code is higher than that of the capitals.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"DE", "FR", "IT", "_.._x"})) << "inactive ES has none";
    // Used unchanged as a path, "../x" would lead from Configurations up to Shop and make this
    // file.
    EXPECT_FALSE(fs::exists(fSandbox / "Workspace" / "Shop" / "x"));

    // Each file is a view file of the data source whose current filter picks its version.
    for (const char* name : {"DE", "FR", "IT"}) {
        InterfacePtr<ITBXMLParser> parser(
            static_cast<ITBXMLParser*>(::CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        ASSERT_TRUE(parser && parser->ParseFile(IDFile(Presets() / name))) << name;
        ITBXMLNode* top = parser->GetRootNode()->GetUniqueChildNode(PMString("tabrova"), kFalse);
        ASSERT_TRUE(top) << name;
        ITBXMLNode* source = top->GetUniqueChildNode(PMString("datasource"), kFalse);
        ITBXMLNode* filter = top->GetUniqueChildNode(PMString("currentfilter"), kFalse);
        ITBXMLNode* parameter = filter ? filter->GetUniqueChildNode(PMString("parameter"), kFalse) : nullptr;
        // A missing filter leaves parameter null as well, so this check also covers the use of
        // filter below.
        ASSERT_TRUE(source && parameter) << name;
        // With a single parameter, the version condition checked below is the filter's only one.
        EXPECT_EQ(filter->NoOfChildren(PMString("parameter")), 1) << name;
        PMString value;
        source->GetAttributeValueByName(PMString("name"), value);
        EXPECT_EQ(Text(value), "Shop");
        parameter->GetAttributeValueByName(PMString("field"), value);
        EXPECT_EQ(Text(value), "Language");
        parameter->GetAttributeValueByName(PMString("operand"), value);
        EXPECT_EQ(Text(value), "5");
        parameter->GetAttributeValueByName(PMString("value"), value);
        EXPECT_EQ(Text(value), name);
    }
}

// "A/B" and "A:B" would both be the file "A_B", the second replacing the first.
TEST_F(VersionViewsTest, VersionsWhoseNamesMakeOneFileNameEachKeepTheirOwnPreset)
{
    for (const char* name : {"A/B", "A:B"}) fVersions->AppendVersion(VersionViewsVersion(PMString(name), kTrue, kTrue, kFalse));
    ASSERT_EQ(fVersions->CreateConfigurationsForAllVersions(fProject), 0);
    // The order of appending decides who gets the plain name: "A/B" comes first and takes "A_B",
    // so "A:B" has to move on to "A_B-2".
    const struct {
        const char* fFile;
        const char* fVersion;
    } cases[] = {{"A_B", "A/B"}, {"A_B-2", "A:B"}};
    for (const auto& c : cases) {
        InterfacePtr<ITBXMLParser> parser(
            static_cast<ITBXMLParser*>(::CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
        ASSERT_TRUE(parser && parser->ParseFile(IDFile(Presets() / c.fFile))) << c.fFile;
        ITBXMLNode* top = parser->GetRootNode()->GetUniqueChildNode(PMString("tabrova"), kFalse);
        ITBXMLNode* filter = top ? top->GetUniqueChildNode(PMString("currentfilter"), kFalse) : nullptr;
        ITBXMLNode* parameter = filter ? filter->GetUniqueChildNode(PMString("parameter"), kFalse) : nullptr;
        ASSERT_TRUE(parameter) << c.fFile;
        PMString value;
        parameter->GetAttributeValueByName(PMString("value"), value);
        // Only the file name is altered. The filter value keeps the version's exact name, slash or
        // colon included, as it has to match the records.
        EXPECT_EQ(Text(value), c.fVersion) << c.fFile;
    }
}

TEST_F(VersionViewsTest, WithoutActiveVersionsOnlyThePresetsFolderIsMadeAndNoProjectDoesNothing)
{
    ASSERT_EQ(fVersions->CreateConfigurationsForAllVersions(fProject), 0);
    // This must stop the test on failure, because is_empty throws for a path that does not exist.
    ASSERT_TRUE(fs::is_directory(Presets()));
    EXPECT_TRUE(fs::is_empty(Presets()));
    // The result is 0 here, where nothing is done, and also above, where several presets are
    // written, so it is not a count of presets.
    EXPECT_EQ(fVersions->CreateConfigurationsForAllVersions(UIDRef::gNull), 0);
}

}  // namespace
