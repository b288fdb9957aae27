// The DIALOG object of scripts: a dialog built at run time from widget tables, shown modally by
// the user interface's dialog service, its widgets read back after. Custom lists hold rows the
// script draws itself. The stand-alone alert and chooser functions share the method table.

#include "TBLUACommandProcessor.h"

#include "ITBUIDialogs.h"
#include "TBLUADIALOG.h"
#include "TBLUAGuarded.h"
#include "TBUntranslatable.h"
#include "objectmodel/Utils.h"

#include <lua.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

using D = ITBGenericDlgData;
using Params = D::TBUIControlSpec;

// Names the metatable in the Lua registry and also appears in CheckDialog's error message.
// Creating, testing and registering dialogs all go through this one key.
constexpr const char* kDialogType = "Tabrova DIALOG";
constexpr const char* kTitleMissing =
    "missing control 'title' field, should be widget.title = 'A Title';  or  widget.title = { esES = 'A Title ES', "
    "enGB = 'A Title GB' }";
constexpr const char* kDialogTitleEmpty =
    "dialog title is empty, should be widget.title = 'A Title';  or  widget.title = { esES = 'A Title ES', enGB = "
    "'A Title GB' }";
constexpr const char* kUnknownType =
    "unknown control type 'type' = ( group, editbox, editboxpassword, cancelbutton, okbutton, button, statictext, "
    "menu, checkbox, hyperlinktext, separator, custom, customchild )";
// Far more than any dialog has widgets: a run of taken candidates this long means the list is
// full of look-alikes, and the caller reports the duplicate.
constexpr int kMostIdentifierDraws = 1000000;
// Limits how many taken row numbers CheckRowId steps over, so the search ends even in a very long
// list.
constexpr int kMostRowNumbers = 4000000;

// Ids are stored and compared in this folded form. The cast through unsigned char is needed
// because std::tolower is undefined for negative values, which bytes above 127 are where char is
// signed.
std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The format must hold exactly one %s. The buffer is then big enough, because the value replaces
// the two characters of the %s: a 29-character format with a 5-character value gets 35 bytes and
// uses 33, final zero included. A value with a zero byte inside is cut there.
std::string Format(const char* format, const std::string& value)
{
    std::vector<char> text(std::char_traits<char>::length(format) + value.size() + 1);
    std::snprintf(text.data(), text.size(), format, value.c_str());
    return text.data();
}

// The registry is shared by all threads of a Lua state, so a reference taken inside a coroutine
// can be released through the main thread. Code that releases later keeps this thread, since the
// coroutine may have been collected by then.
lua_State* MainThread(lua_State* state)
{
    lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
    lua_State* main = lua_tothread(state, -1);
    lua_pop(state, 1);
    return main ? main : state;
}

// Plain function that New hands to the description together with the main thread, so the
// description can release references without calling Lua itself.
void UnrefInState(lua_State* state, int32 reference)
{
    luaL_unref(state, LUA_REGISTRYINDEX, reference);
}

// Registry references taken while a description is read: let go again unless the control
// they went into keeps them (a failing description leaves none behind).
class PendingReferences {
public:
    // The state is borrowed and must stay open for as long as this object lives.
    explicit PendingReferences(lua_State* state) : fState(state) {}
    ~PendingReferences()
    {
        // After HandOver the list is empty and nothing is released here. On a failed description
        // this cleanup depends on Fail unwinding the stack, so that destructors run.
        for (int32 reference : fReferences) luaL_unref(fState, LUA_REGISTRYINDEX, reference);
    }
    // A copy would release the same references a second time, and by then Lua may have given those
    // numbers to other values.
    PendingReferences(const PendingReferences&) = delete;
    PendingReferences& operator=(const PendingReferences&) = delete;

    // luaL_ref pops the value it stores, so a copy is pushed first and the stack looks the same
    // afterwards. A nil yields Lua's negative nil reference, which is reported as 0, the value
    // used here for "no function".
    int32 Take(int index)
    {
        lua_pushvalue(fState, index);
        const int32 reference = luaL_ref(fState, LUA_REGISTRYINDEX);
        if (reference > 0) fReferences.push_back(reference);
        return reference > 0 ? reference : 0;
    }
    // The control holds them now. A description that owns its references lets go of them;
    // a copy keeps those that stay in its own lists, and the shown dialog those sent to it.
    void HandOver(TBLUADIALOG* dialog, bool sentToShownDialog)
    {
        // Call this after the last step that can fail, because clearing the list ends the cleanup.
        // For a description that does not own its references and whose change nobody took, the
        // dialog object records them and releases them in its destructor.
        if (!dialog->GetData().OwnsReferences() && !sentToShownDialog)
            for (int32 reference : fReferences) dialog->KeepReference(fState, reference);
        fReferences.clear();
    }

private:
    lua_State* fState;
    std::vector<int32> fReferences;
};

// Gives null for a value of another type where luaL_checkudata would raise a Lua error, so callers
// pick their own reaction: CheckDialog fails, ToString prints a plain name, Collect does nothing.
// The slot itself may also hold null.
TBLUADIALOG** DialogSlot(lua_State* state, int index)
{
    return static_cast<TBLUADIALOG**>(luaL_testudata(state, index, kDialogType));
}

TBLUADIALOG* CheckDialog(lua_State* state, int index)
{
    TBLUADIALOG** slot = DialogSlot(state, index);
    // Two separate failures: a value that is no dialog at all, and a dialog userdata whose object
    // is not there, as after Collect has cleared the slot.
    if (!slot) FailArgument(index, std::string(kDialogType) + " expected, got " + luaL_typename(state, index));
    if (!*slot) FailArgument(index, "invalid dialog");
    return *slot;
}

