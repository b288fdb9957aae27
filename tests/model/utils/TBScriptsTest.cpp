// Host scripts run for the rest of the system: arguments in, the reported error out, a
// folder of start-up scripts, a data source's test script, labels and the interaction level.

#include "InertProject.h"
#include "ModelHostTest.h"

#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "TBID.h"
#include "TBPlugIn.h"
#include "TBScripts.h"

#include "base/FileUtils.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/Resources.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptArgs.h"
#include "scripting/IScriptLabel.h"
#include "scripting/IScriptManager.h"
#include "scripting/IScriptPreferences.h"
#include "scripting/IScriptRequestData.h"
#include "scripting/IScriptUtils.h"
#include "scripting/RunScriptParams.h"
#include "scripting/ScriptCallbacks.h"
#include "scripting/ScriptingIDs.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "testing/HeadlessHost.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A data source of the tests only: its name is the string data on its boss.
constexpr ClassID kTestProjectBoss{0xFE0101};
// REGISTER_IMPLEMENTATION ties this ID to TestProject, and the resources registered in the
// RunScriptTest test tie it to the boss class.
constexpr ImplementationID kTestProjectImpl{0xFE0101};

// Only the name is overridden; InertProject answers for the rest of the interface. Since the name
// lives in another interface of the same boss, a test changes it through IStringData without
// knowing this class.
class TestProject : public InertProject<CPMUnknown<ITBProject>> {
public:
    explicit TestProject(IPMUnknown* boss) : InertProject<CPMUnknown<ITBProject>>(boss) {}

    PMString GetProjectName() const override
    {
        InterfacePtr<IStringData> name(this, IID_ISTRINGDATA);
        // A boss without string data gives an empty name.
        return name ? name->Get() : PMString();
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TestProject, kTestProjectImpl)

namespace {

class TBScriptsTest : public ModelHostTest {
protected:
    TBScriptsTest() : ModelHostTest("scripts") {}

    // Makes the folders on the way, so a script may be given as "sub/e.jsx" or lie in a folder
    // that does not exist yet. A script of the same name is replaced, which the tests use to
    // change what one file does.
    IDFile WriteScript(const std::filesystem::path& relative, const std::string& text) const
    {
        const auto path = fSandbox / relative;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary and closes at the end of this statement, so the script is
        // complete on disk before its path is handed out.
        std::ofstream(path, std::ios::binary) << text;
        return IDFile(path);
    }

