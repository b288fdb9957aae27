// The description of a script-built dialog: every control class copies to an equal control,
// a description copies its widgets and rows deeply but not its change requests, and the
// description that owns its callbacks' Lua references lets go of each of them once.

#include "IGenericDlgData.h"
#include "ITBGenericDlgData.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

using D = ITBGenericDlgData;
using Params = D::TBUIControlSpec;

PMString Text(const char* utf8)
{
    PMString text;
    text.SetUTF8String(utf8);
    return text;
}

// Every field a control has, as one line.
std::string Dump(const D::TBUIControl& c)
{
    // Two controls count as equal in the copy tests when these lines match, so a field left out
    // here goes unchecked there. A field added to a control needs an entry in this function as
    // well. The class itself is no part of the line beyond its type name and kind.
    std::ostringstream out;
    out << c.GetType() << " kind=" << c.fKind << " id=" << c.fID << " owner=" << c.fOwnerID
        << " title=" << c.fTitle.GetUTF8String() << " bounds=" << ToDouble(c.fBounds.Left()) << ","
        << ToDouble(c.fBounds.Top()) << "," << ToDouble(c.fBounds.Right()) << "," << ToDouble(c.fBounds.Bottom())
        << " align=" << c.fAlignment << " script=" << c.fCallbackScript.GetUTF8String() << "/" << c.fCallback
        << " click=" << c.fClickScript.GetUTF8String() << "/" << c.fClickCallback
        << " dbl=" << c.fDoubleClickScript.GetUTF8String() << "/" << c.fDoubleClickCallback << " row=" << c.fRowTable
        << " parent=" << c.fParentID << " enabled=" << c.fEnabled << " visible=" << c.fVisible
        << " index=" << c.fRowIndex;
    // From here on a subclass adds its own fields. A cast that doesn't fit gives null and adds
    // nothing.
    if (auto* edit = dynamic_cast<const D::TBUIEditControl*>(&c)) out << " content=" << edit->fContent.GetUTF8String();
    if (auto* menu = dynamic_cast<const D::TBUIDropDownMenuControl*>(&c)) {
        out << " items=";
        // Each item ends in a semicolon, so the items One and Two print as "One;Two;", and a list
        // with one empty item still differs from an empty list.
        for (const PMString& item : menu->fItems) out << item.GetUTF8String() << ";";
        out << " selected=" << menu->fSelectedText.GetUTF8String() << "/" << menu->fSelectedIndex;
    }
    if (auto* box = dynamic_cast<const D::TBUICheckBoxControl*>(&c)) out << " state=" << box->fState;
    if (auto* link = dynamic_cast<const D::TBUIHyperLinkStaticControl*>(&c))
        out << " url=" << link->fURL.GetUTF8String();
    if (auto* list = dynamic_cast<const D::TBUICustomControl*>(&c)) {
        // These four values run together without a separator, so only their position tells them
        // apart. Keep the order when adding one.
        out << " list=" << list->fReserved << list->fVerticalScrollBar << list->fMultipleSelection
            << list->fSingleSelection << "/" << list->fStepAmount << " rows=";
        for (int32 row : list->fSelectedRows) out << row << ";";
    }
    return out.str();
}

// A description with every field set, so that a field a constructor or a copy drops shows.
Params FullParams()
{
    Params params;
    params.fTitle = Text("Title");
    params.fID = "w1";
    params.fOwnerID = "list1";
    params.fBounds = PMRect(10, 20, 110, 40);
    params.fMenuItems = {Text("One"), Text("Two")};
    params.fButtonKind = D::kOKButtonKind;
    params.fText = Text("new");
    params.fContent = Text("content");
    params.fSelectedText = Text("Two");
    params.fCallbackScript = Text("onchange");
    // The four callback and table numbers differ (7, 8, 9 and 10), so a copy that swaps two of
    // them, say the click and the double-click callback, gives a different dump.
    params.fCallback = 7;
    params.fRowTable = 8;
    params.fClickCallback = 9;
    params.fClickScript = Text("onclick");
    params.fDoubleClickCallback = 10;
    params.fDoubleClickScript = Text("ondblclick");
    params.fState = kTrue;
    params.fParentID = "group1";
    params.fEnabled = kFalse;
    params.fVisible = kFalse;
    params.fAlignment = "centre";
    params.fURL = Text("https://example.org/");
    params.fChangeMask = 0x20;
    params.fSelectedIndex = 1;
    params.fVerticalScrollBar = kTrue;
    params.fRowIndex = 3;
    params.fMultipleSelection = kTrue;
    params.fSingleSelection = kFalse;
    params.fStepAmount = 12;
    params.fSelectedRows = {1, 3};
    return params;
}

