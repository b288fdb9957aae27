/*
 * Opens or closes one field of a plain record row through ITBTableRowUtils. kTrue also covers the
 * cases where nothing had to be done, such as a row of another type or a record without the field.
 * kFalse means no record, no utility or a failed opening, and the last two also raise an alert.
 */
#include "TBUIFieldExpansion.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBRecord.h"
#include "ITBTableRowUtils.h"
#include "TBTableRow.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"
#include "user/RangeProgressBar.h"

namespace TBUIFieldExpansion {

bool16 ToggleFieldExpansion(ITBProject* project, ITBTableController* model, TBTableRow* row, ITBField* field,
                            bool16 expand, RangeProgressBar* progress)
{
    if (!row || !field || row->GetRowType() != TBTableRow::kPlainRow) return kTrue;
    ITBRecord* record = row->GetRowRecord();
    if (!record) return kFalse;
    // The field passed in only lends its name; what is opened or closed is the field of this row's
    // own record.
    ITBField* own = record->GetFieldByName(field->GetName());
    if (!own) return kTrue;
    Utils<ITBTableRowUtils> rows;
    if (!rows) {
        CAlert::ErrorAlert(
            PMString("ITBTableRowUtils::OpenField is not available yet", PMString::kDontTranslateDuringCall));
        return kFalse;
    }
    if (!expand) {
        if (rows->IsFieldOpen(row, own->GetName())) rows->CloseField(model, row, own->GetName());
        return kTrue;
    }
    const ITBFieldDefinition* definition = own->GetFieldDefinition();
    const bool tabular = definition && definition->GetType() == ITBFieldDefinition::kTabular;
    // A tabular field is opened even when its formatted content is empty.
    if (!tabular && own->GetFormattedContent().IsEmpty()) return kTrue;
    if (progress) {
        PMString key(record->GetUniqueIdentifier());
        key.SetTranslatable(kFalse);
        progress->SetTaskText(key);
    }
    PMString message;
    if (rows->OpenField(model, row, project, own, message)) return kTrue;
    message.SetTranslatable(kFalse);
    CAlert::ErrorAlert(message);
    return kFalse;
}

}  // namespace TBUIFieldExpansion
