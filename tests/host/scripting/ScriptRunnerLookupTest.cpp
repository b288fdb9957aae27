// Finding the runner of a script file (callbacks by path, engines by extension), and the
// script managers with their engines and preferences.

#include "ScriptingTestFixture.h"

#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/ServiceRegistry.h"
#include "scripting/IScriptManager.h"
#include "scripting/IScriptPreferences.h"
#include "scripting/IScriptRequestData.h"
#include "scripting/ScriptCallbacks.h"
#include "scripting/ScriptingIDs.h"

#include <vector>

namespace {

using ScriptRunnerLookupTest = ScriptingTest;

// The lookup needs only the path: none of these files is written, so the extension alone decides
// whether a runner is found.
TEST_F(ScriptRunnerLookupTest, EnginesAreFoundByExtensionInAnyLetterCase)
{
    struct Case {
        const char* fName;
        bool fHasRunner;
    };
    const Case cases[] = {
        {"a.jsx", true}, {"B.JSX", true}, {"c.JsX", true}, {"d.lua", false}, {"e.txt", false}, {"no extension", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        InterfacePtr<IScriptRunner> runner(Utils<IScriptUtils>()->QueryScriptRunner(IDFile(fSandbox / c.fName)));
        EXPECT_EQ(runner != nullptr, c.fHasRunner);
    }
}

// A mapping wins over the extension. "event.lua" has no engine and is never written, while
// "event.jsx" has one and holds a script that throws, so success for both shows that the callbacks
// ran.
TEST_F(ScriptRunnerLookupTest, AMappedPathRunsItsCallbackWhateverItsExtension)
{
    const IDFile lua(fSandbox / "event.lua");
    const IDFile jsx = WriteScript("event.jsx", "throw new Error('the engine must not run');");
    std::vector<std::string> ran;
    // The suffix records that the debugger flag set by the caller reached the callback through the
    // params.
    auto record = [&ran](const IDFile& script, RunScriptParams& params) {
        ran.push_back(script.GetFileNameString() + (params.GetInvokeDebugger() ? " debug" : ""));
        return kSuccess;
    };
    ScriptCallbacks::Map(lua, record);
    ScriptCallbacks::Map(jsx, record);

    for (const IDFile& file : {lua, jsx}) {
        InterfacePtr<IScriptRunner> runner(Utils<IScriptUtils>()->QueryScriptRunner(file));
        ASSERT_TRUE(runner);
        EXPECT_TRUE(runner->CanHandleFile(file)) << "mapped, though no file is there";
        // Fresh params for each file keep the first run's request data from satisfying the check
        // on the second.
        RunScriptParams params;
        params.SetInvokeDebugger(kTrue);
        EXPECT_EQ(runner->RunFile(file, params), kSuccess);
        InterfacePtr<IScriptRequestData> answer(params.QueryScriptRequestData());
        ASSERT_TRUE(answer) << "a callback that succeeds leaves (empty) request data";
        EXPECT_EQ(answer->GetReturnDataCount(), 0);
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"event.lua debug", "event.jsx debug"}));

    // Mapping the same path again replaces the recording callback.
    ScriptCallbacks::Map(lua, [](const IDFile&, RunScriptParams& params) {
        params.SetScriptError(7, PMString("callback failed"), 4);
        return 7;
    });
    RunScriptParams failed;
    // The callback's code comes back unchanged and the line stays in the params. Code and text
    // also land in the global error state, which is why that is reset afterwards.
    EXPECT_EQ(Run(lua, failed), 7);
    EXPECT_EQ(failed.GetErrorLine(), 4);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), 7);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorString().GetUTF8String(), "callback failed");
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);

    // Without its mapping the path is left to the lookup by extension, which finds nothing for it.
    ScriptCallbacks::Unmap(lua);
    InterfacePtr<IScriptRunner> none(Utils<IScriptUtils>()->QueryScriptRunner(lua));
    EXPECT_FALSE(none) << "no engine runs \".lua\" in the host";
}

// Checks which managers are registered, then the engine's identity and how long its settings last.
// The interaction level is changed through one reference and read back through a manager and an
// engine queried anew, so an engine made afresh for each query would fail here.
TEST_F(ScriptRunnerLookupTest, TheJavaScriptManagerHasOneEngineWithPreferences)
{
    ServiceRegistry& registry = ServiceRegistry::Get();
    // JavaScript, and the manager whose engine contexts get the object model's description.
    ASSERT_EQ(registry.GetServiceProviderCount(kScriptManagerService), 2);
    EXPECT_EQ(registry.GetNthServiceProviderID(kScriptManagerService, 0), kJavaScriptManagerBoss);

    InterfacePtr<IScriptManager> manager(Utils<IScriptUtils>()->QueryScriptManager(kJavaScriptManagerBoss));
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->IsAvailable());
    EXPECT_EQ(manager->GetName(), PMString("JavaScript"));
    EXPECT_EQ(manager->Install(), kSuccess);
    EXPECT_EQ(manager->GetLanguageEnumerator(), 0);
    ASSERT_EQ(manager->GetEngineCount(), 1);
    InterfacePtr<IPMUnknown> engine(manager->QueryNthEngine(0));
    InterfacePtr<IPMUnknown> defaultEngine(manager->QueryDefaultEngine());
    // Pointers are compared, so the default engine must be the very object at index 0.
    EXPECT_EQ(engine.get(), defaultEngine.get());
    // Indexes start at 0, so 1 is already past the single engine and yields null.
    InterfacePtr<IPMUnknown> beyond(manager->QueryNthEngine(1));
    EXPECT_FALSE(beyond);

    InterfacePtr<IScriptPreferences> engineSettings(engine, IID_ISCRIPTPREFERENCES);
    InterfacePtr<IScriptPreferences> managerSettings(manager, IID_ISCRIPTPREFERENCES);
    ASSERT_TRUE(engineSettings && managerSettings);
    EXPECT_EQ(engineSettings->GetUserInteractionLevel(), kInteractWithAll);
    engineSettings->SetUserInteractionLevel(kNeverInteract);
    InterfacePtr<IScriptManager> again(Utils<IScriptUtils>()->QueryScriptManager(kJavaScriptManagerBoss));
    InterfacePtr<IPMUnknown> sameEngine(again->QueryDefaultEngine());
    InterfacePtr<IScriptPreferences> kept(sameEngine, IID_ISCRIPTPREFERENCES);
    EXPECT_EQ(kept->GetUserInteractionLevel(), kNeverInteract) << "the manager and its engine live as long as the host";
    EXPECT_EQ(managerSettings->GetLocale(), PMString("en_US"));

    // An ID with no script manager behind it gives null, not some default manager.
    InterfacePtr<IScriptManager> unknown(Utils<IScriptUtils>()->QueryScriptManager(ClassID(0x15F02)));
    EXPECT_FALSE(unknown);
}

}  // namespace
