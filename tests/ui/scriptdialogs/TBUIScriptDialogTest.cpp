// Dialogs that scripts build, shown by the dialog service and answered by the scripted user:
// the widgets built from the description with their IDs and places, the values read back on
// OK and Cancel, the callbacks with their changes, their failures and their re-entry, and the
// validation that keeps the dialog open.

#include "ScriptDialogTestSupport.h"

#include "IGenericDlgData.h"
#include "ITBUIDialogs.h"
#include "TBUIID.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IStaticTextAttributes.h"
#include "ui/ITextControlData.h"
#include "ui/IWindow.h"
#include "ui/UIDumper.h"

#include <string>

using namespace ScriptDialogTest;

namespace {

constexpr const char* kOrder =
    "local d = DIALOG.new{title = 'Order', width = 400, height = 300, validate = validate}\n"
    "d:addwidget{\n"
    "  {type = 'editbox', id = 'name', left = 10, top = 10, width = 200, onchange = onname},\n"
    "  {type = 'editboxpassword', id = 'pin', left = 10, top = 40, width = 200, onchange = onpin},\n"
    "  {type = 'menu', id = 'size', left = 10, top = 70, width = 100, menuitems = {'S', 'M', 'L'},"
    " selectedtext = 'M', onchange = onsize},\n"
    "  {type = 'group', id = 'opts', title = 'Options', left = 10, top = 100, width = 300, height = 60},\n"
    "  {type = 'checkbox', id = 'gift', title = 'Gift wrap', parentid = 'Opts', left = 10, top = 20, width = 120,"
    " onclick = ongift},\n"
    "  {type = 'checkbox', id = 'note', title = 'Note', left = 200, top = 10, width = 120, onclick = onnote},\n"
    "  {type = 'button', id = 'go', title = 'Go', left = 10, top = 170, width = 60, onclick = ongo},\n"
    "  {type = 'statictext', title = 'Thank you for ordering', left = 10, top = 200, width = 300},\n"
    "  {type = 'separator', left = 10, top = 230, width = 300, height = 2},\n"
    "  {type = 'hyperlinktext', title = 'Help', hyperlink = 'https://example.com/help', left = 10, top = 240,"
    " width = 100}}\n"
    "local result = d:open()\n"
    "local size = d:getwidget('size')\n"
    "return table.concat({d:getwidget('name').content, size.selectedtext, tostring(size.selectedindex),"
    " tostring(d:getwidget('gift').state), tostring(result), (trace or '')}, ', ')\n";

class TBUIScriptDialogTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        HeadlessUser::Get().ClearRecord();
    }
};

// Acceptance of the whole order form: typed, chosen and checked values come back on OK; the
// widgets take the IDs of their order, the group its title's and the check box sits in it;
// the default buttons go to the bottom right and their frames come back to the script.
// The order form: typed, chosen and checked values come back on OK; the widgets take the IDs
// of their order (a group two, static texts none), the group's title sits at its top and the
// check box that names the group (in other letter case) inside it.
TEST_F(TBUIScriptDialogTest, TheOrderFormIsBuiltAndItsValuesComeBackOnOK)
{
    PMString title;
    PMRect groupTitle;
    bool giftInGroup = false;
    WidgetID staticID(1);
    HeadlessUser::Get().QueueDialogCallback(kScriptDialog, [&](IPMUnknown* panel) {
        InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
        for (uint32 id : {0xE544B, 0xE544C, 0xE544D, 0xE544E, 0xE544F, 0xE5450, 0xE5451, 0xE5452, 0xE5453, 0xE5454})
            EXPECT_TRUE(widgets->FindWidget(WidgetID(id))) << std::hex << id;
        EXPECT_FALSE(widgets->FindWidget(WidgetID(0xE5455)));
        InterfacePtr<IPanelControlData> group(widgets->FindWidget(WidgetID(0xE544E)), IID_IPANELCONTROLDATA);
        giftInGroup = group && group->FindWidget(WidgetID(0xE5450), 1);
        if (IControlView* caption = widgets->FindWidget(WidgetID(0xE544F))) groupTitle = caption->GetFrame();
        for (int32 i = 0; i < widgets->Length(); ++i) {
            InterfacePtr<ITextControlData> text(widgets->GetWidget(i), IID_ITEXTCONTROLDATA);
            if (text && text->GetString().GetUTF8String() == "Thank you for ordering")
                staticID = widgets->GetWidget(i)->GetWidgetID();
        }
        InterfacePtr<IWindow> window(DialogOf(panel), IID_IWINDOW);
        if (window) title = window->GetTitle();
        EXPECT_TRUE(Take(panel, {"type 0xE544B \"Ada\"", "choose 0xE544D \"L\"", "check 0xE5450", "ok"}));
    });
    EXPECT_EQ("Ada, L, 3, true, true, ", RunScript(kOrder));
    EXPECT_EQ("Order", title.GetUTF8String());
    EXPECT_TRUE(giftInGroup);
    EXPECT_EQ(PMRect(10, -10, 200, 10), groupTitle);
    EXPECT_EQ(WidgetID(0), staticID);
    EXPECT_EQ(0u, Alerts().size()) << HeadlessUser::Get().Dump();
}

