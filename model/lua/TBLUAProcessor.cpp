/*
 * Keeps the Lua state of one loaded script and runs the script's named functions as a data
 * provider's operations. LoadScript has to succeed first, as the calls work on the state it
 * stores. A call clears the Lua stack, has _FunctionExists leave the function there, pushes the
 * arguments and runs it through _PCALL, which throws a TBError when the script fails.
 * ProcessorGuard turns such exceptions into an error text and the result 1; CanResolveImageURI
 * answers no instead.
 */
#include "TBLUAProcessor.h"

#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecordList.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBLUADataOptions.h"
#include "TBLUARECORDSET.h"
#include "TBStringUtils.h"
#include "TBUntranslatable.h"
#include "base/IDFile.h"
#include "base/WideString.h"
#include "objectmodel/Utils.h"

#include <lua.hpp>

#include <cmath>
#include <memory>
#include <string>

namespace {

PMString ProcessorText(const char* text) { return Untranslatable(text); }

// A Lua message as text; nil when its bytes are no UTF-8.
std::unique_ptr<PMString> ProcessorMessage(lua_State* state, int index)
{
    size_t length = 0;
    const char* bytes = lua_tolstring(state, index, &length);
    // Null for a value that is neither string nor number, so a script that raises a table as its
    // error looks to the callers like text that does not convert.
    if (!bytes) return nullptr;
    return std::unique_ptr<PMString>(
        TBStringUtils::ConvertUTF8ToPMString(reinterpret_cast<const uchar*>(bytes), length));
}

// The length goes along, so a zero byte inside the text does not cut it short.
void ProcessorPushText(lua_State* state, const PMString& text)
{
    const std::string utf8 = TBStringUtils::GetUTF8String(text);
    lua_pushlstring(state, utf8.data(), utf8.size());
}

// Lua calls it for an error outside a protected call, for instance while a returned table is
// read: the operation in progress catches the TBError like any other failure.
int _panic_(lua_State* state)
{
    // Lua aborts the process when a panic function returns, so this one has to leave by throwing.
    std::string message = "error in call to Lua API";
    if (lua_isstring(state, -1)) message += std::string(" (") + lua_tostring(state, -1) + ")";
    throw TBError(1, ProcessorText(message.c_str()), kTrue);
}

// Runs one operation's steps: a TBError's message, or the fixed text of anything else,
// becomes the error text and the result 1.
template <typename Steps>
int32 ProcessorGuard(PMString& error, const char* unhandled, Steps&& steps)
{
    try {
        // A code returned by the steps passes through as it is, and `error` then stays untouched.
        return steps();
    } catch (const TBError& failure) {
        error = failure.GetErrorText();
    } catch (...) {
        error = ProcessorText(unhandled);
    }
    error.SetTranslatable(kFalse);
    return 1;
}

// The data source and record set objects a call hands the script hold their project. The
// state lives as long as the project's provider, so what the call left behind is collected
// before the call returns, whichever way it ends: left for a later collection, it would keep
// the project, and so the state itself, alive once the project closes.
struct CollectAfterCall {
    lua_State* fState;
    ~CollectAfterCall()
    {
        // Runs in a destructor so that early returns and exceptions collect as well. Only what is
        // no longer referenced from the stack or the registry can go.
        if (fState) lua_gc(fState, LUA_GCCOLLECT, 0);
    }
};

// Two options are equal when name, type and the value belonging to that type agree; the other
// value fields are not looked at.
bool ProcessorOptionsEqual(const ITBDataProvider::Option& a, const ITBDataProvider::Option& b)
{
    using Option = ITBDataProvider::Option;
    if (!(a.fName == b.fName) || a.fType != b.fType) return false;
    switch (a.fType) {
        case Option::kText:
            return a.fStringValue == b.fStringValue;
        case Option::kInteger:
            return a.fIntValue == b.fIntValue;
        case Option::kBoolean:
            // Any non-zero value is true, so 1 and 2 count as equal.
            return (a.fBoolValue != 0) == (b.fBoolValue != 0);
        case Option::kReal:
            // Absorbs rounding: 0.1 and 0.100000001 differ by about 1e-9 and are equal.
            return std::fabs(::ToDouble(a.fRealValue) - ::ToDouble(b.fRealValue)) < 1e-8;
        default:
            // For other types the same name and type are enough.
            return true;
    }
}

const char* const kProcessorLuaException = "unhandled Lua exception";
const char* const kProcessorException = "unhandled exception";

}  // namespace

