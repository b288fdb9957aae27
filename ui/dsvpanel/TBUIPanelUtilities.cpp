/*
 * Makes, finds, lists and closes the panels that show data source views, and keeps their entries
 * in the Window menu in step. A view and its panel are tied by name: CreatePanel registers the
 * panel under the name it is given, and FindPanelOfView goes from a view's name back to the
 * panel's action and widget IDs. Managers and the workspace's view list are queried anew on each
 * call, so nothing is cached between calls. RestorePanels feeds persisted views through
 * CreatePanel, which relists the project's menu entries once the panel is registered, whereas
 * ClosePanelOfView puts the menus right before it removes the panel.
 */
#include "TBUIPanelUtilities.h"

#include "TBUIPanelReport.h"

#include "ITBDSVBossList.h"
#include "ITBDSVData.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVUtils.h"
#include "ITBDebugUtils.h"
#include "ITBFileUtils.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "ITBUIDSVResourceDefs.h"
#include "TBID.h"
#include "TBUIDynamicFilterMenu.h"
#include "TBUIID.h"
#include "actions/ActionsIDs.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "actions/ISuppressedUI.h"
#include "base/IDFile.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/IFileData.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/ServiceRegistry.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/IWidgetParent.h"
#include "ui/ITextControlData.h"
#include "ui/PaletteRefUtils.h"
#include "ui/RsrcSpec.h"
#include "user/ModifierKeys.h"

#include <vector>

REGISTER_IMPLEMENTATION(TBUIPanelUtilities, kTBUIPanelUtilitiesImpl)

namespace {

constexpr const char* kPanelsMenuNameKey = "0x53500kTBPanelsMenuNameTextKey";
constexpr double kPanelsMenuPosition = 600.0;

// Hands over one reference, or nil without a session. The other Query helpers here do the same, so
// their results belong in an InterfacePtr.
IApplication* PanelsQueryApplication()
{
    ISession* session = GetExecutionContextSession();
    return session ? session->QueryApplication() : nullptr;
}

IWorkspace* PanelsQueryWorkspace()
{
    ISession* session = GetExecutionContextSession();
    return session ? session->QueryWorkspace() : nullptr;
}

IMenuManager* PanelsQueryMenuManager()
{
    InterfacePtr<IApplication> application(PanelsQueryApplication());
    return application ? static_cast<IMenuManager*>(application->QueryInterface(IID_IMENUMANAGER)) : nullptr;
}

IActionManager* PanelsQueryActionManager()
{
    InterfacePtr<IApplication> application(PanelsQueryApplication());
    return application ? static_cast<IActionManager*>(application->QueryInterface(IID_IACTIONMANAGER)) : nullptr;
}

// Widget ID bounds are used to test action IDs too, which works because FindFreePanelIDs gives a
// panel's action the same number as its widget.
bool PanelsInRange(uint32 id)
{
    return id >= kTBUIFirstPanelWidgetID.Get() && id <= kTBUILastPanelWidgetID.Get();
}

// "Main:&Window:<key>:", then ".<sub>" when there is one, then ":" when asked.
PMString PanelsMenuPath(const PMString& sub, bool trailingColon)
{
    PMString path("Main:&Window:", PMString::kDontTranslateDuringCall);
    path.Append(kPanelsMenuNameKey);
    path.Append(":");
    if (!sub.IsEmpty()) {
        path.Append(".");
        path.Append(sub);
    }
    if (trailingColon) path.Append(":");
    // The path is put together as raw text and made translatable only when whole, as it carries a
    // string key in its middle.
    path.SetTranslatable(kTrue);
    return path;
}

PMString PanelsMenuPathWithoutColon(const PMString& sub)
{
    // For a project "Sales" this gives "Main:&Window:<key>:.Sales"; for an empty name it gives
    // "Main:&Window:<key>:", because the colon after the key stays.
    PMString path = PanelsMenuPath(sub, true);
    path.Truncate(1);
    return path;
}

// Menu levels are separated by ":", so a project's own colons are written "->".
PMString PanelsCleanProjectName(const PMString& name)
{
    // "A:B" becomes "A->B". Going byte by byte is sound in UTF-8, where a colon's byte never
    // occurs inside a longer character. Adding and removing a submenu must both use the cleaned
    // name, or the paths would not match.
    std::string text = name.GetUTF8String();
    std::string cleaned;
    for (char c : text) {
        if (c == ':')
            cleaned += "->";
        else
            cleaned += c;
    }
    return PMString(cleaned, PMString::kDontTranslateDuringCall);
}

// A view without a name interface yields an empty string, so callers need only one test for both
// cases.
PMString PanelsViewName(const UIDRef& view)
{
    InterfacePtr<IStringData> name(view, IID_ISTRINGDATA);
    return name ? name->Get() : PMString();
}

void PanelsLog(const std::string& line)
{
    Utils<ITBDebugUtils> log;
    // The text goes in as an argument and not as the format, so a percent sign in a project or
    // view name is printed as it is.
    if (log && log->IsLogging()) log->SuperLog(ITBDebugUtils::kLogError, "%s\r", line.c_str());
}

}  // namespace

