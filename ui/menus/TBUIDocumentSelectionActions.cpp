/*
 * Acts on the document selection, on the quick search box of the active data source panel, and on
 * all open data sources. The selection actions ask the active selection for a suite and do nothing
 * when it has none. FocusQuickSearch and SearchForSelectedText share FindQuickSearchBox, which
 * looks the box up again on each call, so no pointer to a widget is kept. CloseAllDataSources
 * works in a fixed order: projects, then the views still listed, then the panel menu.
 */
#include "TBUIDocumentSelectionActions.h"

#include "TBUIActionComponent.h"

#include "ITBDSVBossList.h"
#include "ITBDSVUtils.h"
#include "ITBGenericTagProcessorSuite.h"
#include "ITBProjectManager.h"
#include "ITBSelectionSuite.h"
#include "ITBTextUtils.h"
#include "ITBUIPanelMenuUtils.h"
#include "ITBUIPanelUtilities.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "session/ISubject.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "ui/IControlView.h"
#include "ui/IEditBoxSelection.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/ITextControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"

namespace {

constexpr WidgetID kDocumentSelectionQuickSearchID{0xe54b2};
// Past the end of any text the box holds: the whole text.
constexpr int32 kDocumentSelectionWholeText = 32767;

}  // namespace

bool TBUIDocumentSelectionActions::Perform(TBUIActionComponent& component, ActionID action)
{
    switch (action.Get()) {
        case 0x146c24:
            LockOrUnlockSelectedFields();
            return true;
        case 0x146c66:
            SelectRelated();
            return true;
        case 0x146c2c:
            FocusQuickSearch();
            return true;
        case 0x146c2d:
            SearchForSelectedText(component);
            return true;
        case 0x146c1e:
            CloseAllDataSources(component);
            return true;
        default:
            return false;
    }
}

void TBUIDocumentSelectionActions::LockOrUnlockSelectedFields()
{
    Utils<ISelectionUtils> selection;
    InterfacePtr<ITBGenericTagProcessorSuite> suite(
        selection ? selection->QueryActiveSuite<ITBGenericTagProcessorSuite>() : nullptr);
    if (!suite) return;
    // Locking is tried first: a selection that can be both locked and unlocked is locked, and
    // unlocking gets its turn only once CanLockFields says no.
    if (suite->CanLockFields())
        suite->LockUnlockFields(kTrue);
    else if (suite->CanUnLockFields())
        suite->LockUnlockFields(kFalse);
}

void TBUIDocumentSelectionActions::SelectRelated()
{
    Utils<ISelectionUtils> selection;
    if (InterfacePtr<ITBSelectionSuite> suite(selection ? selection->QueryActiveSuite<ITBSelectionSuite>() : nullptr);
        suite)
        suite->SelectRelated();
}

IControlView* TBUIDocumentSelectionActions::FindQuickSearchBox()
{
    Utils<ITBUIPanelUtilities> panels;
    InterfacePtr<IPanelMgr> manager(panels ? panels->QueryPanelManager() : nullptr);
    if (!manager) return nullptr;
    UIDRef view;
    ActionID action;
    WidgetID widget;
    // The box is reached in steps: the active view, the widget ID of the panel showing it, the
    // panel itself, then the child widget. A miss at any step gives nil, which both callers take
    // as a reason to stop.
    if (!panels->GetActiveView(view) || !panels->FindPanelOfView(view, action, widget)) return nullptr;
    InterfacePtr<IPanelControlData> children(manager->GetPanelFromWidgetID(widget), IID_IPANELCONTROLDATA);
    return children ? children->FindWidget(kDocumentSelectionQuickSearchID, 9999) : nullptr;
}

void TBUIDocumentSelectionActions::FocusQuickSearch()
{
    IControlView* box = FindQuickSearchBox();
    if (!box) return;
    InterfacePtr<IWidgetParent> parent(box, IID_IWIDGETPARENT);
    InterfacePtr<IWindow> window(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr);
    // Focus is set first and the text selected after it, so that typing replaces the old search.
    if (window) window->SetKeyFocus(box);
    if (InterfacePtr<IEditBoxSelection> selection(box, IID_IEDITBOXSELECTION); selection)
        selection->SetSelection(0, kDocumentSelectionWholeText);
}

void TBUIDocumentSelectionActions::SearchForSelectedText(TBUIActionComponent& component)
{
    Utils<ISelectionUtils> selection;
    InterfacePtr<ITBSelectionSuite> suite(selection ? selection->QueryActiveSuite<ITBSelectionSuite>() : nullptr);
    if (!suite) return;
    IControlView* box = FindQuickSearchBox();
    // A nil box gives a nil text here, so the one test below covers both.
    InterfacePtr<ITextControlData> text(box, IID_ITEXTCONTROLDATA);
    if (!text) return;
    PMString selected;
    // The selected text is read before the box is touched, so a failed read leaves the old search
    // as it was.
    if (suite->GetSelectedText(selected, nullptr) != kSuccess) return;
    if (Utils<ITBTextUtils> utils; utils) utils->CleanContent(selected);
    text->SetString(TBUIUntranslated(selected), kTrue, kTrue, kTrue);
    // The panel's quick search listens on the box for this and runs the search.
    if (InterfacePtr<ISubject> subject(box, IID_ISUBJECT); subject)
        subject->Change(MessageID(0), IID_ITBUIEDITBOXCHANGE, &component);
}

void TBUIDocumentSelectionActions::CloseAllDataSources(const TBUIActionComponent& component)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> manager(workspace, IID_ITBPROJECTMANAGER);
    if (!manager) return;
    // The projects are closed first; the loop below then forces shut the views still in the
    // workspace's list.
    manager->CloseAllOpenProjects();
    InterfacePtr<ITBDSVBossList> views(workspace, IID_ITBDSVBOSSLIST);
    // Without the view list the method stops here, and the menu is left as it is.
    if (!views) return;
    // From the last: a view closed leaves those before it where they were.
    for (int32 i = views->Length() - 1; i >= 0; --i)
        if (InterfacePtr<ITBDSVUtils> utils(views->GetByIndex(i), IID_ITBDSVUTILS); utils) utils->ForceClose();
    // The menu utilities are an interface of the component itself, which is why it is passed in.
    InterfacePtr<ITBUIPanelMenuUtils> panelMenu(&component, IID_ITBUIPANELMENUUTILS);
    if (!panelMenu) return;
    // A panel's action ID is its widget ID.
    panelMenu->RemoveDynamicActions(ActionID(kTBUIFirstPanelWidgetID.Get()), ActionID(kTBUILastPanelWidgetID.Get()));
    // The panel entries have just been removed over the whole ID range, so the menu is installed
    // again after that, not before.
    if (Utils<ITBUIPanelUtilities> panels; panels) panels->InstallPanelsMenu();
}