// No Lua state is made yet; fState is set once LoadScript succeeds.
TBLUAProcessor::TBLUAProcessor()
    : fCommands(static_cast<TBLUACommandProcessor::eCommandAvailability>(kProviderCommandAvailability))
{
}

TBLUAProcessor::~TBLUAProcessor()
{
    // Without a successful LoadScript there is nothing to close.
    if (fState) TBLUACommandProcessor::luaClose(fState);
}

bool16 TBLUAProcessor::LoadScript(const std::string& script, PMString& error)
{
    // The new state replaces the old one only once its script has run: a script that does
    // not load leaves the provider working with the last one that did.
    lua_State* state = fCommands.New_lua_State(kTrue);
    if (!state) {
        error = ProcessorText("could not create a Lua state");
        return kFalse;
    }
    // Set before any script code runs, so that an error outside a protected call becomes a TBError
    // from the start.
    lua_atpanic(state, _panic_);
    // Decryption changes its text in place, so it works on a copy of the constant parameter.
    std::string text = script;
    Utils<ITBUtils> utils;
    if (utils) utils->DecryptDataInline(text, nullptr, nullptr);
    int status = luaL_loadstring(state, text.c_str());
    // Loading only compiles; running the chunk is what defines the functions the calls look up
    // later. A syntax error and a run-time error share the branch below.
    if (status == LUA_OK) status = lua_pcall(state, 0, LUA_MULTRET, 0);
    if (status != LUA_OK) {
        if (lua_isstring(state, -1)) {
            std::unique_ptr<PMString> message = ProcessorMessage(state, -1);
            error = message && !message->IsEmpty() ? *message : ProcessorText("could not convert file content to UTF-8");
            error.SetTranslatable(kFalse);
        }
        // Closing frees Lua's message string, so the text has to be copied out before this.
        TBLUACommandProcessor::luaClose(state);
        return kFalse;
    }
    // Whatever the chunk returned is dropped; only its globals matter.
    lua_settop(state, 0);
    if (fState) TBLUACommandProcessor::luaClose(fState);
    fState = state;
    return kTrue;
}

// On success the function stays on the stack, ready for the arguments and _PCALL. When it is
// missing, the stack is as before.
bool16 TBLUAProcessor::_FunctionExists(const char* name, bool16 mustExist)
{
    if (!fState) throw TBError(__FILE__, __LINE__);
    lua_getglobal(fState, name);
    if (lua_type(fState, -1) == LUA_TFUNCTION) return kTrue;
    lua_pop(fState, 1);
    if (mustExist) throw TBError(1, ProcessorText((std::string(name) + " not found").c_str()), kTrue);
    return kFalse;
}

// Expects the function with its arguments above it on top of the stack. Success leaves exactly
// `resultCount` values in their place, a failure leaves none of them and throws.
void TBLUAProcessor::_PCALL(const char* name, int32 argumentCount, int32 resultCount)
{
    if (!fState) throw TBError(__FILE__, __LINE__);
    if (lua_pcall(fState, argumentCount, resultCount, 0) == LUA_OK) return;
    std::unique_ptr<PMString> message = ProcessorMessage(fState, -1);
    lua_pop(fState, 1);
    if (!message) throw TBError(1, ProcessorText((std::string(name) + " failed with no error").c_str()), kTrue);
    // Without the chunk prefix ([string "..."]:) the message starts with the line.
    std::string text = message->GetUTF8String();
    // The message [string "x = 1"]:12: boom is cut to 12: boom, as the three characters found go
    // with the prefix. One without such a prefix stays whole.
    const size_t prefix = text.find("\"]:");
    if (prefix != std::string::npos) text.erase(0, prefix + 3);
    throw TBError(1, ProcessorText(("call to '" + std::string(name) + "' gave error : " + text).c_str()), kTrue);
}

