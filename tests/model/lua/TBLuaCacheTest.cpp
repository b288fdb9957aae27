// A project's Lua modules: read and compiled once, run from bytecode on every load until
// the cache is flushed; names that would leave the Scripts folder refused; failures that
// name the module, its file and Lua's own message.

#include "../project/TBTestProjects.h"
#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBLuaCache.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBUtils.h"
#include "ModelHostTest.h"
#include "TBLUACommandProcessor.h"
#include "TBRefCountedPtr.h"
#include "TBTabrovaSettings.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Each test gets its own sandbox workspace with the project Shop open. Module writes the source
// files, Run executes a script through a new processor, and Info shows what the cache has kept.
// Lua globals do not outlive one Run while kept modules do, so a value seen in a later Run tells
// which source was executed.
class LuaCacheTest : public ModelHostTest {
protected:
    LuaCacheTest() : ModelHostTest("luacache") {}

    void SetUp() override
    {
        // A fatal failure inside the base set-up only returns from that function, so the macro is
        // needed to stop here as well.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        const std::filesystem::path workspace = fSandbox / "Workspace Folder";
        std::filesystem::create_directories(workspace);
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        ASSERT_TRUE(preferences);
        preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(workspace)));
        fHost->RunIdle();
        ASSERT_NE(OpenTestProject(PMString("Shop")), UIDRef::gNull);
        fProject.reset(QueryTestProject(PMString("Shop")));
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        ASSERT_TRUE(fProject && manager);
        PMString path;
        IDFile file;
        manager->GetPathToFolder(PMString("Shop"), ITBProjectManager::eScriptsFolder, &path, &file);
        // The folder can come back as a file or as a path string. The file is used when it is set,
        // the string otherwise.
        fFolder = file.IsEmpty() ? path.GetUTF8String() : file.GetPathString();
        ASSERT_FALSE(fFolder.empty());
        // An output stream does not create directories, so without this Module would write nothing
        // and report nothing.
        std::filesystem::create_directories(fFolder);
        // The temporary pointer gives up its reference through forget, and fCache becomes its one
        // owner.
        fCache.reset(InterfacePtr<ITBLuaCache>(fProject, IID_ITBLUACACHE).forget());
        ASSERT_TRUE(fCache);
    }
    void TearDown() override
    {
        // The interfaces are let go before the base class takes the host down.
        fCache.reset();
        fProject.reset();
        ModelHostTest::TearDown();
    }

    void Module(const std::string& name, const std::string& bytes)
    {
        // Binary mode keeps byte marks and single high bytes as given. The temporary stream closes
        // at the end of the statement, so the file is complete before the next Run, and an
        // existing module of that name is replaced.
        std::ofstream(fFolder / std::filesystem::path(name + ".lua"), std::ios::binary) << bytes;
    }

    std::string Run(const std::string& script)
    {
        // A new processor for each call: this is why count starts from nil again in the next Run.
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        processor.SetProject(fProject.get());
        K2Vector<TBLUACommandProcessor::Variable> variables;
        PMString result;
        const bool ran =
            processor.RunCommand(PMString(script.c_str(), PMString::kDontTranslateDuringCall), variables, &result) != 0;
        const std::string text = result.GetUTF8String();
        // A failure is cut at the first blank line. Without one, find gives npos and substr keeps
        // the whole text.
        return ran ? text : "error: " + text.substr(0, text.find("\n\n"));
    }

    std::string Info() const
    {
        std::vector<std::pair<std::string, std::string>> info;
        fCache->GetCacheInfo(info);
        std::string out;
        // A module that loaded well has an empty error, so it appears as "mod=;". An empty cache
        // gives an empty string.
        for (const auto& [name, error] : info) out += name + "=" + error + ";";
        return out;
    }

    InterfacePtr<ITBProject> fProject;
    InterfacePtr<ITBLuaCache> fCache;
    std::filesystem::path fFolder;
};

TEST_F(LuaCacheTest, AModuleIsReadOnceAndItsBodyRunsOnEveryLoadUntilFlushed)
{
    Module("mod", "count = (count or 0) + 1");
    // A hundred requires in one script add 1 each, which shows that the body runs again on every
    // load and not just the first time.
    EXPECT_EQ(Run("for i = 1, 100 do tbrequire('mod') end return count"), "100");
    Module("mod", "count = (count or 0) + 1000");
    // The file now adds 1000, but the kept bytecode still adds 1 to a fresh count. After the flush
    // the same script gives 1000.
    EXPECT_EQ(Run("tbrequire('mod') return count"), "1");
    EXPECT_EQ(Info(), "mod=;");
    fCache->Flush();
    EXPECT_EQ(Info(), "");
    EXPECT_EQ(Run("tbrequire('mod') return count"), "1000");
}

TEST_F(LuaCacheTest, EncryptedAndMarkedModulesLoadAsScriptFilesDo)
{
    Utils<ITBUtils> utils;
    ASSERT_TRUE(utils);
    PMString sealed("sealed = 'clear'", PMString::kDontTranslateDuringCall);
    PMString key = TBTabrovaSettings::GetDefaultEncryptionKey();
    ASSERT_TRUE(utils->EncryptDataInline(sealed, key));
    // The three files differ in form: encrypted text, UTF-8 behind a byte order mark, and a lone
    // 0xE9, which is not valid UTF-8 and must arrive as the two bytes C3 A9. A hex escape swallows
    // any hex digits after it, so a name placed right behind the mark must not begin with one.
    Module("sealed", sealed.GetUTF8String());
    Module("marked", "\xEF\xBB\xBFmarked = '\xC3\xA9'");
    Module("latin", "latin = '\xE9'");
    EXPECT_EQ(Run("tbrequire('sealed') tbrequire('marked') tbrequire('latin') return sealed .. marked .. latin"),
              "clear\xC3\xA9\xC3\xA9");
}

