/*
 * Finds the runner for a script file, the manager for a class and the provider for a property by
 * way of the service registry, and sets labels on scriptable objects. The Query methods hand a
 * reference over to the caller, who must release it. A label change on an object in a database
 * runs as a command; on other objects it goes straight to the label interface.
 */
#include "scripting/IScriptUtils.h"

#include "base/FileUtils.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ServiceRegistry.h"
#include "scripting/IScriptLabel.h"
#include "scripting/IScriptManager.h"
#include "scripting/IScriptProvider.h"
#include "scripting/IScriptRunner.h"
#include "scripting/ISetScriptLabelCmdData.h"
#include "scripting/ScriptCallbacks.h"
#include "scripting/ScriptObject.h"

namespace {

bool NamesExtension(const IScriptRunner* runner, const PMString& extension)
{
    K2Vector<PMString> extensions;
    runner->GetFileExtensions(extensions);
    for (const PMString& candidate : extensions)
        if (candidate.IsEqual(extension, false)) return true;
    return false;
}

// Makes a new runner object at each call for a mapped file, and answers null for any other so that
// the search by extension goes on.
IScriptRunner* QueryCallbackRunner(const IDFile& file)
{
    if (!ScriptCallbacks::IsMapped(file)) return nullptr;
    return static_cast<IScriptRunner*>(CreateObject(kCallbackScriptRunnerBoss, IID_ISCRIPTRUNNER));
}

class ScriptUtils : public CPMUnknown<IScriptUtils> {
public:
    explicit ScriptUtils(IPMUnknown* boss) : CPMUnknown<IScriptUtils>(boss) {}

    IScriptRunner* QueryScriptRunner(const IDFile& file) const override
    {
        // Callbacks come before the extension test, so a mapped file needs no extension and takes
        // precedence over a registered runner.
        if (IScriptRunner* callback = QueryCallbackRunner(file)) return callback;
        PMString extension;
        FileUtils::GetExtension(file, extension);
        if (extension.IsEmpty()) return nullptr;
        ServiceRegistry& registry = ServiceRegistry::Get();
        const int32 count = registry.GetServiceProviderCount(kScriptManagerService);
        for (int32 i = 0; i < count; ++i) {
            InterfacePtr<IK2ServiceProvider> provider(registry.QueryNthServiceProvider(kScriptManagerService, i));
            // Services of this kind need not run files: kScriptDOMManagerBoss is listed without a
            // runner interface, so the null test below passes over such a provider.
            InterfacePtr<IScriptRunner> runner(provider, IID_ISCRIPTRUNNER);
            // The first provider in registry order that names the extension wins. Without forget
            // the smart pointer would release the runner on return.
            if (runner && NamesExtension(runner, extension)) return runner.forget();
        }
        return nullptr;
    }

    IScriptManager* QueryScriptManager(ClassID managerClass) const override
    {
        InterfacePtr<IK2ServiceProvider> provider(
            ServiceRegistry::Get().QueryServiceProviderByClassID(kScriptManagerService, managerClass));
        InterfacePtr<IScriptManager> manager(provider, IID_ISCRIPTMANAGER);
        return manager.forget();
    }

    // Labels read the same in every language, so the context is only checked, not used.
    ErrorCode SetScriptLabel(const ScriptObject& object, const ScriptInfo::EngineContext& context, const PMString& key,
                             const PMString& value) const override
    {
        // An error that is already pending stops the call before anything changes, and its code is
        // the answer.
        if (const ErrorCode pending = ErrorUtils::PMGetGlobalErrorCode(); pending != kSuccess) return pending;
        if (!context.GetManager()) return kFailure;
        InterfacePtr<IScriptLabel> label(object.GetScript(), IID_ISCRIPTLABEL);
        if (!label) return kFailure;

        const UIDRef item = object.GetUIDRef();
        if (!item.GetDataBase()) {
            // An object outside any database has no history to join.
            label->SetTag(key, value);
            return kSuccess;
        }
        // The command and its data are two interfaces of one object, so data set here is what the
        // command finds when it queries itself.
        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetScriptLabelCmdBoss));
        InterfacePtr<ISetScriptLabelCmdData> data(command, IID_ISETSCRIPTLABELCMDDATA);
        if (!command || !data) return kFailure;
        data->Set(key, value);
        command->SetItemList(UIDList(item));
        const ErrorCode result = CmdUtils::ProcessCommand(command);
        // The failure goes back as the return value, so the global code is cleared. Left set, it
        // would make the next SetScriptLabel call stop at its check for a pending error.
        if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return result;
    }

    ErrorCode AccessProperty(IScript* object, ScriptID property, IScriptRequestData* request) const override
    {
        // Both pointers are tested once here, because they go to the providers as they are.
        if (!object || !request) return kFailure;
        ServiceRegistry& registry = ServiceRegistry::Get();
        const int32 count = registry.GetServiceProviderCount(kScriptProviderService);
        for (int32 i = 0; i < count; ++i) {
            InterfacePtr<IK2ServiceProvider> service(registry.QueryNthServiceProvider(kScriptProviderService, i));
            InterfacePtr<IScriptProvider> provider(service, IID_ISCRIPTPROVIDER);
            if (!provider) continue;
            // The three calls run in this order on each provider asked, even on one that turns out
            // not to know the property.
            provider->PreAccessProperty(property, request, object);
            const ErrorCode result = provider->AccessProperty(property, request, object);
            const ErrorCode post = provider->PostAccessProperty(property, request, object);
            // Not found is the one code that moves the search on to the next provider, and the
            // result of the post call is then dropped.
            if (result == kScriptPropertyNotFoundErr) continue;
            // An error of the access itself hides one of the post call. When the access succeeds,
            // the post code is the answer: kSuccess followed by kFailure returns kFailure.
            return result != kSuccess ? result : post;
        }
        return kScriptPropertyNotFoundErr;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(ScriptUtils, kScriptUtilsImpl)
