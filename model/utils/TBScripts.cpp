#include "TBScripts.h"

#include "ITBFileUtils.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "TBError.h"
#include "TBID.h"
#include "TBUntranslatable.h"

#include "base/AFile.h"
#include "base/FileUtils.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/IK2ServiceRegistry.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptArgs.h"
#include "scripting/IScriptLabel.h"
#include "scripting/IScriptManager.h"
#include "scripting/IScriptPreferences.h"
#include "scripting/IScriptRequestData.h"
#include "scripting/IScriptRunner.h"
#include "scripting/IScriptUtils.h"
#include "scripting/RunScriptParams.h"
#include "scripting/ScriptInfo.h"
#include "scripting/ScriptObject.h"
#include "scripting/ScriptingIDs.h"
#include "session/ISession.h"

namespace {

// The script-event keys a script reports its outcome under.
constexpr const char* kErrorIdKey = "errorId";
constexpr const char* kErrorMessageKey = "errorMessage";
constexpr const char* kDataSourceKey = "datasource";
constexpr const char* kIdKey = "id";
constexpr const char* kTestScriptName = "test.jsx";
constexpr const char* kStartupScriptExtension = "jsx";

// The host's script arguments put aside for the length of one run, whatever its outcome.
class ScriptArgsScope {
public:
    explicit ScriptArgsScope(IScriptArgs* args) : fArgs(args)
    {
        if (fArgs) fArgs->Save();
    }
    ~ScriptArgsScope()
    {
        if (fArgs) fArgs->Restore();
    }
    ScriptArgsScope(const ScriptArgsScope&) = delete;
    ScriptArgsScope& operator=(const ScriptArgsScope&) = delete;