TEST_F(LuaCacheTest, FailuresNameTheModuleTheirFileAndLuasMessage)
{
    struct Case {
        const char* fName;
        std::string fError;
    };
    Module("bad", "this is not lua");
    Module("throws", "error('at load')");
    // The backslash name is escaped twice: the C++ literal holds two backslashes, Lua's string
    // reading leaves one, and the message shows that one.
    const Case cases[] = {
        {"bad", "error: 1: tbrequire 'bad' failed to load lua. bad.lua:1: syntax error near 'is'"},
        {"throws", "error: 1: tbrequire 'throws' failed to load bytecode (lua_pcall): throws.lua:1: at load"},
        {"nope", "error: 1: tbrequire 'nope' failed: " + (fFolder / "nope.lua").string() + " could not be read"},
        {"../x", "error: 1: tbrequire '../x' refused"},
        {"a/b", "error: 1: tbrequire 'a/b' refused"},
        {"a\\\\b", "error: 1: tbrequire 'a\\b' refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        const std::string out = Run(std::string("tbrequire('") + c.fName + "')");
        // Just the beginning is compared, so text following the expected message does not matter.
        EXPECT_EQ(out.substr(0, c.fError.size()), c.fError) << out;
    }
    // Nothing that failed on its first load is kept: a mended file is read again.
    EXPECT_EQ(Info(), "");
    Module("bad", "bad = 'mended'");
    EXPECT_EQ(Run("tbrequire('bad') return bad"), "mended");
}

TEST_F(LuaCacheTest, AKeptModuleThatFailsLaterFailsUntilFlushed)
{
    // The first load succeeds because fail is nil, so the module is kept. The later error is then
    // recorded against a kept entry.
    Module("flaky", "if fail then error('later') end seen = true");
    EXPECT_EQ(Run("tbrequire('flaky') return tostring(seen)"), "true");
    const std::string failure = "error: 1: tbrequire 'flaky' failed to load bytecode (lua_pcall): flaky.lua:1: later";
    EXPECT_EQ(Run("fail = true tbrequire('flaky')"), failure);
    // Here fail is nil again and the body would succeed. The recorded error is answered instead,
    // until the flush.
    EXPECT_EQ(Run("tbrequire('flaky') return tostring(seen)"), failure);
    EXPECT_EQ(Info(), "flaky=tbrequire 'flaky' failed to load bytecode (lua_pcall): flaky.lua:1: later;");
    fCache->Flush();
    EXPECT_EQ(Run("tbrequire('flaky') return tostring(seen)"), "true");
}

// The project's pass over its custom fields starts from the module files as they are now.
TEST_F(LuaCacheTest, APassOverTheCustomFieldsReadsEditedModulesAgain)
{
    Module("mod", "count = 1");
    EXPECT_EQ(Run("tbrequire('mod') return count"), "1");
    EXPECT_EQ(Info(), "mod=;");
    Module("mod", "count = 2");
    EXPECT_EQ(Run("tbrequire('mod') return count"), "1") << "kept until the next pass";

    TBRefCountedPtr<ITBFieldDefinition> label(Utils<ITBClassFactory>()->NewFieldDefinition(), kTrue);
    label->SetName(PMString("Label"));
    label->SetIsCustomField(kTrue);
    label->SetCustomFieldContent(PMString("'x'"));
    ASSERT_EQ(fProject->AddCustomField(label.get()), 0);
    // The field's content is a plain Lua string that requires no module, so nothing refills the
    // cache during the pass and the next Run reads the edited file.
    fProject->CreateFormattedContentForCustomFields(kFalse, kTrue, kFalse, 0);
    EXPECT_EQ(Info(), "");
    EXPECT_EQ(Run("tbrequire('mod') return count"), "2");
}

// The data source's diagnostics list what the cache keeps, failed modules with their reason.
TEST_F(LuaCacheTest, DiagnosticDataListsTheKeptModules)
{
    Module("good", "ok = true");
    Module("flaky", "if fail then error('later') end");
    // The script returns the number of menu entries, a colon, then name=error; for each kept
    // module.
    const std::string list = "local d = DATASOURCE.get():diagnosticdata() local out = #d.luamenu .. ':' "
                             "for _, m in ipairs(d.luacache) do out = out .. m.name .. '=' .. m.error .. ';' end "
                             "return out";
    EXPECT_EQ(Run(list), "0:");
    // The flaky module loads well once before fail is set, so it is kept, and pcall lets the
    // script go on after its second load. It is listed before good although it was loaded after
    // it.
    EXPECT_EQ(Run("tbrequire('good') tbrequire('flaky') fail = true pcall(tbrequire, 'flaky') " + list),
              "0:flaky=tbrequire 'flaky' failed to load bytecode (lua_pcall): flaky.lua:1: later;good=;");
}

}  // namespace