class TBUIScriptDialogRecordTest : public TBUIScriptDialogTest {
protected:
    using D = ITBGenericDlgData;
    using Control = D::TBUIControlSpec;

    static Control At(const char* id, PMRect frame)
    {
        Control made;
        made.fID = id;
        made.fBounds = frame;
        return made;
    }
    static Control Button(const char* id, int32 kind, const char* title, PMRect frame = PMRect(0, 0, 0, 0))
    {
        Control made = At(id, frame);
        made.fButtonKind = kind;
        made.fTitle = PMString(title, PMString::kDontTranslateDuringCall);
        return made;
    }
    // Shows `data` with `look` run on its panel, then `steps`; the service's answer.
    int32 Show(IGenericDlgData& data, std::function<void(IPMUnknown*)> look, std::vector<std::string> steps)
    {
        HeadlessUser::Get().QueueDialogCallback(kScriptDialog, [&](IPMUnknown* panel) {
            look(panel);
            EXPECT_TRUE(Take(panel, steps));
        });
        data.fShown = kTrue;
        const int32 shown = Utils<ITBUIDialogs>()->ShowScriptDialog(&data);
        data.fShown = kFalse;
        return shown;
    }
};

// The default buttons go to the bottom right of a 400 x 300 dialog, their frames written into
// the controls that go back; Cancel gives result 0 with the text last typed kept; no title
// leaves the resource's.
TEST_F(TBUIScriptDialogRecordTest, DefaultButtonsArePlacedAndCancelKeepsWhatWasTyped)
{
    IGenericDlgData data;
    data.fSize = PMPoint(400, 300);
    Control edit = At("name", PMRect(10, 10, 210, 30));
    data.fControls.push_back(new D::TBUIEditControl(edit));
    data.fControls.push_back(new D::TBUIButtonControl(Button("go", D::kButtonKind, "Go", PMRect(10, 40, 70, 60))));
    data.fControls.push_back(new D::TBUIButtonControl(Button("cancel1", D::kCancelButtonKind, "cancel")));
    data.fControls.push_back(new D::TBUIButtonControl(Button("ok1", D::kOKButtonKind, "ok")));
    PMString title;
    WidgetID goID;
    ASSERT_EQ(1, Show(
                     data,
                     [&](IPMUnknown* panel) {
                         InterfacePtr<IWindow> window(DialogOf(panel), IID_IWINDOW);
                         title = window->GetTitle();
                         InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
                         goID = widgets->FindWidget(WidgetID(0xE544C)) ? WidgetID(0xE544C) : WidgetID(0);
                     },
                     {"type 0xE544B \"Ada\"", "cancel"}));
    EXPECT_EQ(0, data.fResult);
    EXPECT_EQ("Ada", static_cast<D::TBUIEditControl*>(data.fControls[0])->fContent.GetUTF8String());
    EXPECT_EQ(PMRect(214, 268, 294, 288), data.fControls[2]->fBounds);
    EXPECT_EQ(PMRect(304, 268, 384, 288), data.fControls[3]->fBounds);
    EXPECT_EQ(WidgetID(0xE544C), goID);
    EXPECT_TRUE(title.empty()) << "the resource's own title: " << title.GetUTF8String();
}

