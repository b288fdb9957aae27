/*
 * Keeps the palette in step with the document selection and writes an edited command back into the
 * selected marker. RefreshFromSelection fills the widgets from the marker, UpdatePreview runs the
 * command in the box on the marker's record, and ApplyCommand stores the command and, for the
 * update widget, goes on to update the document. Each of them reads the marker again, so the text
 * in the command box is what passes from one to the next. For that reason a refresh has to come
 * before a preview whenever the selection has moved.
 */
#include "TBUIComputedFieldPanelObserver.h"

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBSelectionSuite.h"
#include "ITBTextUtils.h"
#include "ITBUIPanelUtilities.h"
#include "ITBUIUtils.h"
#include "ITBUtils.h"
#include "TBRuleFieldData.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "base/UID.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/IWorkspace.h"
#include "text/TextRange.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/ITextControlData.h"
#include "ui/ITriStateControlData.h"

REGISTER_IMPLEMENTATION(TBUIComputedFieldPanelObserver, kTBUIComputedFieldPanelObserverImpl)

namespace {

constexpr WidgetID kComputedFieldCommand{0x146c83};
constexpr WidgetID kComputedFieldUpdate{0x146c84};
// Enabled and disabled together with the command box; no observer is attached to it here.
constexpr WidgetID kComputedFieldCompanion{0x146c62};
constexpr WidgetID kComputedFieldProject{0x146c85};
constexpr WidgetID kComputedFieldRecord{0x146c86};
constexpr WidgetID kComputedFieldName{0x146c87};
constexpr WidgetID kComputedFieldResult{0x146c89};
constexpr WidgetID kComputedFieldProjectButton{0x146c8a};
constexpr WidgetID kComputedFieldRecordButton{0x146c8b};
constexpr WidgetID kComputedFieldFieldButton{0x146c8c};

// What the selection's marker says, read fresh each time: nothing is kept between calls.
struct ComputedFieldMarker {
    // True only when the suite delivered the data. A suite can report that it can read and then
    // fail, in which case ReadComputedFieldMarker still returns true and this stays false, so
    // callers that need the data test both.
    bool fRead = false;
    TBRuleFieldData fData;
    PMString fProject;
    PMString fRecord;
    PMString fField;
    InDesign::TextRange fRange;
};

// The suite comes with a reference, by the convention for Query methods; each caller gives it to
// an InterfacePtr, which releases it.
ITBSelectionSuite* QueryComputedFieldSuite()
{
    Utils<ITBTextUtils> text;
    return text ? text->QueryOvtarSelectionSuite() : nullptr;
}

// False when the suite cannot read marker data at the selection.
bool ReadComputedFieldMarker(ITBSelectionSuite* suite, ComputedFieldMarker& marker)
{
    if (!suite || !suite->CanGetFieldData()) return false;
    marker.fRead =
        suite->GetFieldData(marker.fData, marker.fProject, marker.fRecord, marker.fField, marker.fRange) == kSuccess;
    return true;
}

// Works on a copy, so the marker keeps its name exactly as it was read.
PMString ComputedFieldTrimmed(const PMString& text)
{
    PMString trimmed(text);
    trimmed.StripWhiteSpace(PMString::kLeadingAndTrailingWhiteSpace);
    return trimmed;
}

// The open (or stored) data source of the marker, its record and field; a record or field
// not found as named is looked for again without its surrounding white space.
bool ResolveComputedField(const ComputedFieldMarker& marker, InterfacePtr<ITBProject>& project, ITBRecord*& record,
                          ITBField*& field)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> projects(workspace, IID_ITBPROJECTMANAGER);
    if (!projects) return false;
    // Only the project is held by a counted pointer. The record and the field are plain pointers
    // reached through it, so the caller keeps the project for as long as it uses them.
    project.reset(projects->QueryProjectByName(marker.fProject, 1));
    if (!project) return false;
    record = project->FindRecord(marker.fRecord);
    // The exact name goes first, so a record whose name really has outer blanks is still reached:
    // " Price " is looked for as "Price" only after " Price " was not found. The field below
    // follows the same order.
    if (!record) record = project->FindRecord(ComputedFieldTrimmed(marker.fRecord));
    if (!record) return false;
    field = record->GetFieldByName(marker.fField);
    if (!field) field = record->GetFieldByName(ComputedFieldTrimmed(marker.fField));
    return field != nullptr;
}

}  // namespace