std::string Bytes(lua_State* state, int index)
{
    // lua_tolstring turns a number into a string in place, which would change the caller's stack
    // slot and can confuse lua_next. Converting a copy avoids that. Pushing it first also lets
    // callers pass a negative index such as -1.
    lua_pushvalue(state, index);
    size_t length = 0;
    const char* bytes = lua_tolstring(state, -1, &length);
    // The explicit length keeps zero bytes inside the text. A value that is neither string nor
    // number gives an empty text.
    std::string text(bytes ? bytes : "", bytes ? length : 0);
    lua_pop(state, 1);
    return text;
}

// A text value (string or number) of a widget table, argument 2 of the method.
std::string TextBytes(lua_State* state, int index)
{
    const int type = lua_type(state, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) FailArgument(2, "invalid string");
    return Bytes(state, index);
}

// A key that is not a string fails the whole description, so a table mixing named fields with list
// entries, such as { id = 'a', 'b' }, is refused at key 1.
std::string KeyAt(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TSTRING) Fail("invalid key, string expected");
    return Bytes(state, index);
}

// The string key of a traversal, in place: a string key is never converted.
std::string_view KeyView(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TSTRING) Fail("invalid key, string expected");
    size_t length = 0;
    const char* bytes = lua_tolstring(state, index, &length);
    // The view points into Lua's own string and copies nothing. It may be used while the key is
    // still on the stack, which in AddCustomDraw means until the next lua_next.
    return std::string_view(bytes, length);
}

// A value that cannot be read as a number gives 0, and a fraction is cut towards zero: 2.9 becomes
// 2.
int32 Integer(lua_State* state, int index)
{
    return static_cast<int32>(lua_tonumber(state, index));
}

void PushString(lua_State* state, const std::string& text)
{
    lua_pushlstring(state, text.data(), text.size());
}

// A callback value: the name of a global function, or a function kept by reference.
void ReadCallback(lua_State* state, int index, PendingReferences& references, PMString& script, int32& callback)
{
    // The two forms exclude each other: a name resets the function reference to 0, a function
    // clears the name. A value of another type leaves both as they were, which AddCustomDraw later
    // notices as a missing 'drawmethod'.
    if (lua_type(state, index) == LUA_TSTRING) {
        script = Untranslatable(Bytes(state, index));
        callback = 0;
    } else if (lua_isfunction(state, index)) {
        callback = references.Take(index);
        script.clear();
    }
}

// The prefix must stay lower case, because the sets searched with this text hold folded ids.
std::string RowNumberID(int64 number)
{
    return "draw" + std::to_string(number);
}

// False when the given row id is taken; an empty id becomes the first free "draw<n>", counted
// from 1 before the dialog is shown and from the number of its rows + 1 while it is.
bool CheckRowId(std::string& id, TBLUADIALOG* dialog)
{
    IGenericDlgData& data = dialog->GetData();
    // The caller's id is changed in place, so the row is stored under the folded form, and "Row1"
    // clashes with "row1".
    id = Lower(id);
    if (!data.fShown) {
        TBLUADIALOG::RowNumbering& numbering = dialog->GetRowNumbering();
        if (!id.empty()) return numbering.fIDs.count(id) == 0;
        int64 number = numbering.fNext;
        // With draw1 and draw2 taken and the count at 1, this stops at 3. The stored number stays
        // 3, not 4; once RowAdded has recorded draw3, the next call steps over it to 4.
        for (int tries = 0; tries < kMostRowNumbers && numbering.fIDs.count(RowNumberID(number)); ++tries) ++number;
        // Rows only come before the dialog is shown: every number below stays taken.
        numbering.fNext = number;
        id = RowNumberID(number);
        return true;
    }
    std::vector<std::string> live;
    Utils<ITBUIDialogs> service;
    // Without a service or a list of live ids there is nothing to compare with, so the id is
    // accepted as it stands.
    if (!service || !service->GetScriptDialogDrawIds(&data, live)) return true;
    std::unordered_set<std::string> taken;
    for (const std::string& each : live) taken.insert(Lower(each));
    if (!id.empty()) return taken.count(id) == 0;
    // With live rows draw1 and draw3, the search starts at 2 + 1 = 3, finds draw3 taken and
    // settles on draw4.
    int64 number = live.empty() ? 1 : static_cast<int64>(live.size()) + 1;
    for (int tries = 0; tries < kMostRowNumbers && taken.count(RowNumberID(number)); ++tries) ++number;
    id = RowNumberID(number);
    return true;
}

// Sends the change requests to the shown dialog; false when none took them.
bool SendChanges(IGenericDlgData& data)
{
    Utils<ITBUIDialogs> service;
    // AddCustomDraw needs this result to decide who holds the Lua references. The other callers
    // ignore it, because their requests carry none.
    return service && service->UpdateScriptDialog(&data) != 0;
}

