#include "TBLUAScriptPaths.h"
#include "TBLUACommandProcessor.h"
#include "TBLUADrawing.h"
#include "TBLUAText.h"

#include "ITBClassFactory.h"
#include "ITBFieldDefinitionList.h"
#include "ITBHTMLTable.h"
#include "ITBLuaCache.h"
#include "ITBPreferenceManager.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecordList.h"
#include "ITBUtils.h"
#include "TBID.h"
#include "TBLUAExecutionContext.h"
#include "TBLUAGuarded.h"
#include "TBLUALongCalls.h"
#include "TBLUAPatterns.h"
#include "TBLUARECORDSET.h"
#include "TBLUARefusedMethods.h"
#include "TBLUARunLimits.h"
#include "TBLUATextProcessor.h"
#include "TBLUAToldNotes.h"
#include "TBStringUtils.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptRunner.h"
#include "scripting/IScriptUtils.h"
#include "scripting/RunScriptParams.h"
#include "scripting/ScriptRunContext.h"
#include "session/ISession.h"

#include <lua.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

thread_local TBLUACommandProcessor* TBLUACommandProcessor::fCurrent = nullptr;
thread_local lua_State* TBLUACommandProcessor::fL = nullptr;
bool16 TBLUACommandProcessor::fSocketsOrNot = kFalse;
bool16 TBLUACommandProcessor::fWantSockets = kFalse;
bool16 TBLUACommandProcessor::fWantThreads = kTrue;

extern "C" {
int luaopen_cjson(lua_State* state);
int luaopen_socket_core(lua_State* state);
}

namespace {

// The registry key of the processor of the state's run.
char gThisProcessorKey;

// The globals the host sets and reads outside a run go round the globals' metatable: one
// the code gave them in a context's state, or before its results are read, would run the
// code's metamethods there, with no limit on.
void SetGlobalRaw(lua_State* state, const char* name)
{
    lua_pushglobaltable(state);
    lua_insert(state, -2);
    lua_pushstring(state, name);
    lua_insert(state, -2);
    lua_rawset(state, -3);
    lua_pop(state, 1);
}

int GetGlobalRaw(lua_State* state, const char* name)
{
    lua_pushglobaltable(state);
    lua_pushstring(state, name);
    const int type = lua_rawget(state, -2);
    lua_remove(state, -2);
    return type;
}

// Names `processor` as the one running on `state`: in the registry, where the objects and
// functions look it up, and in the global "__this__" scripts see.
void NameRunningProcessor(lua_State* state, void* processor)
{
    lua_pushlightuserdata(state, processor);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &gThisProcessorKey);
    lua_pushlightuserdata(state, processor);
    SetGlobalRaw(state, "__this__");
}

// Restores the processor and state of the enclosing run, so that a run started from inside
// a script leaves its caller's context as it found it.
class CurrentRun {
public:
    CurrentRun(TBLUACommandProcessor*& current, lua_State*& state, TBLUACommandProcessor* run, lua_State* runState)
        : fCurrent(current), fState(state), fSavedCurrent(current), fSavedState(state)
    {
        fCurrent = run;
        fState = runState;
    }
    ~CurrentRun()
    {
        fCurrent = fSavedCurrent;
        fState = fSavedState;
    }
    CurrentRun(const CurrentRun&) = delete;
    CurrentRun& operator=(const CurrentRun&) = delete;

private:
    TBLUACommandProcessor*& fCurrent;
    lua_State*& fState;
    TBLUACommandProcessor* fSavedCurrent;
    lua_State* fSavedState;
};

// The library's load (upvalue 1) for text chunks only: the undumper trusts binary chunks,
// and a cut or forged one takes the process down.
int LoadText(lua_State* state)
{
    // An environment passed as nil is one, an absent one is not.
    const bool withEnvironment = lua_gettop(state) >= 4;
    lua_settop(state, 4);
    const char* mode = luaL_optstring(state, 3, "bt");
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_pushvalue(state, 1);
    lua_pushvalue(state, 2);
    lua_pushstring(state, std::strchr(mode, 't') ? "t" : "");
    if (withEnvironment) lua_pushvalue(state, 4);
    lua_call(state, withEnvironment ? 4 : 3, LUA_MULTRET);
    return lua_gettop(state) - 4;
}

// Lua runs finalizers with the hooks off, so nothing would stop one that runs away: the code
// makes none. A table is only finalized when its metatable holds __gc as it is set.
int SetMetatableWithoutFinalizer(lua_State* state)
{
    if (lua_type(state, 2) == LUA_TTABLE) {
        lua_pushliteral(state, "__gc");
        if (lua_rawget(state, 2) != LUA_TNIL)
            return luaL_argerror(state, 2, "a finalizer (__gc) is not available here");
        lua_pop(state, 1);
    }
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, LUA_MULTRET);
    return lua_gettop(state);
}

// The stop's error is raised from the count hook, and Lua calls a message handler for it
// with the hooks still off, where nothing would stop a handler that runs away. A stopped run
// ends with its error whatever a handler would make of it: the code's handler runs only for
// the errors of a run going on, under the hook as any code.
int HandleUnlessStopped(lua_State* state)
{
    const TBLUARunLimits* limits = TBLUARunLimits::Of(state);
    if (limits && limits->Stopped()) return 1;
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, 1);
    return 1;
}

int FinishXpcall(lua_State* state, int status, lua_KContext extra)
{
    if (status != LUA_OK && status != LUA_YIELD) {
        lua_pushboolean(state, 0);
        lua_pushvalue(state, -2);
        return 2;
    }
    return lua_gettop(state) - static_cast<int>(extra);
}

// Lua's xpcall, with the handler under HandleUnlessStopped; a continuation keeps it
// yieldable as Lua's own.
int XpcallUnlessStopped(lua_State* state)
{
    const int count = lua_gettop(state);
    luaL_checktype(state, 2, LUA_TFUNCTION);
    lua_pushvalue(state, 2);
    lua_pushcclosure(state, HandleUnlessStopped, 1);
    lua_replace(state, 2);
    lua_pushboolean(state, 1);
    lua_pushvalue(state, 1);
    lua_rotate(state, 3, 2);
    const int status = lua_pcallk(state, count - 2, LUA_MULTRET, 2, 2, FinishXpcall);
    return FinishXpcall(state, status, 2);
}

