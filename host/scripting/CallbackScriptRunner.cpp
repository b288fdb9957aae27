/*
 * Runs a script whose path is mapped in ScriptCallbacks and brings the callback's result into the
 * form ScriptRunOutcome gives the other outcomes.
 */
#include "scripting/IScriptRunner.h"

#include "ScriptRunOutcome.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "scripting/RunScriptParams.h"
#include "scripting/ScriptCallbacks.h"

namespace {

// Runs the callback mapped to a path. It claims no extension: the script utilities ask it
// first, by path.
class CallbackScriptRunner : public CPMUnknown<IScriptRunner> {
public:
    explicit CallbackScriptRunner(IPMUnknown* boss) : CPMUnknown<IScriptRunner>(boss) {}

    void GetFileExtensions(K2Vector<PMString>&) const override {}
    bool16 CanHandleFile(const IDFile& file) const override { return ScriptCallbacks::IsMapped(file); }

    ErrorCode RunFile(const IDFile& file, RunScriptParams& params) override
    {
        // Checked here as well, since RunFile can be called without CanHandleFile.
        if (!ScriptCallbacks::IsMapped(file))
            return ScriptRunOutcome::Failed(params, kFailure, PMString("No callback runs this script."), 0, true);
        const ErrorCode result = ScriptCallbacks::Run(file, params);
        if (result != kSuccess) {
            // The message is taken from params when the callback left an error there; a bare error
            // code goes on with an empty message.
            const PMString message = params.GetErrorCode() != kSuccess ? params.GetErrorMessage() : PMString();
            return ScriptRunOutcome::Failed(params, result, message, params.GetErrorLine(), true);
        }
        // Request data the callback left is kept as its answer; otherwise success is recorded with
        // an empty value.
        InterfacePtr<IScriptRequestData> answered(params.QueryScriptRequestData());
        return answered ? kSuccess : ScriptRunOutcome::Succeeded(params, {});
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(CallbackScriptRunner, kCallbackScriptRunnerImpl)
