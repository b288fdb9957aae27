// The FORMATTINGRULE object of a rule's post-processing script: the rule item just placed and
// populated. Scripts read its bounds, find its frames by label, place further rules into it,
// ungroup it and arrange its frames through the rule arranger. Rectangles are the items'
// path bounds in pasteboard coordinates; what scripts see is in rule coordinates, measured
// from the rule's top-left corner as it was when the object was made.

#include "TBLUAFORMATTINGRULE.h"

#include "TBLUACommandProcessor.h"
#include "TBLUAFRAME.h"
#include "TBLUAGuarded.h"

#include "ITBCommands.h"
#include "ITBFormattingRulesMgr.h"
#include "ITBProductStyle.h"
#include "ITBRuleData.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBFormattingRuleManipulator.h"
#include "TBStringUtils.h"

#include "base/PMPoint.h"
#include "base/PMRect.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IHierarchy.h"
#include "layout/IHierarchyCmdData.h"
#include "layout/ITransformFacade.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <lua.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

TBLUAFORMATTINGRULE::TBLUAFORMATTINGRULE(const UIDRef& item, ITBProductStyle* style) : fProductStyle(style)
{
    SetSplineItem(item);
}

// The bounds are measured here and not again, so the origin of rule coordinates stays put while
// later steps move or resize the item.
void TBLUAFORMATTINGRULE::SetSplineItem(const UIDRef& item)
{
    fSplineItem = item;
    fBounds = TBFormattingRuleManipulator::GetItemBounds(item);
}

// Returns a reference to a member, so it must not be used after the rule object is gone.
const std::string& TBLUAFORMATTINGRULE::GetSource()
{
    fSource = "FORMATTINGRULE";
    return fSource;
}

namespace {

// These names are the registry keys of the metatables as well as wording for errors. kFrameType
// has to match the name FRAME values are created under, or the type tests below refuse every
// FRAME.
constexpr const char* kFormattingRuleType = "Tabrova FORMATTINGRULE";
constexpr const char* kFrameType = "Tabrova FRAME";

// FRAMEs of the rule read in rule coordinates, from the cached corner, inside the rule item.
void PushRuleFrame(lua_State* state, const TBLUAFORMATTINGRULE& rule, const UIDRef& item)
{
    TBLUACommandProcessor::l_FRAME_constructor(state, item, rule.GetBounds().LeftTop(), rule.GetSplineItem());
}

// The item of the FRAME at `index`; the standard type error for any other value. A FRAME
// whose item was deleted, by it or by another FRAME of the item, hands the host nothing.
UIDRef RuleFrameAt(lua_State* state, int index)
{
    const TBLUAFRAMEData* frame = TBLUACommandProcessor::l_CheckFRAME(state, index);
    if (!frame || frame->fItem == UIDRef::gNull || !frame->fItem.ExistsInDB()) Fail("FRAME is invalid");
    return frame->fItem;
}

TBLUAFORMATTINGRULE* CheckRule(lua_State* state)
{
    // luaL_testudata returns null for a wrong type instead of raising, so the error can go through
    // FailArgument.
    auto** slot = static_cast<TBLUAFORMATTINGRULE**>(luaL_testudata(state, 1, kFormattingRuleType));
    if (!slot) FailArgument(1, std::string(kFormattingRuleType) + " expected, got " + luaL_typename(state, 1));
    // RuleCollect leaves a null slot behind, so a rule that was already released is refused here.
    if (!*slot) Fail("invalid formatting rule");
    return *slot;
}

// False after a successful ungroup, which sets the item to UIDRef::gNull. It does not ask the
// database whether the item still exists.
bool HasItem(const TBLUAFORMATTINGRULE& rule)
{
    return rule.GetSplineItem().GetDataBase() && rule.GetSplineItem().GetUID() != kInvalidUID;
}

// lua_tolstring turns a number into text in place on the stack, so pass a copy wherever the
// original must stay a number, above all a key that lua_next still needs. Taking the length keeps
// zero bytes inside the text; a value that is not text gives an empty string.
std::string LuaText(lua_State* state, int index)
{
    size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return text ? std::string(text, length) : std::string();
}

// A name or filter: text, or a number in Lua's text form.
std::string RuleText(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TSTRING && lua_type(state, index) != LUA_TNUMBER)
        FailArgument(index, "invalid string");
    // The copy takes the conversion, and the script's own argument keeps its type.
    lua_pushvalue(state, index);
    std::string text = LuaText(state, -1);
    lua_pop(state, 1);
    return text;
}

