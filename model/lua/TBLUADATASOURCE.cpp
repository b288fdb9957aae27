// The DATASOURCE script object: a data source opened by name, its records, tables, fields,
// options and environment.

#include "ITBCommands.h"
#include "ITBDataProvider.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBHTMLTable.h"
#include "ITBLuaActions.h"
#include "ITBLuaCache.h"
#include "ITBLUAScriptOptions.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBUserDataProviderData.h"
#include "ITBUtils.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAData.h"
#include "TBLUADataOptions.h"
#include "TBLUAExecutionContext.h"
#include "TBLUAGuarded.h"
#include "TBLUAObjectBytes.h"
#include "TBLUAText.h"
#include "TBUntranslatable.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/ICommand.h"
#include "layout/DocumentManager.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"

#include <lua.hpp>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Named: the folder is built as one unit, where helpers of other files share the anonymous one.
namespace tz_lua_datasource {

constexpr const char* kDataSourceType = "Tabrova DATASOURCE";

int CollectDataSource(lua_State* state)
{
    auto** slot = static_cast<TBLUAData**>(luaL_testudata(state, 1, kDataSourceType));
    if (slot && *slot) {
        delete *slot;
        *slot = nullptr;
    }
    return 0;
}

ITBProject* CheckProject(lua_State* state)
{
    auto** slot = static_cast<TBLUAData**>(luaL_testudata(state, 1, kDataSourceType));
    ITBProject* project = slot && *slot ? (*slot)->GetProject() : nullptr;
    if (!project) FailArgument(1, "data source not available");
    return project;
}

std::string Quoted(const char* format, const std::string& name)
{
    std::vector<char> text(std::strlen(format) + name.size() + 1);
    std::snprintf(text.data(), text.size(), format, name.c_str());
    return text.data();
}

[[noreturn]] void FailAtLine(int line)
{
    Fail("exception at TBLUACommandProcessor, LINE " + std::to_string(line));
}

PMString TextArgument(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TSTRING && lua_type(state, index) != LUA_TNUMBER)
        FailArgument(index, "invalid string");
    size_t length = 0;
    lua_pushvalue(state, index);
    const char* bytes = lua_tolstring(state, -1, &length);
    PMString text = Untranslatable(std::string(bytes, length));
    lua_pop(state, 1);
    return text;
}

template <class T>
T* RequireOf(ITBProject* project, const PMIID& iid, int line)
{
    T* found = static_cast<T*>(project->QueryInterface(iid));
    if (!found) FailAtLine(line);
    found->Release();  // the project holds it as long as the object holds the project
    return found;
}

ITBRecordList* RecordsOf(ITBProject* project, int line)
{
    return RequireOf<ITBRecordList>(project, IID_ITBRECORDLIST, line);
}

ITBFieldDefinitionList* DefinitionsOf(ITBProject* project, int line)
{
    return RequireOf<ITBFieldDefinitionList>(project, IID_ITBFIELDDEFINITIONLIST, line);
}

// ---- Records, tables and fields

int Get(lua_State* state)
{
    const bool named = lua_gettop(state) >= 1;
    if (named && lua_type(state, 1) != LUA_TSTRING)
        FailArgument(1, std::string("string expected, got ") + luaL_typename(state, 1));
    const PMString name = named ? Untranslatable(lua_tostring(state, 1)) : PMString();
    TBLUACommandProcessor* processor = TBLUACommandProcessor::Get_this(state);
    if (!processor) Fail("data source not available");
    InterfacePtr<ITBProject> project;
    if (named) {
        if (auto* context = dynamic_cast<TBLUAExecutionContext*>(processor->GetExecutionContext())) {
            project.reset(context->QueryProjectByName(name.GetUTF8String()));
            if (!project) Fail(Quoted("data source '%s' not available", name.GetUTF8String()));
            processor->RegisterExternalDataSource(name);
        } else {
            InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
            if (!manager) FailAtLine(__LINE__);
            project.reset(manager->QueryProjectByName(name, 1));
            if (!project) Fail(Quoted("datasource could not be loaded: %s", name.GetUTF8String()));
        }
    } else {
        project = InterfacePtr<ITBProject>(processor->GetProject(), IID_ITBPROJECT);
        if (!project) Fail("data source not available");
    }
    return TBLUACommandProcessor::l_DATASOURCE_constructor(state, project.get());
}