int RefuseChange(lua_State* state)
{
    return luaL_error(state, "%s cannot be changed", lua_tostring(state, lua_upvalueindex(1)));
}

// The metatables of the script objects hold C finalizers, and the code reaches them as
// globals, through __index and with getmetatable. It gets a read-only view of each instead,
// so that it cannot put a finalizer of its own in their place.
//
// A context's state is sealed at each of its runs, for the types that came since. A type's
// metatable only ever joins the registry under its name, and no entry of a name is taken
// out or replaced by another table: while the entries of a name holding a table are as many
// as at the last seal, nothing came, and the walk that seals (a few microseconds, as long as
// a short field program's run) is skipped.
char gSealedTablesKey;

lua_Integer NamedTables(lua_State* state)
{
    lua_Integer count = 0;
    lua_pushnil(state);
    while (lua_next(state, LUA_REGISTRYINDEX)) {
        if (lua_type(state, -2) == LUA_TSTRING && lua_type(state, -1) == LUA_TTABLE) ++count;
        lua_pop(state, 1);
    }
    return count;
}

void SealScriptObjects(lua_State* state)
{
    const lua_Integer named = NamedTables(state);
    lua_rawgetp(state, LUA_REGISTRYINDEX, &gSealedTablesKey);
    const bool unchanged = lua_isinteger(state, -1) && lua_tointeger(state, -1) == named;
    lua_pop(state, 1);
    if (unchanged) return;
    lua_pushinteger(state, named);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &gSealedTablesKey);
    // The views of the metatables sealed now, by metatable: the globals that hold one are
    // given its view in one walk.
    lua_newtable(state);
    const int views = lua_gettop(state);
    bool any = false;
    lua_pushnil(state);
    while (lua_next(state, LUA_REGISTRYINDEX)) {
        const int metatable = lua_gettop(state);
        const bool isType = lua_type(state, -2) == LUA_TSTRING && lua_istable(state, metatable) &&
                            lua_getfield(state, metatable, "__name") == LUA_TSTRING &&
                            lua_rawequal(state, -1, metatable - 1);
        lua_settop(state, metatable);
        bool sealed = false;
        if (isType) {
            lua_pushliteral(state, "__metatable");
            sealed = lua_rawget(state, metatable) != LUA_TNIL;
            lua_settop(state, metatable);
        }
        if (!isType || sealed) {
            lua_pop(state, 1);
            continue;
        }
        lua_newtable(state);
        const int view = lua_gettop(state);
        lua_createtable(state, 0, 3);
        lua_pushvalue(state, metatable);
        lua_setfield(state, -2, "__index");
        lua_pushvalue(state, metatable - 1);
        lua_pushcclosure(state, RefuseChange, 1);
        lua_setfield(state, -2, "__newindex");
        lua_pushboolean(state, 0);
        lua_setfield(state, -2, "__metatable");
        lua_setmetatable(state, view);
        lua_pushboolean(state, 0);
        lua_setfield(state, metatable, "__metatable");
        if (lua_getfield(state, metatable, "__index") == LUA_TTABLE && lua_rawequal(state, -1, metatable)) {
            lua_pushvalue(state, view);
            lua_setfield(state, metatable, "__index");
        }
        lua_pop(state, 1);
        lua_pushvalue(state, metatable);
        lua_pushvalue(state, view);
        lua_rawset(state, views);
        any = true;
        lua_settop(state, metatable - 1);
    }
    if (any) {
        lua_pushglobaltable(state);
        const int globals = lua_gettop(state);
        // A walk may change the values of existing keys, which is all this does.
        lua_pushnil(state);
        while (lua_next(state, globals)) {
            if (lua_istable(state, -1)) {
                lua_pushvalue(state, -1);
                if (lua_rawget(state, views) == LUA_TTABLE) {
                    lua_pushvalue(state, -3);
                    lua_insert(state, -2);
                    lua_rawset(state, globals);
                } else {
                    lua_pop(state, 1);
                }
            }
            lua_pop(state, 1);
        }
    }
    lua_settop(state, views - 1);
}

void ConfineToText(lua_State* state)
{
    lua_getglobal(state, "setmetatable");
    lua_pushcclosure(state, SetMetatableWithoutFinalizer, 1);
    lua_setglobal(state, "setmetatable");
    lua_getglobal(state, "load");
    lua_pushcclosure(state, LoadText, 1);
    lua_setglobal(state, "load");
    lua_pushcfunction(state, XpcallUnlessStopped);
    lua_setglobal(state, "xpcall");
    if (lua_getglobal(state, "string") == LUA_TTABLE) {
        lua_pushnil(state);
        lua_setfield(state, -2, "dump");
    }
    lua_pop(state, 1);
    // A pattern search is one C call the hook never interrupts: these count its steps.
    TBLUAPatterns::Register(state);
    TBLUALongCalls::Register(state);
    // The debug library could take the hook off.
    lua_pushnil(state);
    lua_setglobal(state, "debug");
    if (lua_getglobal(state, "package") == LUA_TTABLE && lua_getfield(state, -1, "loaded") == LUA_TTABLE) {
        lua_pushnil(state);
        lua_setfield(state, -2, "debug");
    }
    lua_settop(state, 0);
}

// A run's own state, closed at the end of the run; a confined one counts its allocations in
// the run's limits.
class LuaState {
public:
    LuaState() : fState(luaL_newstate()) {}
    explicit LuaState(TBLUARunLimits& limits) : fState(limits.NewState()) {}
    ~LuaState()
    {
        if (fState) lua_close(fState);
    }
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;
    lua_State* get() const { return fState; }

private:
    lua_State* fState;
};

// A script ending the process would take every open document with it: os.exit ends the
// run instead, as an error the caller sees.
int TerminateRun(lua_State* state)
{
    return luaL_error(state, "Execution Terminated");
}

// A name the type's method table lacks is a misspelt method: saying so at the look-up beats
// Lua's later "attempt to call a nil value".
int RaiseNoMethod(lua_State* state)
{
    const char* method = lua_tostring(state, 2);
    return luaL_error(state, "%s has no method '%s'", lua_tostring(state, lua_upvalueindex(1)), method ? method : "?");
}

