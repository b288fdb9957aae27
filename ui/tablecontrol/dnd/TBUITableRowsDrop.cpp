// Rows of a panel dropped onto a panel of the same data source: the records behind them are
// added at the drop row and, for a move, taken out of the source panel. Every interface is
// had before anything changes, and a step that fails later takes the new rows out again and
// gives the source its rows back, so that a drop is either done or not done at all.

#include "TBUITableDropTarget.h"

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBDSVCache.h"
#include "ITBDSVSortOptions.h"
#include "ITBDSVUtils.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "TBGroupRow.h"
#include "TBRecordRow.h"
#include "TBRefCountedList.h"
#include "TBTableRow.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

#include <string_view>
#include <unordered_set>
#include <vector>

namespace {

constexpr int32 kRowsDropRefused = 1;
constexpr int32 kRowsDropDone = 0;

// Keys of records, read where the records keep them (no copy per key): the records outlive
// the drop.
using RowsDropKeys = std::unordered_set<std::u16string_view>;

void RowsDropWarning(const char* key, int32 alertID)
{
    CAlert::WarningAlertWithDontShowAgain(PMString(key), alertID, 0, 1, PMString(), PMString(), PMString(), 1);
}

// A row the move took out of the source, and where it stood, to put it back.
struct RowsDropRemoved {
    TBTableRow* fRow;
    int32 fIndex;
    TBTwistableTableRow* fParent;
    int32 fChildIndex;
};

// The rows of a drop, held until it is done: the new rows of the target and the rows taken
// out of the source. Undo() puts both tables back as they were.
class RowsDropChange {
public:
    RowsDropChange(ITBTableController* target, ITBTableController* source) : fTarget(target), fSource(source) {}
    ~RowsDropChange()
    {
        for (TBTableRow* row : fAdded) row->Release();
        for (const RowsDropRemoved& removed : fRemoved) removed.fRow->Release();
    }
    RowsDropChange(const RowsDropChange&) = delete;
    RowsDropChange& operator=(const RowsDropChange&) = delete;

    // The new rows go in together before `index`, or at the end when it is past the rows.
    void Insert(std::vector<TBTableRow*> rows, int32 index)
    {
        if (rows.empty()) return;
        for (TBTableRow* row : rows) row->AddRef();
        const int32 count = fTarget->GetNumberOfRows();
        if (index < 0 || index >= count) {
            for (TBTableRow* row : rows) fTarget->Append(row);
        } else if (index == 0) {
            fTarget->Insert(0, rows.front());
            fTarget->InsertAfter(rows.front(), ITBTableController::RowList(rows.begin() + 1, rows.end()));
        } else {
            fTarget->InsertAfter(fTarget->GetRow(index - 1), ITBTableController::RowList(rows.begin(), rows.end()));
        }
        fAdded.insert(fAdded.end(), rows.begin(), rows.end());
    }
    // The rows out of the source in one pass; each stays held to be put back.
    void Remove(const std::vector<TBTableRow*>& rows)
    {
        if (rows.empty()) return;
        std::unordered_set<const TBTableRow*> going(rows.begin(), rows.end());
        ITBTableController::RowList& list = fSource->GetRows();
        ITBTableController::RowList kept;
        kept.reserve(list.size() - rows.size());
        for (int32 i = 0; i < static_cast<int32>(list.size()); ++i) {
            TBTableRow* row = list[static_cast<size_t>(i)];
            if (!going.count(row)) {
                kept.push_back(row);
                continue;
            }
            TBTwistableTableRow* parent = row->GetParent();
            const int32 childIndex = parent ? parent->IndexOfChild(row) : -1;
            // The list's reference becomes the change's own.
            fRemoved.push_back({row, i, parent, childIndex});
        }
        list.swap(kept);
        // Children go last to first, so that each noted child index still holds.
        for (auto removed = fRemoved.rbegin(); removed != fRemoved.rend(); ++removed) {
            if (removed->fParent) removed->fParent->DeleteChild(removed->fRow);
        }
    }
    bool RemovedAny() const { return !fRemoved.empty(); }
    const std::vector<TBTableRow*>& Added() const { return fAdded; }

    // The source's rows first: their places were noted with the new rows in the list, which
    // matters when both are one table.
    void Undo()
    {
        ITBTableController::RowList& sourceRows = fSource->GetRows();
        for (const RowsDropRemoved& removed : fRemoved) {
            sourceRows.insert(sourceRows.begin() + removed.fIndex, removed.fRow);
            removed.fRow->AddRef();
            if (removed.fParent) removed.fParent->InsertChild(removed.fRow, removed.fChildIndex);
        }
        if (fAdded.empty()) return;
        std::unordered_set<const TBTableRow*> added(fAdded.begin(), fAdded.end());
        std::erase_if(fTarget->GetRows(), [&](TBTableRow* row) {
            if (!added.count(row)) return false;
            row->Release();
            return true;
        });
        for (TBTableRow* row : fAdded) row->SetSelected(0);
    }

private:
    ITBTableController* fTarget;
    ITBTableController* fSource;
    std::vector<TBTableRow*> fAdded;
    std::vector<RowsDropRemoved> fRemoved;
};

// The records of the selected record rows, then those of the selected group rows (every
// record below them); whether any group row is selected.
bool RowsDropSelection(ITBTableController* source, TBRefCountedList<ITBRecord>& records,
                       std::vector<TBTableRow*>& selectedRows)
{
    TBRefCountedList<TBTableRow> rows;
    source->GetSelectedRows(rows, nullptr, nullptr, -1);
    bool groups = false;
    for (int32 i = 0; i < rows.Length(); ++i) {
        TBTableRow* row = rows.GetAt(i);
        if (!row) continue;
        selectedRows.push_back(row);
        if (row->GetRowType() == TBTableRow::kPlainRow && row->GetRowRecord()) records.Append(row->GetRowRecord());
        groups = groups || row->GetRowType() == TBTableRow::kTwistableRow;
    }
    for (TBTableRow* row : selectedRows)
        if (row->GetRowType() == TBTableRow::kTwistableRow)
            static_cast<const TBGroupRow*>(row)->GetProductsInto(records, 1);
    return groups;
}

}  // namespace