bool16 TBLUAProcessor::_PushOptions(lua_State* state, const Options& options)
{
    return TBLUADataOptions::PushOptions(state, options);
}

// Callers that pass kTrue for `raise` ignore the result; those that pass kFalse check it and
// return a code of their own.
bool16 TBLUAProcessor::_PopOptions(lua_State* state, Options& options, bool16 raise)
{
    return TBLUADataOptions::PopOptions(state, options, -1, -2, -2, -1, raise, nullptr);
}

// Reads the table from Initialize straight into `options`, while CallForTable fills a list of its
// own first.
int32 TBLUAProcessor::CallPreconfigure(Options& options, PMString& error)
{
    return ProcessorGuard(error, kProcessorLuaException, [&]() -> int32 {
        if (!fState) throw TBError(__FILE__, __LINE__);
        lua_settop(fState, 0);
        // A script without Initialize is told so, rather than its call failing on nil.
        _FunctionExists("Initialize", kTrue);
        _PCALL("Initialize", 0, 1);
        _PopOptions(fState, options, kTrue);
        lua_settop(fState, 0);
        return 0;
    });
}

// Gives 0 when the options were replaced, `missing` when the script lacks the function, 2 when its
// result does not read as options, and 1 with an error text when the call fails.
int32 TBLUAProcessor::CallForTable(const char* name, int32 missing, Options& options, PMString& error,
                                   const char* unhandled)
{
    return ProcessorGuard(error, unhandled, [&]() -> int32 {
        if (!fState) throw TBError(__FILE__, __LINE__);
        lua_settop(fState, 0);
        if (!_FunctionExists(name, kFalse)) return missing;
        _PushOptions(fState, options);
        _PCALL(name, 1, 1);
        // Read into a separate list, so the caller's options change only after the whole table was
        // read.
        Options read;
        const bool16 done = _PopOptions(fState, read, kFalse);
        lua_settop(fState, 0);
        if (!done) return 2;
        options = read;
        return 0;
    });
}

// Reconfigure is optional: without it the result is 0 and the options stay as they are.
int32 TBLUAProcessor::CallReconfigure(Options& options, PMString& error)
{
    return CallForTable("Reconfigure", 0, options, error, kProcessorLuaException);
}

// A missing ConfigureUI gives 1, the number of a failed call too, but `error` is then left as it
// was.
int32 TBLUAProcessor::CallConfigureUI(Options& options, PMString& error)
{
    return CallForTable("ConfigureUI", 1, options, error, kProcessorLuaException);
}

int32 TBLUAProcessor::CallGetDataSourceInfo(Options& options, PMString& info, PMString& error)
{
    // Cleared first, so `info` is empty whenever the result is not 0.
    info.clear();
    return ProcessorGuard(error, kProcessorLuaException, [&]() -> int32 {
        if (!fState) throw TBError(__FILE__, __LINE__);
        lua_settop(fState, 0);
        if (!_FunctionExists("GetDataSourceInfo", kFalse)) return 1;
        _PushOptions(fState, options);
        _PCALL("GetDataSourceInfo", 1, 1);
        Options read;
        const bool16 done = _PopOptions(fState, read, kFalse);
        lua_settop(fState, 0);
        if (!done) return 1;
        const WideString wanted("info");
        // The first option named "info" decides. If it is no text, the result is still 0 and
        // `info` stays empty.
        for (const ITBDataProvider::Option& option : read)
            if (option.fName == wanted) {
                if (option.fType == ITBDataProvider::Option::kText) info = PMString(option.fStringValue);
                info.SetTranslatable(kFalse);
                return 0;
            }
        return 1;
    });
}

