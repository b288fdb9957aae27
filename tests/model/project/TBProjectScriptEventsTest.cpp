// A project's script events: which file runs (the project's before the workspace's, a host
// script before a Lua one), what it is handed, and what comes back from it.

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ModelHostTest.h"
#include "TBRefCountedPtr.h"
#include "TBTestProjects.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptArgs.h"
#include "session/ISession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Each test opens the project Shop, writes script files into the project's or the workspace's
// Scripts folder and fires an event by name. A host script answers through app.scriptArgs: its
// errorId and errorMessage come back as the code and text of a TBError, which is how a test learns
// which file ran and what it was given. A Lua script answers by raising an error. The folders must
// exist before a test writes to them, so the set-up creates both.
class ProjectScriptEventsTest : public ModelHostTest {
protected:
    ProjectScriptEventsTest() : ModelHostTest("scriptevents") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fWorkspace = fSandbox / "Workspace Folder";
        std::filesystem::create_directories(fWorkspace / "Scripts");
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        // The project home is set, and idle work run, before the project is opened, since the
        // project is looked up by name alone.
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fWorkspace)));
        fHost->RunIdle();
        ASSERT_NE(OpenTestProject(PMString("Shop")), UIDRef::gNull);
        fProject.reset(QueryTestProject(PMString("Shop")));
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        ASSERT_TRUE(fProject && manager);
        PMString path;
        IDFile folder;
        manager->GetPathToFolder(PMString("Shop"), ITBProjectManager::eScriptsFolder, &path, &folder);
        // The folder may come back as a file object or only as a path text; the file object is
        // preferred. If both are empty, the assertion below ends the set-up before anything is
        // written to a wrong place.
        fScripts = folder.IsEmpty() ? path.GetUTF8String() : folder.GetPathString();
        ASSERT_FALSE(fScripts.empty());
        std::filesystem::create_directories(fScripts);
    }
    void TearDown() override
    {
        // Released before the base takes the host down.
        fProject.reset();
        ModelHostTest::TearDown();
    }

    // The temporary stream is closed at the end of the statement, so the script is complete on
    // disk before the next event fires. An existing file is replaced, but a missing folder is not
    // created.
    static void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

    // Joins code and text so that one comparison checks both: success without a text is "0:", and
    // code 5 with the text x is "5:x". Record and field may be left null for events that need
    // neither.
    std::string Fire(const char* event, ITBRecord* record = nullptr, ITBField* field = nullptr)
    {
        const TBError error =
            fProject->ExecuteScriptEvent(PMString(event), record, field, nullptr, nullptr, nullptr, nullptr);
        return std::to_string(error.GetErrorCode()) + ":" + error.GetErrorText().GetUTF8String();
    }

    InterfacePtr<ITBProject> fProject;
    std::filesystem::path fWorkspace;
    std::filesystem::path fScripts;
};

// A host script reports which file ran by failing with its own code.
std::string Reporting(int code)
{
    // Reporting(11) yields a script whose event ends as "11:ran", so the code alone tells which
    // folder's file was used.
    return "app.scriptArgs.set('errorId', " + std::to_string(code) + "); app.scriptArgs.set('errorMessage', 'ran');";
}

// An event "has a script file" only for a host script: a Lua one runs but does not count.
TEST_F(ProjectScriptEventsTest, TheProjectsHostScriptRunsBeforeTheWorkspacesAndBeforeLua)
{
    struct Case {
        bool fProjectJSX, fWorkspaceJSX, fProjectLua, fWorkspaceLua;
        std::string fOutcome;
        bool fHasScriptFile;
    };
    // Each row takes away the file that won in the row before, so the outcomes read downwards are
    // the order of precedence. In "1:1: project lua" the first 1 is the error code and the rest is
    // Lua's message with its position in front.
    const Case cases[] = {
        {true, true, true, true, "11:ran", true},
        {false, true, true, true, "12:ran", true},
        {false, false, true, true, "1:1: project lua", false},
        {false, false, false, true, "1:1: workspace lua", false},
        {false, false, false, false, "0:", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fOutcome);
        // Files of the previous case would otherwise still win. Removing a file that is not there
        // is no error, so the first pass needs no check.
        for (const auto& folder : {fScripts, fWorkspace / "Scripts"})
            for (const char* name : {"PostLoadDataSource.jsx", "PostLoadDataSource.lua"})
                std::filesystem::remove(folder / name);
        if (c.fProjectJSX) Write(fScripts / "PostLoadDataSource.jsx", Reporting(11));
        if (c.fWorkspaceJSX) Write(fWorkspace / "Scripts" / "PostLoadDataSource.jsx", Reporting(12));
        if (c.fProjectLua) Write(fScripts / "PostLoadDataSource.lua", "error('project lua')");
        if (c.fWorkspaceLua) Write(fWorkspace / "Scripts" / "PostLoadDataSource.lua", "error('workspace lua')");
        EXPECT_EQ(fProject->HasScriptEventFile(PMString("PostLoadDataSource")) != kFalse, c.fHasScriptFile);
        const std::string outcome = Fire("PostLoadDataSource");
        // Only the part before the first blank line is compared. Without one, find gives npos and
        // substr keeps the whole text, as with "11:ran".
        EXPECT_EQ(outcome.substr(0, outcome.find("\n\n")), c.fOutcome);
    }
}

