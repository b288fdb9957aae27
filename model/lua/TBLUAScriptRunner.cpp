#include "TBLUAScriptRunner.h"

#include "TBLUACancellableRun.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAScriptOutput.h"

#include "TBID.h"
#include "TBStringUtils.h"
#include "TBUntranslatable.h"

#include "base/FileUtils.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "scripting/RunScriptParams.h"
#include "scripting/ScriptRunContext.h"
#include "user/CAlert.h"

#include <lua.hpp>

#include <cctype>
#include <optional>
#include <string>

namespace TBLUAScriptRunnerParts {
namespace {

// The icon of Lua files in the script panel lives with the user-interface plug-in.
constexpr PluginID kScriptIconPlugin{0x8CC00};
constexpr RsrcID kScriptIconResource{20175};

bool EndsWithLuaExtension(const IDFile& file)
{
    std::string path = file.GetPathString();
    for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".lua") == 0;
}

PMString Translated(const char* key)
{
    PMString text(key);
    text.Translate();
    return Untranslatable(text);
}

// "2: boom\n\n<excerpt>" as the line and the message without the excerpt.
int32 SplitErrorLine(const PMString& error, std::string& message)
{
    message = error.GetUTF8String();
    if (const size_t excerpt = message.find("\n\n"); excerpt != std::string::npos) message.erase(excerpt);
    size_t digits = 0;
    while (digits < message.size() && std::isdigit(static_cast<unsigned char>(message[digits]))) ++digits;
    if (digits == 0 || digits > 9 || message.compare(digits, 2, ": ") != 0) return 0;
    const int32 line = std::stoi(message.substr(0, digits));
    message.erase(0, digits + 2);
    return line;
}

PMString ErrorForCaller(const IDFile* file, int32 line, const std::string& message)
{
    std::string text = file ? file->GetFileNameString() : std::string("script");
    if (line > 0) text += ", line " + std::to_string(line);
    text += ": " + message;
    PMString shown;
    shown.SetUTF8String(text);
    return Untranslatable(shown);
}

}  // namespace
}  // namespace TBLUAScriptRunnerParts

using namespace TBLUAScriptRunnerParts;

TBLUAScriptRunner::TBLUAScriptRunner(IPMUnknown* boss) : CPMUnknown<IScriptRunner>(boss) {}

TBLUAScriptRunner::~TBLUAScriptRunner() = default;

void TBLUAScriptRunner::GetFileExtensions(K2Vector<PMString>& extensions) const
{
    extensions.push_back(PMString("lua", PMString::kDontTranslateDuringCall));
}

bool16 TBLUAScriptRunner::CanHandleFile(const IDFile& file) const
{
    return EndsWithLuaExtension(file) ? kTrue : kFalse;
}

ScriptFileIcon TBLUAScriptRunner::GetFileIcon(const IDFile&) const
{
    return ScriptFileIcon{kScriptIconPlugin, kScriptIconResource};
}

void TBLUAScriptRunner::Init()
{
    if (!fProcessor) fProcessor = std::make_unique<TBLUACommandProcessor>(TBLUACommandProcessor::kAllCommands);
}

ErrorCode TBLUAScriptRunner::RunFile(const IDFile& file, RunScriptParams& params)
{
    if (!EndsWithLuaExtension(file)) return kFailure;
    return Run(&file, PMString(), params);
}

ErrorCode TBLUAScriptRunner::RunScript(const PMString& script, RunScriptParams& params)
{
    return Run(nullptr, script, params);
}

ErrorCode TBLUAScriptRunner::Run(const IDFile* file, const PMString& script, RunScriptParams& params)
{
    Init();
    if (!fProcessor) return kFailure;

    PMString error;
    error.SetTranslatable(kFalse);
    int16 outcome = 0;
    fRunning = kTrue;
    // A state of the run's own, so that nothing one script leaves in its globals reaches the
    // next. It is closed last, once nothing of the run refers to it any more.
    lua_State* state = fProcessor->New_lua_State(kFalse);
    if (!state) {
        error = Translated("0x53500kTBLUAScriptRunnerNoStateKey");
    } else {
        {
            TBLUAScriptOutput output(*fProcessor, state);
            {
                // The script runs in a thread of the state, which inherits the hook.
                TBLUACancellableRun run("0x53500kTBLUAScriptRunnerProgressKey", state);
                K2Vector<TBLUACommandProcessor::Variable> variables;
                // Paths a script file names for the host's objects are taken from its folder.
                std::optional<ScriptRunContext::Scope> running;
                if (file) running.emplace(*file);
                outcome = file ? fProcessor->RunStandAloneScript(state, *file, variables, &error)
                               : fProcessor->RunStandAloneScript(state, script, variables, &error);
            }
            output.Finish();
        }
        // A file that cannot be read gives no text of its own: the alert must not be empty.
        if (!outcome && file && error.IsEmpty()) {
            error = Translated("0x53500kTBLUAScriptRunnerUnreadableKey");
            PMString path;
            path.SetUTF8String(file->GetPathString());
            TBStringUtils::Replace(error, PMString("~1", PMString::kDontTranslateDuringCall), path);
        }
        TBLUACommandProcessor::luaClose(state);
    }
    // The console is emptied for the next run.
    fProcessor->SetResultTable(nullptr);
    fRunning = kFalse;
    if (outcome) return kSuccess;

    std::string message;
    const int32 line = SplitErrorLine(error, message);
    const PMString forCaller = ErrorForCaller(file, line, message);
    params.SetScriptError(kScriptErrorCode, forCaller, line);
    ShowError(error);
    ErrorUtils::PMSetGlobalErrorCode(kScriptErrorCode, &forCaller);
    return kScriptErrorCode;
}

void TBLUAScriptRunner::ShowError(const PMString& message)
{
    const bool16 shown = CAlert::GetShowAlerts();
    if (!shown) CAlert::SetShowAlerts(kTrue);
    CAlert::ErrorAlert(Untranslatable(message));
    CAlert::SetShowAlerts(shown);
}

REGISTER_IMPLEMENTATION(TBLUAScriptRunner, kTLUAScriptRunnerImpl)
