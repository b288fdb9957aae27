// The states a processor makes: the object types of its availability, the libraries of its
// profile, the module path and loader, and the run ending where a script would end the host.

#include "../project/TBTestProjects.h"
#include "ITBPreferenceManager.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "ModelHostTest.h"
#include "TBCustomReportAttribute.h"
#include "TBID.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAExecutionContext.h"
#include "TBLUARefusedMethods.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using ::testing::StartsWith;

// The order matters. The script of the mask test probes the names in this order and the expected
// text is built in the same order, so the two can be compared as plain strings.
const char* const kAllTypes[] = {"FIELD",          "RECORD",    "SELECTION",  "TEXT",    "FRAME",
                                 "TABLE",          "CELL",      "DATASOURCE", "CONTENT", "XML",
                                 "XMLNODE",        "RECORDSET", "DOCUMENT",   "LINK",    "PROGRESSBAR",
                                 "FORMATTINGRULE", "DIALOG",    "HTTP",       "MENU",    "VERSIONS"};

// Gives the tests a host with a project home inside the sandbox, and helpers that turn a run into
// one string. Settings a test changes outlive its processor, so they have to be put back before
// the next test.
class LuaProcessorTest : public ModelHostTest {
protected:
    LuaProcessorTest() : ModelHostTest("luaproc") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        // The folder name has a space in it, so the project paths built below it have one too.
        const std::filesystem::path workspace = fSandbox / "Workspace Folder";
        std::filesystem::create_directories(workspace);
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));
        fHost->RunIdle();
    }

    void TearDown() override
    {
        // A test that turned sockets on would otherwise leave them open to the states of the tests
        // after it.
        SetPreference("EnableSockets", "false");
        TBLUACommandProcessor::ForgetSettings();
        ModelHostTest::TearDown();
    }

    static void SetPreference(const char* key, const char* value)
    {
        InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
        if (store)
            store->SetKeyValue(PMString(key, PMString::kDontTranslateDuringCall),
                               PMString(value, PMString::kDontTranslateDuringCall),
                               PMString("Tabrova", PMString::kDontTranslateDuringCall), kFalse);
        // The processor keeps the settings it has read. Without this call a run after the change
        // could still work with the old value.
        TBLUACommandProcessor::ForgetSettings();
    }

    // The result text, or "error: " and the message.
    static std::string Run(TBLUACommandProcessor& processor, const std::string& script)
    {
        K2Vector<TBLUACommandProcessor::Variable> variables;
        PMString result;
        // A nonzero return means that the script ran. The same string receives the result of a
        // good run and the message of a failed one, so the return value is what tells them apart.
        const bool ran =
            processor.RunCommand(PMString(script.c_str(), PMString::kDontTranslateDuringCall), variables, &result) != 0;
        return (ran ? "" : "error: ") + result.GetUTF8String();
    }

    // The mask is a plain number, so that combinations without an enumerator, such as 0x90DC6, can
    // be passed. A new processor is made for every call, so scripts run through this overload do
    // not see each other's globals.
    static std::string Run(int32 mask, const std::string& script,
                           TBLUACommandProcessor::eLibraryProfile profile = TBLUACommandProcessor::kFullLibraries)
    {
        TBLUACommandProcessor processor(static_cast<TBLUACommandProcessor::eCommandAvailability>(mask));
        processor.SetLibraryProfile(profile);
        return Run(processor, script);
    }
};

TEST_F(LuaProcessorTest, EachMaskRegistersExactlyItsObjectTypes)
{
    struct Case {
        int32 fMask;
        std::set<std::string> fTypes;
        bool fJSON;
    };
    const std::set<std::string> all(std::begin(kAllTypes), std::end(kAllTypes));
    // 0xC6 has four bits set and gives four types; 0x90DC6 has the same four and five more, and
    // gives nine types. JSON comes with the second but not the first. The mask -1 has every bit
    // set.
    const Case cases[] = {
        {0, {}, false},
        {0x90DC6, {"FIELD", "RECORD", "TABLE", "CELL", "DATASOURCE", "XML", "XMLNODE", "RECORDSET", "HTTP"}, true},
        {0xC6, {"FIELD", "RECORD", "TABLE", "CELL"}, false},
        {-1, all, true},
    };
    // The script collects the names that exist as globals. Its assert holds for all masks,
    // including 0: tbrequire and __this__ do not depend on the object types. The comma left after
    // the last name is allowed in a Lua table.
    std::string listAll = "local t = {} for _, n in ipairs({";
    for (const char* type : kAllTypes) listAll += std::string("'") + type + "',";
    listAll +=
        "}) do if _G[n] ~= nil then t[#t + 1] = n end end "
        "assert(type(tbrequire) == 'function' and type(__this__) == 'userdata') "
        "if cjson and cjson.decode('[1]')[1] == 1 then t[#t + 1] = 'cjson' end "
        "return table.concat(t, ',')";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fMask);
        // Walks the array and not the set, because a set would sort CELL before FIELD. For 0xC6
        // this gives "FIELD,RECORD,TABLE,CELL".
        std::string expected;
        for (const char* type : kAllTypes)
            if (c.fTypes.count(type)) expected += std::string(expected.empty() ? "" : ",") + type;
        if (c.fJSON) expected += expected.empty() ? "cjson" : ",cjson";
        EXPECT_EQ(Run(c.fMask, listAll), expected);
    }
}

// The processor of a run is not what the script says it is: a global overwritten with
// another object leaves the functions working on the run's own processor.
TEST_F(LuaProcessorTest, AScriptReassigningThisDoesNotMisleadTheFunctions)
{
    // The pcall turns the failure into a returned text, so the run itself succeeds and the three
    // messages can be compared whole. A function that took its processor from the global would
    // report something else once the global is a file or nil.
    const std::string call = "local ok, message = pcall(tbrequire, 'no_such_module') return tostring(message)";
    const std::string plain = Run(-1, call);
    EXPECT_EQ(Run(-1, "__this__ = io.stdout " + call), plain);
    EXPECT_EQ(Run(-1, "__this__ = nil " + call), plain);
}

