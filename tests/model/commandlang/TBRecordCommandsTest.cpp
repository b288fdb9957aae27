// Field reads of the record being evaluated, cross-references into the own project and into
// another data source, look-ups, parent chains and environment values.

#include "CatalogueFixture.h"
#include "ITBIdleProcessList.h"
#include "ITBProjectManager.h"
#include "TBIdleTaskManager.h"
#include "TBRefCountedPtr.h"
#include "session/IApplication.h"
#include "session/IIdleTask.h"
#include "session/ISessionEnvironment.h"
#include "user/HeadlessUser.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>

namespace {

class RecordCommandsTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CatalogueFixture::SetUp());
        MakeCatalogue({"Name", "Part", "Page", "Group", "Price"}, {{"Lamp", "AB-1", "12", "g", "10.5"},
                                                                  {"Desk", "XAB", "14", "g", "20"},
                                                                  {"Chair", "AB-1", "16", "h", "5"},
                                                                  {"Shelf", "CD-2", "", "g", "7"},
                                                                  {"Stool", "AB-9", "18", "g", "3"}},
                      {"Price"});
        fAccessories = MakeProject("Accessories", {"ID", "Description"},
                                   {{"AB-1", "Bulb"}, {"ZAB", "Shade"}, {"%AB", "Odd key"}, {"AB-1", "Spare bulb"}});
    }

    // A custom field of update type 1 computed by `program`, added without computing it.
    void AddCustomField(const char* name, const char* program)
    {
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        TBRefCountedPtr<ITBFieldDefinition> custom(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
        custom->Clone(definitions->GetByName(PMString("Name")));
        custom->SetName(PMString(name));
        custom->SetIsCustomField(kTrue);
        custom->SetCustomFieldContent(PMString(program));
        custom->SetCustomFieldUpdateType(ITBFieldDefinition::kCustomFieldAutoUpdate);
        ASSERT_EQ(fProject->AddCustomField(custom.get(), definitions.get(), records.get()), 0);
    }

    InterfacePtr<ITBProject> fAccessories;
};

TEST_F(RecordCommandsTest, FieldReadsOfTheRecord)
{
    const struct {
        const char* fText;
        const char* fExpected;
    } cases[] = {
        {"FIELDSTR({{KEY}})", "1"},
        {"FIELDVAL(Name)", "Lamp"},
        {"DOESFIELDEXIST(Name)/DOESFIELDEXIST(Colour)/DOESFIELDEXIST('')", "TRUE/FALSE/FALSE"},
        {"DSSTATUS(Name)", "unchanged"},
        {"GETFIELDPLACESTATE(Name)/GETFIELDPLACECOUNT(Name)", "unplaced/0"},
        {"FIELDNAME()", "Result"},
        {"GETPARAMETERVALUE('Region')", ""},
        {"FINDFIELDCONTAINING('^AB')", "Part"},
        {"DOESDATASOURCEEXIST(Accessories)/DOESDATASOURCEEXIST(Nowhere)", "TRUE/FALSE"},
        {"ENV(DataSourceName)/ENV(PLATFORM)", "Catalogue/Macintosh"},
    };
    for (const auto& c : cases) EXPECT_EQ(RunFor(0, c.fText), c.fExpected) << c.fText;
    EXPECT_EQ(RunFor(0, "DSSTATUS(Colour)"), "error: The field \"Colour\" was not found.");
    EXPECT_EQ(RunFor(0, "ENV(weather)"), "error: The field \"weather\" was not found.");
}

TEST_F(RecordCommandsTest, EnvironmentValuesComeFromTheSession)
{
    InterfacePtr<ISessionEnvironment> environment(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT);
    ASSERT_TRUE(environment);
    environment->SetUserName(PMString("ann"));
    environment->SetOSVersion(13, 4);
    environment->SetSeparators(PMString(","), PMString("."));  // as de_DE writes numbers
    environment->SetLocaleFeatureSet(ISessionEnvironment::kDesktopFeatureSet);
    environment->SetApplicationVersion(PMString("18.5"));
    EXPECT_EQ(RunFor(0, "ENV(username)|ENV(OSVERSION)|ENV(decimalpt)|ENV(thousandssep)|ENV(applicationversion)"),
              "ann|13.4|,|.|18.5");
    EXPECT_EQ(RunFor(0, "ENV(datasourcespecifier)"), "") << "a data source without a provider";
    const std::string synchronised = RunFor(0, "ENV(datasourcelastsynctime)");
    EXPECT_TRUE(std::regex_match(synchronised, std::regex(R"(\d{4}-\d{2}-\d{2},\d{2}:\d{2}:\d{2})"))) << synchronised;

    const std::pair<int32, const char*> products[] = {{ISessionEnvironment::kDesktopFeatureSet, "InDesign"},
                                                      {ISessionEnvironment::kEditorFeatureSet, "InCopy"},
                                                      {ISessionEnvironment::kServerFeatureSet, "InDesign Server"},
                                                      {0, "applicationname"}};  // none: the call stays pending
    for (const auto& [features, name] : products) {
        environment->SetLocaleFeatureSet(features);
        EXPECT_EQ(RunFor(0, "ENV(applicationname)"), name) << features;
    }
}

