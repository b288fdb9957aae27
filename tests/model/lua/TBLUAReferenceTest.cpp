// The reference of the Lua commands written into the reports folder, and the scripting
// documentation package unpacked into its folder: what is written, when it is written again,
// and what a failed write leaves.

#include "CommandOutput.h"
#include "ITBPreferences.h"
#include "ITBUtils.h"
#include "ModelHostTest.h"
#include "TBLUACommandProcessor.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"
#include "user/HeadlessUser.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Has the Lua command reference and the scripting documentation written below a temporary project
// home and compares the files on disk. The fixture points the preferences at that folder and
// empties the record of user messages, so each test sees only its own files and alerts. The
// reference is checked against the names a live Lua state really offers, which Names collects by
// comparing it with a bare one. The documentation tests follow the stamp file that decides whether
// the package is written again.
std::string Bytes(const fs::path& file)
{
    // Binary mode keeps line ends as they are, so comparisons are byte for byte. A file that
    // cannot be opened gives an empty string, not an error.
    std::ifstream in(file, std::ios::binary);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

class TBLUAReferenceTest : public ModelHostTest {
protected:
    TBLUAReferenceTest() : ModelHostTest("luareference") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        fHome = fs::path(testing::TempDir()) / ("luareference-" + std::to_string(::getpid()));
        // A process that ended early may have left a folder under the same id, and old files would
        // upset the checks on what gets written.
        fs::remove_all(fHome);
        fs::create_directories(fHome);
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fHome)));
        InterfacePtr<ISessionEnvironment>(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT)
            ->SetLocaleFeatureSet(ISessionEnvironment::kDesktopFeatureSet);
        // Comes last, so that messages from setting up do not count as messages of the code under
        // test.
        HeadlessUser::Get().ClearRecord();
    }
    void TearDown() override
    {
        fs::remove_all(fHome);
        ModelHostTest::TearDown();
    }

    // The globals and methods of the system a fresh state has beyond Lua's own library, and
    // the functions of Lua's library the system puts its own in place of (print).
    static std::set<std::string> Names()
    {
        // Serves as the measure of what Lua brings along by itself.
        lua_State* bare = luaL_newstate();
        luaL_openlibs(bare);
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        lua_State* state = processor.New_lua_State(kFalse);
        std::set<std::string> names;
        lua_pushglobaltable(state);
        lua_pushnil(state);
        while (lua_next(state, -2) != 0) {
            // Only a key that is a string is converted. lua_tostring would turn a number key into
            // a string in place, and lua_next could then no longer find its position in the table.
            const std::string name = lua_type(state, -2) == LUA_TSTRING ? lua_tostring(state, -2) : "";
            const int bareType = lua_getglobal(bare, name.c_str());
            // Both states use the same Lua library, so an untouched library function has the same
            // C address in each. A different address, as with print, means the system put its own
            // function there.
            const bool replaced = bareType == LUA_TFUNCTION && lua_tocfunction(bare, -1) != lua_tocfunction(state, -1);
            const bool own = bareType == LUA_TNIL || replaced;
            // The lookup pushed a value even when the global is nil, so one pop keeps the bare
            // state's stack level on each round.
            lua_pop(bare, 1);
            // Names that begin with two underscores are left out here and among the methods below,
            // so the reference need not have entries for them.
            if (own && !name.empty() && name.rfind("__", 0) != 0) {
                if (lua_type(state, -1) == LUA_TFUNCTION) names.insert(name);
                if (lua_type(state, -1) == LUA_TTABLE) {
                    // Starts a second walk inside the first. The class table is on top of the
                    // stack, and the inner loop must leave it there for the outer pop.
                    lua_pushnil(state);
                    while (lua_next(state, -2) != 0) {
                        if (lua_type(state, -2) == LUA_TSTRING && lua_type(state, -1) == LUA_TFUNCTION) {
                            const std::string method = lua_tostring(state, -2);
                            // Joined with a colon, as in RECORDSET:filter, which is the form the
                            // anchors in the page have.
                            if (method.rfind("__", 0) != 0) names.insert(name + ":" + method);
                        }
                        lua_pop(state, 1);
                    }
                }
            }
            // Drops the value and keeps the key, which lua_next needs to find the following entry.
            lua_pop(state, 1);
        }
        TBLUACommandProcessor::luaClose(state);
        lua_close(bare);
        return names;
    }

    fs::path fHome;
};