void TBUIComputedFieldPanelObserver::AutoAttach()
{
    ActiveSelectionObserver::AutoAttach();
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    if (!panel) return;
    if (InterfacePtr<ISubject> update(panel->FindWidget(kComputedFieldUpdate), IID_ISUBJECT); update)
        update->AttachObserver(this, IID_ITRISTATECONTROLDATA, GetAttachIID());
    if (InterfacePtr<ISubject> command(panel->FindWidget(kComputedFieldCommand), IID_ISUBJECT); command)
        command->AttachObserver(this, IID_ITEXTCONTROLDATA, GetAttachIID());
    // The selection may already be at a marker when the palette attaches, with no change to
    // announce it, so the widgets are filled here. The preview comes second because it runs the
    // text that the refresh puts in the command box.
    RefreshFromSelection();
    UpdatePreview();
}

void TBUIComputedFieldPanelObserver::AutoDetach()
{
    ActiveSelectionObserver::AutoDetach();
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    if (!panel) return;
    // Protocol and attach ID have to be the same as in AutoAttach, or the observer stays attached
    // to the widget.
    if (InterfacePtr<ISubject> update(panel->FindWidget(kComputedFieldUpdate), IID_ISUBJECT); update)
        update->DetachObserver(this, IID_ITRISTATECONTROLDATA, GetAttachIID());
    if (InterfacePtr<ISubject> command(panel->FindWidget(kComputedFieldCommand), IID_ISUBJECT); command)
        command->DetachObserver(this, IID_ITEXTCONTROLDATA, GetAttachIID());
}

void TBUIComputedFieldPanelObserver::Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy)
{
    // The base class turns selection messages into calls of HandleSelectionChanged, so it gets
    // each message before the two widgets are considered.
    ActiveSelectionObserver::Update(message, subject, protocol, changedBy);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    if (!utils || !view) return;
    if (view->GetWidgetID() == kComputedFieldCommand && protocol == IID_ITEXTCONTROLDATA) {
        ApplyCommand(false);
    } else if (view->GetWidgetID() == kComputedFieldUpdate && protocol == IID_ITRISTATECONTROLDATA) {
        InterfacePtr<ITriStateControlData> state(subject, IID_ITRISTATECONTROLDATA);
        // Only the change to selected counts; when the widget falls back to unselected, the
        // document is not updated a second time.
        if (state && state->GetState() == ITriStateControlData::kSelected) ApplyCommand(true);
    }
}

void TBUIComputedFieldPanelObserver::HandleSelectionChanged(const SelectionMessage*)
{
    // The result follows the marker the selection moves to, not the one it left.
    RefreshFromSelection();
    UpdatePreview();
}

void TBUIComputedFieldPanelObserver::RefreshFromSelection()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    InterfacePtr<ITBSelectionSuite> suite(QueryComputedFieldSuite());
    ComputedFieldMarker marker;
    bool present = ReadComputedFieldMarker(suite, marker);
    PMString command = marker.fRead ? TBUIUntranslated(PMString(marker.fData.GetCommand())) : PMString();
    // Reading and writing are judged apart. At a marker that can be read but not written, the
    // names stay visible and their buttons enabled, while the command is shown empty and its box
    // is disabled.
    bool rewritable = suite && suite->CanSetFieldData();
    if (!rewritable) command.clear();
    // Without a field name there is nothing to compute, so both flags fall. This also covers a
    // missing suite, since the marker then still has its empty names.
    if (marker.fField.IsEmpty()) present = rewritable = false;
    if (!present) utils->SetUntranslatedText(kComputedFieldResult, PMString(), kTrue);

    utils->EnableWidget(kComputedFieldProjectButton, present && !marker.fProject.IsEmpty() ? kTrue : kFalse);
    utils->EnableWidget(kComputedFieldRecordButton, present && !marker.fRecord.IsEmpty() ? kTrue : kFalse);
    utils->EnableWidget(kComputedFieldFieldButton, present ? kTrue : kFalse);
    // The box's own notification stores nothing: the text equals the marker's command.
    utils->SetUntranslatedText(kComputedFieldCommand, TBUIUntranslated(command), kTrue);
    utils->SetUntranslatedText(kComputedFieldProject, TBUIUntranslated(marker.fProject), kTrue);
    utils->SetUntranslatedText(kComputedFieldRecord, TBUIUntranslated(marker.fRecord), kTrue);
    utils->SetUntranslatedText(kComputedFieldName, TBUIUntranslated(marker.fField), kTrue);
    for (const WidgetID& id : {kComputedFieldUpdate, kComputedFieldCompanion, kComputedFieldCommand})
        utils->EnableWidget(id, rewritable ? kTrue : kFalse);
}