// A dialog closed neither by OK nor by Cancel (the host closes one whose buttons the user
// cannot reach) lets go of the widgets it built all the same.
TEST_F(TBUIScriptDialogRecordTest, ADialogTheHostClosesLetsGoOfItsWidgets)
{
    IGenericDlgData data;
    data.fSize = PMPoint(400, 300);
    data.fControls.push_back(new D::TBUIEditControl(At("name", PMRect(10, 10, 210, 30))));
    data.fControls.push_back(new D::TBUIButtonControl(Button("go", D::kButtonKind, "Go", PMRect(10, 40, 70, 60))));
    InterfacePtr<ITBGenericDlgData> shown;
    int32 built = 0;
    HeadlessUser::Get().QueueDialogCallback(kScriptDialog, [&](IPMUnknown* panel) {
        shown = InterfacePtr<ITBGenericDlgData>(panel, IID_ITBGENERICDLGDATA);
        built = shown ? shown->GetWidgetCount() : 0;
        DialogOf(panel)->Close(kInvalidWidgetID);
    });
    data.fShown = kTrue;
    Utils<ITBUIDialogs>()->ShowScriptDialog(&data);
    data.fShown = kFalse;
    ASSERT_TRUE(shown);
    EXPECT_EQ(2, built);
    EXPECT_EQ(0, shown->GetWidgetCount());
    EXPECT_EQ(0, data.fResult);
}

// What each widget shows of its control.
TEST_F(TBUIScriptDialogRecordTest, WidgetsShowTheirControlsValues)
{
    IGenericDlgData data;
    Control byText = At("bytext", PMRect(10, 10, 110, 30));
    for (const char* item : {"A", "B", "C"}) byText.fMenuItems.push_back(PMString(item));
    byText.fSelectedText = PMString("b");
    Control byIndex = byText;
    byIndex.fID = "byindex";
    byIndex.fSelectedIndex = 3;
    data.fControls.push_back(new D::TBUIDropDownMenuControl(byText));
    data.fControls.push_back(new D::TBUIDropDownMenuControl(byIndex));
    Control box = At("box", PMRect(10, 40, 110, 60));
    box.fTitle = PMString("Box");
    data.fControls.push_back(new D::TBUICheckBoxControl(box));
    Control centred = At("centred", PMRect(10, 70, 110, 90));
    centred.fTitle = PMString("Centred");
    data.fControls.push_back(new D::TBUIStaticControl(centred));
    data.fControls.back()->fAlignment = "center";
    Control ok = Button("ok1", D::kOKButtonKind, "OK", PMRect(300, 10, 380, 30));
    ok.fVisible = kFalse;
    ok.fEnabled = kFalse;
    data.fControls.push_back(new D::TBUIButtonControl(ok));
    data.fControls.push_back(new D::TBUIButtonControl(Button("cancel1", D::kCancelButtonKind, "Go")));
    std::string okLabel, cancelLabel;
    bool okShown = false, okEnabled = false;
    int32 alignment = -1;
    ASSERT_EQ(1, Show(
                     data,
                     [&](IPMUnknown* panel) {
                         InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
                         IControlView* okButton = widgets->FindWidget(kOKButtonWidgetID);
                         okShown = okButton->IsVisible();
                         okEnabled = okButton->IsEnabled();
                         okLabel = InterfacePtr<ITextControlData>(okButton, IID_ITEXTCONTROLDATA)
                                       ->GetString()
                                       .GetUTF8String();
                         cancelLabel = InterfacePtr<ITextControlData>(widgets->FindWidget(kCancelButtonWidgetID),
                                                                      IID_ITEXTCONTROLDATA)
                                           ->GetString()
                                           .GetUTF8String();
                         for (int32 i = 0; i < widgets->Length(); ++i) {
                             InterfacePtr<IStaticTextAttributes> attributes(widgets->GetWidget(i),
                                                                             IID_ISTATICTEXTATTRIBUTES);
                             if (attributes && widgets->GetWidget(i)->GetWidgetID() == WidgetID(0))
                                 alignment = attributes->GetAlignment();
                         }
                     },
                     {"ok"}));
    auto* first = static_cast<D::TBUIDropDownMenuControl*>(data.fControls[0]);
    auto* second = static_cast<D::TBUIDropDownMenuControl*>(data.fControls[1]);
    EXPECT_EQ("B", first->fSelectedText.GetUTF8String());
    EXPECT_EQ(2, first->fSelectedIndex);
    EXPECT_EQ("C", second->fSelectedText.GetUTF8String());
    EXPECT_EQ(3, second->fSelectedIndex);
    EXPECT_FALSE(static_cast<D::TBUICheckBoxControl*>(data.fControls[2])->fState);
    EXPECT_EQ("OK", okLabel) << "the host's own label";
    EXPECT_EQ("Go", cancelLabel);
    EXPECT_TRUE(okShown && okEnabled);
    EXPECT_EQ(IStaticTextAttributes::kAlignLeft, alignment);
    EXPECT_EQ(1, data.fResult);
}