int32 TBUITableDropTarget::DropRowsFromPanel(bool16 keepInSource)
{
    ITBTableController* source = fSourceTableController;
    InterfacePtr<ITBTableControllerAccess> access(this, IID_ITBTABLECONTROLLERACCESS);
    InterfacePtr<ITBTableController> target(access ? access->QueryTableController() : nullptr);
    if (!source || !target) return kRowsDropDone;
    const UIDRef targetRef = ::GetUIDRef(target.get());
    const UIDRef sourceRef = ::GetUIDRef(source);
    InterfacePtr<ITBDSVUtils> targetUtils(targetRef, IID_ITBDSVUTILS);
    InterfacePtr<ITBDSVUtils> sourceUtils(sourceRef, IID_ITBDSVUTILS);
    InterfacePtr<ITBDSVSortOptions> sort(targetRef, IID_ITBDSVSORTOPTIONS);
    InterfacePtr<ITBDSVCache> cache(targetRef, IID_ITBDSVCACHE);
    Utils<ITBCommands> commands;
    Utils<ITBClassFactory> factory;
    if (!targetUtils || !sourceUtils || !sort || !cache || !commands || !factory) return kRowsDropDone;

    // Rows are never taken out of a locked panel.
    if (sourceUtils->IsLocked()) keepInSource = kTrue;
    const bool sameView = targetUtils.get() == sourceUtils.get();
    if (targetUtils->IsLocked()) {
        if (!sameView) {
            RowsDropWarning("0x53500kTBInformCantDropBecauseOfLock", 0x8cc03);
            return kRowsDropRefused;
        }
        keepInSource = kFalse;
    }
    const bool filtered = targetUtils->IsFiltered();
    const bool grouped = targetUtils->IsGrouped();

    TBRefCountedList<ITBRecord> records;
    std::vector<TBTableRow*> selectedRows;
    const bool groupsSelected = RowsDropSelection(source, records, selectedRows);
    const bool samePanel = source == target.get();
    if (samePanel) {
        // Records dragged within their own panel stay where they are.
        if (!groupsSelected) return kRowsDropRefused;
        keepInSource = kFalse;
    }
    const int32 rowCount = target->GetNumberOfRows();
    while (fDropRow >= 0 && fDropRow < rowCount && target->GetRow(fDropRow) &&
           target->GetRow(fDropRow)->GetRowType() == TBTableRow::kUncountedRow)
        ++fDropRow;
    if (grouped) {
        RowsDropWarning("0x53500kTBInformCantDropBecauseOfGroup", 0x8cc07);
        return kRowsDropRefused;
    }
    if (fDropRow > rowCount) fDropRow = rowCount;

    // One pass over the target's records: a record is never listed twice in a panel.
    RowsDropKeys listed;
    listed.reserve(static_cast<size_t>(records.Length()) + (samePanel ? 0 : static_cast<size_t>(rowCount)));
    if (!samePanel)
        for (TBTableRow* row : target->GetRows())
            if (row && row->GetRowRecord()) listed.insert(row->GetRowRecord()->GetUniqueIdentifier().Units());
    std::vector<TBTableRow*> rows;
    rows.reserve(static_cast<size_t>(records.Length()));
    for (int32 i = 0; i < records.Length(); ++i) {
        ITBRecord* record = records.GetAt(i);
        if (!record || !listed.insert(record->GetUniqueIdentifier().Units()).second) continue;
        if (TBTableRow* row = factory->NewRecordRow(record)) rows.push_back(row);
    }

    RowsDropChange change(target.get(), source);
    change.Insert(std::move(rows), fDropRow);
    if (!keepInSource) change.Remove(selectedRows);
    for (TBTableRow* row : change.Added()) row->SetSelected(1);
    if (!samePanel) sourceUtils->Draw();

    targetUtils->CacheRecordsPermanently();
    if (change.RemovedAny() && targetRef != sourceRef) sourceUtils->CacheRecordsPermanently();
    // The view's own sort options, set again by an undoable command: the drop's one undo step,
    // which keeps the rows where they were dropped.
    InterfacePtr<ICommand> resort(commands->QueryTBDSVSetSortOptionsCmd(sort.get(), kFalse));
    InterfacePtr<ITBDSVSortOptions> wanted(resort, IID_ITBDSVSORTOPTIONS);
    if (wanted) wanted->Clone(sort.get());
    const ErrorCode sorted = resort ? commands->ProcessCommand(resort.get()) : kFailure;
    if (sorted != kSuccess) {
        // The commands of the drop are taken back with it; the rows are not commands.
        change.Undo();
        if (!samePanel) sourceUtils->Draw();
        targetUtils->Draw();
        if (ErrorUtils::PMGetGlobalErrorCode() == kSuccess) ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return kFailure;
    }
    if (filtered) RowsDropWarning("0x53500kTBInformFiltersTurnedOff", 0x8cc04);
    targetUtils->ResetFilters(0);
    for (int32 i = 0; i < target->GetNumberOfColumns(); ++i) target->SelectColumn(i, kTrue);
    targetUtils->Draw();
    target->FinaliseSelection();
    return kRowsDropDone;
}