TEST_F(LuaProcessorTest, AMethodATypeLacksIsNamedAtItsLookUp)
{
    // The error comes from reading FRAME.new, before the call is tried. Plain Lua would read nil
    // there and complain about calling it, without naming the type.
    EXPECT_THAT(Run(-1, "return FRAME.new()"), StartsWith("error: 1: FRAME has no method 'new'\n\n"));
}

TEST_F(LuaProcessorTest, MenuAddChecksItsPropertiesAndOutsideAMenuFileRegistersNothing)
{
    struct Case {
        const char* fScript;
        const char* fResult;
    };
    // The cases separate a wrong value from a missing one: a table as gettitle is invalid, while
    // an empty string counts as missing. A position may be the number 3 but not the word 'top',
    // and a key that is not known is an error rather than ignored.
    const Case cases[] = {
        {"MENU.add{gettitle = 't', onselect = 's'} return 'registered nothing'", "registered nothing"},
        {"MENU.add{type = 'separator', position = 3} return select('#', MENU.new())", "0"},
        {"MENU.add('x')", "error: 1: bad argument #1 to 'add' (table of menu properties expected)"},
        {"MENU.add{type = 'line'}", "error: 1: unknown menu type 'line', must be either 'normal' or 'separator'."},
        {"MENU.add{gettitle = {}, onselect = 's'}", "error: 1: invalid value for gettitle"},
        {"MENU.add{gettitle = '', onselect = 's'}", "error: 1: gettitle missing"},
        {"MENU.add{gettitle = 't'}", "error: 1: onselect missing"},
        {"MENU.add{gettitle = 't', onselect = 's', position = 'top'}", "error: 1: invalid position"},
        {"MENU.add{gettitle = 't', onselect = 's', persistence = true}", "error: 1: unknown field persistence"},
        {"MENU.add{gettitle = 't', onselect = 's', where = 7}", "error: 1: bad argument #1 to 'add' (invalid string)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fScript);
        const std::string out = Run(-1, c.fScript);
        // A failed run appends a blank line and the script to its message, and the comparison
        // stops before them. A result without a blank line is kept whole, since find then returns
        // npos.
        EXPECT_EQ(out.substr(0, out.find("\n\n")), c.fResult);
    }
}

TEST_F(LuaProcessorTest, OsExitEndsTheRunUnderEveryMask)
{
    // With the setting on, even mask 0 gets the socket library, so the loop also covers states
    // that have it loaded.
    SetPreference("EnableSockets", "true");
    for (const int32 mask : {0, 0xC6, 0x90DC6, 0x2000, -1}) {
        SCOPED_TRACE(mask);
        // The text 'went on' must not come back: os.exit has to stop the script at the call and
        // not merely return from it. The exit code 3 does not appear in the message.
        EXPECT_THAT(Run(mask, "os.exit(3) return 'went on'"), StartsWith("error: 1: Execution Terminated\n\n"));
    }
    // The host is still here to run another script.
    EXPECT_EQ(Run(0, "return 1 + 1"), "2");
}

TEST_F(LuaProcessorTest, TextContentReachesNothingOutsideTheState)
{
    struct Case {
        const char* fScript;
        const char* fNamed;
    };
    // The second member is only looked for somewhere in the outcome, as the refusals differ in
    // their wording. The load case starts its text with the escape character and "Lua", the
    // signature of a precompiled chunk. The last case is no error: the run succeeds and returns
    // the text "nil".
    const Case refused[] = {
        {"io.open('/etc/passwd')", "'io'"},
        {"os.execute('true')", "'execute'"},
        {"require('socket')", "'require'"},
        {"package.loadlib('x', 'y')", "'package'"},
        {"local f = function() return 1 end return load(string.dump(f))()", "'dump'"},
        {"return debug.getinfo(1)", "'debug'"},
        {"doscript('x.jsx')", "doscript is not available in text content"},
        {"getdom()", "getdom is not available in text content"},
        {"return assert(load('\\27Lua'))", "attempt to load a binary chunk"},
        {"return tostring(socket)", "nil"},
    };
    SetPreference("EnableSockets", "true");
    // The narrowest and the widest mask must behave alike, because the profile and not the object
    // types decides which libraries are there.
    for (const int32 mask : {0, -1}) {
        for (const Case& c : refused) {
            SCOPED_TRACE(c.fScript);
            const std::string outcome = Run(mask, c.fScript, TBLUACommandProcessor::kTextContentLibraries);
            EXPECT_NE(outcome.find(c.fNamed), std::string::npos) << outcome;
        }
        // What is left of os still works. The "!" asks for UTC, so time 0 gives 1970 in any time
        // zone, and the two type names follow it without a separator.
        EXPECT_EQ(Run(mask, "return os.date('!%Y', 0) .. type(os.time()) .. type(os.clock())",
                      TBLUACommandProcessor::kTextContentLibraries),
                  "1970numbernumber");
    }
}

// The table of refusals names functions the user's own scripts have: a name that is wrong
// would refuse nothing.
TEST_F(LuaProcessorTest, EveryRefusalNamesAFunctionOfAFullState)
{
    for (auto refusal = TBLUARefusedMethods::begin(); refusal != TBLUARefusedMethods::end(); ++refusal) {
        const std::string name = refusal->fName;
        SCOPED_TRACE(name);
        // An entry is a plain function name, a type and method joined by a colon or a dot, or a
        // type with a star. "TABLE:exportexcel" is probed as TABLE.exportexcel, because Lua's
        // colon can only make a call and cannot read the function.
        const size_t separator = name.find_first_of(":.");
        std::string probe;
        if (separator == std::string::npos)
            probe = "return type(" + name + ")";
        else if (name.substr(separator + 1) == "*")
            probe = "return type(" + name.substr(0, separator) + ".new or " + name.substr(0, separator) + ".get or " +
                    name.substr(0, separator) + ".add)";
        else
            probe = "return type(" + name.substr(0, separator) + "." + name.substr(separator + 1) + ")";
        EXPECT_EQ(Run(-1, probe), "function");
    }
}

// Lua that comes with a template, a document or a settings file writes, reads and runs
// nothing of the system; what changes the document stays its to call (a template's label
// moves its frames).
TEST_F(LuaProcessorTest, TextContentRefusesWhatReachesOutButNotWhatChangesTheDocument)
{
    const std::string file = (std::filesystem::temp_directory_path() / "tz-n148-kept.xlsx").string();
    // The file exists with known text before the scripts run, so a write that slipped through the
    // refusal would show in the comparison at the end.
    std::ofstream(file) << "the user's";
    // The message names a method as the table of refusals spells it: FRAME.inserthttpimage called
    // with a dot is still reported with a colon. DIALOG.new({}):open() already stops at new. The
    // last case shows that moving a frame, setting a field and deleting a page remain functions.
    const std::pair<std::string, std::string> cases[] = {
        {"TABLE.new({{'a'}}):exportexcel('" + file + "')",
         "error: 1: TABLE:exportexcel is not available in text content"},
        {"TABLE.new({{'a'}}):exportxml('x')", "error: 1: TABLE:exportxml is not available in text content"},
        {"TABLE.new({{'a'}}):openinbrowser()", "error: 1: TABLE:openinbrowser is not available in text content"},
        {"TABLE.newexcel('" + file + "')", "error: 1: TABLE.newexcel is not available in text content"},
        {"HTTP.get('http://127.0.0.1:9/')", "error: 1: HTTP.get is not available in text content"},
        {"DIALOG.new({}):open()", "error: 1: DIALOG.new is not available in text content"},
        {"DIALOG.alert('x')", "error: 1: DIALOG.alert is not available in text content"},
        {"MENU.add('x', 'y')", "error: 1: MENU.add is not available in text content"},
        {"FRAME.inserthttpimage()", "error: 1: FRAME:inserthttpimage is not available in text content"},
        {"return type(FRAME.moveto) .. type(FIELD.setcontent) .. type(DOCUMENT.deletepage)",
         "functionfunctionfunction"},
    };
    for (const auto& [script, expected] : cases) {
        SCOPED_TRACE(script);
        const std::string outcome = Run(-1, script, TBLUACommandProcessor::kTextContentLibraries);
        EXPECT_EQ(outcome.substr(0, outcome.find("\n\n")), expected);
    }
    // A type the run was not given is refused all the same when an object of it comes in.
    TBLUACommandProcessor processor(static_cast<TBLUACommandProcessor::eCommandAvailability>(0x40));
    processor.SetLibraryProfile(TBLUACommandProcessor::kTextContentLibraries);
    K2Vector<TBLUACommandProcessor::Variable> variables;
    TBLUACommandProcessor::Variable frame;
    frame.fName = PMString("frame");
    // The variable has a kind but no page item behind it, which is enough: the value still arrives
    // with the frame's methods, and the refusal comes before the missing item could matter.
    frame.fType = TBLUACommandProcessor::kVariablePageItem;
    variables.push_back(frame);
    PMString result;
    // The run has to fail as a whole. The type name to the left of the method call is worked out
    // first, but it is lost with the error, so the result holds the message alone.
    EXPECT_EQ(processor.RunCommand(PMString("return type(FRAME) .. ' ' .. tostring(frame:inserthttpimage('x'))",
                                            PMString::kDontTranslateDuringCall),
                                   variables, &result),
              0);
    EXPECT_EQ(result.GetUTF8String().substr(0, result.GetUTF8String().find("\n\n")),
              "1: FRAME:inserthttpimage is not available in text content");
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's");
    std::filesystem::remove(file);
}

TEST_F(LuaProcessorTest, SocketsSettingOpensLuaSocketWithoutItsBit)
{
    // One thread plays both ends. Port 0 lets the system choose a free port, which getsockname
    // then reads. The connection waits in the server's queue until accept takes it, so connect
    // does not block. Receiving with '*l' drops the line end, and "ping" goes back as "ping!".
    const std::string echo =
        "local socket = require('socket') "
        "local server = assert(socket.bind('127.0.0.1', 0)) "
        "local _, port = server:getsockname() "
        "local client = assert(socket.connect('127.0.0.1', port)) "
        "local peer = assert(server:accept()) "
        "client:send('ping\\n') peer:send(assert(peer:receive('*l')) .. '!\\n') "
        "local answer = client:receive('*l') client:close() peer:close() server:close() return answer";
    // Three ways in are told apart: mask 0 alone fails, the bit 0x2000 is enough by itself, and
    // the setting is enough with mask 0.
    EXPECT_NE(Run(0, echo).find("error: "), std::string::npos) << "no sockets without the setting or the bit";
    EXPECT_EQ(Run(0x2000, echo), "ping!");
    SetPreference("EnableSockets", "true");
    EXPECT_EQ(Run(0, echo), "ping!");
}

TEST_F(LuaProcessorTest, ModulePathLeavesOutTheWorkingFolderAndCModules)
{
    // '%./' is the Lua pattern for a literal "./", the working folder, and ';;' is the mark that
    // stands for Lua's default path. Either one would let require load a module from a place the
    // processor did not choose.
    EXPECT_EQ(Run(-1, "return (package.path:find('%./') or package.path:find(';;')) and 'has' or 'none'"), "none");
    // With an empty cpath, require has no folder in which to look for a compiled C module.
    EXPECT_EQ(Run(-1, "return package.cpath"), "");
}

TEST_F(LuaProcessorTest, TBRequireRunsTheProjectModuleOnlyWithAProject)
{
    EXPECT_THAT(Run(-1, "tbrequire('helpers')"), StartsWith("error: 1: command called out of context\n\n"));

    ASSERT_NE(OpenTestProject(PMString("Shop")), UIDRef::gNull);
    InterfacePtr<ITBProject> project(QueryTestProject(PMString("Shop")));
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    ASSERT_TRUE(project && manager);
    PMString path;
    IDFile file;
    manager->GetPathToFolder(PMString("Shop"), ITBProjectManager::eScriptsFolder, &path, &file);
    // The manager may answer with a file or with a path, and the file is preferred when it is set.
    // The same text is used later in the expected messages, so it has to be the form the processor
    // sees.
    const std::string folder = file.IsEmpty() ? path.GetUTF8String() : file.GetPathString();
    ASSERT_FALSE(folder.empty());
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/helpers.lua") << "function twice(x) return 2 * x end\n";

    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    // The processor is handed a plain pointer, so the InterfacePtr above has to live as long as
    // the processor is used. One call is enough for the four runs that follow.
    processor.SetProject(project.get());
    EXPECT_EQ(Run(processor, "tbrequire('helpers') return twice(21)"), "42");
    EXPECT_NE(Run(processor, "tbrequire('missing')")
                  .find("tbrequire 'missing' failed: " + folder + "/missing.lua could not be read"),
              std::string::npos);
    // The wording matters here: a name that leaves the folder is refused, whereas 'missing' was
    // accepted as a name and failed on reading. A "could not be read" in this case would mean that
    // the path had been tried.
    EXPECT_NE(Run(processor, "tbrequire('../helpers')").find("tbrequire '../helpers' refused"), std::string::npos);
    EXPECT_NE(Run(processor, "return package.path").find(folder + "/?.lua"), std::string::npos);
}

TEST_F(LuaProcessorTest, ExternalDataSourcesAreKeptOnceByExactName)
{
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    for (const char* name : {"Prices", "Prices", "prices"})
        processor.RegisterExternalDataSource(PMString(name, PMString::kDontTranslateDuringCall));
    // The second "Prices" is dropped, while "prices" is kept because the comparison minds upper
    // and lower case. It stands at index 1, so the names stay in the order in which they were
    // registered.
    ASSERT_EQ(processor.GetExternalDataSources().size(), 2u);
    EXPECT_EQ(processor.GetExternalDataSources()[1].GetUTF8String(), "prices");
}

TEST_F(LuaProcessorTest, EachVariableKindPushesItsValue)
{
    using Variable = TBLUACommandProcessor::Variable;
    const PMString x("x", PMString::kDontTranslateDuringCall);
    InterfacePtr<ITBRecordList> records(
        static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
    ASSERT_NE(OpenTestProject(PMString("Shop")), UIDRef::gNull);
    InterfacePtr<ITBProject> project(QueryTestProject(PMString("Shop")));
    TBCustomReportAttribute link;
    int anything = 0;
    // Builds a variable with a kind and no value, which is how the test reaches kinds that have no
    // constructor, empty objects and numbers that are no kind at all.
    auto kind = [&](int32 type) {
        Variable variable;
        variable.fName = x;
        variable.fType = type;
        return variable;
    };
    Variable pointer = kind(TBLUACommandProcessor::kVariablePointer);
    // The script only sees that there is a pointer, so any address will do. The local outlives the
    // runs below.
    pointer.fPointer = &anything;
    struct Case {
        Variable fVariable;
        const char* fSeen;
    };
    // Kinds that carry an object arrive as userdata with the type's name, even when the object
    // behind them is null, as for the document, the selection and the page item. The plain pointer
    // has no such name. Kinds 12 to 14 and the script object arrive as nil. The numbers 17 and -1
    // fail the run before the script can answer.
    const Case cases[] = {
        {Variable(x, true), "boolean true"},
        {Variable(x, PMString("abc")), "string abc"},
        {Variable(x, PMReal(2.5)), "float 2.5"},
        {Variable(x, int32(7)), "integer 7"},
        {pointer, "userdata nil"},
        {kind(TBLUACommandProcessor::kVariableTable), "userdata Tabrova TABLE"},
        {kind(TBLUACommandProcessor::kVariablePageItem), "userdata Tabrova FRAME"},
        {Variable(x, records.get(), nullptr), "userdata Tabrova RECORDSET"},
        {kind(TBLUACommandProcessor::kVariableRecordSet), "userdata Tabrova RECORDSET"},
        {Variable(x, UIDRef::gNull), "userdata Tabrova DOCUMENT"},
        {Variable(x, static_cast<ITBProductGroupWrapper*>(nullptr)), "userdata Tabrova SELECTION"},
        {Variable(x, project.get()), "userdata Tabrova DATASOURCE"},
        {kind(12), "nil nil"},
        {kind(13), "nil nil"},
        {kind(14), "nil nil"},
        {kind(TBLUACommandProcessor::kVariableScriptObject), "nil nil"},
        {Variable(x, &link), "userdata Tabrova LINK"},
        {kind(17), "error: variable 'x' has the unknown kind 17"},
        {kind(-1), "error: variable 'x' has the unknown kind -1"},
    };
    // Returns the type and then either the metatable's name or the value. math.type comes first
    // because type alone says "number" for both 7 and 2.5; it gives nil for whatever is not a
    // number, and then type answers.
    const PMString script(
        "local m = getmetatable(x) "
        "return (math.type(x) or type(x)) .. ' ' .. tostring(type(x) == 'userdata' and m and m.__name or "
        "(type(x) ~= 'userdata' and x or nil))",
        PMString::kDontTranslateDuringCall);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fSeen);
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        K2Vector<Variable> variables;
        variables.push_back(c.fVariable);
        PMString result;
        const bool ran = processor.RunCommand(script, variables, &result) != 0;
        // Compared whole, without cutting at a blank line: an error about a variable carries no
        // script text after it.
        EXPECT_EQ((ran ? "" : "error: ") + result.GetUTF8String(), c.fSeen);
    }
}