PMString ToPMString(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

// A number as points, or a text in the host's units.
PMReal MeasurementOf(lua_State* state, int index, int reported)
{
    // lua_type looks at the real type, so the number 12 is taken as points while the text "12"
    // goes through the unit conversion. `index` is where the value lies and `reported` is the
    // argument named in errors; they differ when the value is a field of a table argument.
    if (lua_type(state, index) == LUA_TNUMBER) return lua_tonumber(state, index);
    if (lua_type(state, index) != LUA_TSTRING) FailArgument(reported, "invalid string");
    const std::string text = LuaText(state, index);
    PMReal points = 0.0;
    if (!TBStringUtils::ConvertStringToPoints(ToPMString(text), points)) Fail("cannot convert " + text + " to points");
    return points;
}

PMReal MeasurementAt(lua_State* state, int index)
{
    return MeasurementOf(state, index, index);
}

// Page coordinates of an area the script gave in rule coordinates.
PMRect ToPage(const TBLUAFORMATTINGRULE& rule, PMReal left, PMReal top, PMReal right, PMReal bottom)
{
    // Edges given the wrong way round are swapped first. With the rule's corner at (100, 200),
    // left 50, right 10, top 0 and bottom 30 become 110 to 150 across and 200 to 230 down.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const PMRect& origin = rule.GetBounds();
    return PMRect(left + origin.Left(), top + origin.Top(), right + origin.Left(), bottom + origin.Top());
}

// Leaves the new table on top of the stack, where callers return it or store it as a field.
void PushRectTable(lua_State* state, PMReal left, PMReal top, PMReal right, PMReal bottom)
{
    lua_createtable(state, 0, 4);
    lua_pushnumber(state, ::ToDouble(left));
    lua_setfield(state, -2, "left");
    lua_pushnumber(state, ::ToDouble(top));
    lua_setfield(state, -2, "top");
    lua_pushnumber(state, ::ToDouble(right));
    lua_setfield(state, -2, "right");
    lua_pushnumber(state, ::ToDouble(bottom));
    lua_setfield(state, -2, "bottom");
}

// The first rectangle, widened where a later one reaches further.
PMRect UnionOf(const std::vector<PMRect>& rects)
{
    // Needs at least one rectangle, since front() of an empty vector is undefined; RuleGetBounds
    // returns before calling with none.
    PMRect all = rects.front();
    for (const PMRect& rect : rects) {
        all = PMRect(std::min(all.Left(), rect.Left()), std::min(all.Top(), rect.Top()),
                     std::max(all.Right(), rect.Right()), std::max(all.Bottom(), rect.Bottom()));
    }
    return all;
}

// UIDRef::gNull means no frame has that name. getframe answers it with nil, while getbounds and
// positionwithin raise an error.
UIDRef NamedFrame(const TBLUAFORMATTINGRULE& rule, const std::string& name)
{
    TBFormattingRuleManipulator arranger;
    return arranger.FindFrameByName(rule.GetSplineItem(), ToPMString(name));
}

// Without arguments it answers the rule's own size, with left and top at 0. Otherwise each
// argument is a FRAME, a frame name or a table of FRAMEs, and the answer is the rectangle around
// all of them.
int RuleGetBounds(lua_State* state)
{
    TBLUAFORMATTINGRULE* rule = CheckRule(state);
    if (!HasItem(*rule)) Fail("FRAME is invalid");
    // Measured now instead of taken from the cached bounds; this corner is the origin of the
    // result below.
    const PMRect now = TBFormattingRuleManipulator::GetItemBounds(rule->GetSplineItem());
    const int top = lua_gettop(state);
    if (top < 2) {
        PushRectTable(state, 0.0, 0.0, now.Width(), now.Height());
        return 1;
    }
    std::vector<PMRect> frames;
    for (int index = 2; index <= top; ++index) {
        switch (lua_type(state, index)) {
            case LUA_TTABLE:
                // The keys of the table play no part. `index` counts from the bottom of the stack,
                // so it stays right while keys and values are pushed on top.
                lua_pushnil(state);
                while (lua_next(state, index) != 0) {
                    // A deleted frame has no bounds to widen the union with: refused.
                    const UIDRef item = RuleFrameAt(state, lua_gettop(state));
                    frames.push_back(TBFormattingRuleManipulator::GetItemBounds(item));
                    lua_pop(state, 1);
                }
                break;
            case LUA_TSTRING:
            case LUA_TNUMBER: {
                const std::string name = RuleText(state, index);
                const UIDRef found = NamedFrame(*rule, name);
                if (found == UIDRef::gNull) Fail("frame '" + name + "' not found");
                frames.push_back(TBFormattingRuleManipulator::GetItemBounds(found));
                break;
            }
            case LUA_TUSERDATA: {
                if (!luaL_testudata(state, index, kFrameType)) FailArgument(index, "unexpected type");
                const UIDRef item = RuleFrameAt(state, index);
                frames.push_back(TBFormattingRuleManipulator::GetItemBounds(item));
                break;
            }
            default:
                FailArgument(index, "unexpected type");
        }
    }
    // Only empty tables lead here, because every other accepted argument adds a rectangle. The
    // script then gets no value at all.
    if (frames.empty()) return 0;
    const PMRect all = UnionOf(frames);
    // With the rule's left edge at 100 and the frames reaching from 120 to 180, left is 20 and
    // right is 80.
    const PMReal left = all.Left() - now.Left();
    const PMReal topEdge = all.Top() - now.Top();
    PushRectTable(state, left, topEdge, left + all.Width(), topEdge + all.Height());
    return 1;
}

int RuleGetFrame(lua_State* state)
{
    TBLUAFORMATTINGRULE* rule = CheckRule(state);
    if (lua_type(state, 2) != LUA_TSTRING && lua_type(state, 2) != LUA_TNUMBER) FailArgument(2, "invalid string");
    if (!HasItem(*rule)) Fail("invalid formatting rule");
    const UIDRef found = NamedFrame(*rule, RuleText(state, 2));
    // A name that finds nothing is an ordinary answer, nil, which lets scripts test whether a
    // frame exists.
    if (found == UIDRef::gNull) {
        lua_pushnil(state);
        return 1;
    }
    PushRuleFrame(state, *rule, found);
    return 1;
}

int RuleGetFrames(lua_State* state)
{
    TBLUAFORMATTINGRULE* rule = CheckRule(state);
    std::string filter;
    // Without an argument the filter is empty text; an argument that is neither text nor a number,
    // nil included, is an error.
    if (lua_gettop(state) >= 2) filter = RuleText(state, 2);
    if (!HasItem(*rule)) Fail("invalid formatting rule");
    TBFormattingRuleManipulator arranger;
    // When the arranger reports failure the script gets no value, not an empty table.
    if (!arranger.GetGroupChildFrames(rule->GetSplineItem(), kTrue, ToPMString(filter))) return 0;
    lua_createtable(state, 0, arranger.GetFrameCount());
    const int table = lua_gettop(state);
    for (int32 i = 0; i < arranger.GetFrameCount(); ++i) {
        const FormattingRuleSplineItem* frame = arranger.GetFrame(i);
        std::string key = frame->fLabel.GetUTF8String();
        // Starts as true so that an empty label, which skips the look-up, also ends up with a
        // number. Three frames labelled "a", "a" and nothing get the keys "a", "2" and "3".
        bool used = true;
        if (!key.empty()) {
            lua_getfield(state, table, key.c_str());
            used = !lua_isnil(state, -1);
            lua_pop(state, 1);
        }
        // Repeated and empty labels go under the frame's place in the sorted list, as text.
        if (used) key = std::to_string(i + 1);
        PushRuleFrame(state, *rule, frame->fItem);
        lua_setfield(state, table, key.c_str());
    }
    return 1;
}

// The host's message of the failed step, or `fallback`; the global error code is cleared.
std::string HostFailure(const char* fallback)
{
    // Clearing the code afterwards keeps this failure from being taken for that of a later step.
    const PMString message = ErrorUtils::PMGetGlobalErrorString();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return message.IsEmpty() ? std::string(fallback) : message.GetUTF8String();
}

// Places the rule, moves it into the rule item and to its corner: all or nothing, in one
// sequence. Empty on success, else the message.
std::string PlaceIntoRule(ITBFormattingRulesMgr* rules, const WideString& name, ITBProductGroupWrapper* group,
                          const UIDRef& spread, const TBLUAFORMATTINGRULE& rule, PMReal x, PMReal y, UIDRef& placed)
{
    // The sequence starts out as failed, so every early return leaves it failed; only the SetState
    // after the last step lets the changes stand.
    TBAbortableCmdSequenceContext sequence(kFailure);
    PMReal noX(8.98846567431158e307);
    PMReal noY(8.98846567431158e307);
    PMString error;
    if (rules->PlaceRuleOnSpread(name, group, spread, noX, noY, PMRect::kTopLeft, placed, error, kFalse) != kSuccess &&
        !error.IsEmpty())
        return error.GetUTF8String();
    if (placed == UIDRef::gNull) return "FRAME is invalid";

    Utils<ITBCommands> commands;
    // The new item already hangs on the spread, so it is detached before it is attached to the
    // rule item. Missing commands leave `remove` null, and the test below stops before `commands`
    // is used.
    InterfacePtr<ICommand> remove(commands ? commands->QueryRemoveFromHierarchyCommand(UIDList(placed)) : nullptr);
    if (!remove || commands->ProcessCommand(remove) != kSuccess) return HostFailure("failed to remove from hierarchy");
    InterfacePtr<ICommand> add(CmdUtils::CreateCommand(kAddToHierarchyCmdBoss, UIDList(placed)));
    InterfacePtr<IHierarchyCmdData> where(add, IID_IHIERARCHYCMDDATA);
    if (!add || !where) return HostFailure("failed to add to hierarchy");
    where->Set(rule.GetSplineItem(), -1);
    if (CmdUtils::ProcessCommand(add) != kSuccess) return HostFailure("failed to add to hierarchy");
    Utils<ITransformFacade> transform;
    // The item is measured where it landed and moved by the difference. With the cached left edge
    // at 100, x = 20 and the item now at 300, dx is 100 + 20 - 300 = -180.
    const PMRect now = TBFormattingRuleManipulator::GetItemBounds(placed);
    const PMReal dx = rule.GetBounds().Left() + x - now.Left();
    const PMReal dy = rule.GetBounds().Top() + y - now.Top();
    if (!transform ||
        transform->TransformItems(UIDList(placed), Transform::PasteboardCoordinates(), Transform::TransformOrigin(),
                                  Transform::TransformValue::TranslateBy(dx, dy)) != kSuccess)
        return HostFailure("failed to postiion placed rule");
    sequence.SetState(kSuccess);
    return std::string();
}

// Finds the rule's spread, reads the arguments and makes sure the named rule exists before
// PlaceIntoRule changes the document. The result is a FRAME for the placed item.
int RulePlaceRule(lua_State* state)
{
    TBLUAFORMATTINGRULE* rule = CheckRule(state);
    if (!HasItem(*rule)) Fail("FRAME is invalid");
    TBLUACommandProcessor* processor = TBLUACommandProcessor::GetCurrent();
    if (!processor) Fail("command called out of context");
    // The group of the running context is the default; a selection in the fifth argument replaces
    // it.
    ITBProductGroupWrapper* group = processor->GetContextWrapper();
    IDataBase* db = rule->GetSplineItem().GetDataBase();
    UIDRef spread;
    {
        // The block lets go of the hierarchy interface before the commands below change the
        // hierarchy.
        InterfacePtr<IHierarchy> item(rule->GetSplineItem(), IID_IHIERARCHY);
        if (!item || item->GetSpreadUID() == kInvalidUID)
            Fail("exception at " + std::string(__FILE__) + ", LINE " + std::to_string(__LINE__));
        spread = UIDRef(db, item->GetSpreadUID());
    }
    // Only real text will do here; a number is refused, unlike in getframe.
    if (lua_type(state, 2) != LUA_TSTRING) FailArgument(2, "invalid string");
    const WideString name(ToPMString(LuaText(state, 2)));
    const PMReal x = MeasurementAt(state, 3);
    const PMReal y = MeasurementAt(state, 4);
    if (lua_gettop(state) > 4) {
        // A fifth argument that yields no selection leaves the context's group in use, and fails
        // only if there is none either.
        if (ITBProductGroupWrapper* selected = TBLUACommandProcessor::l_CheckSELECTION(state, 5)) group = selected;
        if (!group) FailArgument(5, "invalid selection");
    }
    InterfacePtr<ITBFormattingRulesMgr> rules(db, db->GetRootUID(), IID_ITBFORMATTINGRULESMGR);
    if (!rules) Fail("exception at " + std::string(__FILE__) + ", LINE " + std::to_string(__LINE__));
    {
        // Looked up beforehand so that an unknown name is reported as a bad argument with nothing
        // placed yet. The interface is released at the end of the block.
        InterfacePtr<ITBRuleData> found(rules->QueryRuleByName(PMString(name), nullptr, nullptr));
        if (!found) FailArgument(2, "formatting rule does not exist");
    }
    UIDRef placed;
    const std::string error = PlaceIntoRule(rules.get(), name, group, spread, *rule, x, y, placed);
    if (!error.empty()) Fail(error);
    PushRuleFrame(state, *rule, placed);
    return 1;
}

int RuleUngroup(lua_State* state)
{
    TBLUAFORMATTINGRULE* rule = CheckRule(state);
    if (!HasItem(*rule)) Fail("invalid formatting rule");
    if (!rule->GetProductStyle()) Fail("command called out of context");
    const UIDRef item = rule->GetSplineItem();
    rule->GetProductStyle()->DoUngroup(item);
    // The template answers nothing: a group still standing with its members is a failure.
    if (item.ExistsInDB()) {
        InterfacePtr<IHierarchy> group(item, IID_IHIERARCHY);
        if (group && group->GetChildCount() > 0) Fail("ungroup failed");
    }
    // The group is gone, so the object is left without an item, and later calls that test HasItem
    // refuse it.
    rule->SetSplineItem(UIDRef::gNull);
    return 0;
}

int RuleDom(lua_State* state)
{
    TBLUAFORMATTINGRULE* rule = CheckRule(state);
    if (!HasItem(*rule)) Fail("invalid formatting rule");
    return TBLUACommandProcessor::l_generic_pageitem_dom(state, rule->GetSplineItem(), 2);
}

// ---- Arranging ----

using ItemList = TBFormattingRuleManipulator::ItemList;

// Raises the error a bad FRAME in the table at `index` gives, before anything is built: a Lua
// error jumps past C++ destructors, so what the caller builds afterwards cannot be left behind.
void CheckItemListAt(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TTABLE) FailArgument(index, "invalid frames parameter");
    // Set by FRAMEs only, so a table holding nothing but empty tables is refused just like an
    // empty one.
    bool any = false;
    lua_pushnil(state);
    while (lua_next(state, index) != 0) {
        // Kept as a position from the bottom of the stack, which stays valid while the inner loop
        // pushes its own keys and values.
        const int value = lua_gettop(state);
        if (lua_type(state, value) == LUA_TTABLE) {
            lua_pushnil(state);
            while (lua_next(state, value) != 0) {
                RuleFrameAt(state, lua_gettop(state));
                any = true;
                lua_pop(state, 1);
            }
        } else {
            RuleFrameAt(state, value);
            any = true;
        }
        lua_pop(state, 1);
    }
    if (!any) FailArgument(index, "invalid frames parameter");
}

