#include "scripting/IScriptRunner.h"

#include "DuktapeText.h"
#include "JavaScriptObjects.h"
#include "ScriptRunOutcome.h"

#include "base/AFile.h"
#include "base/FileUtils.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptArgs.h"
#include "scripting/IScriptManager.h"
#include "scripting/IScriptPreferences.h"
#include "scripting/RunScriptParams.h"
#include "scripting/ScriptRunContext.h"

#include <duktape.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

namespace {

// ".js" too: editors and users name plain JavaScript files so.
constexpr const char* kExtensions[] = {"jsx", "js"};

// Only uncaught errors outside a protected call end here, and every call below is
// protected: reaching it is a fault of this file.
void FatalHandler(void*, const char* message)
{
    std::fprintf(stderr, "JavaScript engine: fatal error: %s\n", message ? message : "?");
    std::abort();
}

// One heap per run: no state of one script reaches the next.
class Heap {
public:
    Heap() : fContext(duk_create_heap(nullptr, nullptr, nullptr, nullptr, &FatalHandler)) {}
    ~Heap()
    {
        if (fContext) duk_destroy_heap(fContext);
    }
    Heap(const Heap&) = delete;
    Heap& operator=(const Heap&) = delete;
    duk_context* Get() const { return fContext; }

private:
    duk_context* fContext;
};

using DuktapeText::PushString;
using DuktapeText::StringAt;

// app.scriptArgs.get(name): the argument's value, "" when it is not defined.
duk_ret_t ScriptArgsGet(duk_context* ctx)
{
    const PMString name = StringAt(ctx, 0);
    Utils<IScriptArgs> args;
    PushString(ctx, args ? args->Get(name) : PMString());
    return 1;
}

// app.scriptArgs.set(name, value): the value as text.
duk_ret_t ScriptArgsSet(duk_context* ctx)
{
    const PMString name = StringAt(ctx, 0);
    const PMString value = StringAt(ctx, 1);
    if (Utils<IScriptArgs> args; args) args->Set(name, value);
    return 0;
}

duk_ret_t ScriptArgsIsDefined(duk_context* ctx)
{
    const PMString name = StringAt(ctx, 0);
    Utils<IScriptArgs> args;
    duk_push_boolean(ctx, args && args->IsDefined(name));
    return 1;
}

void PutFunction(duk_context* ctx, const char* name, duk_c_function function, duk_idx_t argumentCount)
{
    duk_push_c_function(ctx, function, argumentCount);
    duk_put_prop_string(ctx, -2, name);
}

// The application object scripts see: app.scriptArgs with get, set and isDefined.
void PushApplicationObject(duk_context* ctx)
{
    duk_push_global_object(ctx);
    duk_push_object(ctx);
    duk_push_object(ctx);
    PutFunction(ctx, "get", &ScriptArgsGet, 1);
    PutFunction(ctx, "set", &ScriptArgsSet, 2);
    PutFunction(ctx, "isDefined", &ScriptArgsIsDefined, 1);
    duk_put_prop_string(ctx, -2, "scriptArgs");
    duk_put_prop_string(ctx, -2, "app");
    duk_pop(ctx);
}

// The value a script ended with; undefined answers nothing.
std::vector<ScriptData> CompletionValue(duk_context* ctx)
{
    if (duk_is_undefined(ctx, -1)) return {};
    if (duk_is_null(ctx, -1)) return {ScriptData()};
    if (duk_is_boolean(ctx, -1)) return {ScriptData::Boolean(duk_get_boolean(ctx, -1) != 0)};
    if (duk_is_number(ctx, -1)) {
        const double number = duk_get_number(ctx, -1);
        const bool integral = std::isfinite(number) && std::trunc(number) == number &&
                              number >= std::numeric_limits<int32>::min() &&
                              number <= std::numeric_limits<int32>::max();
        return {integral ? ScriptData::Int32(static_cast<int32>(number)) : ScriptData::Double(number)};
    }
    return {ScriptData::String(StringAt(ctx, -1))};
}

// The error on top of the stack: its text ("Error: boom") and the script line it names.
int32 ErrorLine(duk_context* ctx)
{
    if (!duk_is_error(ctx, -1)) return 0;
    duk_get_prop_string(ctx, -1, "lineNumber");
    const int32 line = duk_is_number(ctx, -1) ? static_cast<int32>(duk_get_int(ctx, -1)) : 0;
    duk_pop(ctx);
    return line;
}

PMString ErrorMessage(const IDFile& file, const PMString& text, int32 line)
{
    PMString message(file.GetFileNameString());
    if (line > 0) {
        message.Append(", line ");
        message.AppendNumber(line);
    }
    message.Append(": ");
    message.Append(text);
    message.SetTranslatable(kFalse);
    return message;
}

bool HasOurExtension(const IDFile& file)
{
    PMString extension;
    FileUtils::GetExtension(file, extension);
    for (const char* ours : kExtensions)
        if (extension.IsEqual(PMString(ours), false)) return true;
    return false;
}

bool ReadSource(const IDFile& file, std::string& source)
{
    std::ifstream in(file.GetPath(), std::ios::binary);
    if (!in) return false;
    source.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    // Editors write a byte-order mark before UTF-8 text; to the engine it is no character.
    if (source.rfind("\xEF\xBB\xBF", 0) == 0) source.erase(0, 3);
    // Through UTF-16, so that characters beyond the first plane reach the engine as pairs.
    source = DuktapeText::ToCesu8(DuktapeText::FromCesu8(source));
    return true;
}

class JavaScriptRunner : public CPMUnknown<IScriptRunner> {
public:
    explicit JavaScriptRunner(IPMUnknown* boss) : CPMUnknown<IScriptRunner>(boss) {}