// Text reaches a script as UTF-8 written straight into the state: every length of sequence,
// and an unpaired surrogate as U+FFFD, as the text's own UTF-8 form gives them.
TEST_F(LuaProcessorTest, TextReachesAScriptAsItsUTF8)
{
    using Variable = TBLUACommandProcessor::Variable;
    // The first three texts need sequences of one to four bytes. The literal of the fourth is
    // split after D800 because a hex escape takes in as many hex digits as follow, and the "b"
    // would count as one. The last text is long: 600 characters of two bytes and one of one byte
    // make 1201 bytes.
    const PMString texts[] = {
        PMString(u"plain"),
        PMString(u"caf\u00E9 \u20AC5"),
        PMString(u"\U0001F600 ok"),
        PMString(std::u16string_view(u"a\xD800" u"b\xDC00", 4)),
        PMString(std::u16string(600, u'\u00E9') + u"x"),
    };
    // The script returns its bytes as hex digits, "C3A9" for an e with an acute accent. The
    // comparison then does not depend on how a result is turned back into a PMString, which could
    // hide a wrong byte.
    const PMString script("local b = {} for i = 1, #x do b[#b + 1] = string.format('%02X', x:byte(i)) end "
                          "return table.concat(b)",
                          PMString::kDontTranslateDuringCall);
    for (const PMString& text : texts) {
        const std::string utf8 = text.GetUTF8String();
        std::string hex;
        // The character has to be unsigned: a negative char would be widened and print as FFFFFFC3
        // instead of C3. The buffer holds two digits and the terminating zero.
        for (unsigned char c : utf8) {
            char two[3];
            std::snprintf(two, sizeof two, "%02X", c);
            hex += two;
        }
        SCOPED_TRACE(utf8.substr(0, 20));
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        K2Vector<Variable> variables;
        variables.push_back(Variable(PMString("x"), text));
        PMString result;
        ASSERT_TRUE(processor.RunCommand(script, variables, &result)) << result;
        EXPECT_EQ(result.GetUTF8String(), hex);
    }
    // The loop only shows that the state and the text agree with each other. This line pins the
    // replacement itself to the three bytes of U+FFFD.
    EXPECT_EQ(PMString(std::u16string_view(u"\xD800", 1)).GetUTF8String(), "\xEF\xBF\xBD");
}