IPanelMgr* TBUIPanelUtilities::QueryPanelManager() const
{
    InterfacePtr<IApplication> application(PanelsQueryApplication());
    return application ? static_cast<IPanelMgr*>(application->QueryInterface(IID_IPANELMGR)) : nullptr;
}

bool16 TBUIPanelUtilities::FindFreePanelIDs(WidgetID& widget, ActionID& action) const
{
    InterfacePtr<IPanelMgr> panels(QueryPanelManager());
    if (!panels) return kFalse;
    // The search starts at the bottom each time, so the number of a removed panel is given out
    // again once the panel manager no longer knows it. When the range is full the two outputs are
    // left untouched.
    for (uint32 id = kTBUIFirstPanelWidgetID.Get(); id <= kTBUILastPanelWidgetID.Get(); ++id) {
        if (panels->DoesPanelExist(WidgetID(id))) continue;
        widget = WidgetID(id);
        action = ActionID(id);
        return kTrue;
    }
    return kFalse;
}

// The first match in the panel manager's order wins. Each output may be null when the caller does
// not need it, and none is written when nothing matches.
bool16 TBUIPanelUtilities::FindPanelByName(const PMString& name, ActionID* action, WidgetID* widget,
                                               UID* panel) const
{
    InterfacePtr<IPanelMgr> panels(QueryPanelManager());
    InterfacePtr<IActionManager> actions(PanelsQueryActionManager());
    if (!panels || !actions) return kFalse;
    for (int32 i = 0; i < panels->GetPanelCount(); ++i) {
        IPanelMgr::PanelRegistration registration;
        if (!panels->GetNthPanelRegistration(i, registration)) continue;
        // Panels outside the plug-in's own range are passed over, so another panel with the same
        // name is not mistaken for a view's.
        if (!PanelsInRange(registration.fAction.Get())) continue;
        if (!(actions->GetActionName(registration.fAction) == name)) continue;
        if (action) *action = registration.fAction;
        if (widget) *widget = registration.fWidget;
        if (panel) *panel = registration.fPanelUID;
        return kTrue;
    }
    return kFalse;
}

// The match goes by name alone, so two views with equal names would both lead to the same panel;
// RestorePanels drops such a second view for that reason.
bool16 TBUIPanelUtilities::FindPanelOfView(const UIDRef& view, ActionID& action, WidgetID& widget) const
{
    InterfacePtr<IStringData> name(view, IID_ISTRINGDATA);
    if (!name) return kFalse;
    return FindPanelByName(name->Get(), &action, &widget, nullptr);
}

// The IDs found are thrown away and nothing is reserved, so the answer holds only until the next
// panel is registered.
bool16 TBUIPanelUtilities::CanCreatePanel() const
{
    WidgetID widget;
    ActionID action;
    return FindFreePanelIDs(widget, action);
}

