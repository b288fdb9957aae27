// The CELL object: one position of a TABLE's table, read and written afresh by each method.

#include "TBLUACELL.h"
#include "TBLUAText.h"

#include "ITBCellFormattingOptions.h"
#include "ITBField.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRegExUtils.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAData.h"
#include "TBLUAGuarded.h"
#include "TBLUAObjectBytes.h"
#include "TBLUAXMLNODE.h"
#include "TBProjectProductFieldString.h"
#include "TBStringUtils.h"
#include "objectmodel/Utils.h"

#include <lua.hpp>

#include <cstdio>
#include <string>

namespace scriptcellmethods {

// Holds the functions Lua calls on a CELL userdata and the registration of its metatable. Apart
// from Collect, they get the native object through CellAt, check their other arguments, and then
// reach the table position, writing the cell's own members or its formatting options. Functions
// that replace a stored text first charge the state for the change in size. PushCell wraps a heap
// object in a userdata that owns it, and Collect deletes it.
constexpr const char* kCellType = "Tabrova CELL";

// The userdata holds a pointer to the object, not the object itself, so there are two checks: the
// right type, then a pointer that is not null. The dereferences below rely on FailArgument not
// returning.
TBLUACELL* CellAt(lua_State* state)
{
    // luaL_testudata gives null on a wrong type instead of raising, which leaves the wording of
    // the error to this function.
    auto** slot = static_cast<TBLUACELL**>(luaL_testudata(state, 1, kCellType));
    if (!slot) FailArgument(1, std::string(kCellType) + " expected, got " + luaL_typename(state, 1));
    // Collect leaves null here, so a userdata whose object is already deleted is refused.
    if (!*slot) FailArgument(1, "invalid CELL");
    // Using a cell grows its table to reach it: a cell far out makes every row up to it.
    TBLUAObjectBytes::Charge(state,
                             TBLUAObjectBytes::OfGrowth((*slot)->GetTable(), (*slot)->GetRow(), (*slot)->GetColumn()));
    return *slot;
}

// A FIELD gives its formatted content and links the cell to itself; a string or number gives plain
// text and clears such a link.
int SetContent(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    if (auto** field = static_cast<TBLUAData**>(luaL_testudata(state, 2, "Tabrova FIELD"))) {
        TBLUAData* data = *field;
        // The link stored below is built from the project, the record and the field, so a FIELD
        // lacking one of them is refused before the cell is touched.
        if (!data || !data->GetField() || !data->GetRecord() || !data->GetProject()) FailArgument(2, "invalid field");
        ITBHTMLTable::Cell& target = cell->GetCell();
        // Only the difference is charged: if OfText gives 130 for the new text and 100 for the
        // held one, 30 is passed. It must come before the assignment, which overwrites the old
        // text.
        TBLUAObjectBytes::Charge(state, TBLUAObjectBytes::OfText(data->GetField()->GetFormattedContent()) -
                                            TBLUAObjectBytes::OfText(target.fText));
        target.fText = data->GetField()->GetFormattedContent();
        ITBCellFormattingOptions* options = target.GetFormattingOptions();
        if (!options) Fail("command called out of context");
        options->SetLinkedField(TBProjectProductFieldString(data->GetProject()->GetProjectName(),
                                                            data->GetRecord()->GetUniqueIdentifier(),
                                                            data->GetField()->GetName(), PMString()));
        return 0;
    }
    if (lua_type(state, 2) != LUA_TSTRING && lua_type(state, 2) != LUA_TNUMBER) FailArgument(2, "invalid string");
    // lua_tolstring turns a number into a string in place; working on a copy leaves argument 2 as
    // the caller passed it.
    lua_pushvalue(state, 2);
    size_t length = 0;
    const char* bytes = lua_tolstring(state, -1, &length);
    PMString text;
    text.SetUTF8String(std::string(bytes, length));
    text.SetTranslatable(kFalse);
    // Popped only after the bytes are copied: a converted number's string may have no other
    // reference, and Lua could then free it.
    lua_pop(state, 1);
    ITBHTMLTable::Cell& target = cell->GetCell();
    TBLUAObjectBytes::Charge(state, TBLUAObjectBytes::OfText(text) - TBLUAObjectBytes::OfText(target.fText));
    target.fText = text;
    // A text replaces what a field gave: the cell no longer stands for that field.
    if (ITBCellFormattingOptions* options = target.PeekFormattingOptions())
        options->SetLinkedField(TBProjectProductFieldString());
    return 0;
}

// Marked as not translatable so that script text is shown as it is, not looked up as a string key.
PMString Text(const std::string& utf8)
{
    PMString text;
    text.SetUTF8String(utf8);
    text.SetTranslatable(kFalse);
    return text;
}

// Numbers are accepted and arrive as Lua writes them: 5 becomes "5" and 5.0 becomes "5.0". Nil,
// booleans and tables are refused.
PMString CheckString(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TSTRING && lua_type(state, index) != LUA_TNUMBER)
        FailArgument(index, "invalid string");
    lua_pushvalue(state, index);
    size_t length = 0;
    const char* bytes = lua_tolstring(state, -1, &length);
    const std::string copy(bytes, length);
    lua_pop(state, 1);
    return Text(copy);
}