TEST_F(LuaProcessorTest, VariablesComeBackByKindAndOnlyAfterSuccess)
{
    using Variable = TBLUACommandProcessor::Variable;
    auto run = [](const char* script, K2Vector<Variable>& variables) {
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        // A null result pointer is allowed when the caller wants only the variables. These are
        // passed by reference and keep what one run wrote for the next.
        return processor.RunCommand(PMString(script, PMString::kDontTranslateDuringCall), variables, nullptr) != 0;
    };
    K2Vector<Variable> variables;
    variables.push_back(Variable(PMString("n"), PMReal(5)));
    variables.push_back(Variable(PMString("t"), PMString("kept")));
    variables.push_back(Variable(PMString("u"), PMString("old")));
    variables.push_back(Variable(PMString("i"), int32(1)));
    // The kind the variable went in with decides what comes back. A real given a text that is no
    // number becomes 0, a text set to nil keeps its old value, and a text set to 42 becomes "42".
    ASSERT_TRUE(run("n = 'not a number' t = nil u = 42 i = 9", variables));
    EXPECT_EQ(variables[0].fReal, 0.0);
    EXPECT_EQ(variables[1].fText.GetUTF8String(), "kept");
    EXPECT_EQ(variables[2].fText.GetUTF8String(), "42");
    EXPECT_EQ(variables[3].fInteger, 1) << "integers do not come back";

    // The script changes u before it fails, yet the caller still has the "42" of the run before:
    // nothing is copied back from a failed run.
    ASSERT_FALSE(run("u = 'changed' error('stop')", variables));
    EXPECT_EQ(variables[2].fText.GetUTF8String(), "42");

    // Both variables set the same global in turn, so the script sees the later one. The empty
    // third variable is there only to carry out what it saw.
    K2Vector<Variable> twice;
    twice.push_back(Variable(PMString("v"), PMString("first")));
    twice.push_back(Variable(PMString("v"), PMString("second")));
    twice.push_back(Variable(PMString("seen"), PMString()));
    ASSERT_TRUE(run("seen = v", twice));
    EXPECT_EQ(twice[2].fText.GetUTF8String(), "second");
}