// One widget class with what its control must report. fMake returns a new control that the caller
// has to delete.
struct ControlCase {
    const char* fName;
    std::function<D::TBUIControl*(const Params&)> fMake;
    const char* fType;
    int32 fKind;
};

// The kinds are written as plain numbers, so the test fails if the value of a kind changes. The
// button gets 3 because FullParams asks for kOKButtonKind; the kind of a button comes from its
// description and not from its class alone.
const ControlCase kWidgetCases[] = {
    {"edit", [](const Params& s) { return new D::TBUIEditControl(s); }, "editbox", 1},
    {"password", [](const Params& s) { return new D::TBUIEditPasswordControl(s); }, "editboxpassword", 10},
    {"okbutton", [](const Params& s) { return new D::TBUIButtonControl(s); }, "button", 3},
    {"static", [](const Params& s) { return new D::TBUIStaticControl(s); }, "statictext", 5},
    {"menu", [](const Params& s) { return new D::TBUIDropDownMenuControl(s); }, "menu", 6},
    {"checkbox", [](const Params& s) { return new D::TBUICheckBoxControl(s); }, "checkbox", 7},
    {"group", [](const Params& s) { return new D::TBUIGroupControl(s); }, "group", 8},
    {"separator", [](const Params& s) { return new D::TBUISeparatorControl(s); }, "separator", 9},
    {"hyperlink", [](const Params& s) { return new D::TBUIHyperLinkStaticControl(s); }, "hyperlink", 11},
    {"custom", [](const Params& s) { return new D::TBUICustomControl(s); }, "custom", 12},
};

TEST(GenericDialogData, EveryWidgetClassCopiesToAnEqualWidget)
{
    for (const ControlCase& c : kWidgetCases) {
        SCOPED_TRACE(c.fName);
        std::unique_ptr<D::TBUIControl> control(c.fMake(FullParams()));
        EXPECT_EQ(c.fType, control->GetType());
        EXPECT_EQ(c.fKind, control->fKind);
        std::unique_ptr<D::TBUIControl> copy(D::CopyWidget(*control));
        // Ends the whole test on a null copy, as the next line dereferences it. The classes
        // further down the table are then not tried.
        ASSERT_TRUE(copy);
        EXPECT_EQ(Dump(*control), Dump(*copy));
        // CopyRow answers null for a widget, so there is nothing to delete here.
        EXPECT_FALSE(D::CopyRow(*control)) << "a widget is no row";
    }
}

// Each control is a temporary that lives until the end of its statement, long enough to read one
// field from it.
TEST(GenericDialogData, ConstructorsTakeOnlyTheirClassesFields)
{
    const Params params = FullParams();
    EXPECT_EQ("", D::TBUIGroupControl(params).fParentID) << "a group is never held";
    EXPECT_TRUE(D::TBUISeparatorControl(params).fTitle.empty());
    EXPECT_EQ(1, D::TBUICheckBoxControl(params).fState);
    EXPECT_EQ(0, D::TBUICustomControl(params).fReserved);
    Params plain = params;
    // A button kind of 0 means none was given and falls back to the plain button. A kind that is
    // set, such as cancel below, is taken as it is.
    plain.fButtonKind = 0;
    EXPECT_EQ(D::kButtonKind, D::TBUIButtonControl(plain).fKind);
    plain.fButtonKind = D::kCancelButtonKind;
    EXPECT_EQ(D::kCancelButtonKind, D::TBUIButtonControl(plain).fKind);
}