TEST_F(RecordCommandsTest, DataSourceExistenceIsAnsweredByTheWorkspaceWithoutLoading)
{
    // A data source of the workspace whose configuration cannot be read: it exists, and the
    // question loads nothing (a load would fail, once per record asked for).
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    IDFile file;
    manager->GetPathToFile(PMString("Broken"), ITBProjectManager::eDatasourceFile, nullptr, &file);
    std::filesystem::create_directories(file.GetPath().parent_path());
    std::ofstream(file.GetPath()) << "not a configuration";
    const std::vector<std::string> answers = RunOverAll("DOESDATASOURCEEXIST(Broken)/DOESDATASOURCEEXIST(Nowhere)");
    for (const std::string& answer : answers) EXPECT_EQ(answer, "TRUE/FALSE");
    InterfacePtr<ITBProject> loaded(manager->QueryProjectByName(PMString("Broken"), kFalse));
    EXPECT_FALSE(loaded) << "asking loaded nothing";
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).empty());
}

TEST_F(RecordCommandsTest, EnvironmentDatesAreUTCDayFirstAndShiftByDays)
{
    const auto yesterday = [] {
        const std::time_t then = std::time(nullptr) - 86400;
        std::tm utc{};
        gmtime_r(&then, &utc);
        char text[32];
        std::snprintf(text, sizeof text, "%d/%d/%d", utc.tm_mday, utc.tm_mon + 1, utc.tm_year + 1900);
        return std::string(text);
    };
    // Midnight may pass while the command runs: either side of it is right.
    const std::string before = yesterday();
    const std::string answer = RunFor(0, "ENV('DATE',-1)");
    const std::string after = yesterday();
    EXPECT_TRUE(answer == before || answer == after) << answer << " is neither " << before << " nor " << after;
}

TEST_F(RecordCommandsTest, ImagesOfTheComputedFieldCountFromZeroOrFromOne)
{
    Record(0)->GetFieldByName(PMString("Result"))->SetFormattedContentAsOK(PMString("a.jpg\r{b.jpg}\rc.jpg"));
    const struct {
        const char* fText;
        const char* fExpected;
    } cases[] = {
        {"IMAGE(0)/GETIMAGE(1)", "a.jpg/a.jpg"},
        {"IMAGE(1)/GETIMAGE(2)", "b.jpg/b.jpg"},
        {"GETIMAGE(3)", "c.jpg"},
        {"IMAGE(3)/GETIMAGE(0)/GETIMAGE(4)", "//"},
    };
    for (const auto& c : cases) EXPECT_EQ(RunFor(0, c.fText), c.fExpected) << c.fText;
}