// Reads one row description. Before the dialog is shown the row joins the description; while it is
// shown the row goes out as a change request. The table index must be absolute, since values are
// pushed on top while it is read.
void AddCustomDraw(lua_State* state, int table, TBLUADIALOG* dialog)
{
    IGenericDlgData& data = dialog->GetData();
    PendingReferences references(state);
    Params params;
    // The row keeps a reference to its entire table, so fields not read below, which are passed
    // over without an error, stay alive with it.
    params.fRowTable = references.Take(table);
    PMReal height = 0;
    lua_pushnil(state);
    while (lua_next(state, table)) {
        const std::string_view key = KeyView(state, -2);
        const int value = lua_gettop(state);
        if (key == "parentid")
            params.fOwnerID = TBLUACommandProcessor::l_DIALOG_get_id(state, value, 2);
        else if (key == "id")
            params.fID = TBLUACommandProcessor::l_DIALOG_get_id(state, value, 2);
        else if (key == "height")
            height = lua_tonumber(state, value);
        else if (key == "index")
            params.fRowIndex = Integer(state, value);
        else if (key == "drawmethod")
            ReadCallback(state, value, references, params.fCallbackScript, params.fCallback);
        else if (key == "onclick")
            ReadCallback(state, value, references, params.fClickScript, params.fClickCallback);
        else if (key == "ondblclick")
            ReadCallback(state, value, references, params.fDoubleClickScript, params.fDoubleClickCallback);
        // Drops the value but leaves the key, which lua_next needs to find the following entry.
        lua_pop(state, 1);
    }
    // The parent has to be in the description already, so a custom list must be added before its
    // rows.
    if (!data.FindControl(params.fOwnerID)) Fail(Format("parent widget '%s' does not exist ", params.fOwnerID));
    if (params.fCallbackScript.empty() && params.fCallback == 0)
        Fail(Format("missing 'drawmethod' for '%s'", params.fOwnerID));
    // This may fill in an empty id, so it has to run before the control is built from the
    // parameters.
    if (!CheckRowId(params.fID, dialog)) Fail(Format("widget.id '%s', must be unique, example id='draw1'", params.fID));
    // A row brings only its height. With height 24 the bounds are 0, 0, 0, 24, and without one the
    // height stays 0.
    params.fBounds = PMRect(0, 0, 0, height);
    if (data.fShown) {
        // The request is queued before SendChanges runs, because the service is given the whole
        // description with its pending list. If nothing took the change, HandOver may have to keep
        // the references with this dialog object.
        data.fPendingChanges.push_back(new D::TBUICustomDrawAddControl(params));
        references.HandOver(dialog, SendChanges(data));
        return;
    }
    data.fCustomRows.push_back(new D::TBUICustomDrawControl(params));
    // Must follow the push_back: RowAdded notes the new length and last row of the list.
    dialog->RowAdded(params.fID);
    references.HandOver(dialog, false);
}

// Compares contents exactly, letter case included: "Button" does not match "button", although ids
// are folded.
bool IsOneOf(const std::string& value, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&value](const char* name) { return value == name; });
}

// Looks the type up directly, because a traversal could meet other keys first and read them with a
// widget's meaning.
bool IsCustomChild(lua_State* state, int table)
{
    lua_getfield(state, table, "type");
    size_t length = 0;
    const char* type = lua_type(state, -1) == LUA_TSTRING ? lua_tolstring(state, -1, &length) : nullptr;
    const bool child = type && std::string_view(type, length) == "customchild";
    lua_pop(state, 1);
    return child;
}

