#include "ui/ScriptedPanelUser.h"

#include "UIAccess.h"

#include "actions/IMenuManager.h"
#include "commands/CmdUtils.h"
#include "database/IDataBase.h"
#include "base/GridArea.h"
#include "layout/DocumentManager.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "tables/ITableModel.h"
#include "tables/ITableModelList.h"
#include "text/IStoryList.h"
#include "session/IdlePump.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"
#include "ui/IWindowList.h"
#include "ui/WindowPicture.h"
#include "ui/ScriptedDialogUser.h"
#include "ui/ScriptedPointerUser.h"
#include "user/HeadlessUser.h"
#include "user/ModifierKeys.h"

#include <cstdio>
#include <string>
#include <filesystem>

namespace {

void RecordPanelAct(const UserAct& act, const std::string& refusal, const std::string& detail)
{
    RecordUserInterface(UserEventKind::kLine, refusal.empty() ? act.GetVerb() : std::string("refused ") + act.GetVerb(),
                        act.fLine, act.fKind == UserAct::Kind::kPanel ? act.fPanel : PMString(),
                        refusal.empty() ? detail : refusal);
}

// The widget ID a panel line names as "0x8cc56", or an invalid one for a name.
WidgetID PanelWidgetIDNamed(const PMString& name)
{
    const std::string text = name.GetUTF8String();
    if (text.size() < 3 || text.rfind("0x", 0) != 0 ||
        text.find_first_not_of("0123456789abcdefABCDEF", 2) != std::string::npos || text.size() > 10)
        return WidgetID();
    return WidgetID(static_cast<uint32>(std::stoul(text.substr(2), nullptr, 16)));
}

// The registration of the panel named `name` (or with the widget ID it names), first
// registered first.
bool FindPanelNamed(IPanelMgr* panels, const PMString& name, IPanelMgr::PanelRegistration& found)
{
    const WidgetID widget = PanelWidgetIDNamed(name);
    IPanelMgr::PanelRegistration r;
    for (int32 i = 0; panels && panels->GetNthPanelRegistration(i, r); ++i)
        if (r.fName == name || (widget.IsValid() && r.fWidget == widget)) {
            found = r;
            return true;
        }
    return false;
}

InterfacePtr<IWindow> QueryPanelWindow(IControlView* panel)
{
    InterfacePtr<IWidgetParent> parent(panel, IID_IWIDGETPARENT);
    return InterfacePtr<IWindow>(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr);
}

// The panel's flyout menu shown from its button at the panel's top right, the panel as the
// menu's widget: the script's next menu line chooses in it.
std::string OpenPanelFlyout(IPanelMgr* panels, const WidgetID& widget, IControlView* panel)
{
    const PMString menu = panels->GetPanelFlyoutMenu(widget);
    if (menu.empty()) return "the panel has no flyout menu";
    auto menus = QueryApplicationInterface<IMenuManager>();
    if (!menus || !menus->HasMenu(menu)) return "the panel's flyout menu \"" + menu.GetUTF8String() + "\" is not there";
    RecordUserInterface(UserEventKind::kWidgetStep, "flyout", static_cast<int32>(widget.Get()), menu, std::string(),
                        UserAnswerSource::kQueued);
    const PMRect box = panel->GetBBox();
    menus->PopUpMenu(menu, panel->WindowToGlobal(PMPoint(box.Right(), box.Top())), panel);
    return std::string();
}

std::string RunPanelSteps(const UserAct& act, std::string& detail)
{
    auto panels = QueryApplicationInterface<IPanelMgr>();
    IPanelMgr::PanelRegistration registration;
    const std::string name = "\"" + act.fPanel.GetUTF8String() + "\"";
    if (!FindPanelNamed(panels.get(), act.fPanel, registration)) return "no panel " + name + " is registered";
    const WidgetID widget = registration.fWidget;
    // A person opens a panel that does not show (from its menu) before using it.
    if (!panels->IsPanelWithWidgetIDShown(widget)) {
        if (panels->ShowPanelByWidgetID(widget, kTrue) != kSuccess) return "the panel " + name + " cannot be shown";
        detail = "shown first, ";
    }
    for (size_t i = 0; i < act.fSteps.size(); ++i) {
        const std::string which = "step " + std::to_string(i + 1) + " (" + act.fSteps[i].ToString() + ")";
        // Each step finds the panel again: the one before may have closed or replaced it.
        if (!panels->DoesPanelExist(widget) || !panels->IsPanelWithWidgetIDShown(widget))
            return which + ": the panel " + name + " is gone";
        InterfacePtr<IControlView> panel(panels->GetPanelFromWidgetID(widget), IID_ICONTROLVIEW);
        InterfacePtr<IWindow> window = QueryPanelWindow(panel.get());
        if (!panel || !window) return which + ": the panel " + name + " shows in no window";
        // Clicked or typed into, the palette comes in front of the other windows.
        if (auto windows = QueryApplicationInterface<IWindowList>()) windows->BringToFront(window.get());
        std::string refusal;
        if (act.fSteps[i].fKind == DialogStep::Kind::kFlyout) {
            refusal = OpenPanelFlyout(panels.get(), widget, panel.get());
            if (!refusal.empty()) return which + ": " + refusal;
        } else if (!ScriptedDialogUser::PerformStepIn(panel.get(), window.get(), act.fSteps[i], &refusal)) {
            return which + ": " + refusal;
        }
        if (i + 1 < act.fSteps.size()) IdlePump::RunUntilQuiet();
    }
    detail += std::to_string(act.fSteps.size()) + " step(s)";
    return std::string();
}

std::string RunUndo(const UserAct& act, std::string& detail)
{
    UIDRef front = DocumentManager::Get().GetFrontDocument();
    IDataBase* db = front.GetDataBase();
    std::string whose = "the front document";
    if (!db) {
        ISession* session = GetExecutionContextSession();
        db = session ? session->GetWorkspaceDataBase() : nullptr;
        whose = "the session";
    }
    if (!db) return "there is no front document and no session workspace to undo in";
    const int32 steps = CmdUtils::GetUndoStepCount(db);
    // All or nothing: a history shorter than asked is left as it is.
    if (steps < act.fCount)
        return whose + " has " + std::to_string(steps) + " step(s) to undo, not " + std::to_string(act.fCount);
    std::string names;
    for (int32 i = 0; i < act.fCount; ++i) {
        // A step is named by a string key: the record shows its text, as the user reads it.
        PMString name = CmdUtils::GetUndoStepName(db);
        name.Translate();
        if (CmdUtils::Undo(db) != kSuccess)
            return "step " + std::to_string(i + 1) + " of " + whose + " cannot be undone now";
        names += (i ? ", " : "") + QuoteForRecord(name);
    }
    detail = whose + ": " + names;
    return std::string();
}

// The cells of the front document's first table selected, as the user drags over them.
std::string RunCells(const UserAct& act, std::string& detail)
{
    const UIDRef front = DocumentManager::Get().GetFrontDocument();
    InterfacePtr<IStoryList> stories(front, IID_ISTORYLIST);
    if (!stories) return "there is no front document";
    for (int32 i = 0; i < stories->GetAllTextModelCount(); ++i) {
        InterfacePtr<ITableModelList> tables(stories->GetNthTextModelUID(i), IID_ITABLEMODELLIST);
        InterfacePtr<ITableModel> table(tables && tables->GetModelCount() > 0 ? tables->QueryNthModel(0) : nullptr);
        if (!table) continue;
        const GridArea area(act.fArea[0], act.fArea[1], act.fArea[2], act.fArea[3]);
        const GridArea all = table->GetTotalArea();
        if (area.Bottom() > all.Bottom() || area.Right() > all.Right())
            return "the front document's first table has " + std::to_string(all.Bottom()) + " rows and " +
                   std::to_string(all.Right()) + " columns";
        Utils<ISelectionUtils> selection;
        if (!selection || !selection->SelectCells(::GetUIDRef(table.get()), area))
            return "the cells cannot be selected";
        detail = "of the front document's first table";
        return std::string();
    }
    return "the front document has no table";
}

// The window in front, as the user sees it, written where the line names.
std::string RunPicture(const UserAct& act, std::string& detail)
{
    auto windows = QueryApplicationInterface<IWindowList>();
    IWindow* front = windows ? windows->GetNthWindow(0) : nullptr;
    InterfacePtr<IControlView> root(front, IID_ICONTROLVIEW);
    if (!root) return "no window is open";
    const std::filesystem::path file = std::filesystem::absolute(act.fPath);
    std::string error;
    std::vector<std::string> warnings;
    if (!WindowPicture::WritePNG(root, file, error, 2, true, &warnings)) return error;
    detail = QuoteForRecord(front->GetTitle()) + " to " + file.string();
    for (const std::string& warning : warnings) detail += "; " + warning;
    return std::string();
}

// The main-menu item chosen as from the menu bar: no widget, the keys held by earlier lines down.
std::string RunMainMenu(const UserAct& act, std::string& detail)
{
    auto menus = QueryApplicationInterface<IMenuManager>();
    if (!menus) return "there is no menu manager";
    const ActionID performed = menus->ChooseMenuItem(PMString(act.fPath, PMString::kDontTranslateDuringCall));
    if (performed == kInvalidActionID) return "the item " + act.ToString().substr(5) + " was not performed";
    char id[16];
    std::snprintf(id, sizeof id, "0x%x", static_cast<unsigned>(performed.Get()));
    detail = std::string("action ") + id;
    return std::string();
}

// The widget a pointer line "on W" acts on: in the panel of widget ID W (shown first, as
// from its menu, when it is not), the widget of the job's pointer widget's ID, else the
// panel itself; nil when there is no such panel.
IControlView* PointerWidgetInPanel(const PointerStep& step, IControlView* pointerWidget)
{
    auto panels = QueryApplicationInterface<IPanelMgr>();
    const WidgetID id(step.fOnPanel);
    if (!panels || !panels->DoesPanelExist(id)) return nullptr;
    if (!panels->IsPanelWithWidgetIDShown(id) && panels->ShowPanelByWidgetID(id, kTrue) != kSuccess) return nullptr;
    IControlView* panel = panels->GetPanelFromWidgetID(id);
    InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
    IControlView* same = widgets && pointerWidget ? widgets->FindWidget(pointerWidget->GetWidgetID()) : nullptr;
    return same ? same : panel;
}

}  // namespace