TEST_F(RecordCommandsTest, CrossReferencesInTheOwnProject)
{
    const struct {
        const char* fText;
        const char* fExpected;
    } cases[] = {
        {"XREFFIELD(Part,'AB-1',Name)", "Lamp"},
        {"XREFFIELD(Part,'%AB%',Name)", "Lamp"},
        {"XREFFIELD(Part,'%AB',Name)", "Desk"},
        {"XREFFIELD(Part,'AB%',Name)", "Lamp"},
        {"XREFFIELD(Part,'NONE',Name)", ""},
        {"XREFFIELDLIST(Part,'AB-1',Name)", "Lamp,Chair"},
        {"XREFFIELDLIST(Part,'AB%',Name,' & ',', ',' and ')", "Lamp & Chair and Stool"},
        {"XREFFIELDLIST(Part,'%AB%',Name,' & ',', ',' and ')", "Lamp & Desk, Chair and Stool"},
        {"XREFFIELDLIST(Part,'%',Name)", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RunFor(0, c.fText), c.fExpected) << c.fText;
    EXPECT_EQ(RunFor(0, "XREFFIELD(Colour,x,Name)"), "error: The field \"Colour\" was not found.");
    EXPECT_EQ(RunFor(0, "XREFFIELD(Part,'AB-1',Colour)"), "error: The field \"Colour\" was not found.");
    EXPECT_EQ(RunOverAll("XREFFIELD(Part,FIELDSTR(Part),Page)"),
              (std::vector<std::string>{"12", "14", "12", "", "18"}));
}

TEST_F(RecordCommandsTest, CrossReferencesIntoAnotherDataSourceTakeOnlyTheBothEndsPattern)
{
    const struct {
        const char* fText;
        const char* fExpected;
    } cases[] = {
        {"XREFFIELD(ID,'AB-1',Description,Accessories)", "Bulb"},
        {"XREFFIELD(ID,'%AB%',Description,Accessories)", "Bulb"},
        {"XREFFIELD(ID,'%AB',Description,Accessories)", "Odd key"},
        {"XREFFIELDLIST(ID,'AB-1',Description,',',',',',',Accessories)", "Bulb,Spare bulb"},
        {"XREFFIELDLIST(ID,'%AB%',Description,' & ',', ',' and ',Accessories)", "Bulb & Shade, Odd key and Spare bulb"},
    };
    for (const auto& c : cases) EXPECT_EQ(RunFor(0, c.fText), c.fExpected) << c.fText;
    EXPECT_EQ(RunFor(0, "XREFFIELD(ID,x,Description,Nowhere)"), "error: The data source \"Nowhere\" was not found.");
}

TEST_F(RecordCommandsTest, TheParserListsTheOtherDataSourcesItOpenedOnceEach)
{
    TBEmbeddedCommandParser parser(fProject.get(), PMString("Result"), 0);
    PMString result, error;
    ASSERT_TRUE(parser.ParseAndExecuteRecordOnlyCommands(
        fProject.get(), Record(0),
        PMString("XREFFIELD(ID,'AB-1',Description,Accessories)XREFFIELD(ID,'ZAB',Description,Accessories)"), result,
        &error))
        << error.GetUTF8String();
    EXPECT_EQ(result.GetUTF8String(), "BulbShade");
    ASSERT_EQ(parser.GetExternalSources().size(), 1u);
    EXPECT_EQ(parser.GetExternalSources()[0].GetUTF8String(), "Accessories");

    // A caller that keeps the data source gets its own reference to the one the parser caches.
    InterfacePtr<ITBProject> kept(parser.QueryExternalDataSource(PMString("Accessories")));
    EXPECT_EQ(kept.get(), fAccessories.get());
    EXPECT_THROW(parser.QueryExternalDataSource(PMString("Nowhere")), TBError);
    EXPECT_EQ(parser.GetExternalSources().size(), 1u);
}

TEST_F(RecordCommandsTest, TheProjectKnowsWhichOtherDataSourcesItsCustomFieldsRead)
{
    for (const char* name : {"Bulb", "Spare"})
        ASSERT_NO_FATAL_FAILURE(AddCustomField(name, "XREFFIELD(ID,FIELDSTR(Part),Description,Accessories)"));
    InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
    fProject->CustomFieldsAddedOrRemoved();
    EXPECT_EQ(Record(0)->GetFieldByName(PMString("Bulb"))->GetFormattedContent().GetUTF8String(), "Bulb");
    K2Vector<PMString> used;
    fProject->GetExternalDataSourcesUsed(used);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].GetUTF8String(), "Accessories");

    // A full build whose programs do not run reads no other data source.
    for (const char* name : {"Bulb", "Spare"}) definitions->GetByName(PMString(name))->SetCustomFieldUpdateType(0);
    fProject->RecreateFormattedContent(kTrue);
    used.clear();
    fProject->GetExternalDataSourcesUsed(used);
    EXPECT_TRUE(used.empty());
    EXPECT_EQ(Record(0)->GetFieldByName(PMString("Bulb"))->GetFormattedContent().GetUTF8String(), "Bulb");
}

