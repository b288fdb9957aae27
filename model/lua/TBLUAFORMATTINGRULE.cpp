// The FORMATTINGRULE object of a rule's post-processing script: the rule item just placed and
// populated. Scripts place further rules into it; the methods that need FRAME objects or the
// frame arranger raise "not available yet".

#include "TBLUACommandProcessor.h"

#include "ITBCommands.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
#include "TBStringUtils.h"

#include "base/PMRect.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/IHierarchyCmdData.h"
#include "layout/ITransformFacade.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <lua.hpp>

#include <new>
#include <string>

namespace {

constexpr const char* kFormattingRuleType = "Tabrova FORMATTINGRULE";

struct TBLUAFORMATTINGRULE {
    PMRect fBounds;
    UIDRef fSplineItem;
    ITBProductStyle* fProductStyle = nullptr;
};

PMRect RuleBoundsOf(const UIDRef& item)
{
    Utils<IGeometryFacade> geometry;
    if (!geometry || !item.GetDataBase()) return PMRect();
    return geometry->GetItemBounds(item, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
}

TBLUAFORMATTINGRULE* CheckRule(lua_State* state)
{
    return static_cast<TBLUAFORMATTINGRULE*>(luaL_checkudata(state, 1, kFormattingRuleType));
}

PMReal RuleMeasurement(lua_State* state, int index)
{
    if (lua_type(state, index) == LUA_TNUMBER) return lua_tonumber(state, index);
    if (lua_type(state, index) != LUA_TSTRING) luaL_argerror(state, index, "invalid string");
    PMString text(lua_tostring(state, index), PMString::kDontTranslateDuringCall);
    PMReal points = 0.0;
    if (!TBStringUtils::ConvertStringToPoints(text, points))
        luaL_error(state, "cannot convert %s to points", lua_tostring(state, index));
    return points;
}

// The host's message of the failed step, or `fallback`; the global error code is cleared.
int RuleHostFailure(lua_State* state, const char* fallback)
{
    PMString message = ErrorUtils::PMGetGlobalErrorString();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    const std::string text = message.IsEmpty() ? std::string(fallback) : message.GetUTF8String();
    return luaL_error(state, "%s", text.c_str());
}

int RulePlaceRule(lua_State* state)
{
    TBLUAFORMATTINGRULE* rule = CheckRule(state);
    if (!rule || !rule->fSplineItem.GetDataBase()) return luaL_error(state, "FRAME is invalid");
    TBLUACommandProcessor* processor = TBLUACommandProcessor::GetCurrent();
    if (!processor) return luaL_error(state, "command called out of context");
    IDataBase* db = rule->fSplineItem.GetDataBase();
    InterfacePtr<IHierarchy> item(rule->fSplineItem, IID_IHIERARCHY);
    if (!item) return luaL_error(state, "exception at %s, LINE %d", __FILE__, __LINE__);
    const UIDRef spread(db, item->GetSpreadUID());
    if (lua_type(state, 2) != LUA_TSTRING) return luaL_argerror(state, 2, "invalid string");
    const WideString name(PMString(lua_tostring(state, 2), PMString::kDontTranslateDuringCall));
    const PMReal x = RuleMeasurement(state, 3);
    const PMReal y = RuleMeasurement(state, 4);
    if (lua_gettop(state) > 4) return luaL_error(state, "FORMATTINGRULE:placerule with a SELECTION is not available yet.");
    InterfacePtr<ITBFormattingRulesMgr> rules(db, db->GetRootUID(), IID_ITBFORMATTINGRULESMGR);
    if (!rules) return luaL_error(state, "exception at %s, LINE %d", __FILE__, __LINE__);
    InterfacePtr<ITBRuleData> found(rules->QueryRuleByName(PMString(name), nullptr, nullptr));
    if (!found) return luaL_argerror(state, 2, "formatting rule does not exist");

    PMReal noX(8.98846567431158e307);
    PMReal noY(8.98846567431158e307);
    UIDRef placed;
    PMString error;
    if (rules->PlaceRuleOnSpread(name, processor->GetContextWrapper(), spread, noX, noY, PMRect::kTopLeft, placed,
                                 error, kFalse) != kSuccess &&
        !error.IsEmpty())
        return luaL_error(state, "%s", error.GetUTF8String().c_str());
    if (placed == UIDRef::gNull) return luaL_error(state, "FRAME is invalid");

    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> remove(commands ? commands->QueryRemoveFromHierarchyCommand(UIDList(placed)) : nullptr);
    if (!remove || commands->ProcessCommand(remove) != kSuccess)
        return RuleHostFailure(state, "failed to remove from hierarchy");
    InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddToHierarchyCmdBoss, UIDList(placed)));
    InterfacePtr<IHierarchyCmdData> where(add, IID_IHIERARCHYCMDDATA);
    if (!add || !where) return RuleHostFailure(state, "failed to add to hierarchy");
    where->Set(rule->fSplineItem, -1);
    if (CmdUtils::ProcessCommand(add) != kSuccess) return RuleHostFailure(state, "failed to add to hierarchy");
    Utils<ITransformFacade> transform;
    const PMRect now = RuleBoundsOf(placed);
    const PMReal dx = rule->fBounds.Left() + x - now.Left();
    const PMReal dy = rule->fBounds.Top() + y - now.Top();
    if (!transform || transform->TransformItems(UIDList(placed), Transform::PasteboardCoordinates(),
                                                Transform::TransformOrigin(),
                                                Transform::TransformValue::TranslateBy(dx, dy)) != kSuccess)
        return RuleHostFailure(state, "failed to postiion placed rule");
    // The FRAME the placed item would be handed back as is not part of this build.
    return 0;
}

