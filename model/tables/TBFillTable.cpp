#include "TBFillTable.h"

#include "ITBField.h"
#include "ITBProductGroupWrapper.h"
#include "ITBTagUtils.h"
#include "TBRefCountedList.h"
#include "TBTextUtils.h"

#include "base/RangeData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <memory>

TBFillTable::TBFillTable(ITableModel* table, const RowRange& rows, const ColRange& columns)
    : fTable(table), fRows(rows), fColumns(columns)
{
}

ErrorCode TBFillTable::FillDown(ITBProductGroupWrapper* wrapper)
{
    if (!fTable || !wrapper) return kFailure;
    std::unique_ptr<TBRefCountedList<ITBProductGroupWrapper>> products(wrapper->GetListOfSelectedWrappers(nullptr));
    if (!products) return kFailure;
    InterfacePtr<ITableSpans> spans(fTable, IID_ITABLESPANS);
    PMString errorText;
    const int32 rows = std::min(fRows.count, products->Length());
    for (int32 r = 0; r < rows; ++r) {
        ITBProductGroupWrapper* product = products->GetAt(static_cast<uint32>(r));
        const int32 fields = std::min(fColumns.count, product->CountSelectedFields());
        for (int32 n = 0; n < fields; ++n) {
            const GridAddress cell(fRows.start + r, fColumns.start + n);
            ITBField* field = product->GetNthSelectedField(n);
            if (!field || !fTable->IsValidGridAddress(cell) || (spans && !spans->IsAnchor(cell))) continue;
            const PMString name = field->GetName();
            const ErrorCode result = InsertFieldIntoTableCell(product->GetProjectForField(name),
                                                              product->GetRecordForField(name), field, cell, fTable,
                                                              errorText);
            if (result != kSuccess) return result;
        }
    }
    return kSuccess;
}

ErrorCode TBFillTable::InsertFieldIntoTableCell(ITBProject* project, ITBRecord* record, ITBField* field,
                                                const GridAddress& cell, ITableModel* table, PMString& errorText)
{
    if (!project || !record || !field || !table) return kFailure;
    InterfacePtr<ITextModel> story(TBTextUtils::QueryTextModelForTableModel(table));
    int32 start = 0;
    int32 length = 0;
    if (!story || !TBTextUtils::GetTableCellStartLength(cell, table, start, length)) return kFailure;
    Utils<ITBTagUtils> tags;
    return tags ? tags->InsertField(story, RangeData(start, start + length - 1), project, record, field, &errorText)
                : kFailure;
}
