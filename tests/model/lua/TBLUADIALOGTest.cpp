// The DIALOG object without a dialog service: the description it builds from widget tables
// and rows, its errors, its automatic size and identifiers, and the copies callbacks get.

#include "IGenericDlgData.h"
#include "ModelHostTest.h"
#include "TBLUACommandProcessor.h"
#include "TBLUADIALOG.h"
#include "objectmodel/ObjectModel.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdlib>
#include <string>
#include <utility>

namespace {

using D = ITBGenericDlgData;

// The description of the DIALOG `d`, one widget a line part: "id type left top right bottom[ align]|".
std::string Widgets(const IGenericDlgData* data)
{
    // A missing dialog gets text of its own, because a dialog without widgets gives an empty
    // string; a test can so tell a failed look-up from an empty description.
    if (!data) return "no dialog";
    std::string out;
    for (const D::TBUIControl* c : data->fControls) {
        out += c->fID + " " + c->GetType();
        // The order left, top, right, bottom is what the expected texts rely on. Fractions are cut
        // off, not rounded: a bound of 9.7 would print as 9.
        for (PMReal v : {c->fBounds.Left(), c->fBounds.Top(), c->fBounds.Right(), c->fBounds.Bottom()})
            out += " " + std::to_string(static_cast<int>(ToDouble(v)));
        // The alignment is an optional sixth part, so a control without one ends right after its
        // bottom bound, as in "e editbox 10 10 110 30|".
        if (!c->fAlignment.empty()) out += " " + c->fAlignment;
        out += "|";
    }
    return out;
}

// A state of its own, for looking at the description a script built.
class State {
public:
    // fState is made by calling fProcessor, so fProcessor has to be declared before it: members
    // are initialised in the order of their declaration, whatever the order in this list.
    State() : fProcessor(TBLUACommandProcessor::kAllCommands), fState(fProcessor.New_lua_State(kFalse)) {}
    // The state is closed in the destructor's body, while fProcessor still exists; members are
    // destroyed after the body has run.
    ~State() { TBLUACommandProcessor::luaClose(fState); }
    // The error text with the chunk's name cut off, empty when the chunk ran.
    std::string Do(const std::string& chunk)
    {
        // Either failure leaves exactly one value on the stack, the message: loading pushes it in
        // place of the chunk, and the protected call replaces the chunk with it. The short circuit
        // keeps a chunk that did not compile from being called. On success the stack is as it was,
        // since no results are asked for.
        if (luaL_loadstring(fState, chunk.c_str()) == LUA_OK && lua_pcall(fState, 0, 0, 0) == LUA_OK) return "";
        // The text is copied before the pop, because Lua guarantees the pointer only while the
        // value is on the stack.
        std::string error = lua_tostring(fState, -1);
        lua_pop(fState, 1);
        // Lua starts a message with the chunk's name and line, as in [string "d = ..."]:1: unknown
        // argument. Cutting after "]:" leaves "1: unknown argument", so the expected texts keep
        // the line number but not the script. A message without that mark is kept whole.
        const size_t end = error.find("]:");
        return "error: " + (end == std::string::npos ? error : error.substr(end + 2));
    }
    // Gives the description inside the DIALOG held by a global, or null when the global is
    // something else. The userdata holds a pointer to the TBLUADIALOG, hence the pointer to a
    // pointer, and the inner one is checked too. The result is borrowed: it points into the
    // object, so it must not be used once the script has let the DIALOG go.
    IGenericDlgData* Data(const char* global = "d")
    {
        lua_getglobal(fState, global);
        auto** slot = static_cast<TBLUADIALOG**>(luaL_testudata(fState, -1, "Tabrova DIALOG"));
        lua_pop(fState, 1);
        return slot && *slot ? &(*slot)->GetData() : nullptr;
    }
    lua_State* Get() const { return fState; }

private:
    TBLUACommandProcessor fProcessor;
    lua_State* fState;
};

// Tests that need just a script's result text go through Run; those that inspect the description,
// the registry or several chunks in one state make a State of their own.
class LuaDialogTest : public ModelHostTest {
protected:
    LuaDialogTest() : ModelHostTest("luadialog") {}