int Size(lua_State* state)
{
    ITBProject* project = CheckProject(state);
    lua_pushinteger(state, RecordsOf(project, __LINE__)->Length());
    return 1;
}

int NewTable(lua_State* state)
{
    ITBProject* project = CheckProject(state);
    ITBFieldDefinitionList* definitions = DefinitionsOf(project, __LINE__);
    ITBRecordList* records = RecordsOf(project, __LINE__);
    ITBHTMLTable* table = TBLUACommandProcessor::Push_TBHTMLTable(state, nullptr, nullptr);
    if (!table) Fail("command called out of context");
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBHTMLTable::Cell& cell = table->GetCell(i, 0);
        cell.fText = definitions->GetByIndex(static_cast<uint32>(i))->GetName();
        cell.fHeader = kTrue;
    }
    int32 row = 1;
    for (ITBRecord* record : *records) {
        const int32 count = record->GetNumberOfFields();
        for (int32 column = 0; column < count; ++column) {
            ITBField* field = record->GetFieldByIndex(static_cast<int16>(column));
            if (field) table->GetCell(column, row).fText = field->GetFormattedContent();
        }
        ++row;
    }
    return 1;
}

int GetRecordSet(lua_State* state)
{
    ITBProject* project = CheckProject(state);
    return TBLUACommandProcessor::l_RECORDSET_constructor(state, project, RecordsOf(project, __LINE__)->GetList());
}

int NewRecordSet(lua_State* state)
{
    ITBProject* project = CheckProject(state);
    return TBLUACommandProcessor::l_RECORDSET_constructor(state, project, nullptr, nullptr);
}

int XRefField(lua_State* state)
{
    ITBProject* project = CheckProject(state);
    const PMString searchField = TextArgument(state, 2);
    const PMString value = TextArgument(state, 3);
    const PMString returnField = TextArgument(state, 4);
    ITBRecordList* records = RecordsOf(project, __LINE__);
    ITBRecord* first = records->Length() > 0 ? records->GetAt(0) : nullptr;
    const int32 position = first ? first->GetFieldIndexBySTDNameIgnoringWhiteSpace(searchField.GetUTF8String()) : -1;
    if (position < 0) FailArgument(2, "search field not found");
    for (ITBRecord* record : *records) {
        ITBField* field = record->GetFieldByIndex(static_cast<int16>(position));
        if (!field) FailArgument(2, "search field not found");
        if (!field->GetFormattedContent().IsEqual(value, true)) continue;
        ITBField* found = record->GetFieldBySTDNameIgnoringWhiteSpace(returnField.GetUTF8String());
        if (!found) FailArgument(4, "return field not found");
        TBLUACommandProcessor::push_FIELD(state, project, record, found);
        return 1;
    }
    return 0;
}

int GetFieldIndex(lua_State* state)
{
    ITBProject* project = CheckProject(state);
    const PMString name = TextArgument(state, 2);
    lua_pushinteger(state, DefinitionsOf(project, __LINE__)->GetIndexByName(name));
    return 1;
}

int GetLocation(lua_State* state)
{
    ITBProject* project = CheckProject(state);
    PMString path;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (manager) {
        PMString stored;
        manager->GetPathToProjectStorage(project->GetProjectName(), stored);
        IDFile folder;
        // The file system's path, which Lua's io library opens.
        if (!stored.IsEmpty() && FileUtils::PMStringToIDFile(stored, folder))
            path = Untranslatable(folder.GetPath().string());
    }
    TBLUAText::Push(state, path);
    return 1;
}

