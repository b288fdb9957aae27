/*
 * Moves the matrix definition between the selected table's script label and the dialog's widgets,
 * and shows it in the document as a preview that can be undone. Load fills the shared definition
 * from the label, Collect refreshes it from the widgets and WriteToTable stores it. ApplyPreview
 * wraps that store and a filling of the table in one undo step, which UndoPreview takes back while
 * it is still the latest. The definition and the preview state are static and also used by the
 * dialog's observer, which calls Load and starts the previews. KeepSelectedRecords has to succeed
 * before ApplyPreview can do its work.
 */
#include "TBUITableDataMatrixDialogController.h"

#include "ITBDSVUtilities.h"
#include "ITBIdleProcess.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductPopulation.h"
#include "ITBTableAttrSuite.h"
#include "ITBTablePopulationData.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "commands/CmdUtils.h"
#include "commands/ICommandHistory.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "user/CAlert.h"

#include <memory>

REGISTER_IMPLEMENTATION(TBUITableDataMatrixDialogController, kTBUITableDataMatrixDialogControllerImpl)

namespace {

// Pairs a widget with the member its text goes to, so that Collect can loop over boxes of one
// type.
struct MatrixDlgTextBox {
    uint32 fWidget;
    WideString TBUIMatrixTableDefinition::* fMember;
};
struct MatrixDlgNumberBox {
    uint32 fWidget;
    int32 TBUIMatrixTableDefinition::* fMember;
};

InterfacePtr<ITBTableAttrSuite> MatrixDlgSuite()
{
    Utils<ISelectionUtils> selection;
    return InterfacePtr<ITBTableAttrSuite>(selection ? selection->QueryActiveSuite<ITBTableAttrSuite>() : nullptr);
}

UIDRef MatrixDlgFrontDocument()
{
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    return front ? ::GetUIDRef(front.get()) : UIDRef();
}

// The result carries the reference from QueryInterface; callers hand it to an InterfacePtr, which
// releases it.
ICommandHistory* MatrixDlgHistory()
{
    ISession* session = GetExecutionContextSession();
    return session ? static_cast<ICommandHistory*>(session->QueryInterface(IID_ICOMMANDHISTORY)) : nullptr;
}

// A list without a selection reports a negative index and gives an empty name.
WideString MatrixDlgSelectedName(ITBUIUtils* utils, uint32 widget)
{
    return utils->GetSelectedIndex(WidgetID(widget)) < 0 ? WideString()
                                                         : WideString(utils->GetSelectedString(WidgetID(widget)));
}

}  // namespace

TBUIMatrixTableDefinition& TBUITableDataMatrixDialogController::Definition()
{
    static TBUIMatrixTableDefinition definition;
    return definition;
}

namespace {

// Translated right away and then marked as final text, because UndoPreview compares it character
// by character with the step name the document reports.
PMString MatrixDlgPreviewStepName()
{
    PMString name("0x53500kTBUIMatrixPreviewStepKey");
    name.Translate();
    name.SetTranslatable(kFalse);
    return name;
}

}  // namespace

TBUITableDataMatrixDialogController::PreviewState& TBUITableDataMatrixDialogController::Preview()
{
    static PreviewState state;
    return state;
}

// Gives ApplyPreview the baseline that UndoPreview later compares with.
int32 TBUITableDataMatrixDialogController::CountFrontUndoSteps()
{
    const UIDRef front = MatrixDlgFrontDocument();
    InterfacePtr<ICommandHistory> history(MatrixDlgHistory());
    return front.GetDataBase() && history ? history->CountUndoSteps(front) : 0;
}

ITBTablePopulationData* TBUITableDataMatrixDialogController::QueryDialogData() const
{
    return static_cast<ITBTablePopulationData*>(QueryInterface(IID_ITBTABLEPOPULATIONDATA));
}

// The definition is not put into the widgets here: the observer's Open does that once it has
// attached to them.
void TBUITableDataMatrixDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
}

// No widget is named as wrong, whatever was typed; the number boxes are turned into numbers later,
// in Collect.
WidgetID TBUITableDataMatrixDialogController::ValidateDialogFields(IActiveContext*)
{
    return kInvalidWidgetID;
}