// Works in three stages: read the table into one parameter set, check it, then build the control
// class that fits the type. A widget joins the description after all its checks have passed, so a
// failing one leaves no half-made control in the list.
void AddWidgetEntry(lua_State* state, int table, TBLUADIALOG* dialog)
{
    if (!lua_istable(state, table)) return;
    // A row reads its whole table itself: its other keys mean other things than a widget's.
    if (IsCustomChild(state, table)) {
        AddCustomDraw(state, table, dialog);
        return;
    }
    IGenericDlgData& data = dialog->GetData();
    PendingReferences references(state);
    Params params;
    std::string type;
    // Kept apart from the rectangle because keys arrive in no fixed order: width may be read
    // before left is known.
    PMReal width = 0, height = 0;
    lua_pushnil(state);
    while (lua_next(state, table)) {
        // Unlike New, which refuses unknown keys, this loop passes over those it does not
        // recognise.
        const std::string key = KeyAt(state, -2);
        const int value = lua_gettop(state);
        if (key == "type") {
            type = lua_type(state, value) == LUA_TSTRING ? Bytes(state, value) : std::string();
            if (type == "customchild") {
                lua_pop(state, 2);
                AddCustomDraw(state, table, dialog);
                return;
            }
        } else if (key == "id") {
            params.fID = TBLUACommandProcessor::l_DIALOG_get_id(state, value, 2);
        } else if (key == "title") {
            params.fTitle = TBLUACommandProcessor::l_DIALOG_get_locale_string(state, value, value);
        } else if (key == "left") {
            params.fBounds.Left() = lua_tonumber(state, value);
        } else if (key == "top") {
            params.fBounds.Top() = lua_tonumber(state, value);
        } else if (key == "right") {
            params.fBounds.Right() = lua_tonumber(state, value);
        } else if (key == "bottom") {
            params.fBounds.Bottom() = lua_tonumber(state, value);
        } else if (key == "width") {
            width = lua_tonumber(state, value);
        } else if (key == "height") {
            height = lua_tonumber(state, value);
        } else if (key == "align") {
            const std::string align = Bytes(state, value);
            if (!IsOneOf(align, {"left", "right", "centre", "center"}))
                FailArgument(2, "invalid option '" + align + "'");
            // Both spellings are accepted but one is stored, so code reading the alignment meets
            // just "centre".
            params.fAlignment = align == "center" ? "centre" : align;
        } else if (key == "hyperlink") {
            params.fURL = Untranslatable(TextBytes(state, value));
        } else if (key == "onchange" || key == "onclick") {
            // Both keys fill the same callback; a widget has a single one whichever name the
            // script uses.
            ReadCallback(state, value, references, params.fCallbackScript, params.fCallback);
        } else if (key == "state") {
            // Lua's truth rule applies to this and the other flags: only false and nil count as
            // false, so state = 0 switches the state on.
            params.fState = lua_toboolean(state, value) ? kTrue : kFalse;
        } else if (key == "enable" || key == "enabled") {
            params.fEnabled = lua_toboolean(state, value) ? kTrue : kFalse;
        } else if (key == "visible") {
            params.fVisible = lua_toboolean(state, value) ? kTrue : kFalse;
        } else if (key == "vscroll") {
            params.fVerticalScrollBar = lua_toboolean(state, value) ? kTrue : kFalse;
        } else if (key == "multiselect") {
            params.fMultipleSelection = lua_toboolean(state, value) ? kTrue : kFalse;
        } else if (key == "singleselect") {
            params.fSingleSelection = lua_toboolean(state, value) ? kTrue : kFalse;
        } else if (key == "selectedtext") {
            params.fSelectedText = Untranslatable(TextBytes(state, value));
        } else if (key == "selectedindex") {
            params.fSelectedIndex = Integer(state, value);
        } else if (key == "content") {
            params.fContent = Untranslatable(TextBytes(state, value));
        } else if (key == "parentid") {
            params.fParentID = TextBytes(state, value);
        } else if (key == "menuitems") {
            TBLUACommandProcessor::l_DIALOG_get_locale_string_list(state, value, value, params.fMenuItems);
        } else if (key == "stepamount") {
            params.fStepAmount = Integer(state, value);
        } else if (key == "selectedrows") {
            TBLUACommandProcessor::l_DIALOG_get_locale_int_list(state, value, params.fSelectedRows);
        }
        lua_pop(state, 1);
    }

    PMRect& bounds = params.fBounds;
    // A positive width or height wins over right or bottom: left 10, width 80 and right 50 give
    // right 90. Zero or negative sizes are ignored here.
    if (width > 0) bounds.Right() = bounds.Left() + width;
    if (height > 0) bounds.Bottom() = bounds.Top() + height;
    // Without a bottom or a height the widget becomes 20 high: top 40 gives bottom 60. There is no
    // such default for the width.
    if (bounds.Bottom() == 0) bounds.Bottom() = bounds.Top() + 20;
    if (type.empty()) FailArgument(2, "control 'type' missing");
    // Checked before the rectangle is put right way round: a widget given a place but no size
    // is refused, not turned into one that reaches back to the left edge.
    if (bounds.Top() < 0 || bounds.Left() < 0 || bounds.Bottom() <= 0 || bounds.Right() <= 0)
        FailArgument(2, "invalid control bounds");
    // Edges given in reverse are exchanged: left 120 and right 40 become left 40 and right 120.
    if (bounds.Left() > bounds.Right()) std::swap(bounds.Left(), bounds.Right());
    if (bounds.Top() > bounds.Bottom()) std::swap(bounds.Top(), bounds.Bottom());
    // The listed types can do without an id from the script. The others must bring one, so an
    // unknown type with no id is reported for its id first. Without a title the type name is the
    // base, as for a separator.
    if (params.fID.empty() && IsOneOf(type, {"statictext", "separator", "hyperlinktext", "cancelbutton", "okbutton",
                                             "button", "menu", "checkbox"}))
        params.fID = TBLUACommandProcessor::l_DIALOG_auto_generate_id(
            params.fTitle.empty() ? Untranslatable(type) : params.fTitle, &data);
    if (params.fID.empty()) FailArgument(2, "missing 'id' field, this must be unique, example id='edit1'");
    // Both ids are already folded, so "Edit1" after "edit1" is refused as a duplicate. This also
    // catches a generated id that could not be made unique.
    if (data.FindControl(params.fID)) FailArgument(2, "widget with same id already exists");
    // An edit box, menu, separator or custom list may go without a title. The check comes after id
    // generation, but a failure here still leaves the description unchanged.
    if (params.fTitle.empty() &&
        IsOneOf(type, {"cancelbutton", "okbutton", "button", "statictext", "checkbox", "group", "hyperlinktext"}))
        FailArgument(2, kTitleMissing);

    D::TBUIControl* control = nullptr;
    if (type == "editbox") {
        control = new D::TBUIEditControl(params);
    } else if (type == "editboxpassword") {
        control = new D::TBUIEditPasswordControl(params);
    } else if (type == "button" || type == "okbutton" || type == "cancelbutton") {
        // One class serves three types and the kind tells them apart, so it must be set before the
        // control is built. AddDefaultButtons and the size calculation both rely on it.
        params.fButtonKind = type == "okbutton"       ? D::kOKButtonKind
                             : type == "cancelbutton" ? D::kCancelButtonKind
                                                      : D::kButtonKind;
        control = new D::TBUIButtonControl(params);
    } else if (type == "statictext") {
        control = new D::TBUIStaticControl(params);
    } else if (type == "menu") {
        // A menu needs at least one entry; an empty 'menuitems' list is treated like a missing
        // one.
        if (params.fMenuItems.empty()) FailArgument(2, "missing control 'menuitems' field");
        control = new D::TBUIDropDownMenuControl(params);
    } else if (type == "checkbox") {
        control = new D::TBUICheckBoxControl(params);
    } else if (type == "separator") {
        control = new D::TBUISeparatorControl(params);
    } else if (type == "group") {
        control = new D::TBUIGroupControl(params);
    } else if (type == "hyperlinktext") {
        control = new D::TBUIHyperLinkStaticControl(params);
    } else if (type == "custom") {
        control = new D::TBUICustomControl(params);
    } else {
        // Fail must not return here, or the null control would be put into the list below.
        Fail(kUnknownType);
    }
    data.fControls.push_back(control);
    // False because ordinary widgets go into the description and are not sent to a shown dialog,
    // unlike rows.
    references.HandOver(dialog, false);
}