TEST_F(LuaProcessorTest, ResultIsTheLastStringOrNumberReturned)
{
    struct Case {
        const char* fScript;
        const char* fResult;
    };
    // Of several returned values the last one counts. Floats keep their Lua form, so 2.0 does not
    // shrink to 2. A table, or no return at all, leaves the caller's string as it was. The last
    // script shows that typographic quotes work as string delimiters.
    const Case cases[] = {
        {"return 'a', 'b'", "b"},
        {"return 12", "12"},
        {"return 1.5", "1.5"},
        {"return 2.0", "2.0"},
        {"return {}", "before"},
        {"local x = 1", "before"},
        {"return \u201Ca\u201D .. \u2018b\u2019", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fScript);
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        K2Vector<TBLUACommandProcessor::Variable> variables;
        // Filled beforehand, so that a result left alone can be told from one that was emptied.
        PMString result("before", PMString::kDontTranslateDuringCall);
        PMString script;
        script.SetUTF8String(c.fScript);
        EXPECT_EQ(processor.RunCommand(script, variables, &result), 1) << result.GetUTF8String();
        EXPECT_EQ(result.GetUTF8String(), c.fResult);
    }
}

TEST_F(LuaProcessorTest, ErrorsReadLineFirstAndTheScriptLast)
{
    // The message starts with the line number, and after a blank line comes the first line of the
    // script, with "..." when more lines follow. The one-line script below is shown whole and
    // without dots.
    EXPECT_EQ(Run(0, "local a = 1\nlocal b = 2\nerror('boom')"), "error: 3: boom\n\nlocal a = 1...");
    EXPECT_EQ(Run(0, "return +"), "error: 1: unexpected symbol near '+'\n\nreturn +");
    struct Case {
        const char* fMessage;
        const char* fRewritten;
    };
    // In the first message the chunk name moves behind the text, and its snip(2) becomes "...",
    // which gives "x = ...". A snip without its closing bracket leaves the message unchanged. A
    // chunk name with no text of its own is dropped, so nothing follows "4: short".
    const Case cases[] = {
        {"[string \"x = snip(2)\"]:1: bad", "1: bad\n\nx = ..."},
        {"failed in snip(2) here", "failed in ... here"},
        {"[string \"snip(2\"]:1: bad", "[string \"snip(2\"]:1: bad"},
        {"no chunk name", "no chunk name"},
        {"[x\"]:4: short", "4: short"},
    };
    for (const Case& c : cases) {
        PMString message;
        message.SetUTF8String(c.fMessage);
        TBLUACommandProcessor::PrettyUpError(message);
        EXPECT_EQ(message.GetUTF8String(), c.fRewritten);
    }
}

