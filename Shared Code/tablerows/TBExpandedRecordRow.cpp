#include "TBExpandedRecordRow.h"

#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "ITBTabularData.h"
#include "TBComponentRow.h"
#include "TBRefCountedPtr.h"
#include "TBTableComponent_Images.h"
#include "TBTableComponent_Tabular.h"
#include "TBTwistableTableRow.h"

#include "objectmodel/InterfacePtr.h"

#include <algorithm>

namespace {

// The height of one component row, in panel units.
constexpr int32 kComponentRowHeight = 20;

}  // namespace

TBExpandedRecordRow::TBExpandedRecordRow(ITBRecord* record) : TBRecordRow(record) {}

TBExpandedRecordRow::~TBExpandedRecordRow()
{
    Empty();
}

bool16 TBExpandedRecordRow::AddField(ITBProject* project, ITBRecord* record, ITBField* field, PMString& message)
{
    if (!field) return kFalse;
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    ITBTableComponent* made = nullptr;
    if (definition && definition->GetDisplayType() == ITBFieldDefinition::kDisplayImage) {
        made = new TBTableComponent_Images(project, record, field, field->GetName(), kComponentRowHeight, nullptr);
    } else {
        int32 status = 0;
        TBRefCountedPtr<ITBTabularData> data(field->QueryTabularData(project, record, status, message, 1), kFalse);
        if (!data) return kFalse;
        // A table without rows is open all the same; it just shows nothing.
        if (data->RowCount() > 0)
            made = new TBTableComponent_Tabular(record, field->GetName(), data.get(), kComponentRowHeight, nullptr);
    }
    // The cells take their references; this one only lasts while they are made.
    TBRefCountedPtr<ITBTableComponent> component(made, kTrue);
    if (component) {
        const int32 count = component->GetRowCount();
        if (count > fComponentRows.Length()) fComponentRows.reserve(static_cast<size_t>(count));
        for (int32 i = 0; i < count; ++i) {
            auto* cell = new TBComponentCell(component.get(), i, count);
            if (i < fComponentRows.Length()) {
                fComponentRows[static_cast<size_t>(i)]->AppendCell(cell);
                continue;
            }
            auto* row = new TBComponentRow(this, cell);
            row->AddRef();
            fComponentRows.push_back(row);
        }
    }
    if (!ContainsField(field->GetName())) fFieldNames.push_back(field->GetName());
    return kTrue;
}

bool16 TBExpandedRecordRow::AddAllFields(ITBProject* project, ITBRecord* record)
{
    if (!record) return kTrue;
    for (int16 i = 0; i < record->GetNumberOfFields(); ++i) {
        PMString message;
        AddField(project, record, record->GetFieldAt(i), message);
    }
    return kTrue;
}

void TBExpandedRecordRow::ExposeComponents(ITBTableController* table)
{
    int32 at = table ? table->IndexOfRow(this) : -1;
    TBTwistableTableRow* parent = GetParent();
    int32 child = parent ? parent->IndexOfChild(this) : -1;
    // A row inside a collapsed group is not in the table: its component rows wait among the
    // group's children until the group is opened.
    if (at < 0 && child < 0) return;
    for (TBComponentRow* row : fComponentRows) {
        if (at >= 0) table->Insert(++at, row);
        if (child >= 0)
            parent->InsertChild(row, ++child);
        else
            row->SetParent(nullptr);
    }
}

void TBExpandedRecordRow::TakeOut(ITBTableController* table, TBComponentRow* row)
{
    const int32 at = table ? table->IndexOfRow(row) : -1;
    if (at >= 0)
        table->Delete(at);
    else if (TBTwistableTableRow* parent = row->GetParent())
        parent->DeleteChild(row);
    // The group may not outlive the next regrouping: no link to it may stay behind.
    row->SetParent(nullptr);
}

void TBExpandedRecordRow::RemoveExposedRows(ITBTableController* table)
{
    for (TBComponentRow* row : fComponentRows) TakeOut(table, row);
}

void TBExpandedRecordRow::RemoveField(const PMString& name, ITBTableController* table)
{
    for (int32 r = fComponentRows.Length(); r-- > 0;) {
        TBComponentRow* row = fComponentRows[static_cast<size_t>(r)];
        for (int32 c = row->GetCells().Length(); c-- > 0;) {
            const ITBTableComponent* component = row->GetCells()[static_cast<size_t>(c)]->GetComponent();
            if (component && component->GetFieldName() == name) row->RemoveCell(c);
        }
        if (!row->GetCells().empty()) continue;
        TakeOut(table, row);
        fComponentRows.erase(fComponentRows.begin() + r);
        row->Release();
    }
    const auto open = std::find(fFieldNames.begin(), fFieldNames.end(), name);
    if (open != fFieldNames.end()) fFieldNames.erase(open);
}