// Strings that read as numbers pass too, so "10" gives 10. The separate flag tells a failed
// conversion from a real 0.
double CheckNumber(lua_State* state, int index)
{
    int isNumber = 0;
    const lua_Number value = lua_tonumberx(state, index, &isNumber);
    if (!isNumber) FailArgument(index, std::string("number expected, got ") + luaL_typename(state, index));
    return value;
}

// For callers that cannot work without options: the result is never null, as long as Fail does not
// return. SetContent and GetContent peek instead where a cell without options is acceptable.
ITBCellFormattingOptions* OptionsOf(ITBHTMLTable::Cell& cell)
{
    ITBCellFormattingOptions* options = cell.GetFormattingOptions();
    if (!options) Fail("command called out of context");
    return options;
}

int GetContent(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    // The flag may be left out, but an explicit nil counts as an argument and is refused.
    if (lua_gettop(state) >= 2 && !lua_isboolean(state, 2)) FailArgument(2, "invalid boolean");
    const bool cleansed = lua_toboolean(state, 2) != 0;
    ITBHTMLTable::Cell& target = cell->GetCell();
    // Cleansing works on this copy; the text stored in the cell stays as it was set.
    PMString text = target.fText;
    ITBCellFormattingOptions* options = target.PeekFormattingOptions();
    if (cleansed && options && options->GetRegExReplacementCount() > 0) {
        Utils<ITBRegExUtils> regex;
        if (!regex) Fail("command called out of context");
        // Rules run in the order of their index, each on the text the one before left: with "a" to
        // "b" and then "b" to "c", an "a" ends as "c".
        for (int32 i = 0; i < options->GetRegExReplacementCount(); ++i) {
            PMString pattern;
            PMString replacement;
            // A rule that cannot be read or has an empty pattern is passed over, and the rest
            // still run. SetCleansing can store such a pattern when only the replacement has text.
            if (!options->GetRegExReplacement(i, pattern, replacement) || pattern.IsEmpty()) continue;
            regex->ProcessRegExReplacement_NEW(pattern, replacement, text);
        }
    }
    TBLUAText::Push(state, text);
    return 1;
}

// 0 when the value reads as no integer.
int32 SpanArgument(lua_State* state)
{
    // Floats with a whole value and numeric strings convert as well: 2.0 and "2" give 2, while 2.5
    // gives 0.
    int isInteger = 0;
    const lua_Integer value = lua_tointegerx(state, 2, &isInteger);
    // Without the range test the cast would cut large values: 4294967298 would become a span of 2
    // instead of 0.
    if (!isInteger || value < INT32_MIN || value > INT32_MAX) return 0;
    return static_cast<int32>(value);
}

int SetRowSpan(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    cell->GetCell().fRowSpan = SpanArgument(state);
    return 0;
}

int SetColSpan(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    cell->GetCell().fColSpan = SpanArgument(state);
    return 0;
}