    static std::string Text(const PMString& text) { return text.GetUTF8String(); }
};

TEST_F(TBScriptsTest, RunScriptReadsBackWhatTheScriptReported)
{
    // One script with the code and message that RunScript must make of what it reported.
    struct Case {
        const char* fName;
        const char* fSource;
        int32 fCode;
        const char* fMessage;
    };
    // Whether errorId is set decides: 42 is passed on as it is, while 0 and 'x' both become 1, so
    // a reported error cannot pass for success. Without errorId the code is 0 and a message is
    // dropped.
    const Case cases[] = {
        {"error and message", "app.scriptArgs.set('errorId', 42); app.scriptArgs.set('errorMessage', 'No price');", 42,
         "No price"},
        {"error 0 is still an error", "app.scriptArgs.set('errorId', 0);", 1, ""},
        {"an error that is no number", "app.scriptArgs.set('errorId', 'x');", 1, ""},
        {"a message without an error", "app.scriptArgs.set('errorMessage', 'ignored');", 0, ""},
        {"nothing reported", "1 + 1", 0, ""},
        {"the arguments given, the last of a name winning",
         "if (app.scriptArgs.get('a') !== '1' || app.scriptArgs.get('b') !== 'two') app.scriptArgs.set('errorId', 9);",
         0, ""},
    };
    Utils<IScriptArgs> hostArgs;
    // An argument that belongs to someone else, set before any run; RunScript must put it back
    // after each script.
    hostArgs->Set("outer", "kept");
    // The name "a" comes twice. The last case sees '1' and not 'first'; otherwise its script would
    // report 9.
    const TBScripts::ScriptArgs arguments{{"a", "first"}, {"b", "two"}, {"a", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        const TBScriptEventResult result = TBScripts::RunScript(WriteScript("event.jsx", c.fSource), &arguments, 1, 0);
        EXPECT_EQ(result.fCode, c.fCode);
        EXPECT_EQ(Text(result.fMessage), c.fMessage);
        EXPECT_TRUE(result.fReturnValues.empty());
        EXPECT_EQ(hostArgs->Get("outer"), PMString("kept")) << "the host's arguments are as they were";
        // What one script reports must not stay behind, or the next case would read it as its own
        // error.
        EXPECT_FALSE(hostArgs->IsDefined("errorId"));
    }
}

TEST_F(TBScriptsTest, RunScriptFailuresBecomeCodesAndLeaveNoGlobalError)
{
    const IDFile missing(fSandbox / "missing.jsx");
    const TBScriptEventResult notThere = TBScripts::RunScript(missing, nullptr, 1, 0);
    EXPECT_EQ(notThere.fCode, kTBFileNotFoundErr);
    EXPECT_EQ(Text(notThere.fMessage), "File '" + missing.GetPath().string() + "' Not Found");

    // The file exists, but its extension belongs to no script engine, and the code is the same as
    // for a missing file.
    const IDFile text = WriteScript("notes.txt", "1");
    EXPECT_EQ(TBScripts::RunScript(text, nullptr, 1, 0).fCode, kTBFileNotFoundErr) << "no engine runs it";

    const TBScriptEventResult thrown =
        TBScripts::RunScript(WriteScript("throws.jsx", "\nthrow new Error('no data');"), nullptr, 1, 0);
    EXPECT_EQ(thrown.fCode, kScriptErrorCode);
    EXPECT_EQ(Text(thrown.fMessage), "throws.jsx, line 2: Error: no data");
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    // An assertion, because the first alert is read right after it.
    ASSERT_EQ(alerts.size(), 1u) << "the first flag asks for the error alert";
    EXPECT_EQ(Text(alerts[0].fText), "throws.jsx, line 2: Error: no data");

    // The same kind of failure with the first flag 0: the code is returned as before, but the
    // count of alerts stays at the 1 from "throws.jsx".
    EXPECT_EQ(TBScripts::RunScript(WriteScript("quiet.jsx", "throw 1;"), nullptr, 0, 0).fCode, kScriptErrorCode);
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), 1u);
}

TEST_F(TBScriptsTest, ExecuteAllScriptsInFolderRunsItsJavaScriptFilesInSortedOrder)
{
    const std::filesystem::path folder = fSandbox / "Startup Scripts";
    std::vector<std::string> ran;
    // The names cover an upper-case extension, another script language, a plain text file and a
    // subfolder, and "b.jsx" is written before "A.JSX" so that the order of creation is not the
    // sorted one.
    for (const char* name : {"b.jsx", "A.JSX", "c.lua", "d.txt", "sub/e.jsx"}) {
        const IDFile script = WriteScript(folder / name, "");
        // The callback stands in for the script's empty source and notes that it ran. The files
        // that must be skipped get one too, so running them would show. It holds a reference to
        // `ran`, which has to outlive the runs.
        ScriptCallbacks::Map(script, [&ran](const IDFile& file, RunScriptParams&) {
            ran.push_back(file.GetFileNameString());
            // A failing script does not stop the others.
            return file.GetFileNameString() == "A.JSX" ? kFailure : kSuccess;
        });
    }
    IDFile folderFile(folder);
    TBScripts::ExecuteAllScriptsInFolder(folderFile);
    // All three ran although "A.JSX" failed first, and that failure is not left as the global
    // error code below.
    EXPECT_EQ(ran, (std::vector<std::string>{"A.JSX", "b.jsx", "e.jsx"}));
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);

    // Emptied so that the check below speaks only of the folder that does not exist, which is
    // passed over quietly.
    ran.clear();
    IDFile nowhere(fSandbox / "no such folder");
    TBScripts::ExecuteAllScriptsInFolder(nowhere);
    EXPECT_TRUE(ran.empty());
}