bool16 TBExpandedRecordRow::ContainsField(const PMString& name) const
{
    return std::find(fFieldNames.begin(), fFieldNames.end(), name) != fFieldNames.end() ? kTrue : kFalse;
}

bool16 TBExpandedRecordRow::ContainsField(const ITBField* field) const
{
    return field && ContainsField(field->GetName());
}

void TBExpandedRecordRow::Empty()
{
    TBRowPoolVector<TBComponentRow*> rows;
    rows.swap(fComponentRows);
    for (TBComponentRow* row : rows) row->Release();
    fFieldNames.clear();
}

bool16 TBExpandedRecordRow::NeedsRebuildPostSynchronize() const
{
    ITBRecord* record = GetRecord();
    if (!record || fComponentRows.empty()) return kFalse;
    // Every component with a row has a cell in the first component row.
    for (const TBComponentCell* cell : fComponentRows.front()->GetCells()) {
        const ITBField* field =
            cell->GetComponent() ? record->GetFieldByName(cell->GetComponent()->GetFieldName()) : nullptr;
        if (!field || field->UpdatedBySync()) return kTrue;
    }
    return kFalse;
}

void TBExpandedRecordRow::Rebuild(ITBTableController* table)
{
    ITBRecord* record = GetRecord();
    if (!record) return;
    RemoveExposedRows(table);
    K2Vector<PMString> names;
    GetFields(names);
    Empty();
    // Tables are only had through a project: without the view's, every tabular field
    // would close.
    InterfacePtr<ITBDSVUtils> utils(table, IID_ITBDSVUTILS);
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject() : nullptr);
    for (const PMString& name : names) {
        ITBField* field = record->GetFieldByName(name);
        PMString message;
        if (field) AddField(project.get(), record, field, message);
    }
    ExposeComponents(table);
}

TBExpandedRecordRow* TBExpandedRecordRow::ReplaceWithExpanded(ITBTableController* table, TBRecordRow* row)
{
    if (!table || !row || table->IndexOfRow(row) < 0) return nullptr;
    if (row->IsExpandedRecordRow()) return static_cast<TBExpandedRecordRow*>(row);
    // The table's and the parent's references keep it; this one only bridges the swap.
    TBRefCountedPtr<TBExpandedRecordRow> expanded(new TBExpandedRecordRow(row->GetRecord()), kTrue);
    expanded->SetSelected(row->IsSelected());
    table->Replace(row, expanded.get());
    return expanded.get();
}

TBExpandedRecordRow* TBExpandedRecordRow::OpenField(ITBTableController* table, TBRecordRow* row, ITBProject* project,
                                                    ITBField* field, PMString& message)
{
    if (!table || !row || table->IndexOfRow(row) < 0) return nullptr;
    if (row->IsExpandedRecordRow()) {
        auto* expanded = static_cast<TBExpandedRecordRow*>(row);
        // The new field's cells join the rows already open: they are shown anew together.
        expanded->RemoveExposedRows(table);
        const bool16 added = expanded->AddField(project, expanded->GetRecord(), field, message);
        expanded->ExposeComponents(table);
        return added ? expanded : nullptr;
    }
    // Filled before it takes the row's place, so that a field without a table leaves the
    // table as it was.
    TBRefCountedPtr<TBExpandedRecordRow> expanded(new TBExpandedRecordRow(row->GetRecord()), kTrue);
    expanded->SetSelected(row->IsSelected());
    if (!expanded->AddField(project, row->GetRecord(), field, message)) return nullptr;
    table->Replace(row, expanded.get());
    expanded->ExposeComponents(table);
    return expanded.get();
}

void TBExpandedRecordRow::CloseField(ITBTableController* table, TBExpandedRecordRow* row, const PMString& name)
{
    if (!table || !row || !row->ContainsField(name)) return;
    row->RemoveExposedRows(table);
    row->RemoveField(name, nullptr);
    if (!row->fFieldNames.empty()) {
        row->ExposeComponents(table);
        return;
    }
    TBRefCountedPtr<TBRecordRow> plain(new TBRecordRow(row->GetRecord()), kTrue);
    plain->SetSelected(row->IsSelected());
    table->Replace(row, plain.get());
}