// CopyRow turns a drawn row into an addition, while additions, removals and emptying requests keep
// their class. An update is neither row nor widget, so both copy functions answer null for it.
TEST(GenericDialogData, RowsCopyAsAdditionsKeepingTheirPlaceAndRequestsAsThemselves)
{
    const Params params = FullParams();
    D::TBUICustomDrawControl row(params);
    std::unique_ptr<D::TBUIControl> copy(D::CopyRow(row));
    // The class has to be tested by a cast: a drawn row and an addition give the same dump, kind
    // and type name included, so the comparison below can't tell them apart.
    ASSERT_TRUE(dynamic_cast<D::TBUICustomDrawAddControl*>(copy.get()));
    EXPECT_EQ(Dump(row), Dump(*copy));
    EXPECT_EQ("custom", copy->GetType());

    D::TBUICustomDrawAddControl added(params);
    EXPECT_EQ(3, added.fRowIndex);
    std::unique_ptr<D::TBUIControl> addedCopy(D::CopyRow(added));
    EXPECT_EQ(3, addedCopy->fRowIndex) << "a copied addition keeps its place";
    // These numbers are compared with the values from FullParams and not with the source row, so
    // this also catches a constructor that drops or mixes them up.
    EXPECT_EQ(7, addedCopy->fCallback);
    EXPECT_EQ(9, addedCopy->fClickCallback);
    EXPECT_EQ(10, addedCopy->fDoubleClickCallback);
    EXPECT_EQ(8, addedCopy->fRowTable);

    D::TBUICustomDrawRemoveControl remove(params);
    D::TBUICustomDrawEmptyControl empty(params);
    std::unique_ptr<D::TBUIControl> removeCopy(D::CopyRow(remove)), emptyCopy(D::CopyRow(empty));
    EXPECT_EQ(Dump(remove), Dump(*removeCopy));
    EXPECT_EQ(Dump(empty), Dump(*emptyCopy));
    EXPECT_EQ(D::kCustomDrawEmptyKind, emptyCopy->fKind);
    D::TBUIUpdateControl update(params);
    EXPECT_EQ("update", update.GetType());
    EXPECT_FALSE(D::CopyRow(update));
    EXPECT_FALSE(D::CopyWidget(update));
}

// Appends two widgets, one drawn row and one pending addition to whatever the description already
// holds. With a firstReference of r, both widgets and the drawn row share callback r, the row has
// table r+1 and click callback r+2, and the addition has table r+3. So r to r+3 must all be valid
// references. With 0 these fields stay at 0, which stands for no reference.
void Fill(IGenericDlgData& data, int32 firstReference = 0)
{
    Params params = FullParams();
    params.fCallback = firstReference;
    data.fControls.push_back(new D::TBUIEditControl(params));
    params.fID = "w2";
    data.fControls.push_back(new D::TBUICheckBoxControl(params));
    params.fID = "draw1";
    params.fRowTable = firstReference ? firstReference + 1 : 0;
    params.fClickCallback = firstReference ? firstReference + 2 : 0;
    // Cleared because FullParams sets 10 here, which is no reference the tests have made.
    params.fDoubleClickCallback = 0;
    data.fCustomRows.push_back(new D::TBUICustomDrawControl(params));
    params.fID = "draw2";
    params.fRowTable = firstReference ? firstReference + 3 : 0;
    params.fClickCallback = 0;
    params.fCallback = 0;
    data.fPendingChanges.push_back(new D::TBUICustomDrawAddControl(params));
    data.fTitle = Text("T");
    data.fSize = PMPoint(200, 100);
    data.fValidateScript = Text("check");
}

