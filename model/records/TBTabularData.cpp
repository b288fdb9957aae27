#include "TBTabularData.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "TBProjectProductField.h"
#include "TBProjectProductFieldString.h"
#include "TBProjectRecordHelper.h"

#include <algorithm>

namespace {

bool InRange(int32 index, int32 length)
{
    return index >= 0 && index < length;
}

}  // namespace

void TBTabularData::DynamicCell::SetData(const PMString& data)
{
    fData = data;
    fContent = data;
}

TBTabularData::DynamicCell::~DynamicCell()
{
    SetFormattingOptions(nullptr);
}

void TBTabularData::DynamicCell::SetFormattingOptions(ITBCellFormattingOptions* options)
{
    if (options == fFormattingOptions) return;
    if (options) options->AddRef();
    if (fFormattingOptions) fFormattingOptions->Release();
    fFormattingOptions = options;
}

ITBTabularData::ICell* TBTabularData::Row::GetCell(int32 column) const
{
    if (!InRange(column, fCells.Length())) return nullptr;
    return fCells.GetAt(static_cast<uint32>(column));
}

ITBTabularData::ICell* TBTabularData::Row::AppendCell(const PMString& data)
{
    auto* cell = new DynamicCell;
    cell->SetData(data);
    fCells.Append(cell);
    return cell;
}

int32 TBTabularData::ColCount() const
{
    int32 columns = 0;
    for (int32 i = 0; i < fRows.Length(); ++i)
        columns = std::max(columns, fRows.GetAt(static_cast<uint32>(i))->Length());
    return columns;
}

ITBTabularData::IRow* TBTabularData::GetRow(int32 row) const
{
    if (!InRange(row, fRows.Length())) return nullptr;
    return fRows.GetAt(static_cast<uint32>(row));
}

ITBTabularData::IRow* TBTabularData::AppendRow()
{
    auto* row = new Row;
    fRows.Append(row);
    return row;
}

ITBTabularData::ICell* TBTabularData::GetCell(int32 column, int32 row) const
{
    IRow* found = GetRow(row);
    return found ? found->GetCell(column) : nullptr;
}

bool16 TBTabularData::ResolveLinkedTabularField(const PMString& command, TBProjectProductField& source,
                                                TBProjectProductField& out)
{
    ITBField* field = source.GetField();
    if (!field || !source.GetProduct() || !source.GetProject()) return kFalse;
    const ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (!definition || definition->GetType() != ITBFieldDefinition::kTabular) return kFalse;
    if (command.IsEmpty()) return kFalse;

    for (int32 r = 0; r < fRows.Length(); ++r) {
        const IRow* row = fRows.GetAt(static_cast<uint32>(r));
        for (int32 c = 0; row && c < row->Length(); ++c) {
            const auto* cell = dynamic_cast<const DynamicCell*>(row->GetCell(c));
            if (!cell || cell->GetCommand() != command) continue;
            const ITBCellFormattingOptions* options = cell->GetFormattingOptions();
            if (!options) return kFalse;
            const TBProjectProductFieldString& link = options->GetLinkedField();
            if (link.GetProjectName().IsEmpty()) return kFalse;
            TBProjectRecordHelper helper;
            if (!helper.Initialise(link.GetProjectName(), link.GetRecordKey(), link.GetFieldName(), 0)) return kFalse;
            out.SetProject(helper.GetProject());
            out.SetProduct(helper.GetRecord());
            out.SetField(helper.GetField());
            return kTrue;
        }
    }
    return kFalse;
}
