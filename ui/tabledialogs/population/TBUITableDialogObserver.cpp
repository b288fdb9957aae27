/*
 * Keeps the table dialog's dependent widgets in step with the working population data while the
 * user edits. AutoAttach subscribes to the widgets in one table. For a change in one of them,
 * Update normally has the controller collect all fields into the working copy, then enables, shows
 * or fills other widgets from that copy or from the widget's own state. Collection has to come
 * before the reads, because the width and source choices are taken from the data and not from the
 * buttons. ShowSourceXML collects for itself, builds the XML through the view's product group
 * wrapper and opens it in the browser.
 */
#include "TBUITableDialogObserver.h"

#include "ITBDSV.h"
#include "ITBDSVUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBTablePopulationData.h"
#include "ITBUIDialogs.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUITableDialogController.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IDialogController.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUITableDialogObserver, kTBUITableDialogObserverImpl)

namespace {

// A widget and the interface whose changes are observed on it; attaching and detaching must use
// the same pair.
struct TableDlgObsWatched {
    uint32 fWidget;
    PMIID fProtocol;
};

// Update also uses this table as its filter, so a widget needs a row here as well as a case there
// before it has any effect.
constexpr TableDlgObsWatched kTableDlgObsWatched[] = {
    {0x146c3c, IID_ISTRINGLISTCONTROLDATA}, {0x146c5d, IID_ISTRINGLISTCONTROLDATA},
    {0x146ce6, IID_ISTRINGLISTCONTROLDATA}, {0x146c50, IID_ISTRINGLISTCONTROLDATA},
    {0x146c4d, IID_ITEXTCONTROLDATA},       {0x146c4a, IID_IBOOLEANCONTROLDATA},
    {0x146c4b, IID_IBOOLEANCONTROLDATA},    {0x146c47, IID_ITRISTATECONTROLDATA},
    {0x146c48, IID_ITRISTATECONTROLDATA},   {0x146c4e, IID_ITRISTATECONTROLDATA},
    {0x146c59, IID_ITRISTATECONTROLDATA},   {0x146c5a, IID_ITRISTATECONTROLDATA},
    {0xa42d1, IID_ITRISTATECONTROLDATA},
};

// Null when the boss has no controller or one of another class, so callers test it. The pointer
// carries no reference of its own: use it within the call and don't release it.
TBUITableDialogController* TableDlgObsController(IPMUnknown* boss)
{
    InterfacePtr<IDialogController> controller(boss, IID_IDIALOGCONTROLLER);
    return dynamic_cast<TBUITableDialogController*>(controller.get());
}

}  // namespace

void TBUITableDialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    for (const TableDlgObsWatched& watched : kTableDlgObsWatched)
        AttachToWidget(WidgetID(watched.fWidget), watched.fProtocol, panel);
}

void TBUITableDialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    // Walks the same table as AutoAttach, so each attachment made there is undone here.
    for (const TableDlgObsWatched& watched : kTableDlgObsWatched)
        DetachFromWidget(WidgetID(watched.fWidget), watched.fProtocol, panel);
}

void TBUITableDialogObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    TBUITableDialogController* controller = TableDlgObsController(this);
    if (!view || !utils || !controller) return;
    const uint32 id = view->GetWidgetID().Get();
    // The base class may report other widgets of the dialog too; those must not start a
    // collection.
    bool watched = false;
    for (const TableDlgObsWatched& each : kTableDlgObsWatched) watched = watched || each.fWidget == id;
    if (!watched) return;
    // A button can report other state changes as well; just the change to true counts as a press,
    // so one press opens one dialog or one browser page.
    const bool clicked = protocol == IID_IBOOLEANCONTROLDATA && message == kTrueStateMessage;
    // A click's collection is ShowSourceXML's own first step.
    if (id != 0x146c4a) controller->CollectDialogFields();
    // The controller hands over a reference, which the InterfacePtr releases on leaving.
    InterfacePtr<ITBTablePopulationData> data(controller->QueryWorkingCopy());
    if (!data) return;
    switch (id) {
        case 0x146c3c:
            // An index outside 0 to 3, as when nothing is selected, leaves the panels as they are.
            if (const int32 kind = utils->GetSelectedIndex(WidgetID(id)); kind >= 0 && kind <= 3)
                TBUITableDialogController::ShowKindPanel(utils, kind);
            break;
        case 0x146c59:
        case 0x146c5a: {
            // Either button of the pair leads here, so the mode is read from the collected
            // settings: fixed width turns both boxes off, otherwise both are on.
            const bool16 range = !data->GetTableSettings().fFixedWidth;
            utils->EnableWidget(WidgetID(0x146c4c), range);
            utils->EnableWidget(WidgetID(0xe543d), range);
            break;
        }
        case 0x146c47:
        case 0x146c48:
        case 0x146c4e: {
            // Source type 1 enables just the first box, 2 enables the other two, and another value
            // disables all three.
            const int32 source = data->GetHTMLTableSettings().fSourceType;
            utils->EnableWidget(WidgetID(0x146c40), source == 1);
            utils->EnableWidget(WidgetID(0x146c4f), source == 2);
            utils->EnableWidget(WidgetID(0x146c50), source == 2);
            break;
        }
        case 0x146ce6:
            ShowStrategyWidgets(utils->GetSelectedIndex(WidgetID(id)));
            break;
        case 0xa42d1:
            // Follows the check box directly; the range takes in four IDs, 0xa42d2 to 0xa42d5.
            utils->EnableWidgetRange(WidgetID(0xa42d2), WidgetID(0xa42d5), utils->IsChecked(WidgetID(id)));
            break;
        case 0x146c4b:
            if (!clicked) break;
            if (Utils<ITBUIDialogs> dialogs; dialogs) {
                InterfacePtr<IControlView> panel(this, IID_ICONTROLVIEW);
                dialogs->EditTableXSL(panel.get());
            }
            // Filled again from the working copy once the call returns, so that a template changed
            // there shows in the box.
            utils->SetUntranslatedText(WidgetID(0x146c45), data->GetHTMLTableSettings().fXSL, kFalse);
            break;
        case 0x146c4a:
            if (clicked) ShowSourceXML();
            break;
        default:
            break;
    }
}

void TBUITableDialogObserver::ShowStrategyWidgets(int32 entry)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (utils && entry >= 0 && entry <= 3) TBUITableDialogController::ShowStrategy(utils, entry);
}

void TBUITableDialogObserver::ShowSourceXML()
{
    TBUITableDialogController* controller = TableDlgObsController(this);
    if (!controller) return;
    // Without this the XML would be built from settings older than what the dialog shows.
    controller->CollectDialogFields();
    InterfacePtr<ITBTablePopulationData> data(controller->QueryWorkingCopy());
    InterfacePtr<IUIDData> reference(this, IID_IUIDDATA);
    const UIDRef view = reference ? reference->Get() : UIDRef();
    // A default UIDRef has no database, and the queries below need a real view.
    if (!data || !view.GetDataBase()) return;
    InterfacePtr<ITBDSV> dsv(view, IID_ITBDSV);
    InterfacePtr<ITBDSVUtils> dsvUtils(view, IID_ITBDSVUTILS);
    if (!dsv || !dsvUtils) return;
    InterfacePtr<ITBProductGroupWrapper> wrapper(dsvUtils->QueryProductGroupWrapper(0));
    PMString xml, message;
    // A nonzero result ends here without opening the browser; the user gets an alert if there is a
    // message to show.
    if (data->GetSourceXML(wrapper.get(), xml, message) != 0) {
        if (!message.IsEmpty()) {
            // The message is finished text and must not be looked up as a translation key.
            message.SetTranslatable(kFalse);
            CAlert::ErrorAlert(message);
        }
        return;
    }
    data->ShowInBrowser(PMString("source.xml", PMString::kDontTranslateDuringCall), xml);
}