// Each FRAME one item; each inner table one item of all its FRAMEs, moved together. The table
// has passed `CheckItemListAt`, and every other argument is read before: nothing here raises.
ItemList ItemListAt(lua_State* state, int index)
{
    ItemList items;
    lua_pushnil(state);
    while (lua_next(state, index) != 0) {
        const int value = lua_gettop(state);
        if (lua_type(state, value) == LUA_TTABLE) {
            UIDList members;
            lua_pushnil(state);
            while (lua_next(state, value) != 0) {
                const UIDRef item = RuleFrameAt(state, lua_gettop(state));
                // The list takes its database from the first FRAME and after that only UIDs are
                // added, so the FRAMEs of one inner table must belong to the same database.
                if (members.IsEmpty()) members = UIDList(item.GetDataBase());
                members.Append(item.GetUID());
                lua_pop(state, 1);
            }
            // An empty inner table passes the check when a FRAME stands elsewhere in the list, and
            // is dropped here: {a, {b, c}, {}} gives two items, one for a and one for b with c.
            if (!members.IsEmpty())
                items.push_back(boost::shared_ptr<FormattingRuleItem>(new FormattingRuleItem(members)));
        } else {
            const UIDRef item = RuleFrameAt(state, value);
            items.push_back(boost::shared_ptr<FormattingRuleItem>(new FormattingRuleItem(UIDList(item))));
        }
        lua_pop(state, 1);
    }
    return items;
}

