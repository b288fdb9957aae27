// TBTableAttributeUtils: the widths of a populated table's columns from their width options
// and, for field-specified columns, from a field of the record.
// Fit-to-text columns take the width of their widest text within their bounds; variable
// columns (or, without any, the fit-to-text ones) then share what the table must gain or
// lose to stay within its limits. Every pass clamps a column or reaches the limit, and a
// clamped column leaves the set, so the loops end.

#include "TBTableAttributeUtils.h"

#include "ITBField.h"
#include "ITBProductGroupWrapper.h"
#include "ITBTablePopulationData.h"
#include "TBError.h"
#include "TBID.h"
#include "TBStringUtils.h"
#include "TBTableColumnOptions.h"
#include "TBTableUtils.h"

#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "tables/ITableColumnWidths.h"
#include "tables/ITableModel.h"
#include "tables/TableCommandUtils.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"

#include <vector>

namespace {

constexpr double kTolerance = 1e-8;
// A variable column never gets narrower than this.
constexpr double kMinimumVariableWidth = 3.0;

bool Less(const PMReal& a, const PMReal& b) { return ToDouble(a) < ToDouble(b) - kTolerance; }
bool Greater(const PMReal& a, const PMReal& b) { return ToDouble(a) > ToDouble(b) + kTolerance; }
bool Equal(const PMReal& a, const PMReal& b) { return !Less(a, b) && !Greater(a, b); }

struct ColumnInfo {
    enum eType : int32 { eFixedColumn = 0, eFillSpaceColumn = 1, eFitToTextColumn = 2 };

    int32 fColumn = 0;
    int32 fType = eFixedColumn;
    PMReal fWidth = 0;
    PMReal fMinWidth = 0;
    PMReal fMaxWidth = 0;
    PMReal fTextWidth = 0;

    // The minimum is tested first, so a record whose minimum exceeds its maximum ends there.
    void SetConstrainedWidth(const PMReal& width)
    {
        if (Less(width, fMinWidth))
            fWidth = fMinWidth;
        else if (Greater(width, fMaxWidth))
            fWidth = fMaxWidth;
        else
            fWidth = width;
    }
};

PMReal GetTotalWidth(const std::vector<ColumnInfo>& columns)
{
    PMReal total = 0;
    for (const ColumnInfo& info : columns) total += info.fWidth;
    return total;
}

// Moves the adjustable columns towards `limit` (growing when `grow`), sharing the difference
// evenly or in proportion to their text widths.
void Distribute(std::vector<ColumnInfo>& columns, std::vector<ColumnInfo*> set, const PMReal& limit, bool grow,
                bool proportional)
{
    PMReal total = GetTotalWidth(columns);
    while ((grow ? Less(total, limit) : Greater(total, limit)) && !set.empty()) {
        std::vector<ColumnInfo*> remaining;
        PMReal sum = 0;
        for (ColumnInfo* info : set) {
            if (Equal(info->fWidth, grow ? info->fMaxWidth : info->fMinWidth)) continue;
            remaining.push_back(info);
            sum += info->fTextWidth;
        }
        set = remaining;
        const PMReal difference = grow ? limit - total : total - limit;
        for (ColumnInfo* info : set) {
            PMReal share = 0;
            if (!proportional)
                share = difference / static_cast<double>(set.size());
            else if (Equal(sum, 0))
                share = difference;
            else if (Greater(info->fTextWidth, 0))
                share = info->fTextWidth / sum * difference;
            info->SetConstrainedWidth(grow ? info->fWidth + share : info->fWidth - share);
        }
        total = GetTotalWidth(columns);
    }
}

}  // namespace