// Creates a dialog from the table at argument 1. Everything is collected in locals first, so a bad
// argument fails before an object exists. An argument that is no table ends at the title check.
int New(lua_State* state)
{
    PendingReferences references(state);
    PMString title;
    PMPoint size(0, 0);
    PMString validateScript;
    int32 validate = 0;
    if (lua_istable(state, 1)) {
        lua_pushnil(state);
        while (lua_next(state, 1)) {
            const std::string key = KeyAt(state, -2);
            const int value = lua_gettop(state);
            if (key == "title")
                title = TBLUACommandProcessor::l_DIALOG_get_locale_string(state, value, value);
            else if (key == "width")
                size.X() = lua_tonumber(state, value);
            else if (key == "height")
                size.Y() = lua_tonumber(state, value);
            else if (key == "validate")
                ReadCallback(state, value, references, validateScript, validate);
            else
                Fail("unknown argument " + key);
            lua_pop(state, 1);
        }
    }
    if (title.empty()) FailArgument(2, kDialogTitleEmpty);
    auto** slot = static_cast<TBLUADIALOG**>(lua_newuserdata(state, sizeof(TBLUADIALOG*)));
    *slot = nullptr;
    // From here on Lua may collect the userdata and run Collect, which reads the slot. That is why
    // the slot is set to null before the metatable is attached.
    luaL_setmetatable(state, kDialogType);
    auto* dialog = new TBLUADIALOG;
    dialog->AddRef();
    *slot = dialog;
    IGenericDlgData& data = dialog->GetData();
    data.fTitle = title;
    data.fSize = size;
    data.fValidateScript = validateScript;
    data.fValidateCallback = validate;
    // Must come before HandOver, which asks whether the description owns its references. The main
    // thread is passed because the coroutine that called new may be gone when they are released.
    data.OwnReferences(MainThread(state), UnrefInState);
    references.HandOver(dialog, false);
    return 1;
}

// A single OK or cancel button from the script is enough to suppress both defaults; plain buttons
// do not count. On a second Open the buttons added the first time are found, so none are doubled.
void AddDefaultButtons(IGenericDlgData& data)
{
    const bool placed = std::any_of(data.fControls.begin(), data.fControls.end(), [](const D::TBUIControl* control) {
        return control->fKind == D::kOKButtonKind || control->fKind == D::kCancelButtonKind;
    });
    if (placed) return;
    Params cancel;
    cancel.fButtonKind = D::kCancelButtonKind;
    cancel.fTitle = Untranslatable("cancel");
    cancel.fID = "cancel1";
    // Empty bounds mark the button as unplaced. The size calculation recognises this and reserves
    // room for it.
    cancel.fBounds = PMRect(0, 0, 0, 0);
    data.fControls.push_back(new D::TBUIButtonControl(cancel));
    // Takes over the empty bounds from the cancel button; kind, title and id must each be
    // replaced.
    Params ok = cancel;
    ok.fButtonKind = D::kOKButtonKind;
    ok.fTitle = Untranslatable("ok");
    ok.fID = "ok1";
    data.fControls.push_back(new D::TBUIButtonControl(ok));
}

// Runs the dialog and returns whether its result was non-zero. The default buttons are added
// before the size is worked out, because that calculation counts them.
int Open(lua_State* state)
{
    TBLUADIALOG** slot = DialogSlot(state, 1);
    if (!slot || !*slot) FailArgument(1, "invalid dialog");
    Utils<ITBUIDialogs> service;
    // Checked before the description is touched, so a missing service adds no buttons and sets no
    // size.
    if (!service) Fail("dialog service not available");
    IGenericDlgData& data = (*slot)->GetData();
    data.fLuaState = state;
    AddDefaultButtons(data);
    if (data.fSize.X() <= 0 || data.fSize.Y() <= 0)
        TBLUACommandProcessor::l_DIALOG_auto_generate_dlog_size(data.fSize, &data);
    // Set for the length of the modal call. Script callbacks running inside it see the flag, so
    // new rows go to the live dialog, and removing or emptying rows is allowed.
    data.fShown = kTrue;
    service->ShowScriptDialog(&data);
    data.fShown = kFalse;
    // The dialog is over, so the pointers into it are dropped before the script can use the object
    // again.
    data.fDialog = nullptr;
    data.fDialogObserver = nullptr;
    lua_pushboolean(state, data.fResult != 0);
    return 1;
}

int Close(lua_State* state)
{
    // Only asks the service to close. The shown flag is reset by Open once the modal call returns,
    // not here.
    IGenericDlgData& data = CheckDialog(state, 1)->GetData();
    Utils<ITBUIDialogs> service;
    if (service) service->CloseScriptDialog(&data, 1);
    return 0;
}

int AddWidget(lua_State* state)
{
    TBLUADIALOG* dialog = CheckDialog(state, 1);
    // An argument that is not a table is passed over silently.
    if (!lua_istable(state, 2)) return 0;
    // A list starts with a description at 1. Lua would meet a keyed description's entries in an
    // order that changes from run to run, so its first entry cannot tell: a localised title met
    // first would turn one widget into a list of texts.
    const bool list = lua_rawgeti(state, 2, 1) == LUA_TTABLE;
    lua_pop(state, 1);
    // A single description sits at argument 2 itself, so it is read there and no list is walked.
    if (!list) {
        AddWidgetEntry(state, 2, dialog);
        return 0;
    }
    lua_pushnil(state);
    while (lua_next(state, 2)) {
        // The first value that is no table ends the walk. Both key and value are popped, since no
        // further lua_next will consume the key.
        if (!lua_istable(state, -1)) {
            lua_pop(state, 2);
            break;
        }
        // The index is absolute because AddWidgetEntry pushes values of its own. If a later entry
        // fails, the widgets added before it stay.
        AddWidgetEntry(state, lua_gettop(state), dialog);
        lua_pop(state, 1);
    }
    return 0;
}