// The strict reader of canarrange, arrange and align.
PMRect BoundsAt(lua_State* state, const TBLUAFORMATTINGRULE& rule, int index)
{
    if (lua_type(state, index) != LUA_TTABLE) FailArgument(index, "invalid bounds, table of left, right, bottom, top");
    PMReal edges[4];
    const char* const keys[4] = {"top", "bottom", "left", "right"};
    for (int k = 0; k < 4; ++k) {
        lua_getfield(state, index, keys[k]);
        if (lua_isnil(state, -1)) FailArgument(index, std::string(keys[k]) + " missing from bounds");
        // The value lies on top of the stack, but an error names the argument that holds the
        // table.
        edges[k] = MeasurementOf(state, lua_gettop(state), index);
        lua_pop(state, 1);
    }
    // The indexes follow the order of `keys`, which is top, bottom, left, right, while ToPage
    // wants left, top, right, bottom.
    return ToPage(rule, edges[2], edges[0], edges[3], edges[1]);
}

// The reader of positionframes and fitwithin.
PMRect FrameDataBoundsAt(lua_State* state, const TBLUAFORMATTINGRULE& rule, int index)
{
    if (lua_type(state, index) != LUA_TTABLE) FailArgument(index, "invalid bounds");
    PMReal edges[4];
    const char* const keys[4] = {"left", "top", "right", "bottom"};
    // The first pass only looks for missing keys, so a missing edge is reported before any
    // measurement that cannot be converted.
    for (int k = 0; k < 4; ++k) {
        lua_getfield(state, index, keys[k]);
        if (lua_isnil(state, -1)) FailArgument(index, "missing frame data");
        lua_pop(state, 1);
    }
    for (int k = 0; k < 4; ++k) {
        lua_getfield(state, index, keys[k]);
        edges[k] = MeasurementOf(state, lua_gettop(state), index);
        lua_pop(state, 1);
    }
    return ToPage(rule, edges[0], edges[1], edges[2], edges[3]);
}

