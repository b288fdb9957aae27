// The observers that keep a table, or the data source panel's hierarchy browser, in step
// with the scroll bars beside it in its panel: attached while the widget shows, each value
// change of a bar moves the view and redraws it at once.

#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUIHierarchyData.h"
#include "ITBUITableController.h"
#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IObserver.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "ui/IPanelControlData.h"
#include "ui/IWidgetParent.h"
#include "ui/UIIDs.h"

namespace {

// The two tables of the tabular data dialog, with the vertical bar each scrolls by.
constexpr WidgetID kTabularDataFirstTable{0x146CA0};
constexpr WidgetID kTabularDataFirstBar{0x146CA1};
constexpr WidgetID kTabularDataSecondBar{0x146CA2};
// In this pair the bar's ID comes before the table's, the reverse of the first pair, so a bar
// cannot be found by adding one to its table's ID.
constexpr WidgetID kTabularDataSecondTable{0x146CA3};

// The reference comes from a query and belongs to the caller; each use here wraps it in an
// InterfacePtr. The cast relies on the interface ID asked for being that of IPanelControlData.
IPanelControlData* QueryEnclosingPanel(const IPMUnknown* boss)
{
    InterfacePtr<IWidgetParent> parent(boss, IID_IWIDGETPARENT);
    return parent ? static_cast<IPanelControlData*>(parent->QueryParentFor(IID_IPANELCONTROLDATA)) : nullptr;
}

// An ID of 0 stands for "no such bar" and gives nil without a search. All levels are searched
// because a bar may sit in a panel nested inside the enclosing one.
IControlView* FindBar(IPanelControlData* panel, uint32 id)
{
    return panel && id != 0 ? panel->FindWidget(WidgetID(id), IPanelControlData::kSearchAllLevels) : nullptr;
}

// A bar that is absent reads as 0, so a table without a horizontal bar is kept at horizontal
// position 0.
int32 BarValue(IPanelControlData* panel, uint32 id)
{
    InterfacePtr<ICounterControlData> counter(FindBar(panel, id), IID_ICOUNTERCONTROLDATA);
    return counter ? counter->GetValue() : 0;
}

// Asking IsAttached first makes both directions repeatable: attaching twice still leaves one
// connection, so a value change does not arrive twice, and detaching what was never attached does
// nothing. A nil bar has no subject and is passed over.
void Watch(IObserver* observer, IControlView* bar, bool attach)
{
    InterfacePtr<ISubject> subject(bar, IID_ISUBJECT);
    if (!subject) return;
    if (attach && !subject->IsAttached(observer, IID_ICOUNTERCONTROLDATA, IID_IOBSERVER))
        subject->AttachObserver(observer, IID_ICOUNTERCONTROLDATA, IID_IOBSERVER);
    else if (!attach && subject->IsAttached(observer, IID_ICOUNTERCONTROLDATA, IID_IOBSERVER))
        subject->DetachObserver(observer, IID_ICOUNTERCONTROLDATA, IID_IOBSERVER);
}

}  // namespace

// The scroll bars of a table control; the model keeps their widget IDs, the horizontal bar's
// in its event handler class slot and the vertical bar's in its control view class slot.
class TBUIGenericScrollbarObserver : public CObserver {
public:
    explicit TBUIGenericScrollbarObserver(IPMUnknown* boss) : CObserver(boss, IID_IOBSERVER) {}
    ~TBUIGenericScrollbarObserver() override = default;

    void AutoAttach() override { Follow(true); }
    void AutoDetach() override { Follow(false); }