// The name is kept both in the cell and in its options. GetStyle reads the one in the options, so
// the two must be written together, as CopyFormatting also does.
int SetStyle(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    const PMString name = CheckString(state, 2);
    ITBHTMLTable::Cell& target = cell->GetCell();
    ITBCellFormattingOptions* options = OptionsOf(target);
    // Each copy is charged against the name it replaces, so both charges come before either store.
    TBLUAObjectBytes::ChargeReplacing(state, target.fStyleName, name);
    TBLUAObjectBytes::ChargeReplacing(state, options->GetCellStyleName(), name);
    target.fStyleName = name;
    options->SetCellStyleName(name);
    return 0;
}

int GetStyle(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    TBLUAText::Push(state, OptionsOf(cell->GetCell())->GetCellStyleName());
    return 1;
}

int SetMergeOption(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    const PMString name = CheckString(state, 2);
    const PMString value = CheckString(state, 3);
    // The options decide which names and values are valid; a false result becomes a Lua error.
    if (!OptionsOf(cell->GetCell())->SetMergeOptionByName(name, value)) Fail("Invalid merge option specified");
    return 0;
}

// The side number of argument 2; `closing` ends the message of an unknown side.
int32 SideArgument(lua_State* state, const char* closing)
{
    const PMString given = CheckString(state, 2);
    PMString side = given;
    // Only the copy is lowered: "Bottom" matches and gives 3, while an error message still quotes
    // the script's own spelling.
    side.ToLower();
    // The position in this array is the number passed to the stroke setters, from left as 0 to all
    // as 4, so the order must not change.
    const char* const names[] = {"left", "right", "top", "bottom", "all"};
    for (int32 number = 0; number < 5; ++number)
        if (side == PMString(names[number])) return number;
    Fail("Invalid type '" + given.GetUTF8String() + "', must be one of 'top', 'bottom', 'left', 'right', " + closing);
}

int SetStrokeWeight(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    const int32 side = SideArgument(state, "'all'");
    // Arguments are checked before GetCell, which grows the table, so a refused value adds no
    // rows.
    const double weight = CheckNumber(state, 3);
    OptionsOf(cell->GetCell())->SetStrokeWeight(side, PMReal(weight));
    return 0;
}

int SetStrokeSwatch(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    const int32 side = SideArgument(state, "'all'");
    const PMString swatch = CheckString(state, 3);
    ITBCellFormattingOptions* options = OptionsOf(cell->GetCell());
    // Finds the swatch now held under this same side number, to charge only the change. It stays
    // empty when there is none. "all" is looked up as its own key, 4, not as the four sides.
    PMString kept;
    for (int32 index = 0; index < options->GetStrokeSwatchCount(); ++index) {
        int32 key = 0;
        PMString held;
        if (options->GetStrokeSwatch(index, key, held) && key == side) kept = held;
    }
    TBLUAObjectBytes::ChargeReplacing(state, kept, swatch);
    options->SetStrokeSwatch(side, swatch);
    return 0;
}

int SetStrokeTint(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    const int32 side = SideArgument(state, "'all)");
    const double tint = CheckNumber(state, 3);
    OptionsOf(cell->GetCell())->SetStrokeTint(side, PMReal(tint));
    return 0;
}

int SetFill(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    const PMString colour = CheckString(state, 2);
    ITBCellFormattingOptions* options = OptionsOf(cell->GetCell());
    TBLUAObjectBytes::ChargeReplacing(state, options->GetFill(), colour);
    options->SetFill(colour);
    return 0;
}

int SetWidth(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    PMReal points;
    // lua_isnumber also accepts numeric strings, so 72 and "72" are both taken as points; only
    // other text goes to the unit conversion.
    if (lua_isnumber(state, 2)) {
        points = PMReal(lua_tonumber(state, 2));
    } else {
        const PMString text = CheckString(state, 2);
        if (TBStringUtils::ConvertStringToPoints(text, points, kFalse, nullptr) != kSuccess)
            Fail("cannot convert " + text.GetUTF8String() + " to points");
    }
    OptionsOf(cell->GetCell())->SetCellWidth(points);
    return 0;
}