// The caller receives one reference to the new panel, or nil when any step refuses.
IControlView* TBUIPanelUtilities::CreatePanel(const RsrcSpec& resource, const UIDRef& project,
                                                  const PMString& name, bool16 floating)
{
    // Everything the panel needs is had before it is made, so that a refusal leaves no
    // half-made panel registered under the view's name.
    WidgetID widget;
    ActionID action;
    if (!FindFreePanelIDs(widget, action)) return nullptr;
    InterfacePtr<ITBProject> projectObject(project, IID_ITBPROJECT);
    InterfacePtr<IPanelMgr> panels(QueryPanelManager());
    InterfacePtr<IActionManager> actions(PanelsQueryActionManager());
    InterfacePtr<IMenuManager> menus(PanelsQueryMenuManager());
    if (!projectObject || !panels || !actions || !menus) return nullptr;

    InterfacePtr<IControlView> panel(panels->CreatePanelControlView(resource));
    InterfacePtr<ITextControlData> text(panel, IID_ITEXTCONTROLDATA);
    if (!panel || !text) return nullptr;
    PMString panelName(name);
    // A view's name is the user's text and must not be looked up as a string key, since later
    // searches compare it exactly.
    panelName.SetTranslatable(kFalse);
    // The panel's widgets find their view by this name, through the panel's own utilities.
    text->SetString(panelName, kTrue, kTrue);
    // The panel carries its ID before it is registered, as the flyout menu, the showing and the
    // later lookups all go by that ID.
    panel->SetWidgetID(widget);
    if (panels->RegisterPanel(8, panel.get(), kTrue, panelName, action, PMReal(kPanelsMenuPosition), PMString(),
                              0x43504E53, kTBUIPluginID, 20160) != kSuccess)
        return nullptr;
    panels->SetPanelFlyoutMenu(widget, PMString(kTBUIPanelPopupMenuName, PMString::kDontTranslateDuringCall));
    if (floating) {
        const PaletteRef container = PaletteRefUtils::NewFloatingTabGroupContainerPalette();
        const PaletteRef group = PaletteRefUtils::NewTabGroupPalette(container);
        if (panels->AddPanelToTabGroup(panel.get(), group) != kSuccess ||
            panels->ShowPanelByWidgetID(widget, kFalse) != kSuccess) {
            // The panel is already registered at this point, so a failure has to take that back;
            // otherwise its name and IDs would stay in use with no panel to show for them.
            panels->RemovePanel(::GetUID(panel.get()));
            return nullptr;
        }
        PaletteRefUtils::CenterPaletteOnScreen(container);
    }
    // This has to follow the registration, because the menu entries are found through the
    // registered panels' names. The empty reference has no database, which means that no view is
    // left out.
    UpdateProjectPanelMenus(project, UIDRef());
    return panel.forget();
}