IControlView* ShownPanelWidget(const WidgetID& id)
{
    auto panels = QueryApplicationInterface<IPanelMgr>();
    IPanelMgr::PanelRegistration registration;
    for (int32 i = 0; panels && i < panels->GetPanelCount(); ++i) {
        if (!panels->GetNthPanelRegistration(i, registration) || !panels->IsPanelWithWidgetIDShown(registration.fWidget))
            continue;
        InterfacePtr<IPanelControlData> widgets(panels->GetPanelFromWidgetID(registration.fWidget),
                                                IID_IPANELCONTROLDATA);
        if (IControlView* found = widgets ? widgets->FindWidget(id, 9999) : nullptr) return found;
    }
    return nullptr;
}

bool16 ScriptedPanelUser::Run(const UserAct& act, std::string& refusal)
{
    std::string detail;
    switch (act.fKind) {
        case UserAct::Kind::kPanel:
            refusal = RunPanelSteps(act, detail);
            break;
        case UserAct::Kind::kHold:
            HeadlessUser::Get().SetModifierKeys(act.fKeys);
            refusal.clear();
            detail = act.ToString().substr(5);
            break;
        case UserAct::Kind::kUndo:
            refusal = RunUndo(act, detail);
            break;
        case UserAct::Kind::kPicture:
            refusal = RunPicture(act, detail);
            break;
        case UserAct::Kind::kMainMenu:
            refusal = RunMainMenu(act, detail);
            break;
        case UserAct::Kind::kCells:
            refusal = RunCells(act, detail);
            break;
    }
    RecordPanelAct(act, refusal, detail);
    return refusal.empty() ? kTrue : kFalse;
}