TEST_F(TBLUAReferenceTest, TheReferenceNamesEveryGlobalAndMethodAndIsValidHTML)
{
    Utils<ITBUtils>()->ReportLUA();
    const fs::path folder = fHome / "Tabrova Zodi Reports";
    const fs::path page = folder / "LUADOC.HTML";
    ASSERT_TRUE(fs::exists(page));
    ASSERT_TRUE(fs::exists(folder / "ldoc.css"));
    const std::string html = Bytes(page);
    EXPECT_NE(html.find("<title>Lua Documentation</title>"), std::string::npos);
    EXPECT_NE(html.find("href=\"ldoc.css\""), std::string::npos);
    // A host object's members are methods in Lua: getdom():documents(), never getdom().documents.
    EXPECT_EQ(html.find("getdom()."), std::string::npos);
    EXPECT_NE(html.find("getdom():documents()"), std::string::npos);
    for (const char* section : {"Overview", "Debugging Lua", "Summary of classes and methods exposed to the Lua language",
                                "Class RECORDSET", "Class DOCUMENT", "Class LINK"})
        EXPECT_NE(html.find(section), std::string::npos) << section;
    std::string missing;
    for (const std::string& name : Names()) {
        // Entries are anchored by the name as scripts write it.
        const std::string anchor = "id=\"" + name + "\"";
        // Gathers the names without an entry, so that one failure lists them together.
        if (html.find(anchor) == std::string::npos) missing += name + " ";
    }
    EXPECT_EQ(missing, "");
    EXPECT_TRUE(Names().count("print")) << "the system's print is among the names looked for";
    // The host's objects with their members, as the host describes them.
    const size_t host = html.find("Host objects and their members");
    // The position found here is where the member searches below begin, so a like text earlier in
    // the page cannot satisfy them.
    ASSERT_NE(host, std::string::npos);
    for (const char* member : {"id=\"host-TextFrame\"", "<td class=\"name\">pointSize</td><td>property: a number</td>",
                               "<td class=\"name\">geometricBounds</td><td>property: a list, each a number</td>",
                               "<td class=\"name\">exportFile()</td><td>method of format: one of the texts &quot;ExportFormat.PDF_TYPE&quot;",
                               "<td class=\"name\">textFrames()</td><td>collection</td>"})
        EXPECT_NE(html.find(member, host), std::string::npos) << member;
    // xmllint prints nothing for a page it accepts, and its messages go to the error stream, which
    // is therefore joined to the output. The quotes are needed because the folder name contains
    // blanks.
    EXPECT_EQ(CommandOutput("xmllint --html --noout '" + page.string() + "' 2>&1"), "");
    EXPECT_NE(HeadlessUser::Get().Dump().find("LUADOC.HTML"), std::string::npos) << HeadlessUser::Get().Dump();

    const std::string css = Bytes(folder / "ldoc.css");
    Utils<ITBUtils>()->ReportLUA();
    // A second run over existing files must give the same bytes, so nothing in the page may depend
    // on when it was written.
    EXPECT_EQ(Bytes(page), html);
    EXPECT_EQ(Bytes(folder / "ldoc.css"), css);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order. After sorting, capitals come before small letters,
    // which puts LUADOC.HTML first.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"LUADOC.HTML", "ldoc.css"})) << "no temporary file is left";
}

TEST_F(TBLUAReferenceTest, TheDocumentationIsWrittenOncePerPackage)
{
    PMString index;
    ASSERT_TRUE(Utils<ITBUtils>()->ExpandScriptDocumentationProcess(index)) << HeadlessUser::Get().Dump();
    const fs::path folder = fHome / "Tabrova Zodi Scripting Documentation";
    // The last 10 characters are the length of "index.html", the page whose path the call hands
    // back.
    EXPECT_EQ(index.GetUTF8String().substr(index.GetUTF8String().size() - 10), "index.html") << index.GetUTF8String();
    // A sample from different depths, with blanks in some names, shows that subfolders are created
    // and names kept as they are.
    for (const char* file : {"index.html", "cdts.txt", "api.js", "data.json", "assets/css/main.css",
                             "classes/Data Source.html", "classes/TBLink.html", "modules/Tabrova Scripting.html",
                             "elements/index.html", "files/index.html"})
        EXPECT_TRUE(fs::exists(folder / file)) << file;
    // Kept as the reference value for the two later runs. It is one line without a line end.
    const std::string stamp = Bytes(folder / "cdts.txt");
    ASSERT_FALSE(stamp.empty());
    EXPECT_EQ(stamp.find('\n'), std::string::npos);
    EXPECT_NE(Bytes(folder / "index.html").find("Tabrova Scripting API"), std::string::npos);

    // The same stamp in another case: nothing is written.
    std::string upper = stamp;
    // The cast matters because toupper is undefined for the negative values a plain char can have.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The stream is a temporary, so the file is closed and complete at the end of the statement,
    // before the next call reads it.
    std::ofstream(folder / "cdts.txt", std::ios::binary) << upper;
    // Serves as a marker: the text survives if the package is left alone and disappears if it is
    // unpacked again.
    std::ofstream(folder / "api.js", std::ios::binary) << "changed";
    ASSERT_TRUE(Utils<ITBUtils>()->ExpandScriptDocumentationProcess(index));
    EXPECT_EQ(Bytes(folder / "api.js"), "changed");
    EXPECT_EQ(Bytes(folder / "cdts.txt"), upper);

    // Without index.html the whole package again.
    fs::remove(folder / "index.html");
    // The stamp still matches apart from case, so the missing index.html alone brings about the
    // new unpacking. The marker goes, and the stamp is back in its first spelling.
    ASSERT_TRUE(Utils<ITBUtils>()->ExpandScriptDocumentationProcess(index));
    EXPECT_NE(Bytes(folder / "api.js"), "changed");
    EXPECT_EQ(Bytes(folder / "cdts.txt"), stamp);
}

TEST_F(TBLUAReferenceTest, AFileThatCannotBeWrittenStopsTheDocumentationWithoutAStamp)
{
    const fs::path folder = fHome / "Tabrova Zodi Scripting Documentation";
    // A folder that bears the name of a file in the package makes writing that file fail, whatever
    // rights the test runs with.
    fs::create_directories(folder / "api.js");
    // Filled in beforehand, so that an empty text afterwards shows the failing call cleared it and
    // left no path to an incomplete package.
    PMString index("stale");
    EXPECT_FALSE(Utils<ITBUtils>()->ExpandScriptDocumentationProcess(index));
    EXPECT_TRUE(index.IsEmpty());
    // The stamp marks a complete package. Left after a failure, it could make a later run skip
    // files that were never written.
    EXPECT_FALSE(fs::exists(folder / "cdts.txt"));
    const std::string alerts = HeadlessUser::Get().Dump();
    // The alert must name the file that failed, so that the user can tell what stands in the way.
    EXPECT_NE(alerts.find("api.js"), std::string::npos) << alerts;
    EXPECT_NE(alerts.find("could not be created"), std::string::npos) << alerts;
}

}  // namespace