void TBUIPanelUtilities::RestorePanels()
{
    InterfacePtr<IWorkspace> workspace(PanelsQueryWorkspace());
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    InterfacePtr<IPanelMgr> panels(QueryPanelManager());
    InterfacePtr<ITBProjectManager> projects(workspace, IID_ITBPROJECTMANAGER);
    if (!views || !panels || !projects) return;

    // Views to be dropped are only collected here and deleted after the loop, so the indexes stay
    // valid while the list is walked.
    UIDList doomed(views->GetDataBase());
    // Walking from the end means that of two views with one name the later one gets the panel.
    // With "Orders" at 0 and 3, index 3 is restored first, and index 0 then finds the name taken
    // and is dropped.
    for (int32 i = views->Length() - 1; i >= 0; --i) {
        const UIDRef view = views->GetByIndex(i);
        InterfacePtr<ITBDSVData> data(view, IID_ITBDSVDATA);
        InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
        InterfacePtr<ITBDSVFieldViewList> columns(view, IID_ITBDSVFIELDVIEWLIST);
        InterfacePtr<IStringData> nameData(view, IID_ISTRINGDATA);
        const PMString name = nameData ? nameData->Get() : PMString();
        InterfacePtr<ITBProject> project(data ? projects->QueryProjectByName(data->GetProjectName(), kTrue) : nullptr);
        if (!data || !utils || !columns || !project || name.IsEmpty() ||
            FindPanelByName(name, nullptr, nullptr, nullptr)) {
            // A project gone, a view without a name or one named as a view that has its
            // panel already: nothing can show it again.
            doomed.Append(view.GetUID());
            continue;
        }
        // A failed load is only logged. Control goes on to make the panel, and the view is not
        // added to the list of those to delete.
        if (!project->LoadFromWorkspaceIfNeeded(kFalse)) {
            // The project is there but cannot be read now (its folder off line, say): the
            // view stays for a start that can read it.
            PanelsLog("The data source \"" + project->GetProjectName().GetUTF8String() + "\" of the panel \"" +
                      name.GetUTF8String() + "\" could not be loaded; the panel is kept for a later start.");
        }
        InterfacePtr<ITBUIDSVResourceDefs> definitions(view, IID_ITBUIDSVRESOURCEDEFS);
        // Without resource definitions the view gets no panel in this run but stays in the
        // workspace list.
        if (!definitions) continue;
        RsrcSpec resource;
        definitions->GetPanelResource(resource);
        // The InterfacePtr takes the reference CreatePanel returns and releases it at the end of
        // each pass. Passing kFalse skips the floating palettes, so the panel is registered
        // without being shown from here.
        InterfacePtr<IControlView> panel(CreatePanel(resource, ::GetUIDRef(project.get()), name, kFalse));
    }
    // Data sources open without a view stay open: the workspace keeps them across starts.
    if (!doomed.IsEmpty()) views->Delete(doomed);
}

// The menus are put right before the panel goes, because UpdateProjectPanelMenus finds each action
// through the registered panel. With the panel removed first, the closing view's action could no
// longer be found and its entry would stay in the menu.
void TBUIPanelUtilities::ClosePanelOfView(const UIDRef& view)
{
    ActionID action;
    WidgetID widget;
    if (!FindPanelOfView(view, action, widget)) return;
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    InterfacePtr<ITBProjectUtils> projectUtils(project, IID_ITBPROJECTUTILS);
    if (project && projectUtils) {
        // The closing view is still counted, so 1 means that it is the project's last and nothing
        // needs to be listed again.
        if (projectUtils->CountDSVs() == 1) {
            InterfacePtr<IMenuManager> menus(PanelsQueryMenuManager());
            if (!menus) return;
            menus->RemoveMenu(PanelsMenuPath(PanelsCleanProjectName(project->GetProjectName()), true), kTrue);
            menus->RemoveMenuItem(action);
        } else {
            // The closing view is passed along to be left out, as the project still lists it.
            UpdateProjectPanelMenus(::GetUIDRef(project.get()), view);
        }
    }
    ClosePanelByWidgetID(widget);
}

void TBUIPanelUtilities::ClosePanelByWidgetID(const WidgetID& widget)
{
    InterfacePtr<IPanelMgr> panels(QueryPanelManager());
    if (!panels) return;
    // A panel not shown is brought up before it is looked up by its widget ID; if the lookup still
    // gives nothing, the panel is left registered.
    if (!panels->IsPanelWithWidgetIDShown(widget)) panels->ShowPanelByWidgetID(widget, kTrue);
    IControlView* panel = panels->GetPanelFromWidgetID(widget);
    if (!panel) return;
    const UIDRef ref = ::GetUIDRef(panel);
    if (!ref.GetDataBase() || ref.GetUID() == kInvalidUID) return;
    panels->RemovePanel(ref.GetUID());
}