TEST_F(RecordCommandsTest, FieldsThatNeedTheRunningHostAreBuiltOnceItIsIdle)
{
    ASSERT_NO_FATAL_FAILURE(AddCustomField("Loud", "UPPER(Name)"));
    ASSERT_NO_FATAL_FAILURE(AddCustomField("Plain", "CONCAT(Part,RTF2TXT(1,Name))"));
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    ASSERT_TRUE(application);
    InterfacePtr<ITBIdleProcessList> queue(TBIdleTaskManager::fTBGenericIdler, IID_ITBIDLEPROCESSLIST);
    ASSERT_TRUE(queue);
    const int32 queued = queue->Length();

    application->SetApplicationState(IApplication::kStarting);
    fProject->CustomFieldsAddedOrRemoved();
    fProject->CustomFieldsAddedOrRemoved();
    EXPECT_EQ(Record(0)->GetFieldByName(PMString("Loud"))->GetFormattedContent().GetUTF8String(), "")
        << "nothing is built while the host starts";
    EXPECT_EQ(queue->Length(), queued + 2) << "each deferred build waits once";

    application->SetApplicationState(IApplication::kRunning);
    fHost->RunIdle();
    fHost->RunIdle();
    EXPECT_EQ(queue->Length(), queued);
    EXPECT_EQ(Record(0)->GetFieldByName(PMString("Loud"))->GetFormattedContent().GetUTF8String(), "LAMP");
    EXPECT_EQ(Record(4)->GetFieldByName(PMString("Loud"))->GetFormattedContent().GetUTF8String(), "STOOL");
}

TEST_F(RecordCommandsTest, GroupCrossReferencesSearchTheRecordsGroup)
{
    EXPECT_EQ(RunOverAll("GROUPXREFFIELD(Group,Name,Part,'AB-1',Name,none)"),
              (std::vector<std::string>{"Lamp", "Lamp", "Chair", "Lamp", "Lamp"}));
    EXPECT_EQ(RunOverAll("GROUPXREFFIELD(Group,Name,Part,'CD-2',Page,none)"),
              (std::vector<std::string>{"none", "none", "none", "none", "none"}))
        << "a match whose return field is empty is passed over";
    EXPECT_EQ(RunOverAll("GROUPXREFFIELDLIST(Group,Name,Group,g,Name,' & ',', ',' and ')"),
              (std::vector<std::string>{"Desk & Lamp, Shelf and Stool", "Desk & Lamp, Shelf and Stool", "",
                                        "Desk & Lamp, Shelf and Stool", "Desk & Lamp, Shelf and Stool"}));
    EXPECT_EQ(RunFor(0, "GROUPXREFFIELDLIST(Group,Name,Part,x)"),
              "error: The command GROUPXREFFIELDLIST was given too few parameters.");
}

TEST_F(RecordCommandsTest, LookUpWritesAWellFormedTableOfEveryMatch)
{
    const std::string table = RunFor(0, "LOOKUP('AB-1',Part,'Name,Page')");
    EXPECT_EQ(table, "<table>\n<tr><td>Lamp</td><td>12</td></tr>\n<tr><td>Chair</td><td>16</td></tr>\n</table>");
    EXPECT_EQ(RunFor(0, "LOOKUP('none',Part,Name)"), "<table>\n</table>");
    EXPECT_EQ(RunFor(0, "LOOKUP('ZAB',ID,Description,Accessories)"), "<table>\n<tr><td>Shade</td></tr>\n</table>");

    fAccessories = MakeProject("Marks", {"ID", "Description"}, {{"1", "<b> & \"c\""}});
    const std::string escaped = RunFor(0, "LOOKUP('1',ID,'Description,ID',Marks)");
    const std::filesystem::path file = fSandbox / "lookup.xml";
    std::ofstream(file) << escaped;
    EXPECT_EQ(std::system(("xmllint --noout '" + file.string() + "' 2>/dev/null").c_str()), 0) << escaped;
}

TEST_F(RecordCommandsTest, ParentChainsEndAtTheRootOrAtARepeatedId)
{
    MakeProject("Tree", {"Id", "Title", "Parent"},
                {{"1", "Home", ""}, {"2", "Living", "1"}, {"3", "Lamps", "2"}, {"7", "Loop A", "8"}, {"8", "Loop B", "7"}});
    const struct {
        const char* fText;
        const char* fExpected;
    } cases[] = {
        {"RESOLVEGROUPING(3,Tree,Title,Id,Parent)", "Home>>Living>>Lamps"},
        {"RESOLVEGROUPING(1,Tree,Title,Id,Parent)", "Home"},
        {"RESOLVEGROUPING(99,Tree,Title,Id,Parent)", ""},
        {"RESOLVEGROUPING(7,Tree,Title,Id,Parent)", "Loop B>>Loop A"},
    };
    for (const auto& c : cases) EXPECT_EQ(RunFor(0, c.fText), c.fExpected) << c.fText;
}

}  // namespace
