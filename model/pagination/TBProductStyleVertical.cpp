// A template table that grows downwards: for every group, record and relational level of the
// product wrapper tree a copy of the matching template row is inserted and filled, with group
// header and footer rows around each group, the produced rows merged and the template rows
// deleted at the end. Rows go in one at a time, depth first, below an empty row that keeps the
// template rows (whose numbers the row collections hold) apart from what was produced.

#include "TBTemplateTableRows.h"

#include "ITBPaginationPageItemAttributes.h"
#include "ITBProductGroupWrapper.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTableUtils.h"
#include "TBError.h"
#include "TBHostTableRow.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IRealNumberData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/ITableModel.h"
#include "tables/TableCommandUtils.h"
#include "user/RangeProgressBar.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

using O = TBTableRowOptions;

bool IsLevelOrGroup(const ITBProductGroupWrapper* wrapper)
{
    const int32 type = wrapper->GetType();
    return type == ITBProductGroupWrapper::kGroupWrapper || type == ITBProductGroupWrapper::kRelationalGroupWrapper;
}

}  // namespace

void TBProductStyle::PopulateTableVertically(ITableModel* table, ITBProductGroupWrapper* wrapper,
                                             ITBPaginationPageItemAttributes* attributes)
{
    Utils<ITBTableUtils> tableUtils;
    Utils<ITBTableAttributeUtils> attributeUtils;
    if (!table || !wrapper || !tableUtils || !attributeUtils) throw TBError(__FILE__, __LINE__);
    const PMReal width = tableUtils->GetTableWidth(table);
    if (PopulateHeader(table, wrapper, attributes, kTrue) != 0) return;

    RowRange body = table->GetBodyRows();
    // Without header rows, the rows at the top that hold neither fields nor emptiness are the
    // table's own heading: filled once and kept where they are, not taken for templates.
    int32 leading = 0;
    if (table->GetHeaderRows().count == 0) {
        for (int32 r = body.start; r < body.End();) {
            const TBHostTableRow row(table, r);
            if (row.IsEmptyRow() || row.RowContainsFieldSpecifiers()) break;
            PopulateRow(row, wrapper, attributes);
            const int32 rows = std::max<int32>(row.GetNumberOfRows(), 1);
            leading += rows;
            r += rows;
        }
        leading = std::min(leading, body.count);
        body = RowRange(body.start + leading, body.count - leading);
    }
    const bool templates = body.count > 0;

    if (templates) {
        TBTableStructure structure;
        structure.InspectTableStructureForVerticalPopulation(table, &body);
        if (InsertDummyRow(table) != kSuccess) return;
        body.count += 1;
        int32 insertion = body.End();
        std::optional<RangeProgressBar> bar;
        if (fUsageContext == 0)
            bar.emplace(PMString("0x53500kTBPopulatingTableKey"), 0, wrapper->TotalLength(), kFalse, kTrue);
        uint32 progress = 0;
        fRememberedStyles = kFalse;
        ITBProductGroupWrapper* parent = wrapper->GetParent();
        RangeProgressBar* shown = bar ? &*bar : nullptr;
        if (parent && IsLevelOrGroup(parent))
            ProcessWrapperPointLevelOrGroup(table, structure, parent, insertion, shown, progress, attributes, wrapper);
        else
            ProcessWrapperPoint(table, structure, wrapper, insertion, shown, progress, attributes);
    }

    if (PopulateFooter(table, wrapper, attributes, kTrue) != 0) return;
    attributeUtils->ApplyFieldSpecifiedColumnWidths(table, wrapper);

    if (templates && table->GetBodyRows().count == leading + body.count) {
        // Nothing was produced: the table goes rather than showing its templates.
        DeleteTable(table);
        return;
    }
    const RowRange now = table->GetBodyRows();
    if (now.count > 0) TBHostTableRow(table, now.End() - 1).Recompose();
    if (templates && DeleteTableRows(table, body) != kSuccess) return;
    if (HandleCollapsing(table)) return;
    attributeUtils->ApplyColumnAttributes(table, static_cast<ITBProductStyle::eTableType>(1), width);
    if (fRememberedStyles) attributeUtils->ApplyRememberedStyles(table);
}