// Works in two passes: the first removes the old entries and remembers the action IDs, the second
// adds the entries anew. In a single pass, removing the submenu for a later view would take away
// what had just been added for an earlier one.
void TBUIPanelUtilities::UpdateProjectPanelMenus(const UIDRef& project, const UIDRef& leaveOut) const
{
    InterfacePtr<IMenuManager> menus(PanelsQueryMenuManager());
    InterfacePtr<ITBProjectUtils> projectUtils(project, IID_ITBPROJECTUTILS);
    InterfacePtr<ITBProject> projectObject(project, IID_ITBPROJECT);
    if (!menus || !projectUtils || !projectObject) return;
    const int32 n = projectUtils->CountDSVs();
    const PMString cleaned = PanelsCleanProjectName(projectObject->GetProjectName());
    const PMString submenu = PanelsMenuPath(cleaned, true);
    // Kept in step with the project's view indexes; an entry that remains 0 marks a view without a
    // panel, which the second pass skips.
    std::vector<ActionID> listed(static_cast<size_t>(n > 0 ? n : 0), ActionID(0));
    for (int32 i = 0; i < n; ++i) {
        ActionID action;
        WidgetID widget;
        if (!FindPanelOfView(projectUtils->GetNthDSV(i), action, widget)) continue;
        listed[static_cast<size_t>(i)] = action;
        menus->RemoveMenuItem(action);
        // Both forms of entry are cleared, since the project may have been listed directly before
        // and need a submenu now, or the other way round.
        menus->RemoveMenu(submenu, kTrue);
    }
    // A reference without a database means that no view is about to go.
    const bool leaving = leaveOut.GetDataBase() != nullptr;
    for (int32 j = 0; j < n; ++j) {
        const UIDRef view = projectUtils->GetNthDSV(j);
        if ((leaving && view == leaveOut) || listed[static_cast<size_t>(j)].Get() == 0 ||
            PanelsViewName(view).IsEmpty())
            continue;
        // What counts is the number of views that remain. One view, or two with one leaving, is
        // listed directly; two that both stay, or three with one leaving, go into the project's
        // submenu.
        if (n == 1 || (leaving && n == 2)) {
            menus->AddMenuItem(listed[static_cast<size_t>(j)], PanelsMenuPathWithoutColon(PMString()),
                               PMReal(kPanelsMenuPosition));
        } else {
            // The submenu's own path, which ends in a colon, is added with action 0 ahead of the
            // item that is placed under it.
            menus->AddMenuItem(ActionID(0), submenu, PMReal(kPanelsMenuPosition));
            menus->AddMenuItem(listed[static_cast<size_t>(j)], PanelsMenuPathWithoutColon(cleaned),
                               PMReal(kPanelsMenuPosition));
        }
    }
}

void TBUIPanelUtilities::InstallPanelsMenu()
{
    InterfacePtr<IMenuManager> menus(PanelsQueryMenuManager());
    if (!menus) return;
    // The plug-in's actions are added as it runs: the fixed entries' own, handled by the
    // main action component, the first time the submenu is made.
    if (InterfacePtr<IActionManager> actions(PanelsQueryActionManager());
        actions && !actions->IsValidAction(kTBUIPanelsMenuFirstActionID)) {
        const PMString area("Tabrova Zodi", PMString::kDontTranslateDuringCall);
        actions->AddAction(kTBUIPanelsMenuFirstActionID, PMString("0x53500kTBPanelsMenuFirstEntryKey"),
                           kTBUIActionComponentBoss, area, kCustomEnabling);
        actions->AddAction(kTBUIPanelsMenuLastActionID, PMString("0x53500kTBCloseAllDataSourcesKey"),
                           kTBUIActionComponentBoss, area, kCustomEnabling);
        actions->AddAction(kTBUIPanelsMenuSeparatorActionID, PMString("-", PMString::kDontTranslateDuringCall));
    }
    // The submenu is taken out before its fixed entries are added, so a repeated call does not
    // list them twice.
    const PMString path = PanelsMenuPath(PMString(), false);
    menus->RemoveMenu(path, kFalse);
    menus->AddMenuItem(kTBUIPanelsMenuFirstActionID, path, PMReal(600.0));
    // Positions order the submenu: the first entry and the panels at 600, the separator at 899 and
    // this entry at 900, so panels added later still land above the separator.
    menus->AddMenuItem(kTBUIPanelsMenuLastActionID, PanelsMenuPathWithoutColon(PMString()), PMReal(900.0));
    PMString separator = path;
    separator.Append("-");
    menus->AddMenuItem(kTBUIPanelsMenuSeparatorActionID, separator, PMReal(899.0));
    // The panels' popup menu, shown from each panel's flyout, with its saved subsets.
    TBUIDynamicFilterMenu::InstallMenu();
}

