#pragma once
// A record panel row that shows one field: its name and its value, or a field definition
// alone where no record is shown. The hit is the search match inside the field's formatted
// content: -1 none, -2 the field is selected in the document.

#include "TBUIRecordPanelGenericRow.h"

class TBUIRecordPanelFieldRow : public TBUIRecordPanelGenericRow {
public:
    TBUIRecordPanelFieldRow(ITBProject* project, ITBRecord* record, ITBField* field, ITBFieldDefinition* definition,
                            int32 fieldIndex, int32 isLastField, int32 hitStart, int32 hitLength)
        : TBUIRecordPanelGenericRow(kFieldRow, project, record, field, definition),
          fFieldIndex(fieldIndex),
          fIsLastField(isLastField),
          fHitStart(hitStart),
          fHitLength(hitLength)
    {
    }

    // The definition's place among the sorted definitions in definition-only rows, else 0.
    int32 GetFieldIndex() const { return fFieldIndex; }
    int32 IsLastField() const { return fIsLastField; }
    int32 GetHitStart() const { return fHitStart; }
    int32 GetHitLength() const { return fHitLength; }

    static TBUIRecordPanelFieldRow* From(TBTableRow* row)
    {
        return row && row->GetRowType() == kFieldRow ? static_cast<TBUIRecordPanelFieldRow*>(row) : nullptr;
    }

private:
    int32 fFieldIndex;
    int32 fIsLastField;
    int32 fHitStart;
    int32 fHitLength;
};