bool16 TBTableAttributeUtils::ApplyColumnAttributes(ITableModel* table, ITBProductStyle::eTableType /*tableType*/,
                                                    const PMReal& tableWidth)
{
    InterfacePtr<ITableColumnWidths> widths(table, IID_ITABLECOLUMNWIDTHS);
    if (!table || !widths) return kFalse;

    PMReal minTable = tableWidth, maxTable = tableWidth;
    bool proportional = false;
    if (InterfacePtr<ITBTablePopulationData> data(QueryTablePopulationData(table)); data) {
        const ITBTablePopulationData::TableSettings& settings = data->GetTableSettings();
        if (!settings.fFixedWidth) {
            minTable = settings.fMinWidth;
            maxTable = settings.fMaxWidth;
        }
        proportional = settings.fSpaceAllocation == 1;
    }

    std::vector<ColumnInfo> columns;
    bool allFixed = true, anyFitToText = false;
    for (int32 column = 0; column < table->GetTotalCols().count; ++column) {
        ColumnInfo info;
        info.fColumn = column;
        info.fWidth = widths->GetColumnWidth(column);
        const int32 option = GetWidthOption(table, column);
        const PMReal minWidth = GetMinWidthOption(table, column);
        const PMReal maxWidth = GetMaxWidthOption(table, column);
        if (option == TBTableColumnOptions::eColumnWidthFitToText && Greater(maxWidth, 0) && Greater(minWidth, 0) &&
            !Less(maxWidth, minWidth)) {
            info.fType = ColumnInfo::eFitToTextColumn;
            info.fMinWidth = minWidth;
            info.fMaxWidth = maxWidth;
            anyFitToText = true;
        } else if (option == TBTableColumnOptions::eColumnWidthVariable) {
            info.fType = ColumnInfo::eFillSpaceColumn;
            info.fMinWidth = kMinimumVariableWidth;
            info.fMaxWidth = maxTable;
        }
        allFixed = allFixed && info.fType == ColumnInfo::eFixedColumn;
        columns.push_back(info);
    }
    if (allFixed) return kTrue;

    if (anyFitToText || proportional) {
        // Measured at each column's widest, so that text wraps only where the bounds make it.
        for (ColumnInfo& info : columns) {
            if (info.fType == ColumnInfo::eFixedColumn) {
                info.fTextWidth = info.fWidth;
                continue;
            }
            TBTableUtils::ApplyColumnWidth(table, info.fColumn, 1, info.fMaxWidth);
            PMReal offset = 0;
            int16 hasLines = 0;
            TBTableUtils::GetWidestTextInColumn(table, info.fColumn, info.fTextWidth, offset, hasLines, 1, 1, 0);
        }
        for (ColumnInfo& info : columns)
            if (info.fType == ColumnInfo::eFitToTextColumn) info.SetConstrainedWidth(info.fTextWidth);
    }

    std::vector<ColumnInfo*> fillSpace, fitToText;
    for (ColumnInfo& info : columns) {
        if (info.fType == ColumnInfo::eFillSpaceColumn) fillSpace.push_back(&info);
        if (info.fType == ColumnInfo::eFitToTextColumn) fitToText.push_back(&info);
    }
    const PMReal total = GetTotalWidth(columns);
    if (Less(total, minTable))
        Distribute(columns, fillSpace.empty() ? fitToText : fillSpace, minTable, true, proportional);
    else if (Greater(total, maxTable))
        Distribute(columns, fillSpace.empty() ? fitToText : fillSpace, maxTable, false, proportional);

    // Also puts back the columns that measuring widened.
    for (const ColumnInfo& info : columns)
        if (!Equal(widths->GetColumnWidth(info.fColumn), info.fWidth))
            TBTableUtils::ApplyColumnWidth(table, info.fColumn, 1, info.fWidth);
    return kTrue;
}

bool16 TBTableAttributeUtils::ApplyFieldSpecifiedColumnWidths(ITableModel* table, ITBProductGroupWrapper* wrapper)
{
    // From the last column, so that a deleted column does not shift the ones still to come.
    for (int32 column = table ? table->GetTotalCols().count - 1 : -1; column >= 0; --column)
        ApplyFieldSpecifiedColumnWidthsToColumn(table, column, wrapper);
    return kTrue;
}

bool16 TBTableAttributeUtils::ApplyFieldSpecifiedColumnWidthsToColumn(ITableModel* table, int32 column,
                                                                      ITBProductGroupWrapper* wrapper)
{
    if (!table) throw TBError(__FILE__, __LINE__);
    if (GetWidthOption(table, column) != TBTableColumnOptions::eColumnWidthFieldSpecified) return kTrue;
    PMString number;
    number.AppendNumber(column + 1);
    number.SetTranslatable(kFalse);
    PMString name = GetFieldSpecifiedWidthFieldNameColumnOption(table, column);
    name.SetTranslatable(kFalse);
    ITBField* field = wrapper && !name.IsEmpty() ? wrapper->GetFieldByName(name) : nullptr;
    if (!field) throw TBError(kTBColumnWidthFieldMissingErr, number, name);
    PMString content = field->GetFormattedContent();
    if (content.IsEmpty()) throw TBError(kTBColumnWidthFieldEmptyErr, number, name);
    PMReal width = 0;
    if (TBStringUtils::ConvertStringToPoints(content, width, kTrue, nullptr) != kSuccess) {
        content.SetTranslatable(kFalse);
        throw TBError(kTBColumnWidthUnreadableErr, number, name, content);
    }
    const UIDRef ref = ::GetUIDRef(table);
    InterfacePtr<ICommand> command(Equal(width, 0) ? TableCommandUtils::CreateDeleteColsCmd(ref, column, 1)
                                                   : TableCommandUtils::CreateResizeColumnsCmd(ref, column, 1, width));
    const ErrorCode result = command ? CmdUtils::ProcessCommand(command) : kFailure;
    if (result != kSuccess) {
        const PMString host = ErrorUtils::PMGetErrorString(result);
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        throw TBError(kTBColumnWidthNotAppliedErr, number, host);
    }
    return kTrue;
}