// What the data source's Lua keeps: its menu entries ("luamenu", each {name, data}) and
// the modules tbrequire compiled ("luacache", each {name, error}).
int DiagnosticData(lua_State* state)
{
    ITBProject* project = CheckProject(state);
    lua_newtable(state);
    std::vector<std::pair<PMString, PMString>> menus;
    if (InterfacePtr<ITBLuaActions> actions(project, IID_ITBLUAACTIONS); actions) actions->GetMenuInfo(menus);
    lua_createtable(state, static_cast<int>(menus.size()), 0);
    for (size_t i = 0; i < menus.size(); ++i) {
        lua_createtable(state, 0, 2);
        TBLUAText::Push(state, menus[i].first);
        lua_setfield(state, -2, "name");
        TBLUAText::Push(state, menus[i].second);
        lua_setfield(state, -2, "data");
        lua_rawseti(state, -2, static_cast<lua_Integer>(i + 1));
    }
    lua_setfield(state, -2, "luamenu");
    std::vector<std::pair<std::string, std::string>> modules;
    if (InterfacePtr<ITBLuaCache> cache(project, IID_ITBLUACACHE); cache) cache->GetCacheInfo(modules);
    lua_createtable(state, static_cast<int>(modules.size()), 0);
    for (size_t i = 0; i < modules.size(); ++i) {
        lua_createtable(state, 0, 2);
        lua_pushlstring(state, modules[i].first.data(), modules[i].first.size());
        lua_setfield(state, -2, "name");
        lua_pushlstring(state, modules[i].second.data(), modules[i].second.size());
        lua_setfield(state, -2, "error");
        lua_rawseti(state, -2, static_cast<lua_Integer>(i + 1));
    }
    lua_setfield(state, -2, "luacache");
    return 1;
}

int UpdateCustomField(lua_State* state)
{
    ITBProject* project = CheckProject(state);
    const PMString name = TextArgument(state, 2);
    if (!lua_isboolean(state, 3)) FailArgument(3, "invalid boolean");
    if (!lua_isboolean(state, 4)) FailArgument(4, "invalid boolean");
    const bool save = lua_toboolean(state, 3) != 0;
    const bool redraw = lua_toboolean(state, 4) != 0;
    if (!DefinitionsOf(project, __LINE__)->GetByName(name)) Fail(Quoted("field '%s' not found", name.GetUTF8String()));
    // The project recomputes its custom fields together; the one asked for is among them.
    project->CreateFormattedContentForCustomFields(0, 1, redraw ? 1 : 0, save ? 257 : 0);
    return 0;
}

int GetDOM(lua_State* state)
{
    auto** slot = static_cast<TBLUAData**>(luaL_testudata(state, 1, kDataSourceType));
    if (!slot) FailArgument(1, std::string(kDataSourceType) + " expected, got " + luaL_typename(state, 1));
    return TBLUACommandProcessor::PushScriptingProxy(state, "Tabrova DATASOURCE", "DataSource",
                                                     *slot ? (*slot)->GetProject() : nullptr, nullptr, nullptr);
}

// The synchronise action of the panels checks the front document against the new data, so
// that its links read out of date: a script may hold several documents open, each checked,
// the front one last, whose placements the panels then show.
void CheckOpenDocumentsAgainstTheirData()
{
    Utils<ITBUtils> utils;
    if (!utils) return;
    DocumentManager& documents = DocumentManager::Get();
    const UIDRef front = documents.GetFrontDocument();
    for (int32 i = 0; i < documents.GetDocumentCount(); ++i)
        if (const UIDRef document = documents.GetNthDocument(i); document != front) utils->AutoCheckForErrorsIfNeeded(document);
    if (front.GetDataBase()) utils->AutoCheckForErrorsIfNeeded(front);
}

