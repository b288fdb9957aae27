// Dialogs that scripts build, shown by the dialog service and answered by the scripted user:
// the typed text read back, Cancel, a validation that keeps the dialog open, callbacks that
// change and close the shown dialog, and custom rows painted by the script's draw method.

#include "../tablecontrol/DrawLines.h"
#include "IGenericDlgData.h"
#include "ITBUIDialogs.h"
#include "ITBUtils.h"
#include "TBUIID.h"
#include "UIHostTest.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/ScriptedDialogUser.h"
#include "ui/UIDumper.h"
#include "user/DialogScript.h"

#include <string>
#include <vector>

namespace {

constexpr int32 kScriptDialog = 497;
constexpr uint32 kFirstWidget = 0x146d00;

DialogStep Step(DialogStep::Kind kind, uint32 widget = 0, const char* text = "")
{
    DialogStep step;
    step.fKind = kind;
    step.fWidget = WidgetID(widget);
    step.fText = PMString(text, PMString::kDontTranslateDuringCall);
    return step;
}

class TBUIScriptDialogsTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        HeadlessUser::Get().ClearRecord();
    }

    // What the script returns, or "error: " and why it failed.
    static std::string Run(const std::string& script)
    {
        ITBUtils::Variables variables;
        PMString result;
        PMString text;
        text.SetUTF8String(script);
        const bool ran = Utils<ITBUtils>()->RunLUACommand(text, variables, nullptr, nullptr, nullptr, &result,
                                                          TBLUARunValues::kAllCommands) != 0;
        return ran ? result.GetUTF8String() : "error: " + result.GetUTF8String();
    }

    static size_t CountAlerts() { return HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(); }
};

constexpr const char* kAsk =
    "local d = DIALOG.new{title = 'Ask', validate = validate}\n"
    "d:addwidget{{type = 'editbox', id = 'Edit1', left = 10, top = 10, width = 100},\n"
    "  {type = 'button', id = 'b', title = 'Press', left = 10, top = 40, width = 60, onclick = pressed}}\n"
    "local ok = d:open()\n"
    "return tostring(ok) .. ' ' .. d:getwidget('edit1').content .. ' ' .. (seen or '-') .. ' ' .. (checks or 0)\n";

TEST_F(TBUIScriptDialogsTest, TheTypedTextIsReadBackAfterOKAndCancelAnswersFalse)
{
    HeadlessUser::Get().QueueDialogScript(
        kScriptDialog, {Step(DialogStep::Kind::kType, kFirstWidget, "abc"), Step(DialogStep::Kind::kOK)});
    EXPECT_EQ("true abc - 0", Run(kAsk)) << HeadlessUser::Get().Dump();
    HeadlessUser::Get().QueueDialogScript(
        kScriptDialog, {Step(DialogStep::Kind::kType, kFirstWidget, "abc"), Step(DialogStep::Kind::kCancel)});
    EXPECT_EQ("false abc - 0", Run(kAsk));
    EXPECT_EQ(0u, CountAlerts());
}

TEST_F(TBUIScriptDialogsTest, ADialogOfATitleAloneIsShown600By600WithItsOwnCancelAndOK)
{
    HeadlessUser::Get().QueueDialogCallback(kScriptDialog, [](IPMUnknown* panel) {
        InterfacePtr<IControlView> view(panel, IID_ICONTROLVIEW);
        InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
        ASSERT_TRUE(view && widgets);
        EXPECT_EQ(PMRect(0, 0, 600, 600), view->GetFrame());
        EXPECT_TRUE(widgets->FindWidget(kOKButtonWidgetID));
        EXPECT_TRUE(widgets->FindWidget(kCancelButtonWidgetID));
    });
    EXPECT_EQ("true title = 'T' width = '600' height = '600' size = '2' button button",
              Run("local d = DIALOG.new{title = 'T'} local ok = d:open()\n"
                  "return tostring(ok) .. ' ' .. tostring(d) .. ' ' .. d:getwidget('ok1').type .. ' ' .."
                  " d:getwidget('cancel1').type"));
}

TEST_F(TBUIScriptDialogsTest, ADialogOfAGivenSizeIsShownInThatSize)
{
    PMRect frame;
    HeadlessUser::Get().QueueDialogCallback(kScriptDialog, [&frame](IPMUnknown* panel) {
        frame = InterfacePtr<IControlView>(panel, IID_ICONTROLVIEW)->GetFrame();
    });
    EXPECT_EQ("true", Run("local d = DIALOG.new{title = 'T', width = 300, height = 200}\n"
                          "return tostring(d:open())"));
    EXPECT_EQ(PMRect(0, 0, 300, 200), frame);
}