// Collects the given fields into one change request. The change mask records which were present,
// so visible = false can be told from visible not being mentioned.
int SetWidget(lua_State* state)
{
    IGenericDlgData& data = CheckDialog(state, 1)->GetData();
    Params params;
    if (lua_istable(state, 2)) {
        lua_pushnil(state);
        while (lua_next(state, 2)) {
            const std::string key = KeyAt(state, -2);
            const int value = lua_gettop(state);
            // Read for each key but used just for the flags. lua_toboolean does not convert the
            // value, so the other branches can still read it.
            const bool flag = lua_toboolean(state, value) != 0;
            if (key == "id") {
                params.fID = TBLUACommandProcessor::l_DIALOG_get_id(state, value, 2);
            } else if (key == "visible") {
                params.fVisible = flag;
                params.fChangeMask |= D::kVisibleChange;
            } else if (key == "enable" || key == "enabled") {
                params.fEnabled = flag;
                params.fChangeMask |= D::kEnabledChange;
            } else if (key == "state") {
                params.fState = flag;
                params.fChangeMask |= D::kStateChange;
            } else if (key == "selectedtext") {
                // Travels in the same field as content; the mask bit tells which of the two is
                // meant.
                params.fText = Untranslatable(TextBytes(state, value));
                params.fChangeMask |= D::kSelectionChange;
            } else if (key == "selectedindex") {
                params.fSelectedIndex = Integer(state, value);
                params.fChangeMask |= D::kSelectionChange;
            } else if (key == "content") {
                params.fText = Untranslatable(TextBytes(state, value));
                params.fChangeMask |= D::kContentChange;
            } else if (key == "menuitems") {
                TBLUACommandProcessor::l_DIALOG_get_locale_string_list(state, value, value, params.fMenuItems);
                params.fChangeMask |= D::kMenuItemsChange;
            } else if (key == "selectedrows") {
                TBLUACommandProcessor::l_DIALOG_get_locale_int_list(state, value, params.fSelectedRows);
                params.fChangeMask |= D::kSelectedRowsChange;
            }
            lua_pop(state, 1);
        }
    }
    if (params.fID.empty()) FailArgument(2, "setwidget missing widget.id field.");
    // The id is looked up in the description, not in the shown dialog.
    if (!data.FindControl(params.fID)) Fail(Format("setwidget - widget '%s' not found", params.fID));
    data.fPendingChanges.push_back(new D::TBUIUpdateControl(params));
    SendChanges(data);
    return 0;
}

void SetField(lua_State* state, const char* key, const std::string& value)
{
    // The push puts the value above the table, which therefore lies at -2 for lua_setfield. The
    // table must be on top when this is called.
    PushString(state, value);
    lua_setfield(state, -2, key);
}

void SetFlag(lua_State* state, const char* key, bool16 value)
{
    lua_pushboolean(state, value ? 1 : 0);
    lua_setfield(state, -2, key);
}

// Returns a new table describing one widget. Fields that belong to a certain kind of control are
// added according to its class, so a script finds "content" or "selectedrows" just where they
// apply.
int GetWidget(lua_State* state)
{
    IGenericDlgData& own = CheckDialog(state, 1)->GetData();
    const std::string id = TBLUACommandProcessor::l_DIALOG_get_id(state, 2, 2);
    // Shown, the dialog's own widget with its current values; otherwise the description's.
    Utils<ITBUIDialogs> service;
    // Must outlive the control pointer below, which may point into this copy.
    IGenericDlgData live;
    const bool shown = service && service->GetScriptDialogWidget(&own, id, &live);
    const D::TBUIControl* control = shown ? live.FindControl(id) : own.FindControl(id);
    if (!control) Fail(Format("getwidget - widget '%s' not found", id));
    lua_newtable(state);
    SetField(state, "id", control->fID);
    SetField(state, "type", control->GetType());
    SetField(state, "title", control->fTitle.GetUTF8String());
    SetFlag(state, "enable", control->fEnabled);
    SetFlag(state, "visible", control->fVisible);
    if (const auto* edit = dynamic_cast<const D::TBUIEditControl*>(control))
        SetField(state, "content", edit->fContent.GetUTF8String());
    if (const auto* menu = dynamic_cast<const D::TBUIDropDownMenuControl*>(control)) {
        SetField(state, "selectedtext", menu->fSelectedText.GetUTF8String());
        lua_pushinteger(state, menu->fSelectedIndex);
        lua_setfield(state, -2, "selectedindex");
    }
    if (const auto* box = dynamic_cast<const D::TBUICheckBoxControl*>(control)) SetFlag(state, "state", box->fState);
    if (const auto* list = dynamic_cast<const D::TBUICustomControl*>(control)) {
        lua_createtable(state, static_cast<int>(list->fSelectedRows.size()), 0);
        lua_Integer at = 0;
        for (int32 row : list->fSelectedRows) {
            // Lua lists start at 1, so the counter is raised before use: rows 4 and 7 end up at
            // [1] and [2].
            lua_pushinteger(state, row);
            lua_rawseti(state, -2, ++at);
        }
        lua_setfield(state, -2, "selectedrows");
    }
    return 1;
}

// The custom list named `id` in other letter case too, or nil.
const D::TBUIControl* FindListAnyCase(const IGenericDlgData& data, const std::string& id)
{
    // Both sides are folded because the id comes from OptionalText exactly as the script wrote it.
    const std::string wanted = Lower(id);
    for (const D::TBUIControl* control : data.fControls)
        if (Lower(control->fID) == wanted) return control;
    return nullptr;
}

std::string OptionalText(lua_State* state, int table, const char* key)
{
    lua_getfield(state, table, key);
    // A missing field gives an empty text. The nil test comes first because TextBytes fails on
    // anything but a string or number.
    std::string text = lua_isnil(state, -1) ? std::string() : TextBytes(state, -1);
    lua_pop(state, 1);
    return text;
}

