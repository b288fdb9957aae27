// TBTabularData's population of prototype tables: the designed template rows of one data
// body row are repeated once per data body row, each copy's field markers pointed at its
// own data row, and the product template fills the field specifiers that result.

#include "TBTabularData.h"

#include "ITBProductGroupWrapperFactory.h"
#include "ITBField.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductStyle.h"
#include "ITBProject.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTablePopulationData.h"
#include "ITBTableUtils.h"
#include "TBError.h"
#include "TBRefCountedPtr.h"
#include "TBUpdateTabularFieldTag.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/TableCommandUtils.h"

#include <algorithm>

namespace {

// Fits a designed prototype table to the data and points its field markers at the data's cells.
// PopulateTableProtoype sorts the table's rows into header, group, template and footer rows, links
// the template, duplicates it, then links the copies and the footer. Every linking pass is handed
// the same map of cell IDs by grid address, which ApplyCellOptions reads once the rows are in
// their final places; filling the specifiers comes last. Misfits are returned as codes, while a
// failed duplication throws TBError.
constexpr int32 kDataAndTableDoNotFit = 0x5359D;

}  // namespace

// Counts only the unbroken run at the top of the body: rows flagged group, group, plain, group
// give 2. Without the attribute utilities the result is 0, so the caller takes the whole body as
// template rows.
int32 TBTabularData::CountBodyRowsFlaggedAsGroup(ITableModel* table)
{
    Utils<ITBTableAttributeUtils> attributes;
    if (!table || !attributes) return 0;
    const RowRange body = table->GetBodyRows();
    int32 count = 0;
    while (count < body.count &&
           attributes->GetPopulateWith(table, body.start + count) == TBTableRowOptions::kPopulateWithGroup)
        ++count;
    return count;
}

// Moves to the next data row after every rowsPerDataRow table rows. Table rows 4 to 7 over two
// data rows from 2, with two rows each, take data rows 2, 2, 3, 3. The index stops at dataRow +
// dataRowCount, so surplus table rows stay there: three table rows over the single data row 0, one
// row each, take 0, 1, 1.
int32 TBTabularData::RelinkTableContentByRow(ITableModel* table, int32 tableRow, int32 tableRowCount, int32 dataRow,
                                             int32 dataRowCount, CellIDMap& cellIDs, int32 rowsPerDataRow)
{
    const int32 columns = table->GetTotalCols().count;
    const PMString fieldName = fField ? fField->GetName() : PMString();
    int32 i = dataRow;
    int32 k = rowsPerDataRow;
    for (int32 j = tableRow; j < tableRow + tableRowCount; ++j) {
        if (ICell* first = GetCell(i, 0)) {
            TBUpdateTabularFieldTag relink(this, i, fieldName, first->GetRecordID(), &cellIDs);
            GridArea row(j, 0, j + 1, columns);
            Utils<ITBTableUtils>()->CallTagProcessor(table, &relink, &row, &TBUpdateTabularFieldTag::fGridAddress);
        }
        if (i < dataRow + dataRowCount && --k <= 0) {
            ++i;
            k = rowsPerDataRow;
        }
    }
    return 0;
}

int32 TBTabularData::ApplyCellOptions(ITableModel* table, const CellIDMap& cellIDs)
{
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    if (!spans) return 1;
    for (const auto& [address, ids] : cellIDs) {
        // Tested at each address's turn, so that it sees the spans as the cells handled before it
        // left them.
        if (!table->IsValidGridAddress(address) || !spans->IsAnchor(address)) continue;
        ICell* cell = GetCellByID(ids.second, ids.first);
        if (!cell) continue;
        MergeSpan(table, address, cell);
        static_cast<DynamicCell*>(cell)->ApplyFormattingOptions(table, address);
    }
    return 1;
}