TEST(GenericDialogData, ACopyHoldsItsOwnWidgetsAndRowsAndNoChangeRequests)
{
    IGenericDlgData data;
    Fill(data);
    data.fResult = 1;
    data.fShown = kTrue;
    IGenericDlgData copy;
    // Gives the copy a request of its own before the copying, so the test can tell keeping the old
    // list from taking over the source's addition.
    copy.fPendingChanges.push_back(new D::TBUICustomDrawRemoveControl(FullParams()));
    copy.CopyFrom(data);
    ASSERT_EQ(2u, copy.fControls.size());
    ASSERT_EQ(1u, copy.fCustomRows.size());
    EXPECT_EQ(1u, copy.fPendingChanges.size()) << "the copy's own requests stay, none come from the source";
    EXPECT_EQ(D::kCustomDrawRemoveKind, copy.fPendingChanges[0]->fKind);
    for (size_t i = 0; i < 2; ++i) {
        // Different pointers with equal dumps: the widgets were duplicated and not shared.
        EXPECT_NE(data.fControls[i], copy.fControls[i]);
        EXPECT_EQ(Dump(*data.fControls[i]), Dump(*copy.fControls[i]));
    }
    EXPECT_EQ("T", copy.fTitle.GetUTF8String());
    EXPECT_EQ(PMPoint(200, 100), copy.fSize);
    EXPECT_EQ(1, copy.fResult);
    EXPECT_EQ(kTrue, copy.fShown);
    EXPECT_EQ("check", copy.fValidateScript.GetUTF8String());

    // Changing or dropping the source leaves the copy as it was.
    static_cast<D::TBUIEditControl*>(data.fControls[0])->fContent = Text("changed");
    // Comes after the change to the source's first widget, so the copy is checked against both an
    // edited and an emptied source.
    data.Reset();
    EXPECT_EQ("content", static_cast<D::TBUIEditControl*>(copy.fControls[0])->fContent.GetUTF8String());
    EXPECT_TRUE(data.fControls.empty() && data.fCustomRows.empty() && data.fPendingChanges.empty());
    EXPECT_TRUE(data.fTitle.empty());
    EXPECT_EQ(PMPoint(0, 0), data.fSize);
}

TEST(GenericDialogData, FindsWidgetsByTheirExactIdentifier)
{
    IGenericDlgData data;
    Fill(data);
    // This first look-up matters for what follows: anything FindControl might remember from it
    // would be out of date once the test pushes straight into fControls.
    EXPECT_EQ(data.fControls[1], data.FindControl("w2"));
    EXPECT_EQ(nullptr, data.FindControl("W2"));
    EXPECT_EQ(nullptr, data.FindControl("draw1")) << "rows are no widgets";

    // Widgets added after a look-up, one of the same identifier, and widgets after a reset
    // or a copy are found as the list now stands.
    Params params = FullParams();
    params.fID = "w3";
    data.fControls.push_back(new D::TBUICheckBoxControl(params));
    params.fID = "w2";
    // The list now reads w1, w2, w3, w2, and the look-up must return index 1, not index 3.
    data.fControls.push_back(new D::TBUICheckBoxControl(params));
    EXPECT_EQ(data.fControls[2], data.FindControl("w3"));
    EXPECT_EQ(data.fControls[1], data.FindControl("w2")) << "the first of that identifier";
    data.Reset();
    EXPECT_EQ(nullptr, data.FindControl("w2"));
    params.fID = "w3";
    data.fControls.push_back(new D::TBUIStaticControl(params));
    EXPECT_EQ(data.fControls[0], data.FindControl("w3"));
    IGenericDlgData copy;
    copy.fControls.push_back(new D::TBUIStaticControl(params));
    // Looks up before the copying on purpose. Fill then adds w1 and w2, and CopyFrom replaces all
    // three widgets with the single w3 of data, so the look-ups below must find the new w3 and no
    // w2.
    EXPECT_NE(nullptr, copy.FindControl("w3"));
    Fill(copy);
    copy.CopyFrom(data);
    EXPECT_EQ(copy.fControls[0], copy.FindControl("w3"));
    EXPECT_EQ(nullptr, copy.FindControl("w2"));
}

// Values the state's registry holds: what references add and letting them go takes away (a
// slot let go of holds nil or the number of the next free slot).
int CountRegistry(lua_State* state)
{
    // The registry has entries of its own from the start, so callers compare with a count taken
    // before they make references.
    int count = 0;
    lua_pushnil(state);
    // lua_next takes the key off the stack and pushes the next key and value. Popping only the
    // value leaves the key for the next round, and at the end the stack is as it was before.
    while (lua_next(state, LUA_REGISTRYINDEX)) {
        if (lua_type(state, -1) != LUA_TNUMBER) ++count;
        lua_pop(state, 1);
    }
    return count;
}

// Refers to a fresh table, which CountRegistry counts because it is no number. luaL_ref takes the
// table off the stack again.
int32 NewReference(lua_State* state)
{
    lua_newtable(state);
    return luaL_ref(state, LUA_REGISTRYINDEX);
}