int32 TBLUAProcessor::CallSaveRecords(Options& options, ITBProject* project, ITBRecordList* records, PMString& error)
{
    return ProcessorGuard(error, kProcessorException, [&]() -> int32 {
        if (!fState) throw TBError(__FILE__, __LINE__);
        lua_settop(fState, 0);
        if (!_FunctionExists("SaveRecords", kFalse)) return 2;
        // Declared before `unref` and so destroyed after it: the options table is released first
        // and can go in the same collection.
        const CollectAfterCall collect{fState};
        // The script may use the project's commands as soon as it runs, so the project is set
        // before the call.
        fCommands.SetProject(project);
        _PushOptions(fState, options);
        // luaL_ref pops the table and keeps it in the registry. The call consumes its arguments,
        // and this reference is how the options are read back with the script's changes in them.
        const int reference = luaL_ref(fState, LUA_REGISTRYINDEX);
        lua_rawgeti(fState, LUA_REGISTRYINDEX, reference);
        TBLUACommandProcessor::l_DATASOURCE_constructor(fState, project);
        TBLUACommandProcessor::l_RECORDSET_constructor(fState, project, records, nullptr);
        struct Unref {
            lua_State* fState;
            int fReference;
            // Releases the reference when _PCALL or _PopOptions throws, too.
            ~Unref() { luaL_unref(fState, LUA_REGISTRYINDEX, fReference); }
        } unref{fState, reference};
        _PCALL("SaveRecords", 3, 0);
        // SaveRecords returns nothing; the table it was given is the only way it can change the
        // options.
        lua_rawgeti(fState, LUA_REGISTRYINDEX, reference);
        Options read;
        _PopOptions(fState, read, kTrue);
        lua_settop(fState, 0);
        options = read;
        return 0;
    });
}

int32 TBLUAProcessor::CallSynchronizeWithDataSource(Options& options, ITBProject* project, ITBRecordList* records,
                                                    ITBFieldDefinitionList* fields, PMString& error)
{
    return ProcessorGuard(error, kProcessorException, [&]() -> int32 {
        if (!fState) throw TBError(__FILE__, __LINE__);
        lua_settop(fState, 0);
        // Unlike SaveRecords, this function is required: its absence is an error with a text, not
        // a code.
        _FunctionExists("Synchronize", kTrue);
        // Outlives `unref`, so the collection comes after the reference is gone.
        const CollectAfterCall collect{fState};
        fCommands.SetProject(project);
        _PushOptions(fState, options);
        const int reference = luaL_ref(fState, LUA_REGISTRYINDEX);
        struct Unref {
            lua_State* fState;
            int fReference;
            ~Unref() { luaL_unref(fState, LUA_REGISTRYINDEX, fReference); }
        } unref{fState, reference};
        lua_rawgeti(fState, LUA_REGISTRYINDEX, reference);
        TBLUACommandProcessor::l_DATASOURCE_constructor(fState, project);
        _PCALL("Synchronize", 2, 1);
        // Nil means that the script cancelled: 2 is returned, and records, fields and options are
        // left alone.
        if (lua_isnil(fState, -1)) {
            lua_settop(fState, 0);
            return 2;
        }
        // Tested without raising, because a Lua error outside a protected call would end in the
        // panic function with a less telling message.
        if (!luaL_testudata(fState, -1, "Tabrova RECORDSET"))
            throw TBError(1, ProcessorText("Unexpected return from Synchronize, expected new RECORDSET or nil when canceled"),
                          kTrue);
        TBLUARECORDSET* set = TBLUACommandProcessor::l_CheckRECORDSET(fState, -1);
        if (!set) throw TBError(__FILE__, __LINE__);
        // Read the options first, so that a table that does not read changes nothing.
        lua_rawgeti(fState, LUA_REGISTRYINDEX, reference);
        Options read;
        _PopOptions(fState, read, kTrue);
        lua_pop(fState, 1);
        // A null target is skipped, and so is a part that the returned set does not have.
        if (records && set->GetRecords()) records->Copy(set->GetRecords(), 0);
        if (fields && set->GetFieldDefinitions()) fields->Clone(set->GetFieldDefinitions());
        lua_settop(fState, 0);
        // Comes last, so a failure while copying leaves the caller's options as they were.
        options = read;
        return 0;
    });
}