// The reader of positionwithin: keys in any case, numbers only.
PMRect NumberBoundsAt(lua_State* state, const TBLUAFORMATTINGRULE& rule, int index)
{
    if (lua_type(state, index) != LUA_TTABLE)
        FailArgument(index, std::string("table expected, got ") + luaL_typename(state, index));
    const char* const keys[4] = {"left", "top", "right", "bottom"};
    PMReal edges[4];
    // Records which edges were given, because 0 is a valid edge and cannot stand for a missing
    // one.
    bool found[4] = {false, false, false, false};
    lua_pushnil(state);
    while (lua_next(state, index) != 0) {
        if (lua_type(state, -2) == LUA_TSTRING) {
            // The key is known to be text, so reading it in place does not change it and lua_next
            // can carry on from it.
            std::string key = LuaText(state, -2);
            std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
            for (int k = 0; k < 4; ++k) {
                // Text keys other than the four edges are passed over. "Top" and "TOP" both set
                // the top edge, and if a table has both, the one visited last counts.
                if (key != keys[k]) continue;
                if (lua_type(state, -1) != LUA_TNUMBER)
                    FailArgument(index, std::string("number expected, got ") + luaL_typename(state, -1));
                edges[k] = lua_tonumber(state, -1);
                found[k] = true;
            }
        } else if (lua_type(state, -2) != LUA_TNUMBER) {
            FailArgument(index, std::string("string expected, got ") + luaL_typename(state, -2));
        }
        lua_pop(state, 1);
    }
    if (!(found[0] && found[1] && found[2] && found[3]))
        Fail("invalid parameter, should contain top, left, right and bottom");
    return ToPage(rule, edges[0], edges[1], edges[2], edges[3]);
}

// The rule area: the rule's bounds as cached.
PMRect RuleArea(const TBLUAFORMATTINGRULE& rule)
{
    // The area canarrange, arrange and align start from when the script gives no bounds.
    return rule.GetBounds();
}

// Returns the script's word when it equals one of `words`, upper and lower case being distinct:
// "left" passes and "Left" does not. Position names and edge alignments go through CodeOf instead,
// which ignores case.
std::string OptionAt(lua_State* state, int index, std::initializer_list<const char*> words)
{
    if (lua_type(state, index) != LUA_TSTRING && lua_type(state, index) != LUA_TNUMBER)
        FailArgument(index, std::string("string expected, got ") + luaL_typename(state, index));
    lua_pushvalue(state, index);
    const std::string word = LuaText(state, -1);
    lua_pop(state, 1);
    for (const char* allowed : words)
        if (word == allowed) return word;
    FailArgument(index, "invalid option '" + word + "'");
}

// Serves both the ordinary rows and the last row in arrange.
const std::initializer_list<const char*> kRowAlignments = {"left", "right", "centre", "center", "justified"};

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Ties a word of the script to the number the arranger takes. Several words may share a number,
// but none may use 0, which CodeOf returns for an unknown word.
struct NamedCode {
    const char* fName;
    int fCode;
};

const NamedCode kEdgeAlignments[] = {{"align-horizontal-centres", 1}, {"align-vertical-centres", 2},
                                     {"align-top-edges", 3},          {"align-bottom-edges", 4},
                                     {"align-left-edges", 5},         {"align-right-edges", 6}};

// Numbered row by row from the top left, so the middle row is 4, 5, 6. "center" is a second name
// for 5.
const NamedCode kPositions[] = {{"top-left", 1},      {"top-middle", 2},  {"top-right", 3},    {"middle-left", 4},
                                {"middle-middle", 5}, {"center", 5},      {"middle-right", 6}, {"bottom-left", 7},
                                {"bottom-middle", 8}, {"bottom-right", 9}};

