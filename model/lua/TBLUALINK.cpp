// The LINK object of scripts: a copy of one link between the document and the data, read
// through its methods. Methods that change the document or the link need the scripting
// bridge to the host and raise "not available yet".

#include "TBLUACommandProcessor.h"

#include "TBCustomReportAttribute.h"

#include <lua.hpp>

#include <new>
#include <string>

namespace {

constexpr const char* kLinkType = "Tabrova LINK";

TBCustomReportAttribute* CheckLink(lua_State* state)
{
    return static_cast<TBCustomReportAttribute*>(luaL_checkudata(state, 1, kLinkType));
}

int PushString(lua_State* state, const PMString& text)
{
    const std::string utf8 = text.GetUTF8String();
    lua_pushlstring(state, utf8.data(), utf8.size());
    return 1;
}

template <const PMString& (TBCustomReportAttribute::*Get)() const>
int Text(lua_State* state)
{
    return PushString(state, (CheckLink(state)->*Get)());
}

template <typename T, T (TBCustomReportAttribute::*Get)() const>
int Integer(lua_State* state)
{
    lua_pushinteger(state, (CheckLink(state)->*Get)());
    return 1;
}

template <int16 (TBCustomReportAttribute::*Get)() const>
int Flag(lua_State* state)
{
    lua_pushboolean(state, (CheckLink(state)->*Get)() != 0);
    return 1;
}

int ToString(lua_State* state)
{
    lua_pushliteral(state, "LINK");
    return 1;
}

int Collect(lua_State* state)
{
    CheckLink(state)->~TBCustomReportAttribute();
    return 0;
}

int NotAvailable(lua_State* state)
{
    return luaL_error(state, "LINK:%s is not available yet.", lua_tostring(state, lua_upvalueindex(1)));
}

const luaL_Reg kLinkFunctions[] = {
    {"getpagenumber", Text<&TBCustomReportAttribute::GetPageNumber>},
    {"getdatasourcename", Text<&TBCustomReportAttribute::GetProjectName>},
    {"getkey", Text<&TBCustomReportAttribute::GetKey>},
    {"getfieldname", Text<&TBCustomReportAttribute::GetFieldName>},
    {"getcontent", Text<&TBCustomReportAttribute::GetContent>},
    {"getspread", Text<&TBCustomReportAttribute::GetSpread>},
    {"gettextstartpos", Integer<int32, &TBCustomReportAttribute::GetTextStart>},
    {"gettextendpos", Integer<int32, &TBCustomReportAttribute::GetTagLength>},
    {"gettextlength", Integer<int32, &TBCustomReportAttribute::GetTextLength>},
    {"istext", Flag<&TBCustomReportAttribute::IsText>},
    {"isoverset", Flag<&TBCustomReportAttribute::IsOverset>},
    {"isovermatter", Flag<&TBCustomReportAttribute::IsOverset>},
    {"isoutofdate", Flag<&TBCustomReportAttribute::IsOutOfDate>},
    {"__tostring", ToString},
    {"__gc", Collect},
    {nullptr, nullptr},
};

const char* const kUnavailable[] = {"getcomputed", "isonpasteboard", "applycharacterstyle", "getframe", "createhyperlink",
                                    "setkey", "setfieldname", "setdatasourcename", "delete"};

// Made once per state.
void PushLinkMetatable(lua_State* state)
{
    if (luaL_newmetatable(state, kLinkType)) {
        luaL_setfuncs(state, kLinkFunctions, 0);
        for (const char* name : kUnavailable) {
            lua_pushstring(state, name);
            lua_pushcclosure(state, NotAvailable, 1);
            lua_setfield(state, -2, name);
        }
        lua_pushvalue(state, -1);
        lua_setfield(state, -2, "__index");
    }
}

}  // namespace

int32 TBLUACommandProcessor::l_LINK_constructor(lua_State* state, const TBCustomReportAttribute* link)
{
    void* memory = lua_newuserdata(state, sizeof(TBCustomReportAttribute));
    new (memory) TBCustomReportAttribute(*link);
    PushLinkMetatable(state);
    lua_setmetatable(state, -2);
    return 1;
}

void TBLUACommandProcessor::RegisterLINK(lua_State* state)
{
    PushLinkMetatable(state);
    lua_setglobal(state, "LINK");
}
