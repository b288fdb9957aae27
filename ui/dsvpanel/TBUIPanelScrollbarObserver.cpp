/*
 * Passes the scroll bars' positions on to the table model and asks for a redraw only when there is
 * something to show. AutoAttach and AutoDetach both go through AttachBars, which links this
 * observer to each bar's subject or unlinks it. Update then compares the bars with the positions
 * held by the table controller, stores those that differ, and calls ViewScrolled at most once. The
 * controller's stored position is the only record of the last scroll, so an unchanged value ends
 * there.
 */
#include "TBUIPanelScrollbarObserver.h"

#include "ITBDSV.h"
#include "ITBPanelUtils.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "TBID.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/ICounterControlData.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/UIIDs.h"

REGISTER_IMPLEMENTATION(TBUIPanelScrollbarObserver, kTBUIPanelScrollbarObserverImpl)

namespace {

// TBUIPanelView finds the same two bars by these numbers, so a change here has to be made there as
// well.
constexpr WidgetID kScrollObserverVerticalID{0x8cc04};
constexpr WidgetID kScrollObserverHorizontalID{0x8cc05};

// The result carries a reference from QueryParentFor, which both callers hand to an InterfacePtr
// to release.
IPanelControlData* ScrollObserverQueryPanel(const IPMUnknown* table)
{
    InterfacePtr<IWidgetParent> parent(table, IID_IWIDGETPARENT);
    return parent ? static_cast<IPanelControlData*>(parent->QueryParentFor(IID_IPANELCONTROLDATA)) : nullptr;
}

// A bar that is missing or has no counter reads as 0, which Update then takes as a scroll position
// of 0.
int32 ScrollObserverValue(const IPanelControlData* panel, const WidgetID& id)
{
    IControlView* bar = panel->FindWidget(id);
    InterfacePtr<ICounterControlData> counter(bar, IID_ICOUNTERCONTROLDATA);
    return counter ? counter->GetValue() : 0;
}

}  // namespace

TBUIPanelScrollbarObserver::TBUIPanelScrollbarObserver(IPMUnknown* boss)
    : CObserver(boss, IID_ITBUIPANELSCROLLBAROBSERVER)
{
}

void TBUIPanelScrollbarObserver::AttachBars(bool attach)
{
    InterfacePtr<IPanelControlData> panel(ScrollObserverQueryPanel(this));
    if (!panel) return;
    for (WidgetID id : {kScrollObserverVerticalID, kScrollObserverHorizontalID}) {
        InterfacePtr<ISubject> subject(panel->FindWidget(id), IID_ISUBJECT);
        if (!subject) continue;
        // Asking first makes repeated attach or detach calls harmless: a bar is never observed
        // twice, nor detached when it was not attached.
        const bool attached = subject->IsAttached(this, IID_ICOUNTERCONTROLDATA, GetAttachIID());
        if (attach && !attached) subject->AttachObserver(this, IID_ICOUNTERCONTROLDATA, GetAttachIID());
        if (!attach && attached) subject->DetachObserver(this, IID_ICOUNTERCONTROLDATA, GetAttachIID());
    }
}

void TBUIPanelScrollbarObserver::AutoAttach()
{
    AttachBars(true);
}

void TBUIPanelScrollbarObserver::AutoDetach()
{
    AttachBars(false);
}

void TBUIPanelScrollbarObserver::Update(MessageID message, ISubject*, PMIID, void*)
{
    if (message != kValueChangedMessage) return;
    InterfacePtr<ITBPanelUtils> panelUtils(this, IID_ITBPANELUTILS);
    // Only a view that is found and says it is not loaded stops the scroll; without panel
    // utilities or a view the update goes on.
    if (panelUtils) {
        InterfacePtr<ITBDSV> view(panelUtils->GetDSVUIDRef(), IID_ITBDSV);
        if (view && !view->IsLoaded()) return;
    }
    InterfacePtr<IPanelControlData> panel(ScrollObserverQueryPanel(this));
    InterfacePtr<ITBTableControllerAccess> access(this, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
    InterfacePtr<ITBUITableController> control(this, IID_ITBUITABLECONTROLLER);
    if (!panel || !model || !control) return;
    const int32 vertical = ScrollObserverValue(panel.get(), kScrollObserverVerticalID);
    const int32 horizontal = ScrollObserverValue(panel.get(), kScrollObserverHorizontalID);
    bool changed = false;
    if (vertical != model->GetVScrollPosition()) {
        model->SetVScrollPosition(vertical);
        // With a cell height of 0 a vertical move is stored but asks for no redraw: going from 3
        // to 5 sets the position to 5 and leaves the flag false. A horizontal move below sets the
        // flag whatever the height.
        changed = model->GetCellHeight() != 0;
    }
    if (horizontal != model->GetHScrollPosition()) {
        model->SetHScrollPosition(horizontal);
        changed = true;
    }
    if (changed) control->ViewScrolled(nullptr, nullptr, nullptr);
}