void TBUIComputedFieldPanelObserver::UpdatePreview()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    PMString result;
    InterfacePtr<ITBSelectionSuite> suite(QueryComputedFieldSuite());
    ComputedFieldMarker marker;
    // The text in the box is run, not the command stored in the marker, so an edit can be tried
    // before ApplyCommand stores it.
    const PMString command = TBUIUntranslated(utils->GetText(kComputedFieldCommand));
    Utils<ITBUtils> model;
    InterfacePtr<ITBProject> project;
    ITBRecord* record = nullptr;
    ITBField* field = nullptr;
    // The marker has to be read first, as the later conditions look at what the reading filled in.
    // If any condition fails, the result stays empty and replaces the one shown before.
    if (ReadComputedFieldMarker(suite, marker) && marker.fRead && !command.IsEmpty() && model &&
        ResolveComputedField(marker, project, record, field)) {
        PMString error;
        PMString row;
        // On failure the error text is shown where the result would be. The field's own name is
        // passed instead of the marker's, which may carry the white space that
        // ResolveComputedField looked past.
        if (!model->ParseAndExecuteRecordOnlyCommands(marker.fRange, project, record, field->GetName(), command, result,
                                                      &error, row))
            result = error;
    }
    utils->SetUntranslatedText(kComputedFieldResult, TBUIUntranslated(result), kTrue);
}

void TBUIComputedFieldPanelObserver::ApplyCommand(bool updateDocument)
{
    // Comes before the checks below, so the result matches the text in the box even when the
    // marker cannot be written and the call ends early.
    UpdatePreview();
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<ITBSelectionSuite> suite(QueryComputedFieldSuite());
    if (!utils || !suite || !suite->CanSetFieldData()) return;
    ComputedFieldMarker marker;
    ReadComputedFieldMarker(suite, marker);
    // A marker that could not be read counts as having an empty command: an empty box then writes
    // nothing, while any typed text is a change.
    const PMString current = marker.fRead ? PMString(marker.fData.GetCommand()) : PMString();
    const PMString typed = TBUIUntranslated(utils->GetText(kComputedFieldCommand));
    // An unchanged text writes nothing: no undo step for it.
    if (typed != current) {
        // Only the command is replaced in the data just read; whatever else that data holds goes
        // back to the marker as it was.
        marker.fData.SetCommand(WideString(typed));
        suite->SetFieldData(marker.fData);
    }
    // An edit in the command box ends here. For the update widget the command is already stored by
    // now, so the document update runs after the marker has the new text.
    if (!updateDocument) return;

    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> projects(workspace, IID_ITBPROJECTMANAGER);
    InterfacePtr<ITBProject> project(projects ? projects->QueryProjectByName(marker.fProject, 1) : nullptr);
    InterfacePtr<ITBProjectUtils> projectUtils(project, IID_ITBPROJECTUTILS);
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> document(layout ? layout->QueryFrontDocument() : nullptr);
    const UIDRef documentRef = ::GetUIDRef(document.get());
    Utils<ITBUIPanelUtilities> panels;
    if (!projectUtils || !document || !documentRef.GetDataBase() || !panels) return;
    // The modifier keys held at this moment choose how the pagination rules are applied: their
    // state is passed on directly as the enum value.
    const auto choice = static_cast<eApplyPaginationRulesPrefs>(panels->GetModifierKeyState());
    projectUtils->UpdateDocumentSelection(documentRef, choice, 0, 0, 0);
}