int RemoveWidget(lua_State* state)
{
    IGenericDlgData& data = CheckDialog(state, 1)->GetData();
    // The result is pushed first and the later steps leave the stack balanced, so true is returned
    // on each path that does not fail, even when the argument is no table.
    lua_pushboolean(state, 1);
    if (!lua_istable(state, 2)) return 1;
    Params params;
    params.fOwnerID = OptionalText(state, 2, "parentid");
    params.fID = OptionalText(state, 2, "id");
    lua_getfield(state, 2, "index");
    // A missing index reads as 0, which the check below refuses unless an id is given. Rows count
    // from 1.
    params.fRowIndex = Integer(state, -1);
    lua_pop(state, 1);
    if (!FindListAnyCase(data, params.fOwnerID))
        Fail(Format("custom parent widget 'parentid' does not exist '%s'", params.fOwnerID));
    if (params.fID.empty() && params.fRowIndex < 1)
        Fail(
            "missing control 'index' field, too remove a row use either 'index' ('index' must be greater than "
            "zero), 'id'");
    // Checked last, so a wrong parent or a missing index is reported even while the dialog is
    // closed.
    if (!data.fShown) Fail("'removewidget' method requires the dialog to be open to work.");
    data.fPendingChanges.push_back(new D::TBUICustomDrawRemoveControl(params));
    SendChanges(data);
    return 1;
}

int EmptyWidget(lua_State* state)
{
    IGenericDlgData& data = CheckDialog(state, 1)->GetData();
    lua_pushboolean(state, 1);
    if (!lua_istable(state, 2)) return 1;
    Params params;
    params.fOwnerID = OptionalText(state, 2, "id");
    // Here 'id' names the list itself; 'parentid' serves as a fallback when 'id' is missing or
    // empty.
    if (params.fOwnerID.empty()) params.fOwnerID = OptionalText(state, 2, "parentid");
    if (!FindListAnyCase(data, params.fOwnerID))
        Fail(Format("emptywidget param custom widget 'id' does not exist '%s'", params.fOwnerID));
    if (!data.fShown) Fail("'emptywidget' method requires the dialog to be open to work.");
    data.fPendingChanges.push_back(new D::TBUICustomDrawEmptyControl(params));
    SendChanges(data);
    return 1;
}

int ToString(lua_State* state)
{
    TBLUADIALOG** slot = DialogSlot(state, 1);
    // Printing must not fail, so a wrong value or a cleared dialog gives a plain name where other
    // methods report an error.
    if (!slot || !*slot) {
        lua_pushliteral(state, "DIALOG");
        return 1;
    }
    const IGenericDlgData& data = (*slot)->GetData();
    // Sizes lose their fraction, 320.7 printing as 320. The last number counts the widgets without
    // the rows of custom lists. A size left out by the script changes from 0 to the calculated one
    // after Open.
    const std::string text = "title = '" + data.fTitle.GetUTF8String() + "' width = '" +
                             std::to_string(static_cast<int64>(ToDouble(data.fSize.X()))) + "' height = '" +
                             std::to_string(static_cast<int64>(ToDouble(data.fSize.Y()))) + "' size = '" +
                             std::to_string(data.fControls.size()) + "'";
    PushString(state, text);
    return 1;
}

int Collect(lua_State* state)
{
    TBLUADIALOG** slot = DialogSlot(state, 1);
    if (!slot || !*slot) return 0;
    // The destructor releases the references this object kept. The slot is cleared afterwards, so
    // a second run does nothing and later method calls report an invalid dialog.
    delete *slot;
    *slot = nullptr;
    return 0;
}

// Serves both as the functions of the global DIALOG and as the methods of each dialog, since
// RegisterDIALOG makes the table its own __index. Functions that may call Fail go in through
// Guarded; Collect never calls it. The null pair ends the list for luaL_setfuncs.
const luaL_Reg kDialogFunctions[] = {
    {"new", Guarded<New>},
    {"open", Guarded<Open>},
    {"addwidget", Guarded<AddWidget>},
    {"setwidget", Guarded<SetWidget>},
    {"getwidget", Guarded<GetWidget>},
    {"removewidget", Guarded<RemoveWidget>},
    {"emptywidget", Guarded<EmptyWidget>},
    {"close", Guarded<Close>},
    {"__tostring", Guarded<ToString>},
    {"__gc", Collect},
    {nullptr, nullptr},
};

}  // namespace

TBLUADIALOG::RowNumbering& TBLUADIALOG::GetRowNumbering()
{
    // The rows the shown dialog copied back replace the list: its identifiers are read anew.
    const auto& rows = fData.fCustomRows;
    // Used purely as an identity mark and never followed, so it does no harm if the row has since
    // been deleted.
    const void* last = rows.empty() ? nullptr : rows.back();
    // Length and last row together show whether the list changed. Length alone would miss a list
    // replaced by another with as many rows.
    if (fRowNumbering.fCount != rows.size() || fRowNumbering.fLast != last) {
        fRowNumbering.fIDs.clear();
        for (const ITBGenericDlgData::TBUIControl* row : rows)
            if (row->fKind == ITBGenericDlgData::kCustomDrawKind) fRowNumbering.fIDs.insert(Lower(row->fID));
        // The new list may have gaps, so counting starts over: with draw1 and draw3 present, the
        // next free number is 2.
        fRowNumbering.fNext = 1;
        fRowNumbering.fCount = rows.size();
        fRowNumbering.fLast = last;
    }
    return fRowNumbering;
}