int GetWidth(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    const double width = ::ToDouble(OptionsOf(cell->GetCell())->GetCellWidth());
    // A width of -1 returns no value, which a script sees as nil.
    if (width == -1) return 0;
    char text[64];
    // "%g" keeps six significant digits: 72.0 reads "72 pt" and 100.12345 reads "100.123 pt".
    std::snprintf(text, sizeof text, "%g pt", width);
    lua_pushstring(state, text);
    return 1;
}

// Copies the options and the style name, but not the text, the spans or the header flag.
int CopyFormatting(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    auto** slot = static_cast<TBLUACELL**>(luaL_testudata(state, 2, kCellType));
    if (!slot) FailArgument(2, std::string(kCellType) + " expected, got " + luaL_typename(state, 2));
    if (!*slot) FailArgument(2, "invalid CELL");
    // Copied out first: the source may lie in the same row, which growing can move.
    ITBHTMLTable::Cell& source = (*slot)->GetCell();
    ITBCellFormattingOptions* from = OptionsOf(source);
    // Keeps the source's options alive while the target is fetched, since that may move the source
    // cell.
    from->AddRef();
    const PMString style = source.fStyleName;
    // From here on `source` may dangle; only `from` and `style` are used.
    ITBHTMLTable::Cell& target = cell->GetCell();
    ITBCellFormattingOptions* to = target.GetFormattingOptions();
    // Nothing is copied when both cells share one options object, as when a cell is copied onto
    // itself.
    if (to && to != from) {
        // The link says which field the target's content came from, which is not formatting, so it
        // is put back after the copy.
        const TBProjectProductFieldString linked = to->GetLinkedField();
        to->Copy(from);
        to->SetLinkedField(linked);
    }
    // Released before the check below, because Fail leaves the function and the reference would be
    // lost.
    from->Release();
    if (!to) Fail("command called out of context");
    target.fStyleName = style;
    return 0;
}

// Numbers and numeric strings are taken as points; anything else is left to GetCachedParamPoints.
PMReal HeightArgument(lua_State* state)
{
    if (lua_isnumber(state, 2)) return PMReal(lua_tonumber(state, 2));
    return TBLUACommandProcessor::GetCachedParamPoints(state, 2);
}

int SetHeight(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    const PMReal height = HeightArgument(state);
    OptionsOf(cell->GetCell())->SetCellHeight(height);
    return 0;
}

int SetMinimumHeight(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    const PMReal height = HeightArgument(state);
    OptionsOf(cell->GetCell())->SetMinimumHeight(height);
    return 0;
}

// Calls add rules instead of replacing them, and getcontent(true) applies them.
int SetCleansing(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    const PMString search = CheckString(state, 2);
    const PMString replacement = CheckString(state, 3);
    ITBCellFormattingOptions* options = OptionsOf(cell->GetCell());
    // Only two empty strings clear the list. An empty replacement with a search text is a normal
    // rule that replaces matches with nothing.
    if (search.IsEmpty() && replacement.IsEmpty()) {
        options->ClearRegExReplacements();
        return 0;
    }
    TBLUAObjectBytes::Charge(state, TBLUAObjectBytes::OfText(search) + TBLUAObjectBytes::OfText(replacement));
    options->AddRegExReplacement(search, replacement);
    return 0;
}

int XMLNode(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    return scriptxml::PushNodeOfCell(state, cell->GetCell());
}

int SetUIRGB(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    const double red = CheckNumber(state, 2);
    const double green = CheckNumber(state, 3);
    const double blue = CheckNumber(state, 4);
    // Scales 0 to 255 down to 0 to 1, so 51 becomes 0.2. Values outside that range are not
    // clamped: 510 becomes 2.
    OptionsOf(cell->GetCell())->SetUIRGBValues(PMReal(red / 255), PMReal(green / 255), PMReal(blue / 255));
    return 0;
}

int SetHeader(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    // A real boolean is required, since Lua counts 0 and "" as true.
    if (!lua_isboolean(state, 2)) FailArgument(2, "invalid boolean");
    cell->GetCell().fHeader = lua_toboolean(state, 2) ? kTrue : kFalse;
    return 0;
}

int SetScriptLabel(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    const PMString label = CheckString(state, 2);
    ITBCellFormattingOptions* options = OptionsOf(cell->GetCell());
    TBLUAObjectBytes::ChargeReplacing(state, options->GetScriptLabel(), label);
    options->SetScriptLabel(label);
    return 0;
}