// Searches depth first, testing each child before what lies inside it; the panel passed in is not
// tested itself. The widget is returned without an added reference, so the caller must not release
// it.
IControlView* TBUIPanelUtilities::FindWidgetWithInterface(IControlView* panel, const PMIID& iid) const
{
    InterfacePtr<IPanelControlData> children(panel, IID_IPANELCONTROLDATA);
    if (!children) return nullptr;
    for (int32 i = 0; i < children->Length(); ++i) {
        IControlView* child = children->GetWidget(i);
        if (!child) continue;
        if (InterfacePtr<IPMUnknown> offered(child, iid); offered) return child;
        if (IControlView* inside = FindWidgetWithInterface(child, iid)) return inside;
    }
    return nullptr;
}

// Takes the nearest enclosing widget that holds others and returns its first visible child, which
// need not be the widget passed in.
IControlView* TBUIPanelUtilities::QueryPanelOfWidget(IControlView* widget) const
{
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    InterfacePtr<IPanelControlData> holder(
        parent ? static_cast<IPanelControlData*>(parent->QueryParentFor(IID_IPANELCONTROLDATA)) : nullptr);
    if (!holder) return nullptr;
    for (int32 i = 0; i < holder->Length(); ++i) {
        IControlView* child = holder->GetWidget(i);
        if (child && child->IsVisible()) {
            // GetWidget's pointer is not owned here, so a reference is added for the caller to
            // release.
            child->AddRef();
            return child;
        }
    }
    return nullptr;
}

IControlView* TBUIPanelUtilities::FindVisibleWidgetWithInterface(IControlView* root, const PMIID& iid) const
{
    if (!root) return nullptr;
    // Being hidden rules out only the widget itself. Its children are still searched, so a visible
    // widget inside a hidden holder can be found; as in FindWidgetWithInterface, no reference is
    // added.
    if (root->IsVisible()) {
        if (InterfacePtr<IPMUnknown> offered(root, iid); offered) return root;
    }
    InterfacePtr<IPanelControlData> children(root, IID_IPANELCONTROLDATA);
    if (!children) return nullptr;
    for (int32 i = 0; i < children->Length(); ++i)
        if (IControlView* hit = FindVisibleWidgetWithInterface(children->GetWidget(i), iid)) return hit;
    return nullptr;
}

bool16 TBUIPanelUtilities::DumpPanelsAndProjects()
{
    InterfacePtr<IPanelMgr> panels(QueryPanelManager());
    return TBUIPanelReport::Write(panels.get());
}

// Gives 0 without Shift, 1 for Shift and 2 for Shift with Option or Alt; Option or Alt alone still
// gives 0.
int32 TBUIPanelUtilities::GetModifierKeyState() const
{
    if (!IsShiftKeyPressed()) return 0;
    return IsOptionAltKeyPressed() ? 2 : 1;
}

bool16 TBUIPanelUtilities::GetActiveView(UIDRef& view) const
{
    InterfacePtr<IPanelMgr> panels(QueryPanelManager());
    InterfacePtr<IWorkspace> workspace(PanelsQueryWorkspace());
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    if (!panels || !views) return kFalse;
    // A sole view is the answer even when its panel is hidden or missing.
    if (views->Length() == 1) {
        view = views->GetByIndex(0);
        return kTrue;
    }
    for (int32 i = 0; i < views->Length(); ++i) {
        const UIDRef candidate = views->GetByIndex(i);
        InterfacePtr<ITBDSVUtils> utils(candidate, IID_ITBDSVUTILS);
        InterfacePtr<ITBTableController> table(utils ? utils->QueryTableController() : nullptr);
        // With several views, the first in list order that has selected rows wins, ahead of the
        // panel last activated.
        if (table && table->CountSelectedRows() > 0) {
            view = candidate;
            return kTrue;
        }
    }
    return GetFrontDSVUIDRef(view);
}