int32 TBTabularData::PopulateTableProtoype(ITableModel* table, ITBTablePopulationData* populationData,
                                           PMString& errorMessage)
{
    if (!table || !fProject || !fRecord || !fField || !populationData) return 1;
    // A label that cannot be set does not stop the population: the error code is put back so that
    // the failure is not carried into the steps below.
    if (!fScriptLabel.IsEmpty() &&
        Utils<ITBTableUtils>()->SetTableScriptLabel(table, fScriptLabel, PMString(IScriptLabel::kDefaultScriptLabelKey)) !=
            kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (!fTableStyle.IsEmpty()) ApplyTableStyle(table);

    int32 h = 0, b = 0, f = 0;
    // This return comes before any row is duplicated or relinked, but after the label and style
    // were applied, so those stay on the table.
    if (GetHeaderBodyFooterCount(h, b, f) != RowCount() || b == 0) return kDataAndTableDoNotFit;
    const int32 H = table->GetHeaderRows().count;
    const RowRange footer = table->GetFooterRows();
    const RowRange body = table->GetBodyRows();
    const int32 g = CountBodyRowsFlaggedAsGroup(table);
    // One header row and three body rows, the first flagged as group, give H = 1, g = 1, A = 2 and
    // P = 2: the template is table rows 2 and 3.
    const int32 A = H + g;
    const int32 P = body.count - g;
    if (P <= 0) return kDataAndTableDoNotFit;

    CellIDMap cellIDs;
    if (A > 0) RelinkTableContentByRow(table, 0, A, 0, std::max(h, 1), cellIDs, 1);
    RelinkTableContentByRow(table, A, P, h, 1, cellIDs, P);
    // Each copy goes right after the template, so the copies end up in data order once the
    // later ones are pointed at their rows below.
    const RowRange templateRows(body.start + g, P);
    for (int32 copy = 1; copy < b; ++copy) {
        const ErrorCode copied = Utils<ITBTableUtils>()->DuplicateRowRange(table, templateRows, errorMessage);
        if (copied != kSuccess) throw TBError(copied, errorMessage, kTrue);
    }
    // With A = 2, P = 2, h = 1 and b = 3 this links table rows 4 to 7 to data rows 2 and 3; data
    // row 1 belongs to the template itself.
    if (b > 1) RelinkTableContentByRow(table, A + P, (b - 1) * P, h + 1, b - 1, cellIDs, P);
    // The footer's start is read again because the copies have pushed it down; the old value would
    // point into the copies.
    if (footer.count > 0)
        RelinkTableContentByRow(table, table->GetFooterRows().start, footer.count, h + b, footer.count, cellIDs, 1);
    ApplyCellOptions(table, cellIDs);
    FillProtoypeSpecifiers(table);
    return 0;
}

int32 TBTabularData::PopulateTableProtoypeByColumn(ITableModel* table, ITBTablePopulationData* populationData,
                                                   PMString& errorMessage)
{
    if (!table || !fProject || !fRecord || !fField || !populationData) return 1;
    if (!fScriptLabel.IsEmpty() &&
        Utils<ITBTableUtils>()->SetTableScriptLabel(table, fScriptLabel, PMString(IScriptLabel::kDefaultScriptLabelKey)) !=
            kSuccess)
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (!fTableStyle.IsEmpty()) ApplyTableStyle(table);
    int32 h = 0, b = 0, f = 0;
    if (GetHeaderBodyFooterCount(h, b, f) != RowCount() || b == 0) return kDataAndTableDoNotFit;
    // The table's columns as designed, once more for each body row of the data.
    const ColRange designed(0, table->GetTotalCols().count);
    for (int32 copy = 0; copy < b; ++copy) {
        const ErrorCode copied = Utils<ITBTableUtils>()->DuplicateColumnRange(table, designed, errorMessage);
        if (copied != kSuccess) throw TBError(copied, errorMessage, kTrue);
    }
    CellIDMap none;
    ApplyCellOptions(table, none);
    FillProtoypeSpecifiers(table);
    return 0;
}

void TBTabularData::FillProtoypeSpecifiers(ITableModel* table)
{
    InterfacePtr<ITBProductGroupWrapperFactory> factory(fProject, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    // kFalse makes the holder take over the reference that the query returned. A missing factory
    // gives a nil wrapper, so the one test below covers both.
    TBRefCountedPtr<ITBProductGroupWrapper> wrapper(factory ? factory->QueryWrapperForRecord(fRecord) : nullptr,
                                                    kFalse);
    InterfacePtr<ITBProductStyle> style(
        static_cast<ITBProductStyle*>(CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
    if (!wrapper || !style) throw TBError(__FILE__, __LINE__);
    style->Initialise(UIDList(::GetDataBase(table)), wrapper.get(), 0, 5, kFalse, 0);
    style->PopulateTableNoExpansion(table, wrapper.get(), 1, 1, nullptr);
}