// Lua's default module path, without the entries of the working folder: a module there
// would shadow the project's own.
void DropWorkingFolderPaths(lua_State* state)
{
    lua_getglobal(state, "package");
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        return;
    }
    lua_getfield(state, -1, "path");
    const char* path = lua_tostring(state, -1);
    luaL_Buffer kept;
    luaL_buffinit(state, &kept);
    bool first = true;
    for (const char* at = path ? path : ""; *at;) {
        const char* end = std::strchr(at, ';');
        const size_t length = end ? static_cast<size_t>(end - at) : std::strlen(at);
        if (length > 0 && !(length >= 2 && at[0] == '.' && (at[1] == '/' || at[1] == '\\'))) {
            if (!first) luaL_addchar(&kept, ';');
            luaL_addlstring(&kept, at, length);
            first = false;
        }
        at += length;
        if (*at == ';') ++at;
    }
    luaL_pushresult(&kept);
    lua_setfield(state, -3, "path");
    lua_pop(state, 1);
    // The C modules scripts use are linked in; nothing is loaded from a file.
    lua_pushliteral(state, "");
    lua_setfield(state, -2, "cpath");
    lua_pop(state, 1);
}

void Preload(lua_State* state, const char* name, lua_CFunction opener)
{
    luaL_getsubtable(state, LUA_REGISTRYINDEX, LUA_PRELOAD_TABLE);
    lua_pushcfunction(state, opener);
    lua_setfield(state, -2, name);
    lua_pop(state, 1);
}

// Text content keeps the parts of os that only read the clock.
void KeepClockOnly(lua_State* state)
{
    lua_getglobal(state, "os");
    lua_createtable(state, 0, 4);
    for (const char* name : {"time", "date", "clock", "difftime"}) {
        lua_getfield(state, -2, name);
        lua_setfield(state, -2, name);
    }
    lua_setglobal(state, "os");
    lua_pop(state, 1);
    for (const char* name : {"io", "debug", "package", "require", "dofile", "loadfile"}) {
        lua_pushnil(state);
        lua_setglobal(state, name);
    }
    luaL_getsubtable(state, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    for (const char* name : {"io", "debug", "package"}) {
        lua_pushnil(state);
        lua_setfield(state, -2, name);
    }
    lua_pop(state, 1);
    // Binary chunks are not checked by the loader: text chunks only.
    lua_getglobal(state, "load");
    lua_pushcclosure(state, LoadText, 1);
    lua_setglobal(state, "load");
    if (lua_getglobal(state, "string") == LUA_TTABLE) {
        lua_pushnil(state);
        lua_setfield(state, -2, "dump");
    }
    lua_pop(state, 1);
}

std::string ScriptsFolderOf(const PMString& projectName)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return {};
    PMString path;
    IDFile folder;
    manager->GetPathToFolder(projectName, ITBProjectManager::eScriptsFolder, &path, &folder);
    return folder.IsEmpty() ? path.GetUTF8String() : folder.GetPathString();
}

void AppendPathText(lua_State* state, const std::string& folder)
{
    if (folder.empty()) return;
    lua_getglobal(state, "package");
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        return;
    }
    lua_getfield(state, -1, "path");
    const char* old = lua_tostring(state, -1);
    lua_pushfstring(state, "%s;%s/?.lua", old ? old : "", folder.c_str());
    lua_setfield(state, -3, "path");
    lua_pop(state, 2);
}

}  // namespace

TBLUACommandProcessor::TBLUACommandProcessor(eCommandAvailability availability) : fAvailability(availability)
{
    if (fSocketsOrNot) return;
    fSocketsOrNot = kTrue;
    fWantSockets = kFalse;
    fWantThreads = kTrue;
    InterfacePtr<ITBPreferenceManager> store(QuerySessionPreferences<ITBPreferenceManager>());
    if (!store) return;
    const PMString scope("Tabrova", PMString::kDontTranslateDuringCall);
    bool16 value = kFalse;
    if (store->GetKeyValueAsBool(PMString("EnableSockets", PMString::kDontTranslateDuringCall), value, scope))
        fWantSockets = value;
    value = kTrue;
    if (store->GetKeyValueAsBool(PMString("UseThreads", PMString::kDontTranslateDuringCall), value, scope))
        fWantThreads = value;
}

TBLUACommandProcessor::~TBLUACommandProcessor()
{
    CloseKeptState();
    DeleteDOMWrapper();
    if (fResultTable) fResultTable->Release();
    if (fConsole) fConsole->Release();
    if (fWrapper) fWrapper->Release();
}

void TBLUACommandProcessor::AddToContext(ITBProductGroupWrapper* wrapper)
{
    if (wrapper) wrapper->AddRef();
    if (fWrapper) fWrapper->Release();
    fWrapper = wrapper;
}

void TBLUACommandProcessor::RegisterExternalDataSource(const PMString& name)
{
    for (const PMString& known : fExternalDataSources)
        if (known == name) return;
    fExternalDataSources.push_back(name);
}

ITBHTMLTable* TBLUACommandProcessor::GetConsole()
{
    if (!fConsole) {
        Utils<ITBClassFactory> factory;
        if (factory) fConsole = factory->NewHTMLTable();
        if (fConsole) fConsole->AddRef();
    }
    return fConsole;
}

void TBLUACommandProcessor::SetResultTable(ITBHTMLTable* table)
{
    if (fConsole) fConsole->Release();
    fConsole = nullptr;
    if (table) table->AddRef();
    if (fResultTable) fResultTable->Release();
    fResultTable = table;
}

TBLUACommandProcessor* TBLUACommandProcessor::Get_this(lua_State* state)
{
    if (!state) return nullptr;
    // Read from the registry, which scripts cannot reach: a script may assign the global
    // anything, and a pointer taken from that would be followed as a processor.
    lua_rawgetp(state, LUA_REGISTRYINDEX, &gThisProcessorKey);
    auto* processor = lua_type(state, -1) == LUA_TLIGHTUSERDATA
                          ? static_cast<TBLUACommandProcessor*>(lua_touserdata(state, -1))
                          : nullptr;
    lua_pop(state, 1);
    return processor;
}

TBLUATextProcessor* TBLUACommandProcessor::Get_TBLUATextProcessor(lua_State* state)
{
    TBLUACommandProcessor* processor = Get_this(state);
    return processor ? processor->fTextProcessor : nullptr;
}