int SynchronizeWithSource(lua_State* state)
{
    ITBProject* project = CheckProject(state);
    if (!TBLUACommandProcessor::Get_this(state)) Fail("command called out of context");
    Utils<ITBCommands> commands;
    if (!commands) return 0;
    UIDRef reference = ::GetUIDRef(project);
    InterfacePtr<ICommand> command(commands->QueryTBSynchroniseProjectCmd(reference, ITBProject::eSilent, 0));
    if (!command) return 0;
    PMString error;
    if (commands->ProcessCommand(command.get(), kFalse, &error) != kSuccess)
        Fail(error.IsEmpty() ? std::string("failed to synchronize with data source") : error.GetUTF8String());
    CheckOpenDocumentsAgainstTheirData();
    ITBProject::SynchroniseCounts counts;
    project->GetLastSynchroniseCounts(counts);
    lua_createtable(state, 0, 4);
    const std::pair<const char*, uint32> fields[] = {
        {"changed", counts.fUpdated}, {"added", counts.fNew}, {"deleted", counts.fDeleted}, {"unchanged", counts.fUnchanged}};
    for (const auto& [name, count] : fields) {
        lua_pushinteger(state, static_cast<lua_Integer>(count));
        lua_setfield(state, -2, name);
    }
    return 1;
}

// ---- Options

// The data folder of the project, where its "Options.xml" lives; empty without a workspace.
PMString DataFolderOf(ITBProject* project)
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    IDFile folder;
    if (manager) manager->GetPathToFolder(project->GetProjectName(), ITBProjectManager::eDataFolder, nullptr, &folder);
    return folder.IsEmpty() ? PMString() : Untranslatable(FileUtils::SysFileToPMString(folder).GetUTF8String());
}

TBLUADataOptions* OptionsOf(ITBProject* project)
{
    InterfacePtr<ITBLUAScriptOptions> options(project, IID_ITBLUASCRIPTOPTIONS);
    if (!options || !options->GetDataOptions()) FailAtLine(__LINE__);
    return options->GetDataOptions();
}

WideString Wide(const PMString& text)
{
    return WideString(text);
}

int GetOption(lua_State* state)
{
    ITBProject* project = CheckProject(state);
    const PMString name = TextArgument(state, 2);
    InterfacePtr<ITBUserDataProviderData> user(project, IID_ITBUSERDATAPROVIDERDATA);
    if (user)
        for (const ITBUserDataProviderData::Parameter& parameter : user->GetParameters())
            if (parameter.fName == name) {
                TBLUAText::Push(state, parameter.fValue);
                return 1;
            }
    InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
    if (provider) {
        WideString value;
        if (provider->GetOption(Wide(name), value)) {
            TBLUAText::Push(state, PMString(value));
            return 1;
        }
        if (name == PMString("provider")) {
            lua_pushstring(state, provider->GetName());
            return 1;
        }
    }
    TBLUADataOptions* options = OptionsOf(project);
    options->ResetError();
    options->Init(DataFolderOf(project), kTrue);
    const int top = lua_gettop(state);
    options->GetOption(state);
    if (options->GetThrowError()) Fail(options->GetErrorString()->GetUTF8String());
    if (lua_gettop(state) == top) lua_pushnil(state);
    return 1;
}

