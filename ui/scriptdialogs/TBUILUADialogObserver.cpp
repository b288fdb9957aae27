/*
 * Reacts to the buttons of the Lua dialog and shows a table preview of the script. Attaching
 * subscribes to the buttons and makes a first, silent preview; a press then arrives in Update,
 * which either stores the script and refreshes the preview or asks for the command report. The
 * preview works from the field definition, not from the text box, so ApplyScriptFromEditor has to
 * store before it refreshes. What the dialog's data lacks is filled in with temporary placeholder
 * objects.
 */
#include "TBUILUADialogObserver.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBReports.h"
#include "ITBTableController.h"
#include "ITBTablePopulationData.h"
#include "ITBTableComponent.h"
#include "ITBTabularData.h"
#include "ITBUIFieldFormatDlgData.h"
#include "ITBUITableController.h"
#include "ITBUIUtils.h"
#include "TBRefCountedPtr.h"
#include "TBUIID.h"
#include "TBUILUADialogController.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISubject.h"
#include "ui/IBooleanControlData.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/ITriStateControlData.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUILUADialogObserver, kTBUILUADialogObserverImpl)

namespace {

constexpr WidgetID kLUADialogScript{0x146c45};
constexpr WidgetID kLUADialogApply{0x146c4b};
constexpr WidgetID kLUADialogReference{0x146c60};
constexpr WidgetID kLUADialogNothing{0x146c62};
constexpr WidgetID kLUADialogDocumentation{0x146c93};
constexpr WidgetID kLUADialogPreview{0x8cc02};
// AutoAttach and AutoDetach both walk this list, so a tri-state button added here is attached and
// detached alike.
constexpr WidgetID kLUADialogTriStateButtons[] = {kLUADialogNothing, kLUADialogReference, kLUADialogDocumentation};

}  // namespace

void TBUILUADialogObserver::AutoAttach()
{
    CDialogObserver::AutoAttach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    AttachToWidget(kLUADialogApply, IID_IBOOLEANCONTROLDATA, panel);
    for (const WidgetID& button : kLUADialogTriStateButtons) AttachToWidget(button, IID_ITRISTATECONTROLDATA, panel);
    // On opening, kFalse keeps a failing script quiet: there is no alert and no forced redraw.
    RefreshTablePreview(kFalse);
}

void TBUILUADialogObserver::AutoDetach()
{
    CDialogObserver::AutoDetach();
    IPanelControlData* panel = GetOwnPanel();
    if (!panel) return;
    DetachFromWidget(kLUADialogApply, IID_IBOOLEANCONTROLDATA, panel);
    for (const WidgetID& button : kLUADialogTriStateButtons) DetachFromWidget(button, IID_ITRISTATECONTROLDATA, panel);
}

void TBUILUADialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy)
{
    CDialogObserver::Update(change, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    if (!view) return;
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBTablePopulationData> population(this, IID_ITBTABLEPOPULATIONDATA);
    // Only a change to the true state counts as a press, so a button going back to its off state
    // does nothing.
    if (!utils || !population || change != kTrueStateMessage) return;
    const WidgetID id = view->GetWidgetID();
    if (id == kLUADialogApply) {
        ApplyScriptFromEditor();
    } else if (id == kLUADialogReference || id == kLUADialogDocumentation) {
        if (Utils<ITBReports> reports; reports) reports->ReportLUACommands();
    }
}

void TBUILUADialogObserver::ApplyScriptFromEditor()
{
    ITBUIFieldFormatDlgData* data = TBUILUADialogController::GetFieldFormatData(this);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    ITBFieldDefinition* definition = data ? data->GetFieldDefinition() : nullptr;
    if (utils && definition) {
        PMString text = utils->GetTextWithStraightQuotes(kLUADialogScript);
        text.SetTranslatable(kFalse);
        definition->SetTabularLua(text);
    }
    // Called even if nothing was stored, as the refresh makes its own checks of the data.
    RefreshTablePreview(kTrue);
}

// Finds the preview's table and the dialog's data, fills gaps with placeholders, then builds a
// tabular component by one of two routes: from a fresh Lua run, or for other source types from the
// field's formatted content. A missing interface, factory object or project ends it early, before
// a component is built.
void TBUILUADialogObserver::RefreshTablePreview(bool16 redrawNow)
{
    ITBUIFieldFormatDlgData* data = TBUILUADialogController::GetFieldFormatData(this);
    IPanelControlData* panel = GetOwnPanel();
    IControlView* preview = panel ? panel->FindWidget(kLUADialogPreview, 9999) : nullptr;
    InterfacePtr<ITBTableController> table(preview, IID_ITBTABLECONTROLLER);
    InterfacePtr<ITBUITableController> ui(preview, IID_ITBUITABLECONTROLLER);
    Utils<ITBClassFactory> factory;
    if (!data || !table || !ui || !factory) return;
    InterfacePtr<ITBProject> project(data->GetProject(), IID_ITBPROJECT);
    // Without a project there is nothing to run the script for: the preview stays.
    if (!project) return;
    ITBField* field = data->GetField();
    const WideString content(field ? field->GetFormattedContent() : PMString());

    // The factory's objects come without references.
    TBRefCountedPtr<ITBFieldDefinition> placeholderDefinition(factory->NewFieldDefinition(), kTrue);
    TBRefCountedPtr<ITBRecord> placeholderRecord(factory->NewRecord(), kTrue);
    TBRefCountedPtr<ITBField> placeholderField(factory->NewField(), kTrue);
    if (!placeholderDefinition || !placeholderRecord || !placeholderField) return;
    // The placeholder field may be handed on as the shown field, so it gets a definition first.
    placeholderField->SetFieldDefinition(placeholderDefinition.get());
    // Record, field and definition fall back separately: with a record but no field, the real
    // record is used beside the placeholder field. These are plain pointers, so the placeholder
    // holders above must outlive their use.
    ITBRecord* record = data->GetRecord() ? data->GetRecord() : placeholderRecord.get();
    ITBField* shownField = field ? field : placeholderField.get();
    ITBFieldDefinition* definition = data->GetFieldDefinition() ? data->GetFieldDefinition() : placeholderDefinition.get();

    // A failing script must not reach the table: its message goes instead of the table, and
    // only for the apply button (a dialog opened on a new, empty script has nothing to report
    // yet). A script that runs fills the table with what that one run made: it is the
    // user's, and runs once a refresh.
    if (definition->GetTabularSourceType() == ITBFieldDefinition::kTabularSourceLua) {
        TBRefCountedPtr<ITBTabularData> run(factory->NewTabularData(), kTrue);
        if (!run) return;
        PMString error;
        // Zero means success here. The run comes before the component is built, so a failure
        // returns before the table is handed to the factory.
        if (run->Initialize_LUA(project, record, definition, shownField, 1, error) != 0) {
            error.SetTranslatable(kFalse);
            if (redrawNow) CAlert::ErrorAlert(error);
            return;
        }
        // The Query call returns an object that already carries a reference, so kFalse takes it
        // over without adding another; the New calls above need kTrue.
        TBRefCountedPtr<ITBTableComponent> component(factory->QueryNewTabularComponent(table, record, shownField,
                                                                                        run.get()),
                                                     kFalse);
        if (redrawNow) ui->ForceRedraw(nullptr, kTrue);
        return;
    }
    // The table's rows hold the component; this reference is ours.
    TBRefCountedPtr<ITBTableComponent> component(
        factory->QueryNewTabularComponent(table, project, record, shownField, definition, content, 1), kFalse);
    if (redrawNow) ui->ForceRedraw(nullptr, kTrue);
}