// Joins the names with commas for error messages, second names included, so a word added to a
// table shows up there by itself.
template <size_t N>
std::string NamesOf(const NamedCode (&table)[N])
{
    std::string names;
    for (size_t i = 0; i < N; ++i) names += (i ? "," : "") + std::string(table[i].fName);
    return names;
}

// Only the script's word is lowered, so names in the tables must be written in lower case or they
// never match.
template <size_t N>
int CodeOf(const NamedCode (&table)[N], const std::string& word)
{
    const std::string lower = Lower(word);
    for (const NamedCode& entry : table)
        if (lower == entry.fName) return entry.fCode;
    return 0;
}

int PositionAt(lua_State* state, int index)
{
    // A missing argument means 1, top-left. An explicit nil counts as present, and RuleText then
    // refuses it.
    if (lua_gettop(state) < index) return 1;
    const int code = CodeOf(kPositions, RuleText(state, index));
    if (!code) FailArgument(index, "should be:" + NamesOf(kPositions));
    return code;
}

// Runs the arranger's Arrange with kTrue as its last argument, where arrange passes kFalse, and
// with fixed left, left and top alignment. Its default area is the cached bounds without the extra
// height arrange adds, so the two may answer differently for the same frames.
int RuleCanArrange(lua_State* state)
{
    TBLUAFORMATTINGRULE* rule = CheckRule(state);
    CheckItemListAt(state, 2);
    const PMRect area = lua_gettop(state) >= 3 ? BoundsAt(state, *rule, 3) : RuleArea(*rule);
    const PMReal gutter = lua_gettop(state) >= 4 ? MeasurementAt(state, 4) : PMReal(0.0);
    // Built last, once every argument has been read, so that no argument error can arise while the
    // list exists. arrange, align and alignedges keep the same order.
    ItemList items = ItemListAt(state, 2);
    lua_pushboolean(state,
                    TBFormattingRuleManipulator::Arrange(items, area, gutter, gutter, "left", "left", "top", kTrue));
    return 1;
}

int RuleArrange(lua_State* state)
{
    TBLUAFORMATTINGRULE* rule = CheckRule(state);
    CheckItemListAt(state, 2);
    const int top = lua_gettop(state);
    const std::string row = top >= 3 ? OptionAt(state, 3, kRowAlignments) : std::string("left");
    // The last row follows the other rows unless told otherwise: with "right" as the only option,
    // both are right.
    const std::string last = top >= 4 ? OptionAt(state, 4, kRowAlignments) : row;
    const std::string vertical =
        top >= 5 ? OptionAt(state, 5, {"top", "centre", "center", "bottom"}) : std::string("top");
    PMRect area = RuleArea(*rule);
    // By default only the width limits the rows.
    area.Bottom() = area.Bottom() + 1000.0;
    // Bounds from the script replace the whole area, added height included: a default area 200
    // high becomes 1200 high, but given bounds are used as they are.
    if (top >= 6) area = BoundsAt(state, *rule, 6);
    // A single gutter argument serves both directions.
    const PMReal gutter = top >= 7 ? MeasurementAt(state, 7) : PMReal(0.0);
    ItemList items = ItemListAt(state, 2);
    lua_pushboolean(state,
                    TBFormattingRuleManipulator::Arrange(items, area, gutter, gutter, row, last, vertical, kFalse));
    return 1;
}

int RuleAlign(lua_State* state)
{
    TBLUAFORMATTINGRULE* rule = CheckRule(state);
    CheckItemListAt(state, 2);
    // The word goes to the arranger as the script spelled it, so "center" and "centre" both have
    // to be understood there.
    const std::string alignment =
        OptionAt(state, 3, {"left", "right", "center", "centre", "vcenter", "vcentre", "justified", "top", "bottom"});
    const PMRect area = lua_gettop(state) >= 4 ? BoundsAt(state, *rule, 4) : RuleArea(*rule);
    ItemList items = ItemListAt(state, 2);
    lua_pushboolean(state, TBFormattingRuleManipulator::Align(items, area, alignment));
    return 1;
}

// Reached from scripts as both alignedges and alignframes. The rule is checked for validity but
// not otherwise used, since the frames are lined up without any area of the rule.
int RuleAlignEdges(lua_State* state)
{
    CheckRule(state);
    CheckItemListAt(state, 2);
    if (lua_type(state, 3) != LUA_TSTRING && lua_type(state, 3) != LUA_TNUMBER)
        FailArgument(3, std::string("string expected, got ") + luaL_typename(state, 3));
    const int code = CodeOf(kEdgeAlignments, RuleText(state, 3));
    if (!code) FailArgument(3, "invalid alignment option:" + NamesOf(kEdgeAlignments));
    ItemList items = ItemListAt(state, 2);
    TBFormattingRuleManipulator::AlignEdges(items, code);
    return 0;
}