// Call this after the row has joined the list, with the id already folded by CheckRowId. It keeps
// the cached ids in step; otherwise each added row would make the next call read the whole list
// again.
void TBLUADIALOG::RowAdded(const std::string& id)
{
    fRowNumbering.fIDs.insert(id);
    fRowNumbering.fCount = fData.fCustomRows.size();
    fRowNumbering.fLast = fData.fCustomRows.empty() ? nullptr : fData.fCustomRows.back();
}

TBLUADIALOG::~TBLUADIALOG()
{
    // Covers just the references recorded by KeepReference, so the state is set whenever there is
    // something to release. The Lua state must still be open at this point.
    for (int32 reference : fOwnReferences) luaL_unref(fReferenceState, LUA_REGISTRYINDEX, reference);
}

void TBLUADIALOG::KeepReference(lua_State* state, int32 reference)
{
    // Overwritten on each call, which is harmless within one Lua state, where the main thread is
    // the same for all callers.
    fReferenceState = MainThread(state);
    fOwnReferences.push_back(reference);
}

void TBLUACommandProcessor::RegisterDIALOG(lua_State* state)
{
    // luaL_newmetatable pushes the table whether or not it existed before, so a repeated call
    // skips the filling and just sets the global again.
    if (luaL_newmetatable(state, kDialogType)) {
        luaL_setfuncs(state, kDialogFunctions, 0);
        lua_pushvalue(state, -1);
        lua_setfield(state, -2, "__index");
    }
    lua_setglobal(state, "DIALOG");
}

TBLUADIALOG* TBLUACommandProcessor::l_CheckDIALOG(lua_State* state, int index)
{
    // The pointer is borrowed: the userdata on the Lua side deletes the object when it is
    // collected.
    return CheckDialog(state, index);
}

// Pushes a new dialog holding a copy of the given description, or an empty one for null. It does
// not call OwnReferences itself; references added to a description that does not own them are kept
// by the dialog object.
int32 TBLUACommandProcessor::push_DIALOG(lua_State* state, IGenericDlgData* data)
{
    auto** slot = static_cast<TBLUADIALOG**>(lua_newuserdata(state, sizeof(TBLUADIALOG*)));
    *slot = nullptr;
    luaL_getmetatable(state, kDialogType);
    if (lua_isnil(state, -1)) {
        // A state made without the DIALOG type still gets working objects.
        lua_pop(state, 1);
        // Leaves the stack as it was, so after the second lookup the userdata lies right below the
        // metatable, as lua_setmetatable needs.
        RegisterDIALOG(state);
        luaL_getmetatable(state, kDialogType);
    }
    lua_setmetatable(state, -2);
    auto* dialog = new TBLUADIALOG;
    *slot = dialog;
    if (data) dialog->GetData().CopyFrom(*data);
    return 1;
}

// The position serves the error message alone, since the value may lie elsewhere on the stack.
// Numbers are refused, although Lua would convert them. Lookups by id rely on the folded form
// returned here.
std::string TBLUACommandProcessor::l_DIALOG_get_id(lua_State* state, int index, int position)
{
    if (lua_type(state, index) != LUA_TSTRING) FailArgument(position, "invalid 'id' argument, string expected");
    std::string id = Lower(Bytes(state, index));
    if (id.empty()) FailArgument(position, "invalid 'id' argument, string is empty");
    return id;
}

// Fills in the dimensions that are not positive and keeps the others. Widgets reaching right 300
// and bottom 200, with both default buttons unplaced, give a width of 300 + 16 = 316 and a height
// of 200 + 12 + 32 = 244.
void TBLUACommandProcessor::l_DIALOG_auto_generate_dlog_size(PMPoint& size, IGenericDlgData* data)
{
    if (size.X() > 0 && size.Y() > 0) return;
    PMReal right = 0, bottom = 0;
    bool unplacedOK = false, unplacedCancel = false;
    for (const D::TBUIControl* control : data->fControls) {
        right = std::max(right, control->fBounds.Right());
        bottom = std::max(bottom, control->fBounds.Bottom());
        const bool unplaced = control->fBounds.Right() <= 0 && control->fBounds.Bottom() <= 0;
        if (unplaced && control->fKind == D::kOKButtonKind) unplacedOK = true;
        if (unplaced && control->fKind == D::kCancelButtonKind) unplacedCancel = true;
    }
    if (size.X() <= 0) {
        if (right > 0) {
            size.X() = right + 16;
            // Widens a narrow dialog to fit unplaced buttons: right 100 gives 116, raised to 202
            // for two buttons or 112 at least for one.
            if (unplacedOK && unplacedCancel)
                size.X() = std::max(size.X(), PMReal(202));
            else if (unplacedOK || unplacedCancel)
                size.X() = std::max(size.X(), PMReal(112));
        } else {
            // With nothing placed there is nothing to measure, so a dialog holding just the
            // default buttons becomes 600 by 600.
            size.X() = 600;
        }
    }
    if (size.Y() <= 0) {
        if (bottom > 0) {
            size.Y() = bottom + 12;
            // Added once, not per button: the two share one row below the widgets.
            if (unplacedOK || unplacedCancel) size.Y() += 12 + 20;
        } else {
            size.Y() = 600;
        }
    }
}

std::string TBLUACommandProcessor::l_DIALOG_auto_generate_id(const PMString& base, IGenericDlgData* data)
{
    const std::string text = base.GetUTF8String();
    std::string candidate;
    // Random suffixes can repeat: drawn again until the widget list has no such id.
    for (int draw = 0; draw < kMostIdentifierDraws; ++draw) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "%d_id", std::rand());
        // Folded like the stored ids, or the lookup could miss a match. The title "Name" with the
        // number 4711 gives "name_4711_id".
        candidate = Lower(text + "_" + suffix);
        if (!data->FindControl(candidate)) break;
    }
    return candidate;
}