void TBLUACommandProcessor::luaClose(lua_State* state)
{
    // A state a processor kept open is closed once, by its processor.
    if (state && fCurrent && fCurrent->fKeptState == state) {
        fCurrent->CloseKeptState();
        return;
    }
    if (state) lua_close(state);
}

void TBLUACommandProcessor::AppendRequirePath(lua_State* state, const IDFile& folder)
{
    AppendPathText(state, folder.GetPathString());
}

void TBLUACommandProcessor::AddProjectScriptsPath(lua_State* state) const
{
    if (!fProject) return;
    if (auto* context = dynamic_cast<TBLUAExecutionContext*>(fContext)) {
        IDFile folder;
        if (context->GetProjectScriptFolder(folder)) {
            AppendRequirePath(state, folder);
            return;
        }
    }
    AppendPathText(state, ScriptsFolderOf(fProject->GetProjectName()));
}

void TBLUACommandProcessor::AddWorkspaceScriptsPath(lua_State* state) const
{
    AppendPathText(state, ScriptsFolderOf(PMString()));
}

void TBLUACommandProcessor::PushTypeMetatable(lua_State* state, const char* type)
{
    lua_pushfstring(state, "Tabrova %s", type);
    const bool made = luaL_newmetatable(state, lua_tostring(state, -1));
    lua_remove(state, -2);
    if (made) {
        lua_pushvalue(state, -1);
        lua_setfield(state, -2, "__index");
        // A name the type lacks, looked up on the type or an object, raises.
        lua_createtable(state, 0, 1);
        lua_pushstring(state, type);
        lua_pushcclosure(state, RaiseNoMethod, 1);
        lua_setfield(state, -2, "__index");
        lua_setmetatable(state, -2);
    }
}

namespace {

struct ObjectType {
    const char* fName;
    int32 fBit;
    void (*fRegister)(lua_State*);
};

// In the order they are registered.
const ObjectType kObjectTypes[] = {
    {"FIELD", TBLUACommandProcessor::kFieldBit, TBLUACommandProcessor::RegisterFIELD},
    {"RECORD", TBLUACommandProcessor::kRecordBit, TBLUACommandProcessor::RegisterRECORD},
    {"SELECTION", TBLUACommandProcessor::kSelectionBit, TBLUACommandProcessor::RegisterSELECTION},
    {"TEXT", TBLUACommandProcessor::kTextBit, TBLUACommandProcessor::RegisterTEXT},
    {"FRAME", TBLUACommandProcessor::kFrameBit, TBLUACommandProcessor::RegisterFRAME},
    {"TABLE", TBLUACommandProcessor::kTableBit, TBLUACommandProcessor::RegisterTABLE},
    {"CELL", TBLUACommandProcessor::kCellBit, TBLUACommandProcessor::RegisterCELL},
    {"DATASOURCE", TBLUACommandProcessor::kDataSourceBit, TBLUACommandProcessor::RegisterDATASOURCE},
    {"CONTENT", TBLUACommandProcessor::kContentBit, TBLUACommandProcessor::RegisterCONTENT},
    {"XML", TBLUACommandProcessor::kXMLBit, TBLUACommandProcessor::RegisterXML},
    {"XMLNODE", TBLUACommandProcessor::kXMLBit, TBLUACommandProcessor::RegisterXMLNODE},
    {"RECORDSET", TBLUACommandProcessor::kRecordSetBit, TBLUACommandProcessor::RegisterRECORDSET},
    {"DOCUMENT", TBLUACommandProcessor::kDocumentBit, TBLUACommandProcessor::RegisterDOCUMENT},
    {"LINK", TBLUACommandProcessor::kLinkBit, TBLUACommandProcessor::RegisterLINK},
    {"PROGRESSBAR", TBLUACommandProcessor::kProgressBarBit, TBLUACommandProcessor::RegisterPROGRESSBAR},
    {"FORMATTINGRULE", TBLUACommandProcessor::kFormattingRuleBit, TBLUACommandProcessor::RegisterFORMATTINGRULE},
    {"DIALOG", TBLUACommandProcessor::kDialogBit, TBLUACommandProcessor::RegisterDIALOG},
    {"HTTP", TBLUACommandProcessor::kHTTPBit, TBLUACommandProcessor::RegisterHTTP},
    {"MENU", TBLUACommandProcessor::kMenuBit, TBLUACommandProcessor::RegisterMENU},
    {"VERSIONS", TBLUACommandProcessor::kVersionsBit, TBLUACommandProcessor::RegisterVERSIONS},
};

}  // namespace

void TBLUACommandProcessor::RegisterObjectTypes(lua_State* state) const
{
    for (const ObjectType& type : kObjectTypes)
        if (Offers(type.fBit)) type.fRegister(state);
    if (Offers(kDialogBit)) RegisterDIALOGAlerts(state);
}

bool TBLUACommandProcessor::RegisterTypeByName(lua_State* state, const char* type)
{
    for (const ObjectType& known : kObjectTypes) {
        if (std::strcmp(known.fName, type) != 0) continue;
        known.fRegister(state);
        if (known.fRegister == RegisterDIALOG) RegisterDIALOGAlerts(state);
        return true;
    }
    return false;
}

int TBLUACommandProcessor::TBRequire(lua_State* state)
{
    return GuardedCall(state, [](lua_State* L) -> int {
        if (lua_type(L, 1) != LUA_TSTRING) FailArgument(1, "string expected");
        const std::string name = lua_tostring(L, 1);
        TBLUACommandProcessor* processor = Get_this(L);
        ITBProject* project = processor ? processor->GetProject() : nullptr;
        InterfacePtr<ITBLuaCache> cache(project, IID_ITBLUACACHE);
        if (!cache) Fail("command called out of context");
        cache->SetProject(project);
        PMString error;
        if (!cache->PerformTBRequire(L, name, kTrue, error)) Fail(error.GetUTF8String());
        return 0;
    });
}