    // Runs one script in a processor of its own and gives its result text, or "error: " and the
    // message. The message is cut at its first blank line, so that whatever follows it does not
    // have to be matched.
    std::string Run(const std::string& script)
    {
        TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
        K2Vector<TBLUACommandProcessor::Variable> variables;
        PMString result;
        PMString text;
        text.SetUTF8String(script);
        const bool ran = processor.RunCommand(text, variables, &result) != 0;
        const std::string out = result.GetUTF8String();
        return ran ? out : "error: " + out.substr(0, out.find("\n\n"));
    }

    void TearDown() override
    {
        // The locale belongs to the one shared ObjectModel, so a test that set de_DE would
        // otherwise hand it on to the tests after it.
        ObjectModel::Get().SetLocale("en_US");
        ModelHostTest::TearDown();
    }
};

// A script may call a DIALOG's finalizer itself, twice even: the DIALOG then refuses every call.
TEST_F(LuaDialogTest, AFinalizedDialogRefusesEveryCall)
{
    // The variable d still refers to the object during the collection, so the call that follows
    // meets a finalized DIALOG and not a freed one. The protected call turns the refusal into a
    // value, and gsub strips the chunk name and line from it; its second result, the count, is
    // dropped by the concatenation.
    EXPECT_EQ(Run("local d = DIALOG.new({title = 'T'}) d:__gc() d:__gc() collectgarbage() "
                  "local ok, e = pcall(function() return d:getwidget('x') end) return tostring(ok) .. ' ' .. "
                  "e:gsub('^.-%]:%d+: ', '')"),
              "false calling 'getwidget' on bad self (invalid dialog)");
}

// Sizes are whole numbers in the printed form, 200.7 giving 200, and size there is the number of
// widgets, 3 after the list of three is added. A validate value that is no function is accepted
// without an error, while an unknown key is refused by name.
TEST_F(LuaDialogTest, NewTakesATitleASizeAndAValidateCallbackOnly)
{
    struct Case {
        const char* fScript;
        const char* fResult;
    };
    // The title {'T'} fails because its key is the number 1 and not a locale name. An empty title
    // and a missing one give the same message. The functions called with a dot take the DIALOG as
    // their first argument, which is why the id is argument #2 of getwidget.
    const Case cases[] = {
        {"return tostring(DIALOG.new{title = 'T', width = 200.7, height = 100.2})",
         "title = 'T' width = '200' height = '100' size = '0'"},
        {"local d = DIALOG.new{title = 'T', width = 200.7, height = 100.2}\n"
         "d:addwidget{{type = 'editbox', id = 'e', left = 0, top = 0, width = 10},\n"
         "  {type = 'statictext', title = 'Name', left = 0, top = 30, width = 10},\n"
         "  {type = 'okbutton', title = 'OK', left = 0, top = 60, width = 10}}\n"
         "return tostring(d)",
         "title = 'T' width = '200' height = '100' size = '3'"},
        {"return DIALOG.new{title = 'T', colour = 'red'}", "error: 1: unknown argument colour"},
        {"return DIALOG:new{}", "error: 1: unknown argument "},
        {"return DIALOG.new{title = ''}",
         "error: 1: bad argument #2 to 'new' (dialog title is empty, should be widget.title = 'A Title';  or  "
         "widget.title = { esES = 'A Title ES', enGB = 'A Title GB' })"},
        {"return DIALOG.new{}",
         "error: 1: bad argument #2 to 'new' (dialog title is empty, should be widget.title = "
         "'A Title';  or  widget.title = { esES = 'A Title ES', enGB = 'A Title GB' })"},
        {"return DIALOG.new{title = {'T'}}", "error: 1: invalid locale name, texts per language are keyed as enGB or deDE"},
        {"return tostring(DIALOG.new{title = 'T', validate = 7})", "title = 'T' width = '0' height = '0' size = '0'"},
        {"return DIALOG.new{title = 'T'}:open()", "error: 1: dialog service not available"},
        {"return DIALOG.open(5)", "error: 1: bad argument #1 to 'open' (invalid dialog)"},
        {"return DIALOG.getwidget(DIALOG.new{title = 'T'}, 'x')", "error: 1: getwidget - widget 'x' not found"},
        {"return DIALOG.getwidget(DIALOG.new{title = 'T'}, '')",
         "error: 1: bad argument #2 to 'getwidget' (invalid 'id' argument, string is empty)"},
    };
    for (const Case& c : cases) {
        const std::string out = Run(c.fScript);
        // DIALOG:new{} passes the DIALOG table itself as the argument, so the key complained of is
        // one of that table's own. Which one comes first depends on the table's traversal order,
        // so just the start of the message is compared; rfind from position 0 succeeds at 0
        // exactly when the text begins with it.
        if (std::string(c.fResult) == "error: 1: unknown argument ")
            EXPECT_EQ(0u, out.rfind(c.fResult, 0)) << c.fScript << "\n" << out;
        else
            EXPECT_EQ(c.fResult, out) << c.fScript;
    }
}

// A text per language is chosen by the current locale: with en_GB, enGB = 'Colour' wins over enUS
// = 'Color'. When the current language has no text, another one given is taken, so de_DE shows the
// enGB title 'Gross'.
TEST_F(LuaDialogTest, TitlesAndMenuItemsAreTakenInTheInterfaceLanguage)
{
    const char* script = "return tostring(DIALOG.new{title = {enUS = 'Color', enGB = 'Colour'}})";
    ObjectModel::Get().SetLocale("en_GB");
    EXPECT_EQ("title = 'Colour' width = '0' height = '0' size = '0'", Run(script));
    ObjectModel::Get().SetLocale("de_DE");
    EXPECT_EQ("title = 'Gross' width = '0' height = '0' size = '0'",
              Run("return tostring(DIALOG.new{title = {enGB = 'Gross'}})"));
    // The two kinds of menu item are mixed on purpose: positional items belong to every language,
    // and those under a locale key are appended for that language. With de_DE the menu has four
    // items, with en_US just One and Two.
    const char* menu =
        "d = DIALOG.new{title = 'T'} d:addwidget{type = 'menu', id = 'm', left = 0, top = 0, "
        "width = 9, menuitems = {'One', 'Two', deDE = {'Eins', 'Zwei'}}}";
    for (const auto& [locale, items] : {std::pair{"de_DE", "One|Two|Eins|Zwei|"}, std::pair{"en_US", "One|Two|"}}) {
        // The locale is set before the chunk builds the dialog, and each pass has its own state,
        // so no dialog built under the other locale is looked at.
        ObjectModel::Get().SetLocale(locale);
        State state;
        ASSERT_EQ("", state.Do(menu));
        // The cast gives null both for a control that was not found and for one of another class,
        // so the single assertion below covers both.
        auto* control = dynamic_cast<D::TBUIDropDownMenuControl*>(state.Data()->FindControl("m"));
        ASSERT_TRUE(control);
        std::string out;
        for (const PMString& item : control->fItems) out += item.GetUTF8String() + "|";
        EXPECT_EQ(items, out) << locale;
    }
}

// Each case builds one dialog and compares either its whole description or its error, so an extra,
// missing or reordered widget shows up as well as a wrong bound.
TEST_F(LuaDialogTest, WidgetsAreAddedInOrderWithTheirBoundsAndChecked)
{
    struct Case {
        const char* fWidgets;
        const char* fResult;
    };
    // Identifiers are stored in lower case, so 'Edit1' becomes edit1 and collides with 'edit1',
    // whereas type names and keys must match exactly: 'EditBox' and Title are refused. A height
    // that is missing or 0 becomes 20: top 10, left 10, width 100 give 10 10 110 30. Reversed
    // edges are swapped, so left 5, right 2, top 40, bottom 10 give 2 10 5 40. Without a width or
    // a right edge the bounds are invalid. 'center' is stored as centre.
    const Case cases[] = {
        // A list of two is added in order; a string in the list stops it.
        {"{{type = 'editbox', id = 'Edit1', left = 0, top = 0, width = 9},"
         " {type = 'okbutton', title = 'OK', id = 'ok', left = 0, top = 30, width = 9}}",
         "edit1 editbox 0 0 9 20|ok button 0 30 9 50|"},
        {"{{type = 'editbox', id = 'a', left = 0, top = 0, width = 9}, 'x',"
         " {type = 'editbox', id = 'b', left = 0, top = 0, width = 9}}",
         "a editbox 0 0 9 20|"},
        {"{type = 'editbox', id = 'e', top = 10, left = 10, width = 100, height = 0}", "e editbox 10 10 110 30|"},
        {"{type = 'editbox', id = 'e', top = 10, left = 10}",
         "error: 1: bad argument #1 to 'addwidget' (invalid control bounds)"},
        {"{type = 'statictext', title = 'T', id = 's', align = 'center', left = 0, top = 0, width = 9}",
         "s statictext 0 0 9 20 centre|"},
        {"{type = 'statictext', title = 'T', id = 's', align = 'middle', left = 0, top = 0, width = 9}",
         "error: 1: bad argument #1 to 'addwidget' (invalid option 'middle')"},
        {"{{type = 'editbox', id = 'edit1', left = 0, top = 0, width = 9},"
         " {type = 'editbox', id = 'Edit1', left = 0, top = 0, width = 9}}",
         "error: 1: bad argument #1 to 'addwidget' (widget with same id already exists)"},
        {"{type = 'EditBox', id = 'e', left = 0, top = 0, width = 9}",
         "error: 1: unknown control type 'type' = ( group, editbox, editboxpassword, cancelbutton, okbutton, button, "
         "statictext, menu, checkbox, hyperlinktext, separator, custom, customchild )"},
        {"{type = 'button', Title = 'x', id = 'b', left = 0, top = 0, width = 9}",
         "error: 1: bad argument #1 to 'addwidget' (missing control 'title' field, should be widget.title = 'A "
         "Title';  or  widget.title = { esES = 'A Title ES', enGB = 'A Title GB' })"},
        {"{type = 'menu', id = 'm', left = 0, top = 0, width = 9}",
         "error: 1: bad argument #1 to 'addwidget' (missing control 'menuitems' field)"},
        {"{id = 'm', left = 0, top = 0, width = 9}",
         "error: 1: bad argument #1 to 'addwidget' (control 'type' missing)"},
        {"{type = 'editbox', left = 0, top = 0, width = 9}",
         "error: 1: bad argument #1 to 'addwidget' (missing 'id' field, this must be unique, example id='edit1')"},
        {"{type = 'editbox', id = 'e', content = {}, left = 0, top = 0, width = 9}",
         "error: 1: bad argument #1 to 'addwidget' (invalid string)"},
        {"{type = 'hyperlinktext', id = 'h', title = 'Site', hyperlink = 'https://example.org', left = 0, top = 0,"
         " width = 9}",
         "h hyperlink 0 0 9 20|"},
        {"{type = 'checkbox', id = 'c', title = 'On', state = true, left = 5, top = 40, right = 2, bottom = 10}",
         "c checkbox 2 10 5 40|"},
    };
    for (const Case& c : cases) {
        State state;
        // A string inside the list ends the adding without an error. That case therefore reaches
        // Widgets, which shows the one control added before the string and not the one after it.
        const std::string error = state.Do(std::string("d = DIALOG.new{title = 'T'} d:addwidget(") + c.fWidgets + ")");
        EXPECT_EQ(c.fResult, error.empty() ? Widgets(state.Data()) : error) << c.fWidgets;
    }
}

// A size of 0 in either direction is worked out from the controls, and a size that was given is
// kept. Buttons without bounds are the default ones and need room of their own below the widgets.
TEST_F(LuaDialogTest, TheSizeComesFromTheWidgetsWithRoomForTheDefaultButtons)
{
    struct Case {
        const char* fName;
        PMPoint fGiven;
        PMRect fWidget;  // none when empty
        int fUnplacedButtons;
        bool fPlacedOK;
        PMPoint fSize;
    };
    // The widgets' right edge gets 16 more and the lowest bottom 12 more: 300 by 100 gives 316 by
    // 112. Default buttons add 32 to the height, so 100 becomes 144, and set a least width, 112
    // for one and 202 for two; the 50 wide widget would need just 66. A dialog without a placed
    // widget is 600 by 600, even with two default buttons.
    const Case cases[] = {
        {"title alone", {0, 0}, {}, 2, false, {600, 600}},
        {"50 wide with both default buttons", {0, 0}, {0, 0, 50, 20}, 2, false, {202, 64}},
        {"50 wide with its own OK", {0, 0}, {0, 0, 50, 20}, 0, true, {66, 32}},
        {"lowest bottom 100", {0, 0}, {0, 0, 300, 100}, 0, false, {316, 112}},
        {"lowest bottom 100 and one default button", {0, 0}, {0, 0, 30, 100}, 1, false, {112, 144}},
        {"width 300 given", {300, 0}, {0, 0, 30, 100}, 0, false, {300, 112}},
    };
    for (const Case& c : cases) {
        IGenericDlgData data;
        D::TBUIControlSpec params;
        params.fBounds = c.fWidget;
        // An empty rectangle has a right edge of 0, which stands for no widget in this table.
        if (c.fWidget.Right() > 0) data.fControls.push_back(new D::TBUIEditControl(params));
        if (c.fPlacedOK) {
            // The bounds in params are still those of the widget, so the placed OK button covers
            // the same area and does not enlarge the extent: the expected 66 by 32 is 50 + 16 by
            // 20 + 12.
            params.fButtonKind = D::kOKButtonKind;
            data.fControls.push_back(new D::TBUIButtonControl(params));
        }
        // Bounds of zero mark the buttons made below as not placed; left as they were, these would
        // count as placed widgets and get no extra room.
        params.fBounds = PMRect(0, 0, 0, 0);
        for (int i = 0; i < c.fUnplacedButtons; ++i) {
            // The first button is Cancel and the second OK, so the row with one default button has
            // a Cancel button alone.
            params.fButtonKind = i == 0 ? D::kCancelButtonKind : D::kOKButtonKind;
            data.fControls.push_back(new D::TBUIButtonControl(params));
        }
        // The size goes in as given and comes back through the same variable, so each case needs
        // its own copy.
        PMPoint size = c.fGiven;
        TBLUACommandProcessor::l_DIALOG_auto_generate_dlog_size(size, &data);
        EXPECT_EQ(c.fSize, size) << c.fName << ": " << ToDouble(size.X()) << " x " << ToDouble(size.Y());
    }
}

// Controls added without an id get one made from the title in lower case, or from the type when
// there is no title, with a number in between. The second half forces a clash of that number.
TEST_F(LuaDialogTest, GeneratedIdentifiersAreDrawnAgainUntilUnused)
{
    State state;
    ASSERT_EQ("", state.Do("d = DIALOG.new{title = 'T'} d:addwidget{{type = 'statictext', title = 'Name', left = 0,"
                           " top = 0, width = 9}, {type = 'separator', left = 0, top = 30, width = 9}}"));
    const IGenericDlgData* data = state.Data();
    // The count is asserted before the controls are indexed, since an index past the end would be
    // undefined behaviour and not a failed test.
    ASSERT_EQ(2u, data->fControls.size());
    EXPECT_TRUE(testing::internal::RE::FullMatch(data->fControls[0]->fID, "name_[0-9]+_id")) << data->fControls[0]->fID;
    EXPECT_TRUE(testing::internal::RE::FullMatch(data->fControls[1]->fID, "separator_[0-9]+_id"))
        << data->fControls[1]->fID;

    IGenericDlgData taken;
    // The seed is set twice to the same value so that the second call draws the same number first.
    // That identifier is in the list by then, so an equal result would mean the list was not
    // consulted. Without the second seed the two would differ by mere chance.
    std::srand(7);
    const std::string first = TBLUACommandProcessor::l_DIALOG_auto_generate_id(PMString("X"), &taken);
    D::TBUIControlSpec params;
    params.fID = first;
    taken.fControls.push_back(new D::TBUIEditControl(params));
    std::srand(7);
    const std::string second = TBLUACommandProcessor::l_DIALOG_auto_generate_id(PMString("X"), &taken);
    EXPECT_NE(first, second);
    EXPECT_TRUE(testing::internal::RE::FullMatch(second, "x_[0-9]+_id")) << second;
}

// Rows of a custom widget are kept in fCustomRows, apart from the ordinary controls, and refer to
// their parent by its lower-case id. They can be described while the dialog is closed, but
// removing them needs it open.
TEST_F(LuaDialogTest, RowsAreNumberedCheckedAndNeedAShownDialogToGo)
{
    State state;
    ASSERT_EQ("", state.Do("d = DIALOG.new{title = 'T'}\n"
                           "d:addwidget{type = 'custom', id = 'List', left = 0, top = 0, width = 100, height = 90}\n"
                           "function draw(row) end\n"
                           "for i = 1, 3 do d:addwidget{type = 'customchild', parentid = 'list', height = 20,"
                           " drawmethod = draw, onclick = 'clicked'} end"));
    const IGenericDlgData* data = state.Data();
    ASSERT_EQ(3u, data->fCustomRows.size());
    for (size_t i = 0; i < 3; ++i) {
        // A row without an id takes the name of its draw function and a running number, draw1 to
        // draw3. It gets just a height, so its other bounds stay 0.
        const D::TBUIControl* row = data->fCustomRows[i];
        EXPECT_EQ("draw" + std::to_string(i + 1), row->fID);
        EXPECT_EQ("list", row->fOwnerID);
        EXPECT_EQ(PMRect(0, 0, 0, 20), row->fBounds);
        // References into Lua's registry are positive, while the values for nil and for no
        // reference are negative; so this shows that the function and the row's table are really
        // held. The onclick given as a string is kept as text instead.
        EXPECT_GT(row->fCallback, 0);
        EXPECT_GT(row->fRowTable, 0);
        EXPECT_EQ("clicked", row->fClickScript.GetUTF8String());
    }
    struct Case {
        const char* fChunk;
        const char* fError;
    };
    // The cases share one state and run in order. The parent is looked up, without regard to case,
    // and the row's index is checked before the dialog is required to be open: an unknown parent
    // or a missing index is reported although the dialog is closed. Calls without a table return
    // true and do nothing.
    const Case cases[] = {
        {"d:addwidget{type = 'customchild', parentid = 'list', id = 'row1', drawmethod = draw}"
         " d:addwidget{type = 'customchild', parentid = 'list', id = 'Row1', drawmethod = draw}",
         "error: 1: widget.id 'row1', must be unique, example id='draw1'"},
        {"d:addwidget{type = 'customchild', parentid = 'list'}", "error: 1: missing 'drawmethod' for 'list'"},
        {"d:addwidget{type = 'customchild', parentid = 'none', drawmethod = draw}",
         "error: 1: parent widget 'none' does not exist "},
        {"d:removewidget{parentid = 'LIST', index = 1}",
         "error: 1: 'removewidget' method requires the dialog to be open to work."},
        {"d:removewidget{parentid = 'list'}",
         "error: 1: missing control 'index' field, too remove a row use either 'index' ('index' must be greater than "
         "zero), 'id'"},
        {"d:removewidget{parentid = 'none', index = 1}",
         "error: 1: custom parent widget 'parentid' does not exist 'none'"},
        {"d:emptywidget{id = 'LiSt'}", "error: 1: 'emptywidget' method requires the dialog to be open to work."},
        {"d:emptywidget{id = 'none'}", "error: 1: emptywidget param custom widget 'id' does not exist 'none'"},
        {"assert(d:removewidget(5) == true and d:emptywidget() == true)", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.fError, state.Do(c.fChunk)) << c.fChunk;
    // Three rows come from the start and one from the first case, whose first addwidget succeeded
    // before the second was refused for the same id. The other failed descriptions left no row
    // behind.
    EXPECT_EQ(4u, state.Data()->fCustomRows.size()) << "row1 only";
    EXPECT_TRUE(state.Data()->fPendingChanges.empty());
}

// Reading goes to the description, while setwidget on a closed dialog just records a pending
// change. A later getwidget therefore still gives the old value.
TEST_F(LuaDialogTest, GetwidgetReadsTheDescriptionAndSetwidgetOnAClosedDialogChangesNothing)
{
    State state;
    ASSERT_EQ("",
              state.Do("d = DIALOG.new{title = 'T'} d:addwidget{\n"
                       "{type = 'editbox', id = 'e', content = 'abc', left = 0, top = 0, width = 9},\n"
                       "{type = 'okbutton', id = 'ok', title = 'OK', left = 0, top = 30, width = 9},\n"
                       "{type = 'hyperlinktext', id = 'h', title = 'Site', left = 0, top = 60, width = 9},\n"
                       "{type = 'checkbox', id = 'c', title = 'On', state = true, left = 0, top = 90, width = 9},\n"
                       "{type = 'menu', id = 'm', menuitems = {'a', 'b'}, selectedtext = 'b', selectedindex = 1,"
                       " left = 0, top = 120, width = 9},\n"
                       "{type = 'custom', id = 'l', selectedrows = {1, 'x', 3.7}, left = 0, top = 150, width = 9}}"));
    struct Case {
        const char* fExpression;
        const char* fResult;
    };
    // Types are those of the built control, so an okbutton reads as button and a hyperlinktext as
    // hyperlink. In selectedrows the string is skipped and 3.7 is cut to 3, which makes {1, 'x',
    // 3.7} into 1,3. A control that was not told otherwise is enabled.
    const Case cases[] = {
        {"d:getwidget('E').content .. d:getwidget('e').type", "abceditbox"},
        {"d:getwidget('ok').type .. d:getwidget('h').type", "buttonhyperlink"},
        {"tostring(d:getwidget('c').state) .. tostring(d:getwidget('c').enable)", "truetrue"},
        {"d:getwidget('m').selectedtext .. d:getwidget('m').selectedindex", "b1"},
        {"table.concat(d:getwidget('l').selectedrows, ',')", "1,3"},
    };
    for (const Case& c : cases) {
        // Do discards what a chunk returns, so the value is passed on through a global and fetched
        // from the stack afterwards.
        ASSERT_EQ("", state.Do(std::string("result = ") + c.fExpression)) << c.fExpression;
        lua_getglobal(state.Get(), "result");
        EXPECT_EQ(c.fResult, std::string(lua_tostring(state.Get(), -1))) << c.fExpression;
        lua_pop(state.Get(), 1);
    }
    // The field is called enabled when it is set and enable when it is read; both are used here,
    // and the description keeps content abc and stays enabled.
    EXPECT_EQ("", state.Do("d:setwidget{id = 'e', content = 'new', enabled = false}"
                           " assert(d:getwidget('e').content == 'abc' and d:getwidget('e').enable)"));
    ASSERT_EQ(1u, state.Data()->fPendingChanges.size()) << "kept for a dialog that is not shown";
    const auto* update = dynamic_cast<const D::TBUIUpdateControl*>(state.Data()->fPendingChanges[0]);
    ASSERT_TRUE(update);
    // The mask names the fields the script gave and no others, so a later update can leave the
    // rest of the control alone. Comparing the whole mask would catch a change that was not asked
    // for.
    EXPECT_EQ(D::kContentChange | D::kEnabledChange, update->fChangeMask);
    EXPECT_EQ(kFalse, update->fEnabled);
    EXPECT_EQ("new", update->fText.GetUTF8String());
    EXPECT_EQ("error: 1: bad argument #1 to 'setwidget' (setwidget missing widget.id field.)",
              state.Do("d:setwidget{}"));
    // The message shows the id in lower case, which tells that it was converted before the
    // look-up.
    EXPECT_EQ("error: 1: setwidget - widget 'zz' not found", state.Do("d:setwidget{id = 'ZZ'}"));
}

// Values the state's registry holds (a slot let go of holds nil or a number).
int CountRegistry(lua_State* state)
{
    // Numbers are left out because a released slot is reused by Lua to hold the index of the next
    // free one; counting them would make a released reference look like a held one.
    int count = 0;
    // A nil key starts the traversal. Each step replaces the key with the next key and its value,
    // so popping just the value keeps the key for the following step. At the end the key is gone
    // too, and the stack is as before.
    lua_pushnil(state);
    while (lua_next(state, LUA_REGISTRYINDEX)) {
        if (lua_type(state, -1) != LUA_TNUMBER) ++count;
        lua_pop(state, 1);
    }
    return count;
}

// The registry is counted before and after each step. A reference that is kept too long raises the
// count, and one let go too early lowers it.
TEST_F(LuaDialogTest, EveryCallbackReferenceIsLetGoOnceWithTheDialogOrItsFailedDescription)
{
    State state;
    lua_State* L = state.Get();
    // The starting count includes what the open state already keeps in its registry, so the checks
    // below use differences and not absolute numbers.
    const int start = CountRegistry(L);
    ASSERT_EQ("", state.Do("d = DIALOG.new{title = 'T', validate = function() end}\n"
                           "d:addwidget{type = 'button', title = 'B', left = 0, top = 0, width = 9,"
                           " onclick = function() end}\n"
                           "d:addwidget{type = 'custom', id = 'list', left = 0, top = 30, width = 9}\n"
                           "d:addwidget{type = 'customchild', parentid = 'list', drawmethod = function() end,"
                           " onclick = function() end, ondblclick = function() end}"));
    EXPECT_EQ(start + 6, CountRegistry(L)) << "validate, onclick, and the row's table and three callbacks";
    // Both descriptions carry a function but are refused, the first for its missing width and the
    // second for its unknown parent. The count must stay at six more than at the start, so a
    // reference taken before the refusal has to be given back.
    EXPECT_NE("", state.Do("d:addwidget{type = 'button', title = 'B', left = 0, top = 0, onclick = function() end}"));
    EXPECT_NE("", state.Do("d:addwidget{type = 'customchild', parentid = 'none', drawmethod = function() end}"));
    EXPECT_EQ(start + 6, CountRegistry(L)) << "a refused description keeps no reference";

    // A callback's copy lets go of what it took itself, not of what it copied.
    TBLUACommandProcessor::push_DIALOG(L, state.Data());
    lua_setglobal(L, "copy");
    ASSERT_EQ("", state.Do("assert(#copy:getwidget('list').selectedrows == 0)\n"
                           "copy:addwidget{type = 'button', title = 'C', left = 0, top = 0, width = 9,"
                           " onclick = function() end}"));
    EXPECT_EQ(start + 7, CountRegistry(L));
    // The first collection runs the finalizer, and the second can free the object itself, which
    // Lua keeps alive until its finalizer has run.
    ASSERT_EQ("", state.Do("copy = nil collectgarbage() collectgarbage()"));
    EXPECT_EQ(start + 6, CountRegistry(L));
    ASSERT_EQ("", state.Do("d:getwidget('list')"));
    // With the original gone, the six references are released and the count is back at the start.
    // Releasing one twice would damage the registry's list of free slots.
    ASSERT_EQ("", state.Do("d = nil collectgarbage() collectgarbage()"));
    EXPECT_EQ(start, CountRegistry(L));
}

}  // namespace