int RuleToString(lua_State* state)
{
    TBLUAFORMATTINGRULE* rule = static_cast<TBLUAFORMATTINGRULE*>(luaL_testudata(state, 1, kFormattingRuleType));
    if (rule)
        lua_pushliteral(state, "FORMATTINGRULE");
    else
        lua_pushliteral(state, "nil");
    return 1;
}

int RuleCollect(lua_State* state)
{
    CheckRule(state)->~TBLUAFORMATTINGRULE();
    return 0;
}

int RuleNotAvailable(lua_State* state)
{
    return luaL_error(state, "FORMATTINGRULE:%s is not available yet.", lua_tostring(state, lua_upvalueindex(1)));
}

const luaL_Reg kFormattingRuleFunctions[] = {
    {"placerule", RulePlaceRule},
    {"__tostring", RuleToString},
    {"__gc", RuleCollect},
    {nullptr, nullptr},
};

const char* const kRuleUnavailable[] = {"getbounds", "getframe",      "getframes",      "canarrange",
                                    "arrange",   "align",         "alignedges",     "getdom",
                                    "alignframes", "ungroup",     "positionwithin", "positionframes",
                                    "fitwithin"};

// Made once per state.
void PushRuleMetatable(lua_State* state)
{
    if (luaL_newmetatable(state, kFormattingRuleType)) {
        luaL_setfuncs(state, kFormattingRuleFunctions, 0);
        for (const char* name : kRuleUnavailable) {
            lua_pushstring(state, name);
            lua_pushcclosure(state, RuleNotAvailable, 1);
            lua_setfield(state, -2, name);
        }
        lua_pushvalue(state, -1);
        lua_setfield(state, -2, "__index");
    }
}

}  // namespace

int32 TBLUACommandProcessor::l_FORMATTINGRULE_constructor(lua_State* state, const UIDRef& item, ITBProductStyle* style)
{
    void* memory = lua_newuserdata(state, sizeof(TBLUAFORMATTINGRULE));
    auto* rule = new (memory) TBLUAFORMATTINGRULE();
    rule->fSplineItem = item;
    rule->fBounds = RuleBoundsOf(item);
    rule->fProductStyle = style;
    PushRuleMetatable(state);
    lua_setmetatable(state, -2);
    return 1;
}

void TBLUACommandProcessor::RegisterFORMATTINGRULE(lua_State* state)
{
    PushRuleMetatable(state);
    lua_setglobal(state, "FORMATTINGRULE");
}