    void Set(const PMString& name, const PMString& value)
    {
        if (fArgs) fArgs->Set(name, value);
    }

private:
    IScriptArgs* fArgs;
};

// The runner for `file` that says it can run it now, or null.
IScriptRunner* QueryRunnerFor(const IDFile& file)
{
    Utils<IScriptUtils> scriptUtils;
    if (!scriptUtils) return nullptr;
    InterfacePtr<IScriptRunner> runner(scriptUtils->QueryScriptRunner(file));
    if (!runner || !runner->CanHandleFile(file)) return nullptr;
    return runner.forget();
}

TBScriptEventResult FileNotFound(const IDFile& script)
{
    return TBScriptEventResult(kTBFileNotFoundErr,
                               TBError(kTBFileNotFoundErr, FileUtils::SysFileToPMString(script)).GetErrorText());
}

// A failing script must not fail the command around it: its failure travels in the result.
void ClearGlobalError()
{
    if (ErrorUtils::PMGetGlobalErrorCode() != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

// Step 6 of a run: what a script that ended normally reported through its arguments.
void ReadReportedError(const IScriptArgs* args, TBScriptEventResult& result)
{
    if (!args || !args->IsDefined(kErrorIdKey)) return;
    bool notANumber = false;
    const int32 id = args->Get(kErrorIdKey).GetAsNumber(&notANumber);
    result.fCode = notANumber || id == 0 ? kFailure : id;
    if (args->IsDefined(kErrorMessageKey)) result.fMessage = Untranslatable(args->Get(kErrorMessageKey));
}

bool HasStartupScriptExtension(const IDFile& file)
{
    PMString extension;
    FileUtils::GetExtension(file, extension);
    extension.ToLower();
    return extension == PMString(kStartupScriptExtension);
}

// The script manager of the JavaScript engine and an engine context from its preferences.
ErrorCode SetLabel(const InterfacePtr<IScript>& script, const PMString& key, const PMString& value)
{
    const ScriptObject object(script);
    Utils<IScriptUtils> scriptUtils;
    if (!scriptUtils) return kFailure;
    InterfacePtr<IScriptManager> manager(scriptUtils->QueryScriptManager(kJavaScriptManagerBoss));
    if (!manager) return kFailure;
    InterfacePtr<IScriptPreferences> preferences(manager, IID_ISCRIPTPREFERENCES);
    if (!preferences) return kFailure;
    const ScriptInfo::EngineContext context(manager, preferences->GetFormatIdentifier(), preferences->GetLocale());
    return scriptUtils->SetScriptLabel(object, context, key, value);
}

}  // namespace

TBScriptEventResult TBScripts::RunScript(const IDFile& script, const ScriptArgs* arguments, int16 showErrorAlert,
                                         int16 invokeDebugger)
{
    try {
        if (!AFile(script).Exists()) return FileNotFound(script);
        InterfacePtr<IScriptRunner> runner(QueryRunnerFor(script));
        if (!runner) return FileNotFound(script);

        Utils<IScriptArgs> args;
        TBScriptEventResult result;
        {
            ScriptArgsScope scope(args.get());
            if (arguments)
                for (const TBScriptArg& argument : *arguments) scope.Set(argument.fName, argument.fValue);

            RunScriptParams params;
            params.SetShowErrorAlert(showErrorAlert);
            params.SetInvokeDebugger(invokeDebugger);
            result.fCode = runner->RunFile(script, params);
            if (result.fCode == kSuccess)
                ReadReportedError(args.get(), result);
            else
                result.fMessage = params.GetErrorMessage();
            ClearGlobalError();
        }
        return result;
    } catch (const TBError& error) {
        ClearGlobalError();
        return TBScriptEventResult(error.GetErrorCode(), error.GetErrorText());
    }
}

void TBScripts::ExecuteAllScriptsInFolder(IDFile& folder)
{
    Utils<ITBFileUtils> fileUtils;
    K2Vector<IDFile> files;
    if (!fileUtils || !fileUtils->GetFileList(folder, files, kTrue, kTrue)) return;
    for (const IDFile& file : files) {
        if (!HasStartupScriptExtension(file)) continue;
        RunScript(file, nullptr, kTrue, kFalse);
    }
}

ErrorCode TBScripts::RunScriptTest(ITBProject* project, UIDRef& item)
{
    try {
        if (!project) throw TBError(__FILE__, __LINE__);
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        Utils<ITBFileUtils> fileUtils;
        if (!manager || !fileUtils) throw TBError(__FILE__, __LINE__);

        const PMString projectName = project->GetProjectName();
        PMString path;
        manager->GetPathToFolder(projectName, ITBProjectManager::eScriptsFolder, &path, nullptr);
        fileUtils->BuildPath(kTestScriptName, path);
        const IDFile script = FileUtils::PMStringToSysFile(path);
        if (!AFile(script).Exists()) throw TBError(kTBFileNotFoundErr, path, kTrue);

        InterfacePtr<IScriptRunner> runner(QueryRunnerFor(script));
        if (!runner) throw TBError(kTBFileNotFoundErr, path, kTrue);

        Utils<IScriptArgs> args;
        RunScriptParams params;
        ErrorCode ran = kSuccess;
        {
            ScriptArgsScope scope(args.get());
            scope.Set(kDataSourceKey, projectName);
            PMString id;
            id.AppendNumber(static_cast<int64>(item.GetUID().Get()));
            scope.Set(kIdKey, id);
            ran = runner->RunFile(script, params);
            ClearGlobalError();
        }
        // A failed run is no passed test, even when the runner kept an answer from before it
        // failed; its own code says why.
        if (ran != kSuccess) throw TBError(ran, params.GetErrorMessage(), kTrue);
        InterfacePtr<IScriptRequestData> answer(params.QueryScriptRequestData());
        if (!answer) throw TBError(kFailure, params.GetErrorMessage(), kTrue);
        return kSuccess;
    } catch (const TBError& error) {
        return error.GetErrorCode();
    }
}

ErrorCode TBScripts::SetScriptLabel(InterfacePtr<IScript> script, const PMString& key, const PMString& value)
{
    return SetLabel(script, key, value);
}

ErrorCode TBScripts::SetScriptLabel(InterfacePtr<IScript> script, const PMString& value)
{
    return SetLabel(script, IScriptLabel::kDefaultScriptLabelKey, value);
}

int32 TBScripts::GetScriptUserInteractionLevel()
{
    InterfacePtr<IK2ServiceRegistry> registry(GetExecutionContextSession(), IID_IK2SERVICEREGISTRY);
    const int32 providers = registry ? registry->GetServiceProviderCount(kScriptManagerService) : 0;
    for (int32 i = 0; i < providers; ++i) {
        InterfacePtr<IK2ServiceProvider> provider(registry->QueryNthServiceProvider(kScriptManagerService, i));
        InterfacePtr<IScriptManager> manager(provider, IID_ISCRIPTMANAGER);
        if (!manager || !manager->IsAvailable()) continue;
        for (int32 e = 0; e < manager->GetEngineCount(); ++e) {
            InterfacePtr<IPMUnknown> engine(manager->QueryNthEngine(e));
            InterfacePtr<IScriptPreferences> preferences(engine, IID_ISCRIPTPREFERENCES);
            if (preferences) return preferences->GetUserInteractionLevel();
        }
    }
    return kInteractWithAll;
}