TEST_F(LuaProcessorTest, AContextCompilesOnceAndSharesItsStateByThreads)
{
    const PMString count("counter = (counter or 0) + 1 return counter", PMString::kDontTranslateDuringCall);
    K2Vector<TBLUACommandProcessor::Variable> variables;
    PMString result;
    {
        TBLUAExecutionContext context(nullptr, 1);
        // Every turn makes a new processor, so what lasts from run to run belongs to the context.
        // The counter reaching 100000 shows one shared state, and the compile count of 1 shows
        // that the script was not parsed again.
        for (int i = 0; i < 100000; ++i) {
            TBLUACommandProcessor processor(static_cast<TBLUACommandProcessor::eCommandAvailability>(0x90DC6));
            processor.SetExecutionContext(&context);
            ASSERT_EQ(processor.RunCommand(count, variables, &result), 1) << result.GetUTF8String();
        }
        EXPECT_EQ(result.GetUTF8String(), "100000");
        EXPECT_EQ(context.GetCompileCount(), 1);
        ASSERT_NE(context.GetLuaState(), nullptr);
        // A thread left on the shared stack after its run would pile up over these runs until the
        // stack gave out.
        EXPECT_EQ(lua_gettop(context.GetLuaState()), 0) << "every thread is popped";

        // Another text in the same object is compiled for itself.
        PMString reused(count);
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        processor.SetExecutionContext(&context);
        ASSERT_EQ(processor.RunCommand(reused, variables, &result), 1);
        reused = PMString("return 'new text'", PMString::kDontTranslateDuringCall);
        ASSERT_EQ(processor.RunCommand(reused, variables, &result), 1);
        EXPECT_EQ(result.GetUTF8String(), "new text");
        EXPECT_EQ(context.GetCompileCount(), 2);
    }

    // Without threads the compiled script is still kept by the context, but the state is not. The
    // counter therefore starts again in all three runs, and the context has no state to hand out.
    SetPreference("UseThreads", "false");
    TBLUAExecutionContext context(nullptr, 1);
    for (int i = 0; i < 3; ++i) {
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        processor.SetExecutionContext(&context);
        ASSERT_EQ(processor.RunCommand(count, variables, &result), 1);
    }
    EXPECT_EQ(result.GetUTF8String(), "1") << "a fresh state for every run";
    EXPECT_EQ(context.GetCompileCount(), 1);
    EXPECT_EQ(context.GetLuaState(), nullptr);
    // TearDown puts back only the sockets setting, so a test that changes this one has to restore
    // it itself.
    SetPreference("UseThreads", "true");
}

// Runs that come with data keep sharing a context's state (globals live on across the runs of
// one paint), each with its own budget of instructions; a run that grows without end fails
// at the cap, and the next one still runs. An unconfined run of the same context takes a
// state of its own.
TEST_F(LuaProcessorTest, ConfinedRunsShareAConfinedStateOfTheContextEachWithItsOwnLimits)
{
    TBLUAExecutionContext context(nullptr, 1);
    // The processor is new for every call and the context is shared, so whatever carries over
    // between these runs is held by the context. The confinement is set before the context is
    // attached.
    const auto run = [&context](const char* script, bool confined = true) {
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        processor.SetConfined(confined);
        processor.SetExecutionContext(&context);
        K2Vector<TBLUACommandProcessor::Variable> none;
        PMString result;
        const int16 ran = processor.RunCommand(PMString(script, PMString::kDontTranslateDuringCall), none, &result);
        const std::string text = result.GetUTF8String();
        return (ran ? "" : "error: ") + text.substr(0, text.find("\n\n"));
    };
    // 15 million instructions each: two in one budget would be stopped.
    const char* spend = "n = (n or 0) + 1 for i = 1, 3000000 do end return n";
    EXPECT_EQ(run(spend), "1");
    EXPECT_EQ(run(spend), "2");
    EXPECT_EQ(run("while true do end"), "error: 1: the code was stopped after 20000000 instructions");
    EXPECT_EQ(run("local s = 'x' while true do s = s .. s end"),
              "error: 1: not enough memory (the code may use 32 MB)");
    // The counter goes on from 2 to 3. The two runs that were stopped, one for its instructions
    // and one for its memory, failed alone and did not cost the context its state or its globals.
    EXPECT_EQ(run(spend), "3");
    ASSERT_NE(context.GetLimits(), nullptr);
    EXPECT_EQ(run("return type(io) .. type(string.dump)"), "tablenil") << "the user's libraries, text chunks only";
    // The global n does not exist in the unconfined state, so the script returns nil and the
    // result stays empty. The next line finds n still at 3 in the confined one, so neither state
    // replaced the other.
    EXPECT_EQ(run("return n", false), "") << "a state of its own";
    EXPECT_EQ(run("return n"), "3");
}