RowRange TBProductStyle::ProcessWrapperPoint(ITableModel* table, TBTableStructure& structure,
                                             ITBProductGroupWrapper* wrapper, int32& insertion, RangeProgressBar* bar,
                                             uint32& progress, ITBPaginationPageItemAttributes* attributes)
{
    if (bar) {
        bar->SetPosition(static_cast<int32>(++progress));
        if (bar->WasCancelled()) throw TBProductStyleCancelledException();
    }
    switch (wrapper->GetType()) {
        case ITBProductGroupWrapper::kRecordWrapper:
            return ProcessWrapperPointRecord(table, structure, wrapper, insertion, bar, progress, attributes,
                                             O::kPopulateWithRecord);
        case ITBProductGroupWrapper::kGroupWrapper:
        case ITBProductGroupWrapper::kRelationalGroupWrapper:
            return ProcessWrapperPointLevelOrGroup(table, structure, wrapper, insertion, bar, progress, attributes,
                                                   nullptr);
        case ITBProductGroupWrapper::kRelationalRecordWrapper:
            return ProcessWrapperPointRelationalRecord(table, structure, wrapper, insertion, bar, progress, attributes);
        default:
            return RowRange();
    }
}

RowRange TBProductStyle::ProcessWrapperPointLevelOrGroup(ITableModel* table, TBTableStructure& structure,
                                                         ITBProductGroupWrapper* level, int32& insertion,
                                                         RangeProgressBar* bar, uint32& progress,
                                                         ITBPaginationPageItemAttributes* attributes,
                                                         ITBProductGroupWrapper* onlyChild)
{
    if (!IsLevelOrGroup(level)) return RowRange();
    const PMString name = level->GetGroupName();
    const RowRange header =
        InsertGroupHeaderFooter(table, insertion, O::kRowTypeHeader, level, name, structure, attributes);
    RowRange group;
    if (level->GetType() == ITBProductGroupWrapper::kGroupWrapper)
        group = ProcessWrapperPointRecord(table, structure, level, insertion, bar, progress, attributes,
                                          O::kPopulateWithGroup);
    const RowRange children =
        onlyChild ? ProcessWrapperPoint(table, structure, onlyChild, insertion, bar, progress, attributes)
                  : ProcessWrapperChildren(table, structure, level, insertion, bar, progress, attributes);
    const RowRange footer =
        InsertGroupHeaderFooter(table, insertion, O::kRowTypeFooter, level, name, structure, attributes);
    const RowRange entire = GetEntireGroupRange(header, children, footer);
    if (entire.count > 0) ProcessMergeCommand(table, entire);
    return header.count == 0 && children.count == 0 && footer.count == 0 ? group : RowRange();
}

RowRange TBProductStyle::ProcessWrapperPointRecord(ITableModel* table, TBTableStructure& structure,
                                                   ITBProductGroupWrapper* wrapper, int32& insertion, RangeProgressBar*,
                                                   uint32&, ITBPaginationPageItemAttributes* attributes,
                                                   TBTableRowOptions::ePopulateWith populateWith)
{
    if (!wrapper->GetFirstRecordWrapper()) return RowRange();
    const TBHostTableRow* templateRow =
        GetNextRow(structure, wrapper, wrapper->GetGroupName(), O::kRowTypeBody, populateWith);
    if (!templateRow) return RowRange();
    const std::unique_ptr<TBHostTableRow> copy = templateRow->InsertCopyOfRow(table, insertion - 1, 15, kTrue);
    if (!copy) return RowRange();
    PopulateRow(*copy, wrapper, attributes);
    const int32 remaining = copy->CollapseRows();
    if (remaining <= 0) return RowRange();
    insertion += remaining;
    return RowRange(copy->GetRowNumber(), remaining);
}

RowRange TBProductStyle::ProcessWrapperPointRelationalRecord(ITableModel* table, TBTableStructure& structure,
                                                             ITBProductGroupWrapper* wrapper, int32& insertion,
                                                             RangeProgressBar* bar, uint32& progress,
                                                             ITBPaginationPageItemAttributes* attributes)
{
    const RowRange own = ProcessWrapperPointRecord(table, structure, wrapper, insertion, bar, progress, attributes,
                                                   O::kPopulateWithRelationalRecord);
    bool produced = false;
    for (ITBProductGroupWrapper* child : *wrapper)
        if (ProcessWrapperPoint(table, structure, child, insertion, bar, progress, attributes).count > 0)
            produced = true;
    return produced ? RowRange() : own;
}