int TBLUACommandProcessor::PrepareState(lua_State* state)
{
    auto* processor = static_cast<TBLUACommandProcessor*>(lua_touserdata(state, 1));
    lua_settop(state, 0);
    const bool textContent = processor->fProfile != kFullLibraries;
    luaL_openlibs(state);
    lua_pushcfunction(state, TBRequire);
    lua_setglobal(state, "tbrequire");
    DropWorkingFolderPaths(state);
    if (processor->Offers(kJSONBit)) {
        Preload(state, "cjson", luaopen_cjson);
        luaL_requiref(state, "cjson", luaopen_cjson, 1);
        lua_pop(state, 1);
    }
    if (!textContent && (fWantSockets || processor->Offers(kSocketsBit))) {
        Preload(state, "socket.core", luaopen_socket_core);
        luaL_requiref(state, "socket.core", luaopen_socket_core, 0);
        lua_pop(state, 1);
        if (processor->fAddRequireFolder) {
            InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
            if (manager) {
                const std::string templates = manager->GetTemplateFolderPath().GetUTF8String();
                if (!templates.empty()) AppendPathText(state, templates + "/require");
            }
        }
    }
    if (lua_getglobal(state, "os") == LUA_TTABLE) {
        lua_pushcfunction(state, TerminateRun);
        lua_setfield(state, -2, "exit");
    }
    lua_pop(state, 1);
    NameRunningProcessor(state, processor);
    processor->RegisterObjectTypes(state);
    RegisterGlobalFunctions(state);
    if (textContent) {
        KeepClockOnly(state);
        TBLUARefusedMethods::Apply(state,
                                   processor->fProfile == kTextBlockLibraries ? TBLUARefusedMethods::kTextBlocks
                                                                              : TBLUARefusedMethods::kTextContent,
                                   RegisterTypeByName);
    } else {
        processor->AddProjectScriptsPath(state);
        processor->AddWorkspaceScriptsPath(state);
        TBLUAScriptPaths::TakePathsFromScriptFolder(state);
    }
    return 0;
}

bool16 TBLUACommandProcessor::PrepareNewState(lua_State* state, bool16 addRequireFolder)
{
    if (!state) return kFalse;
    fAddRequireFolder = addRequireFolder;
    lua_pushcfunction(state, PrepareState);
    lua_pushlightuserdata(state, this);
    if (lua_pcall(state, 1, 0, 0) != LUA_OK) {
        lua_settop(state, 0);
        return kFalse;
    }
    return kTrue;
}

lua_State* TBLUACommandProcessor::New_lua_State(bool16 addRequireFolder)
{
    lua_State* state = luaL_newstate();
    if (state && !PrepareNewState(state, addRequireFolder)) {
        lua_close(state);
        return nullptr;
    }
    return state;
}

namespace {

// What the protected pushing and reading of the variables works on.
struct VariablesCall {
    const TBLUACommandProcessor* fProcessor;
    K2Vector<TBLUARunValues::Variable>* fVariables;
};

}  // namespace

int TBLUACommandProcessor::PushVariables(lua_State* state)
{
    auto* call = static_cast<VariablesCall*>(lua_touserdata(state, 1));
    lua_settop(state, 0);
    for (const Variable& variable : *call->fVariables) {
        if (!call->fProcessor->PushVariable(state, variable)) continue;
        SetGlobalRaw(state, variable.fName.GetUTF8String().c_str());
    }
    return 0;
}

bool TBLUACommandProcessor::PushVariable(lua_State* state, const Variable& variable) const
{
    switch (variable.fType) {
        case kVariableBoolean:
            lua_pushboolean(state, variable.fFlag ? 1 : 0);
            return true;
        case kVariableText:
            TBLUAText::Push(state, variable.fText);
            return true;
        case kVariableNumber:
            lua_pushnumber(state, variable.fReal.GetValue());
            return true;
        case kVariableInteger:
            lua_pushinteger(state, variable.fInteger);
            return true;
        case kVariablePointer:
            // A paint's port and context are the run's drawing targets; the globals are the
            // script's to read or overwrite, and the drawing functions never look at them.
            TBLUADrawing::SetTarget(state, variable.fName.GetUTF8String().c_str(), variable.fPointer);
            lua_pushlightuserdata(state, variable.fPointer);
            return true;
        case kVariableTable:
            if (!Get_this(state)) return false;
            Push_TBHTMLTable(state, variable.fTable, nullptr);
            return true;
        case kVariablePageItem:
            PushFrame(state, variable.fDocument);
            return true;
        case kVariableRecordSet:
            if (variable.fRecords) {
                // Free of the data source: the records are the caller's, not yet the project's.
                l_RECORDSET_constructor(state, nullptr, variable.fRecords, variable.fDefinitions);
            } else {
                auto* set = new TBLUARECORDSET(fProject);
                if (variable.fDefinitions) set->ForceGetFieldDefinitions()->Replace(variable.fDefinitions);
                PushRecordSetObject(state, set);
            }
            return true;
        case kVariableDocument:
            return PushDocument(state, variable.fDocument);
        case kVariableFormattingRule:
            if (!Offers(kFormattingRuleBit)) return false;
            l_FORMATTINGRULE_constructor(state, variable.fItem, variable.fProductStyle);
            return true;
        case kVariableSelection:
            return PushSelection(state, variable.fWrapper);
        case kVariableProject:
            l_DATASOURCE_constructor(state, variable.fProject);
            return true;
        case kVariableScriptObject:
            return PushScriptObjectVariable(state, variable);
        case kVariableLink:
            if (!variable.fLink) return false;
            l_LINK_constructor(state, variable.fLink);
            return true;
        case 12:
        case 13:
        case 14:
            return false;
        default: {
            // The error jumps past every destructor: the name's text is gone before it does.
            luaL_where(state, 1);
            {
                const std::string name = variable.fName.GetUTF8String();
                lua_pushfstring(state, "variable '%s' has the unknown kind %d", name.c_str(),
                                static_cast<int>(variable.fType));
            }
            lua_concat(state, 2);
            lua_error(state);
            return false;
        }
    }
}