// Takes its frames as a table of FRAMEs, a single FRAME or a frame name, and places them in the
// given area by a position such as "top-left". False means there was nothing to place; a placement
// that fails is an error.
int RulePositionWithin(lua_State* state)
{
    TBLUAFORMATTINGRULE* rule = CheckRule(state);
    if (lua_gettop(state) < 2) {
        lua_pushboolean(state, 0);
        return 1;
    }
    TBFormattingRuleManipulator arranger;
    switch (lua_type(state, 2)) {
        case LUA_TTABLE:
            lua_pushnil(state);
            while (lua_next(state, 2) != 0) {
                // FRAMEs passed as values get an empty label here; only the look-up by name has
                // one to give.
                arranger.AddFrame(new FormattingRuleSplineItem(RuleFrameAt(state, lua_gettop(state)), PMString()));
                lua_pop(state, 1);
            }
            break;
        case LUA_TSTRING:
        case LUA_TNUMBER: {
            const std::string name = RuleText(state, 2);
            const UIDRef found = NamedFrame(*rule, name);
            if (found == UIDRef::gNull) Fail("frame '" + name + "' not found");
            arranger.AddFrame(new FormattingRuleSplineItem(found, ToPMString(name)));
            break;
        }
        case LUA_TUSERDATA: {
            if (!luaL_testudata(state, 2, kFrameType)) FailArgument(2, "unexpected type");
            const UIDRef item = RuleFrameAt(state, 2);
            arranger.AddFrame(new FormattingRuleSplineItem(item, PMString()));
            break;
        }
        default:
            FailArgument(2, "unexpected type");
    }
    // Only an empty table gets here without frames. The answer is false before the bounds are
    // read, so bad bounds go unreported in that case.
    if (arranger.GetFrameCount() == 0) {
        lua_pushboolean(state, 0);
        return 1;
    }
    const PMRect area = NumberBoundsAt(state, *rule, 3);
    const int position = PositionAt(state, 4);
    arranger.UpdateInternalFrameList(kFalse);
    if (!arranger.PositionWithin(area, position)) Fail("failed to position frame items");
    lua_pushboolean(state, 1);
    return 1;
}

// The pairs of a named frame table into the arranger; false when there were none.
void NamedFramesAt(lua_State* state, int index, TBFormattingRuleManipulator& arranger)
{
    if (lua_type(state, index) != LUA_TTABLE) FailArgument(index, "invalid frames parameter");
    lua_pushnil(state);
    while (lua_next(state, index) != 0) {
        std::string name;
        if (lua_type(state, -2) == LUA_TNUMBER) {
            // A whole-number key becomes its decimal text, so 1 gives "1". Other numbers take
            // Lua's own text form, converted on a copy because lua_next still needs the key as it
            // is.
            if (lua_isinteger(state, -2)) {
                name = std::to_string(lua_tointeger(state, -2));
            } else {
                lua_pushvalue(state, -2);
                name = LuaText(state, -1);
                lua_pop(state, 1);
            }
        } else if (lua_type(state, -2) == LUA_TSTRING) {
            name = LuaText(state, -2);
        } else {
            Fail("unsupported array index type");
        }
        arranger.AddFrame(new FormattingRuleSplineItem(RuleFrameAt(state, lua_gettop(state)), ToPMString(name)));
        lua_pop(state, 1);
    }
    // An empty table ends in an error, so a caller that gets past this has at least one frame.
    if (arranger.GetFrameCount() == 0) FailArgument(index, "invalid frames parameter");
}

// Unlike the gutter of arrange and canarrange this one has no default: a missing argument is
// neither text nor a number and is refused.
PMReal GutterAt(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TSTRING && lua_type(state, index) != LUA_TNUMBER)
        FailArgument(index, "invalid string");
    return MeasurementAt(state, index);
}

// Lays the frames out in the area and returns the resulting rows as an array, each with its
// `bounds` in rule coordinates and its `frames` by name. The names are the keys of the table the
// script passed in.
int RulePositionFrames(lua_State* state)
{
    TBLUAFORMATTINGRULE* rule = CheckRule(state);
    if (!HasItem(*rule)) Fail("invalid formatting rule");
    TBFormattingRuleManipulator arranger;
    NamedFramesAt(state, 2, arranger);
    const PMRect area = FrameDataBoundsAt(state, *rule, 3);
    const PMReal gutter = GutterAt(state, 4);
    if (lua_type(state, 5) != LUA_TSTRING) FailArgument(5, "should be:left-right,top-bottom");
    // Case does not matter for the direction, as with the position names.
    const std::string direction = Lower(LuaText(state, 5));
    if (direction != "left-right" && direction != "top-bottom") FailArgument(5, "should be:left-right,top-bottom");
    const int position = PositionAt(state, 6);
    // Lua counts everything but nil and false as true, so even 0 keeps the order.
    const bool keepOrder = lua_gettop(state) >= 7 && lua_toboolean(state, 7);
    arranger.UpdateInternalFrameList(kFalse);
    if (!arranger.AlignWithin(area, gutter, gutter, direction, position, keepOrder))
        Fail("failed to position frame items");
    arranger.UpdateRowsIntenalFrameList();

    const PMRect& origin = rule->GetBounds();
    lua_createtable(state, arranger.GetRowCount(), 0);
    const int rows = lua_gettop(state);
    for (int32 r = 0; r < arranger.GetRowCount(); ++r) {
        const FormattingRuleFrameRow* row = arranger.GetRow(r);
        lua_createtable(state, 0, 2);
        const PMRect bounds = row->GetBounds();
        // Undoes the shift ToPage applied: with the rule's corner at 100, a row from 110 to 150 is
        // reported as 10 to 50.
        PushRectTable(state, bounds.Left() - origin.Left(), bounds.Top() - origin.Top(), bounds.Right() - origin.Left(),
                      bounds.Bottom() - origin.Top());
        lua_setfield(state, -2, "bounds");
        lua_createtable(state, 0, row->Length());
        for (int32 i = 0; i < row->Length(); ++i) {
            const FormattingRuleSplineItem* frame = row->GetAt(i);
            PushRuleFrame(state, *rule, frame->fItem);
            // Labels are set as text keys, so a frame passed in under 1 comes back as frames["1"],
            // not frames[1].
            lua_setfield(state, -2, frame->fLabel.GetUTF8String().c_str());
        }
        lua_setfield(state, -2, "frames");
        // Lua arrays start at 1, hence r + 1. The call also pops the finished row, leaving the
        // outer table on top.
        lua_rawseti(state, rows, r + 1);
    }
    return 1;
}