int GetScriptLabel(lua_State* state)
{
    TBLUACELL* cell = CellAt(state);
    TBLUAText::Push(state, OptionsOf(cell->GetCell())->GetScriptLabel());
    return 1;
}

// Raises no error: a foreign value or an emptied slot is ignored. Nulling the slot makes a second
// call harmless.
int Collect(lua_State* state)
{
    auto** slot = static_cast<TBLUACELL**>(luaL_testudata(state, 1, kCellType));
    if (slot && *slot) {
        // Also drops the reference that kept the table alive.
        delete *slot;
        *slot = nullptr;
    }
    return 0;
}

// The plain content, whatever else Lua passes.
int ToString(lua_State* state)
{
    // GetContent would otherwise read a second argument as its cleansing flag, or refuse it.
    lua_settop(state, 1);
    return GetContent(state);
}

// Entries other than __gc run through Guarded. RegisterCELL looks for "getcontent" to tell whether
// the metatable is filled, so that name must stay.
const luaL_Reg kCellFunctions[] = {
    {"__newindex", Guarded<SetContent>},
    {"__gc", Collect},
    {"__tostring", Guarded<ToString>},
    {"setcontent", Guarded<SetContent>},
    {"getcontent", Guarded<GetContent>},
    {"setrowspan", Guarded<SetRowSpan>},
    {"setcolspan", Guarded<SetColSpan>},
    {"setstyle", Guarded<SetStyle>},
    {"getstyle", Guarded<GetStyle>},
    {"setmergeoption", Guarded<SetMergeOption>},
    {"setstrokeweight", Guarded<SetStrokeWeight>},
    {"setstrokeswatch", Guarded<SetStrokeSwatch>},
    {"setfill", Guarded<SetFill>},
    {"setstroketint", Guarded<SetStrokeTint>},
    {"setwidth", Guarded<SetWidth>},
    {"getwidth", Guarded<GetWidth>},
    {"copyformatting", Guarded<CopyFormatting>},
    {"setheight", Guarded<SetHeight>},
    {"setminimumheight", Guarded<SetMinimumHeight>},
    {"setcleansing", Guarded<SetCleansing>},
    {"xml", Guarded<XMLNode>},
    {"setuirgb", Guarded<SetUIRGB>},
    {"setheader", Guarded<SetHeader>},
    {"setscriptlabel", Guarded<SetScriptLabel>},
    {"getscriptlabel", Guarded<GetScriptLabel>},
    {nullptr, nullptr},
};

}  // namespace scriptcellmethods

// Takes ownership of `cell`: the caller must not delete it afterwards. Leaves just the userdata on
// the stack.
void scriptcell::PushCell(lua_State* state, TBLUACELL* cell)
{
    auto** slot = static_cast<TBLUACELL**>(lua_newuserdata(state, sizeof(TBLUACELL*)));
    *slot = cell;
    // The type may not be registered in this state yet. The nil is then popped, the type
    // registered, which also sets the global CELL, and the metatable fetched again.
    if (luaL_getmetatable(state, scriptcellmethods::kCellType) != LUA_TTABLE) {
        lua_pop(state, 1);
        TBLUACommandProcessor::RegisterCELL(state);
        luaL_getmetatable(state, scriptcellmethods::kCellType);
    }
    // __gc must already be in the metatable here, because Lua marks an object for finalization
    // only as the metatable is set.
    lua_setmetatable(state, -2);
}

void TBLUACommandProcessor::RegisterCELL(lua_State* state)
{
    // Made once per state.
    PushTypeMetatable(state, "CELL");
    // A raw look-up is needed: the table's own metatable raises "has no method" for a missing
    // name, so a plain one would fail on a new table.
    lua_pushliteral(state, "getcontent");
    const bool filled = lua_rawget(state, -2) == LUA_TFUNCTION;
    lua_pop(state, 1);
    // A later call finds the functions in place and only sets the global again.
    if (!filled) luaL_setfuncs(state, scriptcellmethods::kCellFunctions, 0);
    lua_setglobal(state, "CELL");
}