int TBLUACommandProcessor::ReadVariables(lua_State* state)
{
    auto* call = static_cast<VariablesCall*>(lua_touserdata(state, 1));
    lua_settop(state, 0);
    for (Variable& variable : *call->fVariables) {
        if (variable.fType != kVariableText && variable.fType != kVariableNumber &&
            variable.fType != kVariableRecordSet)
            continue;
        GetGlobalRaw(state, variable.fName.GetUTF8String().c_str());
        if (variable.fType == kVariableRecordSet) {
            TBLUARECORDSET* set = l_CheckRECORDSET(state, -1);
            if (set && variable.fRecords && set->GetRecords() && set->GetRecords() != variable.fRecords)
                variable.fRecords->Copy(set->GetRecords(), kFalse);
            if (set && variable.fDefinitions && set->GetFieldDefinitions() &&
                set->GetFieldDefinitions() != variable.fDefinitions)
                variable.fDefinitions->Replace(set->GetFieldDefinitions());
        } else if (variable.fType == kVariableText) {
            if (lua_isstring(state, -1)) variable.fText = TBLUAText::At(state, -1);
        } else {
            variable.fReal = lua_isnumber(state, -1) ? lua_tonumber(state, -1) : 0.0;
        }
        lua_pop(state, 1);
    }
    return 0;
}

int TBLUACommandProcessor::AddVariables(lua_State* state, K2Vector<Variable>& variables) const
{
    VariablesCall call{this, &variables};
    lua_pushcfunction(state, PushVariables);
    lua_pushlightuserdata(state, &call);
    return lua_pcall(state, 1, 0, 0);
}

int TBLUACommandProcessor::GetVariables(lua_State* state, K2Vector<Variable>& variables) const
{
    VariablesCall call{this, &variables};
    lua_pushcfunction(state, ReadVariables);
    lua_pushlightuserdata(state, &call);
    return lua_pcall(state, 1, 0, 0);
}

namespace {

// The value at `index` as text when it is a string or a number, as Lua's tostring writes it,
// without converting it in place (which could raise outside protected mode).
bool ValueText(lua_State* state, int index, PMString& text)
{
    if (lua_type(state, index) == LUA_TSTRING) {
        text = TBLUAText::At(state, index);
        return true;
    }
    if (lua_type(state, index) != LUA_TNUMBER) return false;
    char buffer[64];
    if (lua_isinteger(state, index))
        std::snprintf(buffer, sizeof buffer, LUA_INTEGER_FMT, static_cast<LUAI_UACINT>(lua_tointeger(state, index)));
    else {
        std::snprintf(buffer, sizeof buffer, "%.14g", static_cast<double>(lua_tonumber(state, index)));
        // Lua marks a float that reads like an integer.
        if (std::strpbrk(buffer, ".eni") == nullptr) std::strcat(buffer, ".0");
    }
    text = PMString(buffer, PMString::kDontTranslateDuringCall);
    return true;
}

bool IsValidUTF8(std::string_view bytes)
{
    return TBLUAText::InvalidUTF8At(bytes) == std::string_view::npos;
}

// The key of the thread a context's state keeps for its next run.
char gRunThreadKey;

// A thread of `shared` for a run, left on its stack, naming `processor` in `__this__`: the
// one the state keeps when argument 2 is true (made the first time), else a new one.
int NewRunThread(lua_State* shared)
{
    void* processor = lua_touserdata(shared, 1);
    const bool kept = lua_toboolean(shared, 2) != 0;
    NameRunningProcessor(shared, processor);
    if (kept && lua_rawgetp(shared, LUA_REGISTRYINDEX, &gRunThreadKey) == LUA_TTHREAD &&
        lua_status(lua_tothread(shared, -1)) == LUA_OK)
        return 1;
    if (kept) lua_pop(shared, 1);
    lua_newthread(shared);
    if (kept) {
        lua_pushvalue(shared, -1);
        lua_rawsetp(shared, LUA_REGISTRYINDEX, &gRunThreadKey);
    }
    return 1;
}

}  // namespace

std::string TBLUACommandProcessor::PrepareText(const PMString& command)
{
    PMString text(command);
    Utils<ITBUtils> utils;
    if (utils) utils->DecryptDataInline(text, nullptr, nullptr);
    TBStringUtils::ReplaceSmartQuotes(text);
    return text.GetUTF8String();
}

int TBLUACommandProcessor::LoadAndCall(lua_State* state, const std::string& text, const std::string& path)
{
    TBLUAToldNotes told;
    // A file's text is named after the file, as the file loader names it; other text after
    // itself, so that errors show where the script begins.
    const std::string chunk = path.empty() ? text : "@" + path;
    int status = luaL_loadbufferx(state, text.data(), text.size(), chunk.c_str(), "t");
    if (status == LUA_OK) status = lua_pcall(state, 0, LUA_MULTRET, 0);
    // What the script did not catch is told with the file's name already: the line is
    // enough, as it is for other text. A long path is named by its end after "...".
    if (status != LUA_OK && !path.empty() && lua_type(state, -1) == LUA_TSTRING) {
        size_t size = 0;
        const char* message = lua_tolstring(state, -1, &size);
        const std::string_view error(message, size);
        std::string_view named = error.substr(0, error.find(':'));
        const bool shortened = named.substr(0, 3) == "...";
        if (shortened) named.remove_prefix(3);
        const bool ours = shortened ? !named.empty() && std::string_view(path).ends_with(named) : named == path;
        if (ours && named.size() + (shortened ? 3 : 0) < size) {
            const size_t rest = named.size() + (shortened ? 3 : 0) + 1;
            lua_pushlstring(state, message + rest, size - rest);
            lua_replace(state, -2);
        }
    }
    return status;
}

void TBLUACommandProcessor::PrettyUpError(PMString& message)
{
    std::string text = message.GetUTF8String();
    for (size_t snip = text.find("snip("); snip != std::string::npos; snip = text.find("snip(")) {
        const size_t close = text.find(')', snip);
        if (close == std::string::npos) {
            message.SetUTF8String(text);
            return;
        }
        text.replace(snip, close - snip + 1, "...");
    }
    const size_t open = text.find('[');
    const size_t name = text.rfind("\"]:");
    if (open != std::string::npos && name != std::string::npos && open < name) {
        std::string prefix = text.substr(0, name);
        text.erase(0, name + 3);
        if (prefix.size() > 2) {
            if (prefix.rfind("[string \"", 0) == 0) prefix.erase(0, 9);
            text += "\n\n" + prefix;
        }
    }
    message.SetUTF8String(text);
    message.SetTranslatable(kFalse);
}