// Lets no exception out: without a loaded script, without the function or after any failure the
// answer is no.
bool16 TBLUAProcessor::CanResolveImageURI(const PMString& uri, const ITBField* field)
{
    try {
        if (!fState) return kFalse;
        lua_settop(fState, 0);
        if (!_FunctionExists("CanResolveAssetURI", kFalse)) return kFalse;
        // The script always gets two strings; without a field the first one is empty.
        ProcessorPushText(fState, field ? field->GetName() : PMString());
        ProcessorPushText(fState, uri);
        _PCALL("CanResolveAssetURI", 2, 1);
        const bool isBoolean = lua_isboolean(fState, -1);
        // Only a real boolean true counts. A number or string, which Lua itself would take as
        // true, is a no.
        const bool16 answer = isBoolean && lua_toboolean(fState, -1) ? kTrue : kFalse;
        lua_settop(fState, 0);
        return answer;
    } catch (...) {
        // A throw can leave values behind, so the stack is emptied here as on the normal way out.
        if (fState) lua_settop(fState, 0);
        return kFalse;
    }
}

// The options are only passed in and never read back; `uri` is both the argument and the place for
// the result.
int32 TBLUAProcessor::ResolveAssetURI(Options& options, PMString& uri, PMString& error)
{
    return ProcessorGuard(error, kProcessorException, [&]() -> int32 {
        if (!fState) throw TBError(__FILE__, __LINE__);
        lua_settop(fState, 0);
        _FunctionExists("ResolveAssetURI", kTrue);
        _PushOptions(fState, options);
        ProcessorPushText(fState, uri);
        _PCALL("ResolveAssetURI", 2, 1);
        // Compares the exact type because lua_isstring would let a number through.
        if (lua_type(fState, -1) != LUA_TSTRING) {
            lua_settop(fState, 0);
            throw TBError(1, ProcessorText("unexpected return type"), kTrue);
        }
        // Converted before the stack is cleared, since Lua may free the string afterwards. Bytes
        // that are no UTF-8 give the same error as a wrong type.
        std::unique_ptr<PMString> resolved = ProcessorMessage(fState, -1);
        lua_settop(fState, 0);
        if (!resolved) throw TBError(1, ProcessorText("unexpected return type"), kTrue);
        uri = *resolved;
        uri.SetTranslatable(kFalse);
        return 0;
    });
}

// Hands GetAsset the options, the URI and the target path, and expects no result. A 0 says that
// the function ran without an error; the file is not looked at here.
int32 TBLUAProcessor::GetImage(Options& options, const PMString& uri, const IDFile& file, PMString& error)
{
    return ProcessorGuard(error, kProcessorException, [&]() -> int32 {
        if (!fState) throw TBError(__FILE__, __LINE__);
        lua_settop(fState, 0);
        _FunctionExists("GetAsset", kTrue);
        _PushOptions(fState, options);
        ProcessorPushText(fState, uri);
        const std::string path = file.GetPath().string();
        lua_pushlstring(fState, path.data(), path.size());
        _PCALL("GetAsset", 3, 0);
        lua_settop(fState, 0);
        return 0;
    });
}

// Asks whether each option of `a` has an equal one in `b`, in whatever order. Options found only
// in `b` do not count, so an empty `a` matches any list.
bool16 TBLUAProcessor::OptionListsMatch(const Options& a, const Options& b) const
{
    for (const ITBDataProvider::Option& option : a) {
        const ITBDataProvider::Option* namesake = nullptr;
        for (const ITBDataProvider::Option& candidate : b)
            if (candidate.fName == option.fName) {
                namesake = &candidate;
                // The first option of that name decides; later ones with the same name are not
                // compared.
                break;
            }
        if (!namesake || !ProcessorOptionsEqual(option, *namesake)) return kFalse;
    }
    return kTrue;
}