TEST_F(TBScriptsTest, RunScriptTestRunsTheDataSourcesTestScript)
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    ASSERT_TRUE(preferences);
    // Comes before the scripts folder is asked for, as the path to a data source's folder depends
    // on the project home.
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox / "Workspace")));
    PlugInResources resources{kTBPluginID, "test project", {}, {}, {}, {}};
    // The boss gets both interfaces TestProject needs: the project itself and the string data its
    // name is read from. It must be registered before CreateObject can make one.
    resources.fClasses.push_back(
        {kTestProjectBoss, kInvalidClass, {{IID_ITBPROJECT, kTestProjectImpl}, {IID_ISTRINGDATA, kStringDataImpl}}});
    RegisterPlugInResources(resources);
    InterfacePtr<ITBProject> project(static_cast<ITBProject*>(CreateObject(kTestProjectBoss, IID_ITBPROJECT)));
    ASSERT_TRUE(project);
    // The same name is passed to GetPathToFolder below; with another one the script would be
    // written where RunScriptTest does not look.
    InterfacePtr<IStringData>(project, IID_ISTRINGDATA)->Set("Catalog");

    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    ASSERT_TRUE(manager);
    IDFile scripts;
    manager->GetPathToFolder("Catalog", ITBProjectManager::eScriptsFolder, nullptr, &scripts);
    ASSERT_TRUE(scripts.HasPath());
    const std::filesystem::path testScript = scripts.GetPath() / "test.jsx";

    DocumentBuilder builder;
    ASSERT_NE(builder.Pages(1).TextFrame(0, PMRect(0, 0, 100, 100), "x").Build(), UIDRef::gNull);
    UIDRef item = builder.GetFrame(0);
    // The script receives the frame's UID as decimal text and compares it with `!==`, so it has to
    // be a string here as well.
    const std::string id = std::to_string(item.GetUID().Get());

    // Called before the script is written: a data source without a test script gives an error, not
    // a silent success.
    EXPECT_EQ(TBScripts::RunScriptTest(project, item), kTBFileNotFoundErr);
    // The script throws unless both arguments are right, so the success below also proves that
    // they arrived.
    WriteScript(testScript, "if (app.scriptArgs.get('datasource') !== 'Catalog' || app.scriptArgs.get('id') !== '" +
                                id + "') throw new Error('wrong arguments');\n'tested'");
    EXPECT_EQ(TBScripts::RunScriptTest(project, item), kSuccess);
    EXPECT_FALSE(Utils<IScriptArgs>()->IsDefined("datasource")) << "the arguments are restored";

    WriteScript(testScript, "throw new Error('the test failed');");
    EXPECT_EQ(TBScripts::RunScriptTest(project, item), kScriptErrorCode) << "a failed test is no success";
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    // With no project there is no script to look for, and the answer is an error code rather than
    // a crash.
    EXPECT_EQ(TBScripts::RunScriptTest(nullptr, item), kTBUnhandledExceptionErr);

    // An answer kept from a run that then failed does not make the run a success.
    constexpr ErrorCode kTestFailed = 0x4711;
    // From here on the callback runs in place of the file's text. It leaves an answer object in
    // the parameters and still returns an error, and that error is what RunScriptTest has to pass
    // on.
    ScriptCallbacks::Map(IDFile(testScript), [](const IDFile&, RunScriptParams& params) {
        InterfacePtr<IScriptRequestData> answer(
            static_cast<IScriptRequestData*>(CreateObject(kScriptRequestDataBoss, IID_ISCRIPTREQUESTDATA)));
        params.SetScriptRequestData(answer);
        return kTestFailed;
    });
    EXPECT_EQ(TBScripts::RunScriptTest(project, item), kTestFailed);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

TEST_F(TBScriptsTest, SetScriptLabelWritesTheLabelAsAnUndoableStep)
{
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1).TextFrame(0, PMRect(0, 0, 100, 100), "x").Build();
    ASSERT_NE(document, UIDRef::gNull);
    InterfacePtr<IScript> script(builder.GetFrame(0), IID_ISCRIPT);
    ASSERT_TRUE(script);

    // Two calls make two undo steps. The first names its key; the second gives none and so writes
    // the default label.
    EXPECT_EQ(TBScripts::SetScriptLabel(script, "TBKey", "value"), kSuccess);
    EXPECT_EQ(TBScripts::SetScriptLabel(script, "default"), kSuccess);
    InterfacePtr<IScriptLabel> label(script, IID_ISCRIPTLABEL);
    EXPECT_EQ(label->GetTag("TBKey"), PMString("value"));
    EXPECT_EQ(label->GetTag(IScriptLabel::kDefaultScriptLabelKey), PMString("default"));
    // Takes back the second call only: the default label is empty again while "TBKey" keeps its
    // value.
    ASSERT_EQ(CmdUtils::Undo(document.GetDataBase()), kSuccess);
    EXPECT_EQ(label->GetTag(IScriptLabel::kDefaultScriptLabelKey), PMString(""));
    EXPECT_EQ(label->GetTag("TBKey"), PMString("value"));

    // A null script is refused with kFailure instead of being used.
    EXPECT_EQ(TBScripts::SetScriptLabel(InterfacePtr<IScript>(), "nothing"), kFailure);
}

TEST_F(TBScriptsTest, TheUserInteractionLevelComesFromTheFirstEngine)
{
    // Read before anything is set, so this is the level the engine starts with.
    EXPECT_EQ(TBScripts::GetScriptUserInteractionLevel(), 0x65496E41);
    InterfacePtr<IScriptManager> manager(Utils<IScriptUtils>()->QueryScriptManager(kJavaScriptManagerBoss));
    // The level is set on the default engine of the JavaScript manager, and the same call then
    // gives another number, so it is read from the engine each time and not remembered.
    InterfacePtr<IPMUnknown> engine(manager->QueryDefaultEngine());
    InterfacePtr<IScriptPreferences>(engine, IID_ISCRIPTPREFERENCES)->SetUserInteractionLevel(kNeverInteract);
    EXPECT_EQ(TBScripts::GetScriptUserInteractionLevel(), 0x654E7672);
}

}  // namespace
