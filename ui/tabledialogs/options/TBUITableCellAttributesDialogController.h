#pragma once
// The cell options dialog (314): horizontal and vertical merging, the field that names the cell
// style and, for tables populated from XSL, the cell data of the selected cells. Merges that
// differ open mixed and are written only once chosen; cell data that differ are written only
// when typed over. OK is one undo step.

#include "ui/CDialogController.h"

#include "base/PMString.h"

class TBUITableCellAttributesDialogController : public CDialogController {
public:
    explicit TBUITableCellAttributesDialogController(IPMUnknown* boss) : CDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override;
    WidgetID ValidateDialogFields(IActiveContext* context) override;
    void ApplyDialogFields(IActiveContext* context, const WidgetID& button) override;

private:
    void LayOut();
    void Fill();
    // The five cell data texts as the dialog showed them.
    PMString fShown[5];
};