int SetOption(lua_State* state)
{
    ITBProject* project = CheckProject(state);
    const PMString name = TextArgument(state, 2);
    const PMString value = TextArgument(state, 3);
    PMString error;
    InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
    if (provider && provider->SetOption(Wide(name), Wide(value))) {
        if (project->Save(8, error, 0) != 0) Fail(error.GetUTF8String());
        return 0;
    }
    InterfacePtr<ITBUserDataProviderData> user(project, IID_ITBUSERDATAPROVIDERDATA);
    for (int32 i = 0; user && i < user->GetParameterCount(); ++i) {
        ITBUserDataProviderData::Parameter parameter;
        user->GetParameter(i, parameter);
        if (!(parameter.fName == name)) continue;
        parameter.fValue = value;
        user->SetParameter(i, parameter);
        if (project->Save(32, error, 0) != 0) Fail(error.GetUTF8String());
        return 0;
    }
    TBLUADataOptions* options = OptionsOf(project);
    const PMString folder = DataFolderOf(project);
    if (folder.IsEmpty()) Fail("failed to set option in Options.xml");
    options->ResetError();
    options->Init(folder, kTrue);
    const bool16 done = options->SetOption(state);
    if (options->GetThrowError() || !done) {
        const PMString* text = options->GetErrorString();
        Fail(text->IsEmpty() ? std::string("failed to set option in Options.xml") : text->GetUTF8String());
    }
    project->SetNeedToRefreshOptions(kTrue);
    return 0;
}

// ---- Script encryption

ITBProject* CheckKeyThenProject(lua_State* state, PMString& key)
{
    key = TextArgument(state, 2);
    return CheckProject(state);
}

int EncryptLua(lua_State* state)
{
    PMString key;
    ITBProject* project = CheckKeyThenProject(state, key);
    PMString message;
    bool16 notice = kFalse;
    const bool16 done = project->LUAScriptEncryption(key, message, notice);
    lua_pushboolean(state, done ? 1 : 0);
    TBLUAText::Push(state, done && !notice ? PMString() : message);
    return 2;
}

int DecryptLua(lua_State* state)
{
    PMString key;
    ITBProject* project = CheckKeyThenProject(state, key);
    PMString message;
    const bool16 done = project->LUAScriptDecryption(key, message);
    lua_pushboolean(state, done ? 1 : 0);
    TBLUAText::Push(state, done ? PMString() : message);
    return 2;
}

// The environment of the running system, by name in any letter case.
int Env(lua_State* state)
{
    ITBProject* project = CheckProject(state);
    if (lua_type(state, 2) != LUA_TSTRING && lua_type(state, 2) != LUA_TNUMBER) FailArgument(2, "invalid string");
    lua_pushvalue(state, 2);
    std::string name = lua_tostring(state, -1);
    lua_pop(state, 1);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    InterfacePtr<ISessionEnvironment> environment(GetExecutionContextSession(), IID_ISESSIONENVIRONMENT);
    const auto needEnvironment = [&environment]() -> ISessionEnvironment* {
        if (!environment) Fail("exception at TBLUACommandProcessor, LINE " + std::to_string(__LINE__));
        return environment.get();
    };
    PMString value;
    if (name == "datasourcename") {
        value = project->GetProjectName();
    } else if (name == "date") {
        if (!lua_isinteger(state, 3)) FailArgument(3, "number has no integer representation");
        const std::time_t when = std::time(nullptr) + static_cast<std::time_t>(lua_tointeger(state, 3)) * 86400;
        std::tm utc{};
        gmtime_r(&when, &utc);
        char text[32];
        std::snprintf(text, sizeof text, "%d/%d/%d", utc.tm_mday, utc.tm_mon + 1, utc.tm_year + 1900);
        value = Untranslatable(text);
    } else if (name == "version") {
        value = Untranslatable("17.0.0");
    } else if (name == "buildno") {
        value = Untranslatable("20211027(24841)");
    } else if (name == "username") {
        value = needEnvironment()->GetUserName();
    } else if (name == "platform") {
        value = Untranslatable("Linux");
    } else if (name == "osversion") {
        int32 major = 0;
        int32 minor = 0;
        needEnvironment()->GetOSVersion(major, minor);
        value = Untranslatable(std::to_string(major) + "." + std::to_string(minor));
    } else if (name == "decimalpt") {
        value = needEnvironment()->GetDecimalSeparator();
    } else if (name == "thousandssep") {
        value = needEnvironment()->GetThousandsSeparator();
    } else if (name == "applicationname") {
        switch (needEnvironment()->GetLocaleFeatureSet()) {
            case ISessionEnvironment::kDesktopFeatureSet:
                value = Untranslatable("Tabrova host (desktop)");
                break;
            case ISessionEnvironment::kEditorFeatureSet:
                value = Untranslatable("Tabrova host (editor)");
                break;
            case ISessionEnvironment::kServerFeatureSet:
                value = Untranslatable("Tabrova host (server)");
                break;
            default:
                value = Untranslatable("Unknown");
        }
    } else if (name == "workspacefolder") {
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        if (preferences) value = preferences->GetProjectHome();
    } else if (name == "applicationversion") {
        value = needEnvironment()->GetApplicationVersion();
    } else if (name == "datasourcespecifier") {
        InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
        if (provider) value = provider->GetSpecifier();
        // A file's host path as the file system names it, which Lua's io library opens; a
        // specifier of another kind (a query, an address) as it is.
        IDFile file;
        if (FileUtils::PMStringToIDFile(value, file)) value = Untranslatable(file.GetPath().string());
    } else if (name == "datasourcelastsynctime") {
        value = project->GetLastSynchroniseTimeAsString();
    } else {
        Fail("uknown environment variable");
    }
    const std::string utf8 = value.GetUTF8String();
    lua_pushlstring(state, utf8.data(), utf8.size());
    return 1;
}