RowRange TBProductStyle::ProcessWrapperChildren(ITableModel* table, TBTableStructure& structure,
                                                ITBProductGroupWrapper* level, int32& insertion, RangeProgressBar* bar,
                                                uint32& progress, ITBPaginationPageItemAttributes* attributes)
{
    RowRange run;
    for (ITBProductGroupWrapper* child : *level) {
        const RowRange rows = ProcessWrapperPoint(table, structure, child, insertion, bar, progress, attributes);
        if (rows.count <= 0) continue;
        if (run.count > 0 && run.End() == rows.start)
            run.count += rows.count;
        else
            run = rows;
    }
    if (run.count > 0) {
        const int32 before = run.count;
        MergeCells(table, run, attributes);
        insertion += run.count - before;
    }
    return run;
}

RowRange TBProductStyle::InsertGroupHeaderFooter(ITableModel* table, int32& insertion,
                                                 TBTableRowOptions::eRowType rowType, ITBProductGroupWrapper* wrapper,
                                                 const PMString& groupName, TBTableStructure& structure,
                                                 ITBPaginationPageItemAttributes* attributes)
{
    if (groupName.IsEmpty()) return RowRange();
    const TBHostTableRow* templateRow = GetNextRow(structure, wrapper, groupName, rowType, O::kPopulateWithGroup);
    if (!templateRow) return RowRange();
    // An only child gets its group's header and footer only where the template allows it.
    if (!wrapper->HasSiblings() && !templateRow->GetAllowSingleInstancesAttrib()) return RowRange();
    const std::unique_ptr<TBHostTableRow> copy = templateRow->InsertCopyOfRow(table, insertion - 1, 15, kTrue);
    if (!copy) return RowRange();
    PopulateRow(*copy, wrapper, attributes);
    const int32 remaining = copy->CollapseRows();
    if (remaining <= 0) return RowRange();
    RowRange rows(copy->GetRowNumber(), remaining);
    MergeCells(table, rows, attributes);
    insertion += rows.count;
    return rows;
}

RowRange TBProductStyle::GetEntireGroupRange(const RowRange& header, const RowRange& children,
                                             const RowRange& footer) const
{
    RowRange entire = header;
    for (const RowRange* next : {&children, &footer}) {
        if (entire.count <= 0)
            entire = *next;
        else
            entire.count += next->count;
    }
    return entire;
}

ErrorCode TBProductStyle::InsertDummyRow(ITableModel* table) const
{
    if (!table) throw TBError(__FILE__, __LINE__);
    const RowRange body = table->GetBodyRows();
    InterfacePtr<ICommand> insert(
        TableCommandUtils::CreateInsertRowsCmd(::GetUIDRef(table), body.End() - 1, 1, Tables::eAfter));
    if (!insert) throw TBError(__FILE__, __LINE__);
    InterfacePtr<IRealNumberData> height(insert, IID_IREALNUMBERDATA);
    if (height) height->Set(PMReal(0.0));
    if (CmdUtils::ProcessCommand(insert) != kSuccess) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        return kFailure;
    }
    return kSuccess;
}

void TBProductStyle::ProcessMergeCommand(ITableModel* table, const RowRange& rows)
{
    TBHostTableRow first(table, rows.start);
    int32 top = 0, bottom = 0;
    if (!first.GetPostPopulationMergeRange(top, bottom)) return;
    const int32 n = rows.count;
    top = std::min(top, n);
    bottom = std::min(bottom, n);
    if (top + bottom > n) {
        top = n;
        bottom = 0;
    }
    const int32 last = table->GetTotalCols().count - 1;
    const UIDRef ref = ::GetUIDRef(table);
    const auto merge = [&](const GridArea& area) {
        if (area.GetRowCount() < 2) return;
        InterfacePtr<ICommand> command(TableCommandUtils::CreateMergeCellsCmd(ref, area));
        if (!command) throw TBError(__FILE__, __LINE__);
        // An area the table cannot merge (one crossing a merged cell) stays as it is.
        if (CmdUtils::ProcessCommand(command) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    };
    if (top > 0) merge(GridArea(rows.start, last, rows.start + top, last + 1));
    if (bottom > 0) merge(GridArea(rows.End() - bottom, last, rows.End(), last + 1));
    for (int32 r = rows.start; r < rows.End();) {
        TBHostTableRow row(table, r);
        row.DeleteMergeCommand();
        r += std::max<int32>(row.GetNumberOfRows(), 1);
    }
}