// Without arguments it returns nothing, where positionwithin answers false. Frames, bounds and
// gutter are read as in positionframes, but there is no direction or position, and success is
// answered with true.
int RuleFitWithin(lua_State* state)
{
    TBLUAFORMATTINGRULE* rule = CheckRule(state);
    if (lua_gettop(state) < 2) return 0;
    TBFormattingRuleManipulator arranger;
    NamedFramesAt(state, 2, arranger);
    const PMRect area = FrameDataBoundsAt(state, *rule, 3);
    const PMReal gutter = GutterAt(state, 4);
    arranger.UpdateInternalFrameList(kFalse);
    if (!arranger.FitWithin(area, gutter, gutter)) Fail("failed to position frame items");
    lua_pushboolean(state, 1);
    return 1;
}

// Raises no type error: a released rule or a value of another type gives the text "nil".
int RuleToString(lua_State* state)
{
    auto** slot = static_cast<TBLUAFORMATTINGRULE**>(luaL_testudata(state, 1, kFormattingRuleType));
    if (slot && *slot)
        lua_pushstring(state, (*slot)->GetSource().c_str());
    else
        lua_pushliteral(state, "nil");
    return 1;
}

// Gives up the reference the userdata holds. Clearing the slot makes a second call do nothing and
// lets CheckRule recognise a rule that is gone.
int RuleCollect(lua_State* state)
{
    auto** slot = static_cast<TBLUAFORMATTINGRULE**>(luaL_testudata(state, 1, kFormattingRuleType));
    if (slot && *slot) {
        (*slot)->Release();
        *slot = nullptr;
    }
    return 0;
}

// Methods and metamethods share one table because the metatable serves as its own __index. The
// pair of nulls ends the list for luaL_setfuncs.
const luaL_Reg kFormattingRuleFunctions[] = {
    {"getbounds", Guarded<RuleGetBounds>},
    {"getframe", Guarded<RuleGetFrame>},
    {"getframes", Guarded<RuleGetFrames>},
    {"canarrange", Guarded<RuleCanArrange>},
    {"arrange", Guarded<RuleArrange>},
    {"align", Guarded<RuleAlign>},
    {"placerule", Guarded<RulePlaceRule>},
    {"alignedges", Guarded<RuleAlignEdges>},
    {"getdom", Guarded<RuleDom>},
    {"__tostring", RuleToString},
    {"__gc", RuleCollect},
    {"alignframes", Guarded<RuleAlignEdges>},
    {"ungroup", Guarded<RuleUngroup>},
    {"positionwithin", Guarded<RulePositionWithin>},
    {"positionframes", Guarded<RulePositionFrames>},
    {"fitwithin", Guarded<RuleFitWithin>},
    {nullptr, nullptr},
};

// Made once per state.
void PushRuleMetatable(lua_State* state)
{
    // luaL_newmetatable leaves the table on the stack whether it is new or already there, and
    // answers 0 in the second case, so the functions are set only the first time.
    if (luaL_newmetatable(state, kFormattingRuleType)) {
        luaL_setfuncs(state, kFormattingRuleFunctions, 0);
        lua_pushvalue(state, -1);
        // Lets a look-up such as rule.getframe find the functions in the metatable itself.
        lua_setfield(state, -2, "__index");
    }
}

}  // namespace

int32 TBLUACommandProcessor::l_FORMATTINGRULE_constructor(lua_State* state, const UIDRef& item, ITBProductStyle* style)
{
    auto** slot = static_cast<TBLUAFORMATTINGRULE**>(lua_newuserdata(state, sizeof(TBLUAFORMATTINGRULE*)));
    *slot = nullptr;
    // The slot is null before the metatable brings in __gc, so if the value is collected before
    // the rule object exists, RuleCollect finds nothing to release.
    PushRuleMetatable(state);
    lua_setmetatable(state, -2);
    auto* rule = new TBLUAFORMATTINGRULE(item, style);
    // This reference belongs to the userdata, and RuleCollect releases it.
    rule->AddRef();
    *slot = rule;
    return 1;
}

TBLUAFORMATTINGRULE* TBLUACommandProcessor::l_CheckFORMATTINGRULE(lua_State* state, int32 index)
{
    // Raises Lua's own type error for a wrong value, so call it before building C++ objects. The
    // result is null for a rule that was already released, which the caller has to test.
    auto** slot = static_cast<TBLUAFORMATTINGRULE**>(luaL_checkudata(state, index, kFormattingRuleType));
    return *slot;
}

// The global is the metatable itself, so scripts can also write FORMATTINGRULE.getframe(rule,
// name). Rule objects do not depend on this call, as their constructor makes the metatable when it
// is needed.
void TBLUACommandProcessor::RegisterFORMATTINGRULE(lua_State* state)
{
    PushRuleMetatable(state);
    lua_setglobal(state, "FORMATTINGRULE");
}