    void GetFileExtensions(K2Vector<PMString>& extensions) const override
    {
        for (const char* ours : kExtensions) extensions.push_back(PMString(ours, PMString::kDontTranslateDuringCall));
    }

    bool16 CanHandleFile(const IDFile& file) const override
    {
        const AFile entry(file);
        return HasOurExtension(file) && entry.Exists() && !entry.IsDirectory() ? kTrue : kFalse;
    }

    ErrorCode RunFile(const IDFile& file, RunScriptParams& params) override
    {
        const bool mayAskUser = MayAskUser();
        std::string source;
        if (!HasOurExtension(file) || !ReadSource(file, source))
            return ScriptRunOutcome::Failed(params, kFailure, ErrorMessage(file, "the script cannot be read", 0), 0,
                                            mayAskUser);

        Heap heap;
        duk_context* ctx = heap.Get();
        if (!ctx)
            return ScriptRunOutcome::Failed(params, kFailure, ErrorMessage(file, "no engine could be made", 0), 0,
                                            mayAskUser);
        PushApplicationObject(ctx);
        JavaScriptObjects::Install(ctx);
        // Paths the script names are taken from its own folder.
        const ScriptRunContext::Scope running(file);

        duk_push_lstring(ctx, source.data(), source.size());
        duk_push_string(ctx, file.GetFileNameString().c_str());
        if (duk_pcompile(ctx, 0) != 0 || duk_pcall(ctx, 0) != 0) {
            const int32 line = ErrorLine(ctx);
            return ScriptRunOutcome::Failed(params, kScriptErrorCode, ErrorMessage(file, StringAt(ctx, -1), line), line,
                                            mayAskUser);
        }
        return ScriptRunOutcome::Succeeded(params, CompletionValue(ctx));
    }

private:
    // The engine's preferences decide whether a failing script may stop for the user.
    bool MayAskUser() const
    {
        InterfacePtr<IScriptManager> manager(this, IID_ISCRIPTMANAGER);
        InterfacePtr<IPMUnknown> engine(manager ? manager->QueryDefaultEngine() : nullptr);
        InterfacePtr<IScriptPreferences> preferences(engine, IID_ISCRIPTPREFERENCES);
        return !preferences || preferences->GetUserInteractionLevel() != kNeverInteract;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(JavaScriptRunner, kJavaScriptRunnerImpl)