// Typing runs the box's callback once per character, each seeing the text so far; a button's
// callback sets another box, disables a button and hides a check box, and after it the dialog
// and the description show all three; a box without callback only stores; OK runs nothing.
TEST_F(TBUIScriptDialogTest, CallbacksSeeTheValuesAndTheirChangesReachTheDialog)
{
    bool pinSet = false, noteDisabled = false, giftHidden = false;
    HeadlessUser::Get().QueueDialogCallback(kScriptDialog, [&](IPMUnknown* panel) {
        EXPECT_TRUE(Take(panel, {"type 0xE544B \"Ada\"", "click 0xE5452"}));
        InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
        pinSet = InterfacePtr<ITextControlData>(widgets->FindWidget(WidgetID(0xE544C)), IID_ITEXTCONTROLDATA)
                     ->GetString()
                     .GetUTF8String() == "1234";
        noteDisabled = !widgets->FindWidget(WidgetID(0xE5451))->IsEnabled();
        giftHidden = !widgets->FindWidget(WidgetID(0xE5450))->IsVisible();
        EXPECT_TRUE(Take(panel, {"ok"}));
    });
    const std::string out = RunScript(
        "trace = ''\n"
        "function onname(d) trace = trace .. '[' .. d:getwidget('name').content .. ']' end\n"
        "function ongo(d)\n"
        "  d:setwidget{id = 'pin', content = '1234'}\n"
        "  d:setwidget{id = 'note', enable = false}\n"
        "  d:setwidget{id = 'gift', visible = false}\n"
        "  trace = trace .. ' go'\n"
        "end\n"
        "function validate(d) trace = trace .. ' validated' end\n" +
        std::string(kOrder) +
        "  .. ' | ' .. d:getwidget('pin').content .. ' ' .. tostring(d:getwidget('note').enable) .. ' ' .."
        " tostring(d:getwidget('gift').visible)");
    EXPECT_EQ("Ada, M, 2, false, true, [A][Ad][Ada] go validated | 1234 false false", out);
    EXPECT_TRUE(pinSet && noteDisabled && giftHidden);
    EXPECT_EQ(0u, Alerts().size()) << HeadlessUser::Get().Dump();
}