const luaL_Reg kDataSourceFunctions[] = {
    {"get", Guarded<Get>},
    {"size", Guarded<Size>},
    {"newtable", Guarded<TBLUAObjectBytes::ChargingTables<NewTable>>},
    {"getrecordset", Guarded<GetRecordSet>},
    {"newrecordset", Guarded<NewRecordSet>},
    {"xreffield", Guarded<XRefField>},
    {"getfieldindex", Guarded<GetFieldIndex>},
    {"getlocation", Guarded<GetLocation>},
    {"encryptlua", Guarded<EncryptLua>},
    {"decryptlua", Guarded<DecryptLua>},
    {"updatecustomfield", Guarded<UpdateCustomField>},
    {"getdom", Guarded<GetDOM>},
    {"getoption", Guarded<GetOption>},
    {"setoption", Guarded<SetOption>},
    {"env", Guarded<Env>},
    {"synchronizewithsource", Guarded<SynchronizeWithSource>},
    {"diagnosticdata", Guarded<DiagnosticData>},
    {"__gc", CollectDataSource},
    {nullptr, nullptr},
};

void PushDataSourceMetatable(lua_State* state)
{
    if (luaL_newmetatable(state, kDataSourceType)) {
        luaL_setfuncs(state, kDataSourceFunctions, 0);
        lua_pushvalue(state, -1);
        lua_setfield(state, -2, "__index");
    }
}

}  // namespace tz_lua_datasource

using namespace tz_lua_datasource;

void TBLUACommandProcessor::RegisterDATASOURCE(lua_State* state)
{
    PushDataSourceMetatable(state);
    lua_setglobal(state, "DATASOURCE");
}

int32 TBLUACommandProcessor::l_DATASOURCE_constructor(lua_State* state, ITBProject* project)
{
    return l_DATASOURCE_constructor(state, new TBLUAData(project, nullptr, nullptr));
}

int32 TBLUACommandProcessor::l_DATASOURCE_constructor(lua_State* state, TBLUAData* data)
{
    auto** slot = static_cast<TBLUAData**>(lua_newuserdata(state, sizeof(TBLUAData*)));
    *slot = data;
    PushDataSourceMetatable(state);
    lua_setmetatable(state, -2);
    return 1;
}

TBLUAData* TBLUACommandProcessor::l_CheckDATASOURCE(lua_State* state, int32 index)
{
    return *static_cast<TBLUAData**>(luaL_checkudata(state, index, kDataSourceType));
}