int16 TBLUACommandProcessor::RunCommand(const PMString& command, K2Vector<Variable>& variables, PMString* result,
                                        bool16)
{
    // Lua that comes with the data reaches no file through the host's objects either.
    std::optional<ScriptRunContext::WithoutFiles> withoutFiles;
    if (fProfile == kTextContentLibraries) withoutFiles.emplace();
    auto* context = dynamic_cast<TBLUAExecutionContext*>(fContext);
    // A context's state serves the runs of its own kind only: confined runs count in its
    // limits, and the others must not.
    if (context && fWantThreads && (!context->GetLuaState() || (context->GetLimits() != nullptr) == (fConfined != 0)))
        return RunInContextThread(*context, command, variables, result);
    // Declared before the state, which uses them until it is closed.
    TBLUARunLimits limits;
    LuaState lua = fConfined ? LuaState(limits) : LuaState();
    lua_State* state = lua.get();
    if (!state) {
        if (result) *result = PMString("Lua state could not be created", PMString::kDontTranslateDuringCall);
        return 0;
    }
    CurrentRun current(fCurrent, fL, this, state);
    if (!PrepareNewState(state, kFalse)) {
        if (result) *result = PMString("Lua state could not be created", PMString::kDontTranslateDuringCall);
        return 0;
    }
    if (fConfined) ConfineToText(state);
    if (AddVariables(state, variables) != LUA_OK) return Failed(state, result, LUA_ERRRUN);
    return RunPrepared(state, state, fConfined ? &limits : nullptr, context, command, variables, result);
}

int16 TBLUACommandProcessor::RunPrepared(lua_State* main, lua_State* thread, TBLUARunLimits* limits,
                                         TBLUAExecutionContext* context, const PMString& command,
                                         K2Vector<Variable>& variables, PMString* result)
{
    // A run started from inside a confined one spends what that one has left. Sealing runs
    // unprotected: before the cap is on.
    const bool begins = limits && !limits->Running();
    if (begins) SealScriptObjects(main);
    const int top = lua_gettop(thread);
    if (begins) limits->Begin(main, thread);
    const int status = RunText(thread, context, command);
    if (begins) limits->End(main, thread);
    if (status == LUA_OK) return Succeeded(thread, top, variables, result);
    const int16 failed = Failed(thread, result, status);
    if (result && limits && (status == LUA_ERRMEM || limits->StoppedAtCap()) && !limits->MemoryFailureText().empty()) {
        result->SetUTF8String(limits->MemoryFailureText());
        PrettyUpError(*result);
    }
    return failed;
}

int TBLUACommandProcessor::RunText(lua_State* state, TBLUAExecutionContext* context, const PMString& command)
{
    // What the run tells its user, each note once however often the script earns it.
    TBLUAToldNotes told;
    if (!context) return LoadAndCall(state, PrepareText(command));
    int status = LUA_OK;
    if (context->RunKept(state, command.GetUTF8String(), status)) return status;
    return context->DoStringAndCache(state, &command, PrepareText(command));
}

int16 TBLUACommandProcessor::Failed(lua_State* state, PMString* result, int)
{
    if (result) {
        ValueText(state, -1, *result);
        PrettyUpError(*result);
    }
    return 0;
}

int16 TBLUACommandProcessor::Succeeded(lua_State* state, int top, K2Vector<Variable>& variables, PMString* result)
{
    PMString text;
    const bool returned = lua_gettop(state) > top && ValueText(state, -1, text);
    if (GetVariables(state, variables) != LUA_OK) return Failed(state, result, LUA_ERRRUN);
    if (result && returned) *result = text;
    return 1;
}

int16 TBLUACommandProcessor::RunInContextThread(TBLUAExecutionContext& context, const PMString& command,
                                                K2Vector<Variable>& variables, PMString* result)
{
    lua_State* shared = context.GetLuaState();
    if (!shared) {
        auto limits = fConfined ? std::make_unique<TBLUARunLimits>() : nullptr;
        shared = limits ? limits->NewState() : luaL_newstate();
        if (shared && !PrepareNewState(shared, kFalse)) {
            lua_close(shared);
            shared = nullptr;
        }
        if (!shared) {
            if (result) *result = PMString("Lua state could not be created", PMString::kDontTranslateDuringCall);
            return 0;
        }
        if (limits) ConfineToText(shared);
        context.SetLuaState(shared, std::move(limits));
    }
    const int sharedTop = lua_gettop(shared);
    // The state's kept thread serves one run at a time; a run inside it takes a new one.
    const bool kept = !context.GetThreadBusy();
    lua_pushcfunction(shared, NewRunThread);
    lua_pushlightuserdata(shared, this);
    lua_pushboolean(shared, kept ? 1 : 0);
    if (lua_pcall(shared, 2, 1, 0) != LUA_OK) {
        if (result) ValueText(shared, -1, *result);
        lua_settop(shared, sharedTop);
        return 0;
    }
    lua_State* thread = lua_tothread(shared, -1);
    if (kept) context.SetThreadBusy(true);
    int16 outcome = 0;
    {
        CurrentRun current(fCurrent, fL, this, thread);
        if (AddVariables(thread, variables) != LUA_OK)
            outcome = Failed(thread, result, LUA_ERRRUN);
        else
            outcome = RunPrepared(shared, thread, context.GetLimits(), &context, command, variables, result);
    }
    // The shared state and its globals live on in the context; a new thread goes, the kept
    // one is emptied for the next run. The paint's targets go with the run.
    TBLUADrawing::ClearTargets(shared);
    lua_settop(thread, 0);
    if (kept) context.SetThreadBusy(false);
    lua_settop(shared, sharedTop);
    // A run inside another leaves the collection to the outer one's end.
    if (TBLUARunLimits* limits = context.GetLimits(); limits && !limits->Running()) limits->Settle(shared);
    return outcome;
}

int16 TBLUACommandProcessor::RunCommandNoClose(const PMString& command, K2Vector<Variable>& variables, PMString* result)
{
    lua_State* state = New_lua_State(kFalse);
    if (!state) {
        if (result) *result = PMString("Lua state could not be created", PMString::kDontTranslateDuringCall);
        return 0;
    }
    // Stays the run's state for the caller, which calls into it later and closes it.
    CloseKeptState();
    fKeptState = state;
    fKeptPreviousCurrent = fCurrent;
    fKeptPreviousState = fL;
    fCurrent = this;
    fL = state;
    if (AddVariables(state, variables) != LUA_OK) return Failed(state, result, LUA_ERRRUN);
    const int top = lua_gettop(state);
    fKeptResults = 0;
    const int status = LoadAndCall(state, PrepareText(command));
    if (status != LUA_OK) return Failed(state, result, status);
    fKeptResults = lua_gettop(state) - top;
    const int16 done = Succeeded(state, top, variables, result);
    // The state lives on for later calls, which hand in targets of their own.
    TBLUADrawing::ClearTargets(state);
    return done;
}