bool16 ScriptedPanelUser::RunQueued(std::string& error, IControlView* pointerWidget,
                                    const std::vector<IControlView*>& panels)
{
    HeadlessUser& user = HeadlessUser::Get();
    // The pointer lines before `line` run where the pointer is, before the act of that line;
    // a run of lines "on W" runs in that panel.
    auto runPointerLinesBefore = [&](int32 line) {
        if (!pointerWidget) return;
        const std::vector<PointerStep> steps = user.TakePointerStepsBefore(line);
        for (size_t first = 0; first < steps.size() && !user.IsScriptStopped();) {
            size_t end = first + 1;
            while (end < steps.size() && steps[end].fOnPanel == steps[first].fOnPanel &&
                   steps[end].fWidget == steps[first].fWidget)
                ++end;
            const std::vector<PointerStep> run(steps.begin() + static_cast<std::ptrdiff_t>(first),
                                               steps.begin() + static_cast<std::ptrdiff_t>(end));
            IControlView* widget = run.front().fWidget    ? ShownPanelWidget(WidgetID(run.front().fWidget))
                                   : run.front().fOnPanel ? PointerWidgetInPanel(run.front(), pointerWidget)
                                                          : pointerWidget;
            // Each line settles and is told before the next, the lines it brought about (a menu
            // its right-click opened) after it: the user looks between lines.
            user.HoldLineTells();
            ScriptedPointerUser::Run(widget, run, panels, [&user](const PointerStep& last) {
                IdlePump::RunUntilQuiet();
                ScriptedDialogUser::RunUnwaitedModalDialogs();
                user.TellLineRun({last.fLine, PointerStep::GetVerb(last.fKind), last.ToString(), std::string()});
                user.ReleaseLineTells();
                user.HoldLineTells();
            });
            user.ReleaseLineTells();
            IdlePump::RunUntilQuiet();
            first = end;
        }
    };
    // A line refused while another ran (a menu line naming no item) stops the run there.
    auto stopped = [&]() {
        error = user.TakeScriptStop();
        return !error.empty();
    };
    while (std::optional<UserAct> act = user.TakeAct()) {
        runPointerLinesBefore(act->fLine);
        if (stopped()) return kFalse;
        std::string refusal;
        user.HoldLineTells();
        const bool ran = Run(*act, refusal) != kFalse;
        if (!ran) user.DropScriptAfter(act->fLine);
        // What the line caused settles and is drawn before anyone looks; a modal dialog it
        // left open holds the user until answered.
        IdlePump::RunUntilQuiet();
        ScriptedDialogUser::RunUnwaitedModalDialogs();
        user.TellLineRun({act->fLine, act->GetVerb(), act->ToString(), refusal});
        user.ReleaseLineTells();
        if (!ran) {
            user.TakeScriptStop();
            error = "line " + std::to_string(act->fLine) + ": " + refusal;
            return kFalse;
        }
        if (stopped()) return kFalse;
    }
    runPointerLinesBefore(0x7FFFFFFF);
    return stopped() ? kFalse : kTrue;
}