// Has the signature OwnReferences expects, so it can be handed over as the function that lets go
// of a reference.
void Unref(lua_State* state, int32 reference)
{
    luaL_unref(state, LUA_REGISTRYINDEX, reference);
}

// The owner holds five references: four spread over its controls by Fill and one for validation.
// The state is closed only after the inner block, because the descriptions in it may still call
// Unref with it.
TEST(GenericDialogData, TheOwnerLetsGoOfEveryCallbackReferenceOnceAndCopiesOfNone)
{
    lua_State* state = luaL_newstate();
    const int start = CountRegistry(state);
    {
        auto data = std::make_unique<IGenericDlgData>();
        int32 first = 0;
        // Fill works out the other three numbers from the first, so the four must be consecutive.
        // They are on a new state, where luaL_ref has no freed slot to reuse; letting go of a
        // reference before this loop could break that.
        for (int i = 0; i < 4; ++i) {
            const int32 reference = NewReference(state);
            if (!first) first = reference;
        }
        Fill(*data, first);
        data->fValidateCallback = NewReference(state);
        data->OwnReferences(state, Unref);
        EXPECT_EQ(start + 5, CountRegistry(state));

        {
            IGenericDlgData copy;
            copy.CopyFrom(*data);
            EXPECT_FALSE(copy.OwnsReferences());
        }
        EXPECT_EQ(start + 5, CountRegistry(state)) << "a copy let go of the owner's references";

        // Taking a shown dialog's outcome whose row was removed: the row's table and click
        // callback go, the rest stay.
        IGenericDlgData outcome;
        outcome.CopyFrom(*data);
        // The list holds plain pointers, so clearing it alone would leak the row.
        delete outcome.fCustomRows[0];
        outcome.fCustomRows.clear();
        data->CopyFrom(outcome);
        // Of the five, the row's table and click callback go. The row's own callback stays because
        // both widgets share it, the pending addition keeps its table because CopyFrom leaves the
        // owner's requests alone, and the validation callback stays too: 5 - 2 = 3.
        EXPECT_EQ(start + 3, CountRegistry(state));
        // Destroys the owner while outcome still carries the same numbers. That must not keep them
        // alive, since outcome owns none of them.
        data.reset();
    }
    EXPECT_EQ(start, CountRegistry(state));
    lua_close(state);
}

// A row a callback added while the dialog was shown, then removed there, is held by nobody but
// the shown dialog's list of dropped references: the owner lets go of it with the outcome, and
// of a dropped row it held itself only once.
TEST(GenericDialogData, TheOwnerLetsGoOfTheRowsTheShownDialogDropped)
{
    lua_State* state = luaL_newstate();
    const int start = CountRegistry(state);
    {
        IGenericDlgData data;
        Params params;
        params.fOwnerID = "list";
        params.fRowTable = NewReference(state);
        data.fCustomRows.push_back(new D::TBUICustomDrawControl(params));
        data.OwnReferences(state, Unref);
        // No control of data carries this number, so the owner can learn of it only through the
        // list of dropped references.
        const int32 addedWhileShown = NewReference(state);
        EXPECT_EQ(start + 2, CountRegistry(state));

        IGenericDlgData shown;
        shown.CopyFrom(data);
        delete shown.fCustomRows[0];
        shown.fCustomRows.clear();
        // Names the table of the owner's own row as well. The owner meets that one twice, as a row
        // that is gone and as a dropped reference, but may let go of it once.
        shown.fDroppedReferences = {params.fRowTable, addedWhileShown};
        // Stands between the shown dialog and the owner. It owns nothing, so it must pass the list
        // on without letting go of anything.
        IGenericDlgData relay;
        relay.CopyFrom(shown);
        EXPECT_EQ(2u, relay.fDroppedReferences.size()) << "a copy hands them on";
        data.CopyFrom(relay);
        EXPECT_EQ(start, CountRegistry(state));
        // The list is emptied once it is dealt with, so neither a later copy nor the destructor
        // works through it again.
        EXPECT_TRUE(data.fDroppedReferences.empty());
    }
    EXPECT_EQ(start, CountRegistry(state)) << "nothing let go of twice";
    lua_close(state);
}

}  // namespace