void TBLUACommandProcessor::CloseKeptState()
{
    if (!fKeptState) return;
    lua_State* state = fKeptState;
    fKeptState = nullptr;
    if (fL == state) {
        fL = fKeptPreviousState;
        fCurrent = fKeptPreviousCurrent;
    }
    lua_close(state);
}

void TBLUACommandProcessor::SetAsideKeptState()
{
    if (!fKeptState || fL != fKeptState) return;
    fL = fKeptPreviousState;
    fCurrent = fKeptPreviousCurrent;
}

bool TBLUACommandProcessor::ErrorText(lua_State* state, int index, PMString& text)
{
    return ValueText(state, index, text);
}

int16 TBLUACommandProcessor::RunStandAloneScript(lua_State* parent, const PMString& script,
                                                 K2Vector<Variable>& variables, PMString* result,
                                                 const std::string& path)
{
    lua_State* state = nullptr;
    int parentTop = 0;
    if (parent) {
        parentTop = lua_gettop(parent);
        lua_pushcfunction(parent, NewRunThread);
        lua_pushlightuserdata(parent, this);
        if (lua_pcall(parent, 1, 1, 0) != LUA_OK) {
            if (result) ValueText(parent, -1, *result);
            lua_settop(parent, parentTop);
            return 0;
        }
        state = lua_tothread(parent, -1);
    } else {
        state = New_lua_State(kFalse);
        if (!state) {
            if (result) *result = PMString("Lua state could not be created", PMString::kDontTranslateDuringCall);
            return 0;
        }
    }
    int16 outcome = 0;
    {
        CurrentRun current(fCurrent, fL, this, state);
        if (AddVariables(state, variables) != LUA_OK) {
            outcome = Failed(state, result, LUA_ERRRUN);
        } else {
            const int top = lua_gettop(state);
            // The file's own text: no sections to decrypt, no quotes to straighten.
            const int status = LoadAndCall(state, script.GetUTF8String(), path);
            outcome = status == LUA_OK ? Succeeded(state, top, variables, result) : Failed(state, result, status);
        }
    }
    if (parent) {
        TBLUADrawing::ClearTargets(parent);
        lua_settop(parent, parentTop);
    } else {
        lua_close(state);
    }
    return outcome;
}

int16 TBLUACommandProcessor::RunStandAloneScript(lua_State* parent, const IDFile& file, K2Vector<Variable>& variables,
                                                 PMString* result)
{
    std::ifstream in(file.GetPath(), std::ios::binary);
    if (!in) return 0;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return 0;
    return RunStandAloneScript(parent, DecodeScriptBytes(bytes), variables, result, file.GetPathString());
}

PMString TBLUACommandProcessor::DecodeScriptBytes(const std::string& bytes)
{
    PMString text;
    text.SetTranslatable(kFalse);
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(bytes[at]); };
    if (bytes.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
        const bool little = byte(0) == 0xFF;
        std::u16string units;
        for (size_t at = 2; at + 1 < bytes.size(); at += 2)
            units.push_back(
                static_cast<char16_t>(little ? byte(at) | (byte(at + 1) << 8) : (byte(at) << 8) | byte(at + 1)));
        text = PMString(std::u16string_view(units));
        text.SetTranslatable(kFalse);
        return text;
    }
    std::string_view utf8(bytes);
    if (utf8.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) utf8.remove_prefix(3);
    if (IsValidUTF8(utf8)) {
        text.SetUTF8String(utf8);
        return text;
    }
    // Not UTF-8: each byte is its ISO 8859-1 character.
    std::u16string units;
    for (const char c : utf8) units.push_back(static_cast<unsigned char>(c));
    text = PMString(std::u16string_view(units));
    text.SetTranslatable(kFalse);
    return text;
}

bool TBLUACommandProcessor::FindBlockBounds(const PMString& text, const std::u16string& startMarker,
                                            const std::u16string& endMarker, int& start, int& end)
{
    const std::u16string& units = text.Units();
    const size_t open = units.find(startMarker);
    if (open == std::u16string::npos) return false;
    const size_t close = units.find(endMarker, open + 2);
    if (close == std::u16string::npos) return false;
    start = static_cast<int>(open);
    end = static_cast<int>(close);
    return start < end;
}

bool16 TBLUACommandProcessor::ProcessSubCommmandBlocks(PMString& text)
{
    lua_State* state = fL;
    // The markers of the text the blocks came in, taken once: the blocks' code cannot
    // change them halfway through.
    const std::u16string startMarker = TBLUATextProcessor::GetTokenKeyStart().Units();
    const std::u16string endMarker = TBLUATextProcessor::GetTokenKeyEnd().Units();
    int start = 0;
    int end = 0;
    while (state && FindBlockBounds(text, startMarker, endMarker, start, end)) {
        std::u16string units = text.Units();
        PMString code(std::u16string_view(units).substr(start + 2, end - start - 2));
        TBStringUtils::ReplaceSmartQuotes(code);
        PMString replacement;
        replacement.SetTranslatable(kFalse);
        const int top = lua_gettop(state);
        const int status = LoadAndCall(state, code.GetUTF8String());
        if (status != LUA_OK || lua_gettop(state) > top) ValueText(state, -1, replacement);
        units.replace(start, end + 2 - start, replacement.Units());
        text = PMString(std::u16string_view(units));
        text.SetTranslatable(kFalse);
    }
    return kTrue;
}

int32 TBLUACommandProcessor::RunJSXScript(const PMString& path, bool16 flag)
{
    IDFile file;
    FileUtils::PMStringToIDFile(path, file);
    Utils<IScriptUtils> scripts;
    if (!scripts) return 1;
    InterfacePtr<IScriptRunner> runner(scripts->QueryScriptRunner(file));
    if (!runner || !runner->CanHandleFile(file)) return 1;
    RunScriptParams params;
    params.SetShowErrorAlert(kTrue);
    params.SetInvokeDebugger(flag);
    return runner->RunFile(file, params);
}