// Picks the view whose shown panel has the highest activation stamp. `view` is written only when a
// candidate qualifies, so it keeps its old value on kFalse.
bool16 TBUIPanelUtilities::GetFrontDSVUIDRef(UIDRef& view) const
{
    InterfacePtr<IPanelMgr> panels(QueryPanelManager());
    InterfacePtr<IWorkspace> workspace(PanelsQueryWorkspace());
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    if (!panels || !views) return kFalse;
    bool chosen = false;
    uint64 latest = 0;
    for (int32 i = 0; i < views->Length(); ++i) {
        const UIDRef candidate = views->GetByIndex(i);
        ActionID action;
        WidgetID widget;
        InterfacePtr<ITBDSVUtils> utils(candidate, IID_ITBDSVUTILS);
        InterfacePtr<ITBTableController> model(utils ? utils->QueryTableController() : nullptr);
        const PMString name = PanelsViewName(candidate);
        if (!model || name.IsEmpty() || !FindPanelOfView(candidate, action, widget)) continue;
        UID uid = kInvalidUID;
        if (!FindPanelByName(name, nullptr, nullptr, &uid) || uid == kInvalidUID) continue;
        IControlView* panel = panels->GetPanelFromWidgetID(widget);
        InterfacePtr<IPanelControlData> widgets(panel, IID_IPANELCONTROLDATA);
        IControlView* tableWidget = widgets ? widgets->FindWidget(ITBUITableController::kTableWidgetID) : nullptr;
        // A panel not shown never wins on its stamp.
        if (!tableWidget || !tableWidget->IsVisible() || !panels->IsPanelWithWidgetIDShown(widget)) continue;
        InterfacePtr<ITBUITableController> control(tableWidget, IID_ITBUITABLECONTROLLER);
        if (!control) break;
        const uint64 stamp = control->GetActivationStamp();
        // The flag lets the first candidate in even with a stamp of 0. On a tie the earlier view
        // stays: stamps 4, 9 and 9 choose the second.
        if (!chosen || stamp > latest) {
            chosen = true;
            latest = stamp;
            view = candidate;
        }
    }
    return chosen ? kTrue : kFalse;
}

void TBUIPanelUtilities::OpenSuppressedUIFile(ITBProject* project)
{
    InterfacePtr<ITBProjectUtils> projectUtils(project, IID_ITBPROJECTUTILS);
    if (!projectUtils) return;
    ServiceRegistry& registry = ServiceRegistry::Get();
    // The site's own file of a data source comes first; without one the workspace's applies.
    IDFile file;
    // Any answer but 1 means that the project supplied no file of its own.
    if (projectUtils->GetSuppressedUIFile(file) != 1) {
        Utils<ITBFileUtils> files;
        if (!files) return;
        file = files->GetDefaultSuppressedUIFile();
    }
    InterfacePtr<IK2ServiceProvider> provider;
    // The loop ends as soon as the provider is set; other services of this kind are told apart by
    // their boss class.
    for (int32 i = 0; i < registry.GetServiceProviderCount(kSuppressedUIService) && !provider; ++i) {
        InterfacePtr<IK2ServiceProvider> candidate(registry.QueryNthServiceProvider(kSuppressedUIService, i));
        if (candidate && GetClass(candidate) == kTBUISuppressedUIBoss) provider = candidate;
    }
    InterfacePtr<ISuppressedUI> suppressed(provider, IID_ISUPPRESSEDUI);
    if (!suppressed) return;
    if (InterfacePtr<IBoolData> flag(provider, IID_IBOOLDATA); flag) flag->Set(kFalse);
    InterfacePtr<IFileData> location(provider, IID_IFILEDATA);
    if (!location) return;
    // ReloadSuppressedUI takes no file, so the location has to be set on the same provider before
    // it is called.
    location->Set(file);
    suppressed->ReloadSuppressedUI();
}

bool16 TBUIPanelUtilities::GetSessionPanelFlag() const
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IBoolData> flag(session, IID_ITBUISESSIONPANELFLAG);
    // The answer is also kFalse when the session does not offer the flag.
    return flag ? flag->Get() : kFalse;
}