// Outside a shown dialog the bridge answers that it did nothing: the change requests stay
// with the description, a close with no positive result is no close, and nothing is read.
TEST_F(TBUIScriptDialogsTest, TheBridgeDoesNothingForADialogNotShown)
{
    Utils<ITBUIDialogs> dialogs;
    IGenericDlgData data;
    ITBGenericDlgData::TBUIControlSpec spec;
    spec.fID = "edit1";
    data.fPendingChanges.push_back(new ITBGenericDlgData::TBUIUpdateControl(spec));
    EXPECT_EQ(dialogs->UpdateScriptDialog(&data), 0);
    EXPECT_EQ(data.fPendingChanges.size(), 1u) << "kept for a dialog to come";
    EXPECT_EQ(dialogs->GetScriptDialogValues(&data), 0);
    EXPECT_EQ(dialogs->CloseScriptDialog(&data, 1), 0);
    std::vector<std::string> ids{"kept"};
    EXPECT_EQ(dialogs->GetScriptDialogDrawIds(&data, ids), 0);
    EXPECT_EQ(ids, std::vector<std::string>{"kept"});

    // Shown: a close with result 0 is no close; the requests are applied and deleted.
    IGenericDlgData shown;
    shown.fTitle = PMString("T", PMString::kDontTranslateDuringCall);
    shown.fShown = kTrue;
    int32 closedWithNothing = -1, updated = -1, closed = -1;
    size_t left = 99;
    HeadlessUser::Get().QueueDialogCallback(kScriptDialog, [&](IPMUnknown*) {
        closedWithNothing = dialogs->CloseScriptDialog(&shown, 0);
        shown.fPendingChanges.push_back(new ITBGenericDlgData::TBUIUpdateControl(spec));
        updated = dialogs->UpdateScriptDialog(&shown);
        left = shown.fPendingChanges.size();
        closed = dialogs->CloseScriptDialog(&shown, 1);
    });
    EXPECT_EQ(dialogs->ShowScriptDialog(&shown), 1);
    EXPECT_EQ(closedWithNothing, 0);
    EXPECT_EQ(updated, 1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(shown.fResult, 0) << "closed as cancelled";
    EXPECT_EQ(shown.fDialog, nullptr);
    EXPECT_EQ(dialogs->GetScriptDialogValues(&shown), 0) << "nothing is read after it closed";
    shown.fPendingChanges.push_back(new ITBGenericDlgData::TBUIUpdateControl(spec));
    EXPECT_EQ(dialogs->UpdateScriptDialog(&shown), 0);
    EXPECT_EQ(shown.fPendingChanges.size(), 1u) << "a change after it closed is kept";
}

TEST_F(TBUIScriptDialogsTest, AValidationNamingAWidgetKeepsTheDialogOpenUntilItAccepts)
{
    HeadlessUser::Get().QueueDialogScript(kScriptDialog, {Step(DialogStep::Kind::kType, kFirstWidget, "x"),
                                                          Step(DialogStep::Kind::kOK), Step(DialogStep::Kind::kOK)});
    EXPECT_EQ("true x - 2", Run("checks = 0\n"
                                "function validate(dialog)\n"
                                "  checks = checks + 1\n"
                                "  assert(dialog:getwidget('edit1').content == 'x')\n"
                                "  if checks == 1 then return 'Edit1' end\n"
                                "end\n" +
                                std::string(kAsk)));
}

TEST_F(TBUIScriptDialogsTest, AButtonCallbackChangesTheShownDialogAtOnceAndMayCloseIt)
{
    HeadlessUser::Get().QueueDialogScript(
        kScriptDialog, {Step(DialogStep::Kind::kClick, kFirstWidget + 1), Step(DialogStep::Kind::kOK)});
    EXPECT_EQ("true set set 0", Run("function pressed(dialog)\n"
                                    "  dialog:setwidget{id = 'edit1', content = 'set'}\n"
                                    "  seen = dialog:getwidget('edit1').content\n"
                                    "end\n" +
                                    std::string(kAsk)));

    HeadlessUser::Get().QueueDialogScript(kScriptDialog, {Step(DialogStep::Kind::kType, kFirstWidget, "typed"),
                                                          Step(DialogStep::Kind::kClick, kFirstWidget + 1)});
    EXPECT_EQ("false typed closed 0",
              Run("function pressed(dialog) dialog:close() seen = 'closed' end\n" + std::string(kAsk)));
    EXPECT_EQ(0u, CountAlerts());
}

TEST_F(TBUIScriptDialogsTest, AFailingCallbackIsShownInOneAlertAndTheDialogGoesOn)
{
    HeadlessUser::Get().QueueDialogScript(
        kScriptDialog, {Step(DialogStep::Kind::kClick, kFirstWidget + 1), Step(DialogStep::Kind::kOK)});
    EXPECT_EQ("true  - 0", Run("function pressed(dialog) error('out of paper') end\n" + std::string(kAsk)));
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(1u, alerts.size()) << HeadlessUser::Get().Dump();
    EXPECT_NE(std::string::npos, alerts[0].fText.GetUTF8String().find("out of paper"))
        << alerts[0].fText.GetUTF8String();
}

// Rows: three made before the dialog opens, one inserted as the second by a button's callback;
// the list painted before and after, each row by the draw method with its place.
TEST_F(TBUIScriptDialogsTest, RowsArePaintedInTheirOrderWithTheirPlaceAndDrawing)
{
    std::string before, after;
    HeadlessUser::Get().QueueDialogCallback(kScriptDialog, [&](IPMUnknown* panel) {
        InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
        IControlView* list = widgets ? widgets->FindWidget(WidgetID(kFirstWidget)) : nullptr;
        InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
        InterfacePtr<IDialog> dialog(parent ? static_cast<IDialog*>(parent->QueryParentFor(IID_IDIALOG)) : nullptr);
        ASSERT_TRUE(list && dialog);
        list->ForceRedraw(nullptr, kTrue);
        before = UIDumper::DumpWindows();
        EXPECT_TRUE(ScriptedDialogUser::PerformStep(dialog, Step(DialogStep::Kind::kClick, kFirstWidget + 1)));
        list->ForceRedraw(nullptr, kTrue);
        after = UIDumper::DumpWindows();
    });
    const std::string out =
        Run("painted = {}\n"
            "function draw(row)\n"
            "  painted[#painted + 1] = (row.id or '-') .. '@' .. row.index .. ':' .. math.floor(row.top) .. ':' .."
            " math.floor(row.width) .. ':' .. tostring(row.darktheme)\n"
            "  setcolor(255, 0, 0)\n"
            "  drawcircle(10, 10, 5)\n"
            "  drawstring(0, 12, 'a rather long row text', 30)\n"
            "end\n"
            "function add(dialog)\n"
            "  outside = select(2, pcall(drawline, 0, 0, 1, 1))\n"
            "  dialog:addwidget{type = 'customchild', parentid = 'list', id = 'new', index = 2, height = 30,"
            " drawmethod = draw}\n"
            "end\n"
            "local d = DIALOG.new{title = 'Rows'}\n"
            "d:addwidget{{type = 'custom', id = 'list', left = 0, top = 0, width = 200, height = 100},\n"
            "  {type = 'button', id = 'add', title = 'Add', left = 0, top = 110, width = 60, onclick = add}}\n"
            "for i = 1, 3 do d:addwidget{type = 'customchild', parentid = 'list', height = 20, drawmethod = draw} end\n"
            "local ok = d:open()\n"
            "return tostring(ok) .. ' ' .. table.concat(painted, ' ') .. ' | ' .. tostring(outside)");
    EXPECT_EQ(
        "true -@1:0:200:false -@2:20:200:false -@3:40:200:false "
        "-@1:0:200:false new@2:20:200:false -@3:50:200:false -@4:70:200:false"
        " | command called out of context",
        out);
    EXPECT_EQ(0u, CountAlerts()) << HeadlessUser::Get().Dump();
    // Each row's circle is a move, four curves around the square's corners and a fill, in red;
    // its text is cut to the width with an ellipsis.
    const auto lines = DrawLines(before);
    EXPECT_EQ(3, Count(lines, "rgb 1 0 0")) << before;
    for (const char* line : {"M 5 10", "Q 5 5 10 5", "Q 15 5 15 10", "Q 15 15 10 15", "Q 5 15 5 10", "fill"})
        EXPECT_EQ(3, Count(lines, line)) << line << "\n" << before;
    EXPECT_EQ(3, Count(lines, "text 0 12 \"a rat\u2026\"")) << before;
    EXPECT_EQ(4, Count(DrawLines(after), "rgb 1 0 0")) << after;
}

}  // namespace
