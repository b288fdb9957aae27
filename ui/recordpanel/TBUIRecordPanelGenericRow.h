#pragma once
// The base of the record panel's rows: the data source, record, field and field definition
// the row shows, each held with a reference while the row lives. Definition-only rows have
// neither record nor field.

#include "TBTableRow.h"

class ITBField;
class ITBFieldDefinition;
class ITBProject;
class ITBRecord;

class TBUIRecordPanelGenericRow : public TBTableRow {
public:
    TBUIRecordPanelGenericRow(int8 rowType, ITBProject* project, ITBRecord* record, ITBField* field,
                              ITBFieldDefinition* definition);
    ~TBUIRecordPanelGenericRow() override;

    // Borrowed.
    ITBProject* GetProject() const { return fProject; }
    ITBRecord* GetRecord() const { return fRecord; }
    ITBField* GetField() const { return fField; }
    ITBFieldDefinition* GetFieldDefinition() const { return fFieldDefinition; }
    ITBRecord* GetRowRecord() const override { return fRecord; }

    // The row as a record panel row, or nil for any other kind of row.
    static TBUIRecordPanelGenericRow* From(TBTableRow* row);

private:
    ITBProject* fProject = nullptr;
    ITBRecord* fRecord = nullptr;
    ITBField* fField = nullptr;
    ITBFieldDefinition* fFieldDefinition = nullptr;
};