// A failing callback: one alert with the callback's name (or "function()" for a function
// given itself) and Lua's message; the dialog stays open, and what the callback changed before
// it failed is applied.
TEST_F(TBUIScriptDialogTest, AFailingCallbackShowsOneAlertAndTheDialogStaysOpen)
{
    HeadlessUser::Get().QueueDialogScript(kScriptDialog, Steps({"click 0xE544C", "check 0xE544D", "ok"}));
    const std::string out =
        RunScript("function ongo(d) d:setwidget{id = 'name', content = 'before'} error('boom') end\n"
            "local d = DIALOG.new{title = 'T', width = 400, height = 300}\n"
            "d:addwidget{{type = 'editbox', id = 'name', left = 10, top = 10, width = 200},\n"
            "  {type = 'button', id = 'go', title = 'Go', left = 10, top = 40, width = 60, onclick = 'ongo'},\n"
            "  {type = 'checkbox', id = 'box', title = 'Box', left = 10, top = 70, width = 60,"
            " onclick = function(d) error('bang') end}}\n"
            "return tostring(d:open()) .. ' ' .. d:getwidget('name').content .. ' ' .."
            " tostring(d:getwidget('box').state)");
    EXPECT_EQ("true before true", out);
    const auto alerts = Alerts();
    ASSERT_EQ(2u, alerts.size()) << HeadlessUser::Get().Dump();
    const std::string first = alerts[0].fText.GetUTF8String();
    const std::string second = alerts[1].fText.GetUTF8String();
    // Lua's message from past the chunk's name.
    EXPECT_EQ("ongo returned error:1: boom", first);
    EXPECT_EQ(0u, second.find("function() returned error:")) << second;
    EXPECT_NE(std::string::npos, second.find("bang")) << second;
}

constexpr const char* kValidated =
    "local d = DIALOG.new{title = 'T', width = 400, height = 300, validate = 'validate'}\n"
    "d:addwidget{type = 'editbox', id = 'NAME', left = 10, top = 10, width = 200}\n"
    "return tostring(d:open()) .. ' ' .. checks\n";

// Validation: a widget's id (any letter case) keeps the dialog open; true, nil or an unknown
// id let it close; a validation that fails keeps it open too, with one alert, and Cancel still
// closes it.
TEST_F(TBUIScriptDialogTest, TheValidationKeepsTheDialogOpenOnAWidgetOrAFailure)
{
    struct Case {
        const char* fAnswer;
        const char* fExpected;
    };
    for (const Case& c : {Case{"'name'", "true 2"}, Case{"true", "true 1"}, Case{"nil", "true 1"},
                          Case{"'nope'", "true 1"}}) {
        HeadlessUser::Get().ClearRecord();
        HeadlessUser::Get().QueueDialogScript(kScriptDialog, Steps({"ok", "ok"}));
        EXPECT_EQ(c.fExpected, RunScript(std::string("checks = 0\nfunction validate(d) checks = checks + 1\n"
                                               "  if checks == 1 then return ") +
                                   c.fAnswer + " end end\n" + kValidated))
            << c.fAnswer;
        const auto refused = HeadlessUser::Get().GetRecord(UserEventKind::kDialog);
        const bool kept = std::any_of(refused.begin(), refused.end(), [](const UserEvent& e) {
            return e.fAction == "fields-refused" && e.fDetail == "focus 0xe544b";
        });
        EXPECT_EQ(std::string(c.fAnswer) == "'name'", kept) << c.fAnswer << HeadlessUser::Get().Dump();
    }
    HeadlessUser::Get().ClearRecord();
    HeadlessUser::Get().QueueDialogScript(kScriptDialog, Steps({"ok", "cancel"}));
    EXPECT_EQ("false 1", RunScript("checks = 0\nfunction validate(d) checks = checks + 1 error('no') end\n" +
                             std::string(kValidated)));
    EXPECT_EQ(1u, Alerts().size()) << HeadlessUser::Get().Dump();
}