TEST_F(ProjectScriptEventsTest, AHostScriptSeesItsValuesOnlyWhileItRuns)
{
    Utils<ITBClassFactory> factory;
    ASSERT_TRUE(factory);
    // Made with no reference yet: each holder takes the first.
    TBRefCountedPtr<ITBRecord> record(factory->NewRecord(), kTrue);
    TBRefCountedPtr<ITBField> field(factory->NewField(), kTrue);
    TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
    ASSERT_TRUE(record && field && definition);
    // These two names are what the script reads back: the record's identifier arrives as key, and
    // the definition's name as field.
    record->SetUniqueIdentifier(PMString("TB-100"));
    definition->SetName(PMString("Name"));
    field->SetFieldDefinition(definition.get());
    // The script stays silent when the values match; otherwise it fails with code 5 and the values
    // it saw, so a mismatch shows up in the test's output.
    Write(fScripts / "PreUpdateDocument.jsx",
          "var a = app.scriptArgs;"
          "var seen = [a.get('datasource'), a.get('key'), a.get('field'), a.isDefined('id')].join('|');"
          "if (seen !== 'Shop|TB-100|Name|false') { a.set('errorId', 5); a.set('errorMessage', seen); }");
    EXPECT_EQ(Fire("PreUpdateDocument", record.get(), field.get()), "0:");
    Utils<IScriptArgs> arguments;
    ASSERT_TRUE(arguments);
    // The names are looked up again from outside the script, so a value left over from the event
    // would be found here.
    for (const char* name : {"datasource", "key", "field", "fieldContent", "errorId"})
        EXPECT_FALSE(arguments->IsDefined(PMString(name))) << name;

    // An errorId that is not a number still counts as a failure: it becomes code 1 and the message
    // is kept.
    Write(fScripts / "PostUpdateDocument.jsx",
          "app.scriptArgs.set('errorId', 'abc'); app.scriptArgs.set('errorMessage', 'not a number');");
    EXPECT_EQ(Fire("PostUpdateDocument"), "1:not a number");
}

TEST_F(ProjectScriptEventsTest, APaginationEventRunsOnlyAHostScriptWithItsStep)
{
    // Starts as true so that the false expected below must have been written by the call.
    bool16 found = kTrue;
    EXPECT_EQ(fProject->ExecutePaginationScriptEvent(PMString("PaginationProgress"), 2, 5, PMString("Placing"), found)
                  .GetErrorCode(),
              0);
    EXPECT_FALSE(found);
    // If this Lua file ran, its error would give a code other than 0.
    Write(fScripts / "PaginationProgress.lua", "error('never')");
    EXPECT_EQ(fProject->ExecutePaginationScriptEvent(PMString("PaginationProgress"), 2, 5, PMString("Placing"), found)
                  .GetErrorCode(),
              0);
    EXPECT_FALSE(found);
    // The script fails on purpose to hand its arguments back: step 2 of 5 with the message Placing
    // becomes "Shop|2|5|Placing" under code 3.
    Write(fScripts / "PaginationProgress.jsx",
          "var a = app.scriptArgs; a.set('errorId', 3);"
          "a.set('errorMessage', [a.get('datasource'), a.get('stepindex'), a.get('stepcount'), "
          "a.get('stepmessage')].join('|'));");
    const TBError error =
        fProject->ExecutePaginationScriptEvent(PMString("PaginationProgress"), 2, 5, PMString("Placing"), found);
    EXPECT_TRUE(found);
    EXPECT_EQ(error.GetErrorCode(), 3);
    EXPECT_EQ(error.GetErrorText().GetUTF8String(), "Shop|2|5|Placing");
}

}  // namespace
