#pragma once
// The data matrix table dialog (492): edits the matrix definition of the selected table's
// script label and previews it by populating the table, at idle, from the records selected in
// a data source panel. OK and Cancel take a preview back out of the document; OK then stores
// the definition as the label. The definition and the preview state live for the process:
// one dialog is open at a time.

#include "ui/CDialogController.h"

#include "TBUIMatrixTableDefinition.h"
#include "base/UID.h"

class ITBProductGroupWrapper;
class ITBTablePopulationData;

class TBUITableDataMatrixDialogController : public CDialogController {
public:
    explicit TBUITableDataMatrixDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;
    void UserCancelled() override;

    struct PreviewState {
        bool16 fApplied = kFalse;
        int32 fUndoCountAtOpen = 0;
        // The front document's undo steps just before the preview was applied: undoing the
        // preview takes back only what came after.
        int32 fUndoCountBeforePreview = 0;
        // The records selected when the dialog opened (one reference) and their project:
        // the panel drops its selection once the preview changes the document, and every
        // preview of one opening shows the same records.
        ITBProductGroupWrapper* fWrapper = nullptr;
        UIDRef fProject;
    };
    static TBUIMatrixTableDefinition& Definition();
    static PreviewState& Preview();
    // The front document's undoable steps, 0 without one.
    static int32 CountFrontUndoSteps();

    // Resets the definition and reads the selected table's label over it; false when the
    // label's definition is damaged (the defaults are then shown).
    bool16 Load();
    // Every widget into the definition; directions stay.
    void Collect();
    // Collects and stores the definition as the selected table's whole label.
    void WriteToTable();
    bool16 ApplyPreview();
    bool16 UndoPreview();
    // Undoes an applied preview, clearing the state when that worked.
    void TakeBackPreview();
    // Keeps the records selected in a data source panel for the previews; false without any.
    static bool16 KeepSelectedRecords();
    static void ForgetRecords();

    ITBTablePopulationData* QueryDialogData() const;
};