// A password box whose callback sets its own content runs it once per change of the user's;
// a check box whose callback checks another box runs that box's callback once.
TEST_F(TBUIScriptDialogTest, ACallbackRunsOncePerChangeItCausesItself)
{
    HeadlessUser::Get().QueueDialogScript(kScriptDialog, Steps({"set 0xE544B \"x\"", "check 0xE544C", "ok"}));
    EXPECT_EQ("pin=1 a=1 b=1 1 true true", RunScript(
        "runs = {pin = 0, a = 0, b = 0}\n"
        "local d = DIALOG.new{title = 'T', width = 400, height = 300}\n"
        "d:addwidget{{type = 'editboxpassword', id = 'pin', left = 10, top = 10, width = 200,"
        " onchange = function(d) runs.pin = runs.pin + 1 d:setwidget{id = 'pin', content = '1'} end},\n"
        "  {type = 'checkbox', id = 'a', title = 'A', left = 10, top = 40, width = 60,"
        " onclick = function(d) runs.a = runs.a + 1 d:setwidget{id = 'b', state = true} end},\n"
        "  {type = 'checkbox', id = 'b', title = 'B', left = 10, top = 70, width = 60,"
        " onclick = function(d) runs.b = runs.b + 1 end}}\n"
        "local ok = d:open()\n"
        "return 'pin=' .. runs.pin .. ' a=' .. runs.a .. ' b=' .. runs.b .. ' ' .. d:getwidget('pin').content .."
        " ' ' .. tostring(d:getwidget('b').state) .. ' ' .. tostring(ok)"));
    EXPECT_EQ(0u, Alerts().size()) << HeadlessUser::Get().Dump();
}

// Updates while open: new menu items with an index replace the entries and select it; an
// update for a missing widget and a row change naming no custom widget are dropped, and the
// list of changes is empty afterwards.
TEST_F(TBUIScriptDialogRecordTest, UpdatesReplaceMenuItemsAndDropWhatNamesNoWidget)
{
    IGenericDlgData data;
    Control menu = At("size", PMRect(10, 10, 110, 30));
    menu.fMenuItems.push_back(PMString("S"));
    data.fControls.push_back(new D::TBUIDropDownMenuControl(menu));
    Control go = Button("go", D::kButtonKind, "Go", PMRect(10, 40, 70, 60));
    go.fCallbackScript = PMString("nothing", PMString::kDontTranslateDuringCall);
    data.fControls.push_back(new D::TBUIButtonControl(go));
    // The callback that applies the changes, in the state the dialog's callbacks run in.
    data.fLuaState = nullptr;
    int32 sent = 0;
    size_t left = 99;
    ASSERT_EQ(1, Show(
                     data,
                     [&](IPMUnknown* panel) {
                         InterfacePtr<ITBGenericDlgData> own(panel, IID_ITBGENERICDLGDATA);
                         IGenericDlgData changes;
                         changes.fShown = kTrue;
                         changes.fDialog = data.fDialog;
                         changes.fDialogObserver = data.fDialogObserver;
                         Control items = At("size", PMRect());
                         for (const char* item : {"A", "B", "C"}) items.fMenuItems.push_back(PMString(item));
                         items.fSelectedIndex = 3;
                         items.fChangeMask = D::kMenuItemsChange | D::kSelectionChange;
                         changes.fPendingChanges.push_back(new D::TBUIUpdateControl(items));
                         changes.fPendingChanges.push_back(new D::TBUIUpdateControl(At("missing", PMRect())));
                         Control row = At("draw1", PMRect(0, 0, 0, 20));
                         row.fOwnerID = "size";
                         changes.fPendingChanges.push_back(new D::TBUICustomDrawAddControl(row));
                         sent = Utils<ITBUIDialogs>()->UpdateScriptDialog(&changes);
                         // Applied after the next callback, as a script's changes are.
                         EXPECT_TRUE(Take(panel, {"click 0xE544C"}));
                         left = static_cast<size_t>(own->GetUpdateCount());
                     },
                     {"ok"}));
    EXPECT_EQ(1, sent);
    EXPECT_EQ(0u, left);
    auto* size = static_cast<D::TBUIDropDownMenuControl*>(data.fControls[0]);
    EXPECT_EQ("C", size->fSelectedText.GetUTF8String());
    EXPECT_EQ(3, size->fSelectedIndex);
}

}  // namespace