// The garbage a confined run of a context leaves is collected once its results are read, not
// kept until the next run nor counted in its memory; a short run collects nothing.
TEST_F(LuaProcessorTest, AContextsConfinedStateIsCollectedBetweenRuns)
{
    TBLUAExecutionContext context(nullptr, 1);
    const auto run = [&context](const char* script) {
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        processor.SetConfined(kTrue);
        processor.SetExecutionContext(&context);
        K2Vector<TBLUACommandProcessor::Variable> none;
        PMString result;
        processor.RunCommand(PMString(script, PMString::kDontTranslateDuringCall), none, &result);
        return result.GetUTF8String();
    };
    // The count is in kilobytes with a fraction. The floor makes it a whole number, which
    // std::stoi can read below.
    const std::string before = run("return math.floor(collectgarbage('count'))");
    EXPECT_EQ(run("local t = {} for i = 1, 200000 do t[i] = 'garbage ' .. i end return #t"), "200000");
    const std::string after = run("return math.floor(collectgarbage('count'))");
    // Some 11 MB were garbage; what stays is the table of interned strings, which Lua halves at
    // each collection.
    EXPECT_LT(std::stoi(after), std::stoi(before) + 4096) << before << " KB before, " << after << " KB after";
}

// A Lua C function is a plain function pointer and cannot capture anything, so the nested run
// finds its context here. It is set only for the length of the test that uses it.
TBLUAExecutionContext* gNestingContext = nullptr;

// Another run of the same context, from inside a run: its result.
int RunNested(lua_State* state)
{
    TBLUACommandProcessor inner(TBLUACommandProcessor::kAllCommands);
    inner.SetExecutionContext(gNestingContext);
    K2Vector<TBLUACommandProcessor::Variable> none;
    PMString result;
    // The return value is not looked at: a failed inner run would put its message into the result,
    // and the comparison in the test would show it. Lua copies the pushed string, so the temporary
    // may go away afterwards.
    inner.RunCommand(PMString("return tostring(coroutine.running())", PMString::kDontTranslateDuringCall), none,
                     &result);
    lua_pushstring(state, result.GetUTF8String().c_str());
    return 1;
}

TEST_F(LuaProcessorTest, AContextsRunsReuseOneThreadAndARunInsideOneTakesItsOwn)
{
    TBLUAExecutionContext context(nullptr, 1);
    gNestingContext = &context;
    const auto run = [&context](const char* script) {
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        processor.SetExecutionContext(&context);
        K2Vector<TBLUACommandProcessor::Variable> none;
        PMString result;
        processor.RunCommand(PMString(script, PMString::kDontTranslateDuringCall), none, &result);
        return result.GetUTF8String();
    };
    // The text of the running thread includes its address, which makes it an identity that can be
    // compared between runs.
    const std::string first = run("return tostring(coroutine.running())");
    EXPECT_EQ(run("error('a failed run')"), "1: a failed run\n\nerror('a failed run')");
    EXPECT_EQ(run("return tostring(coroutine.running())"), first) << "the kept thread serves the next run";
    lua_State* shared = context.GetLuaState();
    ASSERT_TRUE(shared);
    // Registered on the shared state itself. The threads of later runs see it because they use the
    // same globals.
    lua_pushcfunction(shared, RunNested);
    lua_setglobal(shared, "nested");
    const std::string both = run("return nested() .. ' ' .. tostring(coroutine.running())");
    // The text looks like "thread: 0x1 thread: 0x2". The search starts two characters after the
    // first colon, past the space that belongs to the first name, and so finds the space between
    // the two: here the colon is at 6, the search starts at 8 and the space is at 11.
    const size_t space = both.find(' ', both.find(':') + 2);
    ASSERT_NE(space, std::string::npos) << both;
    EXPECT_NE(both.substr(0, space), first) << "the run inside takes a thread of its own";
    // The outer run still reports the kept thread after the nested one has ended, and so does the
    // next run: the inner run neither took it over nor replaced it.
    EXPECT_EQ(both.substr(space + 1), first);
    EXPECT_EQ(run("return tostring(coroutine.running())"), first);
    gNestingContext = nullptr;
}