bool16 TBUITableDataMatrixDialogController::Load()
{
    TBUIMatrixTableDefinition& definition = Definition();
    // Done before the first return, so a dialog opened without a table or a label shows the
    // defaults and not the definition of the last opening.
    definition.Reset();
    InterfacePtr<ITBTablePopulationData> data(QueryDialogData());
    if (!data) return kTrue;
    // A newly created object is copied over the dialog's data, so that it starts out fresh before
    // the suite fills it.
    if (InterfacePtr<ITBTablePopulationData> fresh(static_cast<ITBTablePopulationData*>(
            CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
        fresh)
        data->Copy(fresh);
    InterfacePtr<ITBTableAttrSuite> suite(MatrixDlgSuite());
    // The kTrue results here mean that nothing was found damaged, not that a definition was read.
    if (!suite || suite->CanGetTablePopulationData() != kTrue) return kTrue;
    if (suite->GetTablePopulationData(data) != kSuccess) return kTrue;
    if (data->GetScriptLabel().IsEmpty()) return kTrue;
    if (definition.ReadFromText(data->GetScriptLabel())) return kTrue;
    // What was read before the damage would mix with the defaults: show the defaults alone.
    definition.Reset();
    return kFalse;
}

// The sort and group directions are left alone because the observer changes them in the definition
// itself; reading them from a widget here would undo that.
void TBUITableDataMatrixDialogController::Collect()
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return;
    TBUIMatrixTableDefinition& definition = Definition();
    static constexpr MatrixDlgTextBox kTexts[] = {{0xA4217, &TBUIMatrixTableDefinition::fTableWidth},
                                                  {0xA421E, &TBUIMatrixTableDefinition::fEmptyCellContent}};
    static constexpr MatrixDlgNumberBox kNumbers[] = {
        {0xA4218, &TBUIMatrixTableDefinition::fHeaderColumns},
        {0xA421B, &TBUIMatrixTableDefinition::fHeaderColumnsOnRight}};
    // The member pointer picks the target: box.fMember is evaluated first, so the entry for
    // 0xA4217 assigns definition.fTableWidth.
    for (const MatrixDlgTextBox& box : kTexts) definition.*box.fMember = WideString(utils->GetText(WidgetID(box.fWidget)));
    for (const MatrixDlgNumberBox& box : kNumbers)
        definition.*box.fMember = utils->GetText(WidgetID(box.fWidget)).GetAsNumber();
    definition.fHeaderColumnsFixedWidth = utils->IsChecked(WidgetID(0xA42D9));
    definition.fUseEmptyCellStyle = utils->IsChecked(WidgetID(0xA421C));
    definition.fEmptyCellStyle = MatrixDlgSelectedName(utils, 0xA421D);
    definition.fRows.fField = MatrixDlgSelectedName(utils, 0xA421F);
    definition.fRows.fSort.fEnabled = utils->IsChecked(WidgetID(0xA4221));
    definition.fRows.fSort.fField = MatrixDlgSelectedName(utils, 0xA4222);
    definition.fRows.fGroup.fEnabled = utils->IsChecked(WidgetID(0xA4229));
    definition.fRows.fGroup.fField = MatrixDlgSelectedName(utils, 0xA422A);
    definition.fColumns.fField = MatrixDlgSelectedName(utils, 0xA4220);
    definition.fColumns.fSort.fEnabled = utils->IsChecked(WidgetID(0xA4223));
    definition.fColumns.fSort.fField = MatrixDlgSelectedName(utils, 0xA4224);
    definition.fColumns.fGroup.fEnabled = utils->IsChecked(WidgetID(0xA4225));
    definition.fColumns.fGroup.fField = MatrixDlgSelectedName(utils, 0xA4226);
}

void TBUITableDataMatrixDialogController::WriteToTable()
{
    Collect();
    InterfacePtr<ITBTablePopulationData> data(QueryDialogData());
    InterfacePtr<ITBTableAttrSuite> suite(MatrixDlgSuite());
    if (!data || !suite || suite->CanGetTablePopulationData() != kTrue) return;
    // The table's current data is read again so that it goes back with just the label changed. If
    // this read fails nothing is written, since old data could replace the table's own settings.
    if (suite->GetTablePopulationData(data) != kSuccess) return;
    PMString text;
    Definition().WriteToText(text);
    data->SetScriptLabel(text);
    suite->SetTablePopulationData(data);
}

bool16 TBUITableDataMatrixDialogController::KeepSelectedRecords()
{
    // Releases the records of an earlier opening first; assigning over the pointer would lose
    // their reference.
    ForgetRecords();
    Utils<ITBDSVUtilities> views;
    UIDRef project, view;
    Preview().fWrapper = views ? views->QueryProductGroupWrapper(project, view, 1) : nullptr;
    Preview().fProject = project;
    return Preview().fWrapper ? kTrue : kFalse;
}

// Gives back the one reference and clears the pointer, so a second call releases nothing.
void TBUITableDataMatrixDialogController::ForgetRecords()
{
    if (Preview().fWrapper) Preview().fWrapper->Release();
    Preview().fWrapper = nullptr;
    Preview().fProject = UIDRef();
}

bool16 TBUITableDataMatrixDialogController::ApplyPreview()
{
    Utils<ITBProductPopulation> population;
    ITBProductGroupWrapper* wrapper = Preview().fWrapper;
    if (!population || !wrapper) return kFalse;
    InterfacePtr<ITBTableAttrSuite> suite(MatrixDlgSuite());
    UIDRef item;
    // The item found here is what the fill works on, so a selection that yields none, or one
    // without a database, stops before the document is changed.
    if (!suite || suite->CanGetTablePopulationData() != kTrue || !suite->GetAssociatedSplinItem(item) ||
        !item.GetDataBase())
        return kFalse;
    // Taken before the sequence opens. With 5 steps at this point the preview becomes the sixth,
    // and UndoPreview looks for exactly 6.
    Preview().fUndoCountBeforePreview = CountFrontUndoSteps();
    // The definition and the table it fills are one step of the preview's own name, filled
    // at once rather than at idle time: taking the preview back undoes that step and nothing
    // else, and no filling is left to come after it.
    PMString messages;
    {
        const PMString name = MatrixDlgPreviewStepName();
        // The label change and the fill both happen while this object lives. It ends with the
        // block, before the alert, so the step is closed by the time the user sees a message.
        CmdUtils::SequenceContext sequence(name);
        WriteToTable();
        UIDList items(item.GetDataBase());
        items.Append(item.GetUID());
        std::unique_ptr<ITBIdleProcess> fill(population->NewLibraryDropProcess(items, wrapper, Preview().fProject));
        if (fill) fill->Process(messages);
    }
    if (!messages.IsEmpty()) CAlert::ErrorAlert(messages);
    // Messages from the fill do not make the result false: the document may already have changed,
    // so the caller has to treat the preview as applied and undo it later.
    return kTrue;
}

bool16 TBUITableDataMatrixDialogController::UndoPreview()
{
    const UIDRef front = MatrixDlgFrontDocument();
    InterfacePtr<ICommandHistory> history(MatrixDlgHistory());
    if (!front.GetDataBase() || !history) return kFalse;
    // Only the preview's own step, on top of the steps there were before it, is taken back.
    const bool previewOnTop = history->CountUndoSteps(front) == Preview().fUndoCountBeforePreview + 1 &&
                              CmdUtils::GetUndoStepName(front.GetDataBase()).Units() ==
                                  MatrixDlgPreviewStepName().Units();
    // The count alone would not do: after the user undoes the preview and makes another change it
    // is again one more than before, and the name tells the two apart. With later steps on top the
    // preview stays in the document and the user is told.
    if (!previewOnTop) {
        CAlert::WarningAlert(PMString("0x53500kTBUIMatrixPreviewStaysStringKey"));
        return kFalse;
    }
    return history->Undo(front, 1) == kSuccess ? kTrue : kFalse;
}

void TBUITableDataMatrixDialogController::TakeBackPreview()
{
    // Without an applied preview UndoPreview is not called, so a plain OK or Cancel brings up no
    // warning.
    if (Preview().fApplied && UndoPreview()) Preview().fApplied = kFalse;
}

void TBUITableDataMatrixDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    // Has to come before the write, which would otherwise put its own change on top of the preview
    // and make UndoPreview refuse.
    TakeBackPreview();
    WriteToTable();
    ForgetRecords();
}

void TBUITableDataMatrixDialogController::UserCancelled()
{
    // Nothing is written to the table here; edits still held in the shared definition go when the
    // next Load resets it.
    TakeBackPreview();
    ForgetRecords();
}
