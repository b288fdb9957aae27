// The DATASOURCE script object: a data source opened by name, its records, tables, fields,
// options and environment.

#include "ITBDataProvider.h"
#include "ITBPreferences.h"
#include "ITBProject.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAData.h"
#include "TBLUAGuarded.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISessionEnvironment.h"

#include <lua.hpp>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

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

PMString Untranslated(const std::string& text)
{
    PMString value;
    value.SetUTF8String(text);
    value.SetTranslatable(kFalse);
    return value;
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
        value = Untranslated(text);
    } else if (name == "version") {
        value = Untranslated("17.0.0");
    } else if (name == "buildno") {
        value = Untranslated("20211027(24841)");
    } else if (name == "username") {
        value = needEnvironment()->GetUserName();
    } else if (name == "platform") {
        value = Untranslated("Linux");
    } else if (name == "osversion") {
        int32 major = 0;
        int32 minor = 0;
        needEnvironment()->GetOSVersion(major, minor);
        value = Untranslated(std::to_string(major) + "." + std::to_string(minor));
    } else if (name == "decimalpt") {
        value = needEnvironment()->GetDecimalSeparator();
    } else if (name == "thousandssep") {
        value = needEnvironment()->GetThousandsSeparator();
    } else if (name == "applicationname") {
        switch (needEnvironment()->GetLocaleFeatureSet()) {
            case ISessionEnvironment::kDesktopFeatureSet:
                value = Untranslated("Tabrova host (desktop)");
                break;
            case ISessionEnvironment::kEditorFeatureSet:
                value = Untranslated("Tabrova host (editor)");
                break;
            case ISessionEnvironment::kServerFeatureSet:
                value = Untranslated("Tabrova host (server)");
                break;
            default:
                value = Untranslated("Unknown");
        }
    } else if (name == "workspacefolder") {
        InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
        if (preferences) value = preferences->GetProjectHome();
    } else if (name == "applicationversion") {
        value = needEnvironment()->GetApplicationVersion();
    } else if (name == "datasourcespecifier") {
        InterfacePtr<ITBDataProvider> provider(project, IID_ITBDATAPROVIDER);
        if (provider) value = provider->GetSpecifier();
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
    {"env", Guarded<Env>},
    {nullptr, nullptr},
};

void PushDataSourceMetatable(lua_State* state)
{
    TBLUACommandProcessor::PushNotYetMetatable(state, "DATASOURCE");
    // The methods built so far; the others raise until they are.
    lua_pushliteral(state, "env");
    if (lua_rawget(state, -2) != LUA_TFUNCTION) {
        lua_pop(state, 1);
        luaL_setfuncs(state, kDataSourceFunctions, 0);
    } else {
        lua_pop(state, 1);
    }
    // Raw: the metatable's own __index raises for what it lacks.
    lua_pushliteral(state, "__gc");
    if (lua_rawget(state, -2) != LUA_TFUNCTION) {
        lua_pushcfunction(state, CollectDataSource);
        lua_setfield(state, -3, "__gc");
    }
    lua_pop(state, 1);
}

}  // namespace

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