TEST_F(LuaProcessorTest, NestedRunsRestoreTheStateOfTheOuterOne)
{
    TBLUACommandProcessor outer(TBLUACommandProcessor::kAllCommands);
    K2Vector<TBLUACommandProcessor::Variable> variables;
    PMString result;
    // This call leaves the state open and current after the script, which the rest of the test
    // relies on. The state has to be closed by hand at the end.
    ASSERT_EQ(
        outer.RunCommandNoClose(PMString("marker = 'outer'", PMString::kDontTranslateDuringCall), variables, &result),
        1);
    lua_State* state = TBLUACommandProcessor::GetCurrentState();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(Run(0, "os.exit()").rfind("error: 1: Execution Terminated", 0), 0u);
    EXPECT_EQ(Run(0, "return 'inner'"), "inner");
    // Checked after one nested run that was terminated and one that succeeded, since both ways out
    // have to put the outer state back.
    EXPECT_EQ(TBLUACommandProcessor::GetCurrentState(), state);

    // Sub-command blocks run in that state.
    struct Case {
        const char* fText;
        const char* fExpanded;
    };
    // A block is replaced by its result: nil gives nothing, and an error puts its message into the
    // text. An opening without an end stays as it is. The last block returns "[[return 5]]", built
    // from character codes so that it does not end early, and that result is expanded in turn to
    // 5.
    const Case cases[] = {
        {"x [[return 1 + 1]] y", "x 2 y"},
        {"[[return nil]]-[[return marker]]", "-outer"},
        {"a [[return +]] b", "a [string \"return +\"]:1: unexpected symbol near '+' b"},
        {"open [[return 1", "open [[return 1"},
        {"[[return string.char(91, 91) .. 'return 5' .. string.char(93, 93)]]", "5"},
    };
    for (const Case& c : cases) {
        PMString text(c.fText, PMString::kDontTranslateDuringCall);
        // True is expected even for the block with the syntax error, because the error counts as
        // that block's text and not as a failure of the expansion.
        EXPECT_TRUE(outer.ProcessSubCommmandBlocks(text));
        EXPECT_EQ(text.GetUTF8String(), c.fExpanded);
    }
    TBLUACommandProcessor::luaClose(state);
}

TEST_F(LuaProcessorTest, ScriptFilesAreReadInTheirEncoding)
{
    struct Case {
        const char* fName;
        std::string fBytes;
        const char* fResult;
    };
    // The length is given because the text is full of zero bytes, at the first of which a C string
    // would end. Two bytes of mark and ten characters of two bytes make 22.
    const std::string utf16le(
        "\xFF\xFE"
        "r\0e\0t\0u\0r\0n\0 \0'\0\xE9\0'\0",
        22);
    const std::string utf16be(
        "\xFE\xFF"
        "\0r\0e\0t\0u\0r\0n\0 \0'\0\xE9\0'",
        22);
    // The first file has one byte too many, half a character, which is dropped. The third starts
    // with the UTF-8 mark, which must not reach the Lua parser. In the last, the byte E9 is not
    // valid UTF-8 here and is read as a single-byte character.
    const Case cases[] = {
        {"le.lua", utf16le + "\x01", "\xC3\xA9"},
        {"be.lua", utf16be, "\xC3\xA9"},
        {"mark.lua", "\xEF\xBB\xBFreturn 'ok'", "ok"},
        {"latin.lua", "return '\xE9'", "\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        const std::filesystem::path file = fSandbox / c.fName;
        // Binary mode keeps the bytes as they are; a translation of line ends could shift the
        // pairs of the UTF-16 files.
        std::ofstream(file, std::ios::binary) << c.fBytes;
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        K2Vector<TBLUACommandProcessor::Variable> variables;
        PMString result;
        EXPECT_EQ(processor.RunStandAloneScript(nullptr, IDFile(file), variables, &result), 1)
            << result.GetUTF8String();
        EXPECT_EQ(result.GetUTF8String(), c.fResult);
    }
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    K2Vector<TBLUACommandProcessor::Variable> variables;
    PMString result("untouched", PMString::kDontTranslateDuringCall);
    // A file that is not there gives 0 without a message, so a caller has only the return value to
    // go by.
    EXPECT_EQ(processor.RunStandAloneScript(nullptr, IDFile(fSandbox / "missing.lua"), variables, &result), 0);
    EXPECT_EQ(result.GetUTF8String(), "untouched");
}

TEST_F(LuaProcessorTest, ARecordSetReturnedByAScriptReplacesTheCallersRecords)
{
    InterfacePtr<ITBRecordList> records(
        static_cast<ITBRecordList*>(CreateObject(kTBRecordListBoss, IID_ITBRECORDLIST)));
    // Asks the record list's own object for its second interface, so the records and the field
    // definitions belong together.
    InterfacePtr<ITBFieldDefinitionList> definitions(records, IID_ITBFIELDDEFINITIONLIST);
    ASSERT_TRUE(records && definitions);
    struct Case {
        const char* fScript;
        const char* fError;
        int32 fRecords;
    };
    // The two scripts that return no record set run without an error and are turned down only when
    // their result is read. They come first, while the list is still empty, so its length of 0
    // shows that nothing was added.
    const Case cases[] = {
        {"return nil", "Unexpected return from Script was NULL", 0},
        {"return 'records'", "Unexpected return from Script, expected new RECORDSET but was NULL", 0},
        {"return RECORDSET.new({{name = 'SKU'}, {name = 'Name'}}, {{'1', 'Lamp'}, {'2', 'Mug'}})", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fScript);
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        K2Vector<TBLUACommandProcessor::Variable> variables;
        PMString result;
        // The returned record set lives in the state, so the state has to stay open until it has
        // been read. The reading function gets no state as an argument and works on the current
        // one.
        ASSERT_EQ(
            processor.RunCommandNoClose(PMString(c.fScript, PMString::kDontTranslateDuringCall), variables, &result), 1)
            << result.GetUTF8String();
        PMString error;
        const bool taken =
            TBLUACommandProcessor::GetRecordsAndDefinitionsList(records.get(), definitions.get(), &error);
        // Closed before the checks, so that a failed expectation cannot leave the state open for
        // the next case. The records and the error text are held outside it by then.
        TBLUACommandProcessor::luaClose(TBLUACommandProcessor::GetCurrentState());
        EXPECT_EQ(taken, *c.fError == '\0');
        EXPECT_EQ(error.GetUTF8String(), c.fError);
        EXPECT_EQ(records->Length(), c.fRecords);
    }
}

}  // namespace
