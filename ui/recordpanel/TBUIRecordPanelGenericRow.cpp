/*
 * Keeps the project, record, field and definition a row shows, any of which may be null, with one
 * counted reference to each from construction to destruction.
 */
#include "TBUIRecordPanelGenericRow.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBRecord.h"

namespace {

template <class T>
T* RecordPanelRowKeep(T* object)
{
    if (object) object->AddRef();
    return object;
}

template <class T>
void RecordPanelRowDrop(T*& object)
{
    if (object) object->Release();
    // Cleared so that a second drop of the same member would do nothing.
    object = nullptr;
}

}  // namespace

TBUIRecordPanelGenericRow::TBUIRecordPanelGenericRow(int8 rowType, ITBProject* project, ITBRecord* record,
                                                     ITBField* field, ITBFieldDefinition* definition)
{
    SetRowType(rowType);
    fProject = RecordPanelRowKeep(project);
    fRecord = RecordPanelRowKeep(record);
    fField = RecordPanelRowKeep(field);
    fFieldDefinition = RecordPanelRowKeep(definition);
}

TBUIRecordPanelGenericRow::~TBUIRecordPanelGenericRow()
{
    RecordPanelRowDrop(fRecord);
    RecordPanelRowDrop(fField);
    RecordPanelRowDrop(fFieldDefinition);
    // Released last, so the project is still held while its row's other objects go.
    RecordPanelRowDrop(fProject);
}

TBUIRecordPanelGenericRow* TBUIRecordPanelGenericRow::From(TBTableRow* row)
{
    // The row type is the only evidence for the cast below, so other types and null give null.
    if (!row || (row->GetRowType() != kFieldRow && row->GetRowType() != kImageSliceRow)) return nullptr;
    return static_cast<TBUIRecordPanelGenericRow*>(row);
}