    // The sender is ignored and both bars are read afresh, so one method serves either bar. If the
    // vertical bar goes from 3 to 5 and the horizontal one stays at 0, only the vertical position
    // is set. If both have changed, there is still a single redraw.
    void Update(MessageID message, ISubject*, PMIID, void*) override
    {
        if (message != kValueChangedMessage) return;
        InterfacePtr<IPanelControlData> panel(QueryEnclosingPanel(this));
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        InterfacePtr<ITBTableControllerAccess> access(this, IID_ITBTABLECONTROLLERACCESS);
        InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
        InterfacePtr<ITBUITableController> controller(this, IID_ITBUITABLECONTROLLER);
        if (!panel || !view || !model || !controller) return;
        // The model's class ID slots hold widget IDs here, hence the casts back to the type
        // FindBar expects.
        const int32 v = BarValue(panel, static_cast<uint32>(model->GetControlViewClassID()));
        const int32 h = BarValue(panel, static_cast<uint32>(model->GetEventHandlerClassID()));
        bool moved = false;
        if (v != model->GetVScrollPosition()) {
            moved = true;
            model->SetVScrollPosition(v);
        }
        if (h != model->GetHScrollPosition()) {
            moved = true;
            model->SetHScrollPosition(h);
        }
        // The quick path of a scroll: one immediate redraw.
        if (moved) controller->ViewScrolled(nullptr, nullptr, nullptr);
    }

private:
    // Attaches to or detaches from both bars along one path, so the two directions cannot drift
    // apart. Detaching finds the bars through the IDs in the model, which therefore must not
    // change while the observer is attached, or the old bar would keep it.
    void Follow(bool attach)
    {
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        InterfacePtr<IPanelControlData> panel(QueryEnclosingPanel(this));
        InterfacePtr<ITBTableControllerAccess> access(this, IID_ITBTABLECONTROLLERACCESS);
        InterfacePtr<ITBTableController> model(access ? access->QueryTableController() : nullptr);
        if (!view || !panel || !model) return;
        // The IDs are written only when attaching, and before the Watch calls, which read them
        // back from the model. Any other table keeps the IDs its model already has.
        if (attach) {
            const WidgetID id = view->GetWidgetID();
            // The two dialog tables have no horizontal bar: with 0 in that slot FindBar gives nil
            // and Watch does nothing for it.
            const int32 none = 0;
            if (id == kTabularDataFirstTable) {
                const int32 table = static_cast<int32>(kTabularDataFirstTable.Get());
                const int32 bar = static_cast<int32>(kTabularDataFirstBar.Get());
                model->SetClassIDs(table, none, bar);
            } else if (id == kTabularDataSecondTable) {
                const int32 table = static_cast<int32>(kTabularDataSecondTable.Get());
                const int32 bar = static_cast<int32>(kTabularDataSecondBar.Get());
                model->SetClassIDs(table, none, bar);
            }
        }
        Watch(this, FindBar(panel, static_cast<uint32>(model->GetControlViewClassID())), attach);
        Watch(this, FindBar(panel, static_cast<uint32>(model->GetEventHandlerClassID())), attach);
    }
};

// The one bar of the hierarchy browser: its value, negated, is the browser's offset.
class TBUIHierarchyBrowserScrollbarObserver : public CObserver {
public:
    explicit TBUIHierarchyBrowserScrollbarObserver(IPMUnknown* boss) : CObserver(boss, IID_IOBSERVER) {}
    ~TBUIHierarchyBrowserScrollbarObserver() override = default;

    void AutoAttach() override { Follow(true); }
    void AutoDetach() override { Follow(false); }

    // Unlike the table's observer, this one stores the offset on every value change without
    // comparing it with the old one, and a missing bar leaves the offset untouched instead of
    // setting it to 0.
    void Update(MessageID message, ISubject*, PMIID, void*) override
    {
        if (message != kValueChangedMessage) return;
        InterfacePtr<IPanelControlData> panel(QueryEnclosingPanel(this));
        InterfacePtr<ITBUIHierarchyDataAdaptor> adaptor(this, IID_ITBUIHIERARCHYDATAADAPTOR);
        InterfacePtr<ITBUIHierarchyData> data(this, IID_ITBUIHIERARCHYDATA);
        if (!panel || !adaptor || !data) return;
        IControlView* bar = FindBar(panel, adaptor->GetScrollBarWidgetID().Get());
        InterfacePtr<ISubject> subject(bar, IID_ISUBJECT);
        InterfacePtr<ICounterControlData> counter(bar, IID_ICOUNTERCONTROLDATA);
        if (!subject || !counter) return;
        // A bar value of 30 becomes an offset of -30. The offset must be set before the redraw,
        // which draws from it.
        data->SetHorizontalOffset(-counter->GetValue());
        data->Redraw(0);
    }

private:
    // The bar's ID comes from the adaptor on the same boss, not from a table model. It is asked
    // for again on detaching and has to be the same one then, or the bar keeps its observer.
    void Follow(bool attach)
    {
        InterfacePtr<IPanelControlData> panel(QueryEnclosingPanel(this));
        InterfacePtr<ITBUIHierarchyDataAdaptor> adaptor(this, IID_ITBUIHIERARCHYDATAADAPTOR);
        if (!panel || !adaptor) return;
        Watch(this, FindBar(panel, adaptor->GetScrollBarWidgetID().Get()), attach);
    }
};

REGISTER_IMPLEMENTATION(TBUIGenericScrollbarObserver, kTBUIGenericScrollbarObserverImpl)
REGISTER_IMPLEMENTATION(TBUIHierarchyBrowserScrollbarObserver, kTBUIHierarchyBrowserScrollbarObserverImpl)
