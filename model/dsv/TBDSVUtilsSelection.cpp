// The panel's selection: as records, rows, columns and wrapper trees, its way into the
// document's selection, and rows taken out of the panel.

#include "TBDSVUtils.h"

#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBSelectionSuite.h"
#include "ITBTableComponent.h"
#include "ITBTableController.h"
#include "ITBTabularData.h"
#include "ITBTextUtils.h"
#include "TBComponentRow.h"
#include "TBError.h"
#include "TBGroupRow.h"
#include "TBID.h"
#include "TBProjectProductField.h"
#include "TBRecordRow.h"
#include "TBTableSelection.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

#include <string>

namespace {

// Wrapper types.
constexpr int32 kRecordWrapper = 0;
// Two more types occur below as plain numbers: ValidSelectionForTableInsertion treats 2 like a
// group, and GetNumberOfSelectedFields treats 3 like a record.
constexpr int32 kGroupWrapper = 1;

}  // namespace

// The caller owns the returned list and has to release it. Without a table or a new list object
// the result is nullptr; a selection without records still gives a list, so callers must tell the
// two apart.
ITBRecordList* TBDSVUtils::QuerySelectedRecords()
{
    InterfacePtr<ITBTableController> table(QueryTableController());
    if (!table) return nullptr;
    TBTableSelection selection;
    selection.Save(table, 1);
    InterfacePtr<ITBRecordList> list(
        static_cast<ITBRecordList*>(CreateObject(kTBRecordListObjectBoss, IID_ITBRECORDLIST)));
    if (!list) return nullptr;
    TBRefCountedList<ITBRecord> records(selection.GetRecords());
    list->Copy(records);
    // forget() gives up the pointer's hold without releasing it, so the reference passes to the
    // caller.
    return list.forget();
}

bool16 TBDSVUtils::HasSelection()
{
    InterfacePtr<ITBTableController> table(QueryTableController());
    return table && table->HasSelection() ? kTrue : kFalse;
}

// Selected columns count visible fields only, so each is turned into a name through the visible
// views. A column without a view is skipped: the names can be fewer than the columns, and their
// indexes need not match.
void TBDSVUtils::GetSelectedFieldNames(K2Vector<PMString>& names)
{
    // Cleared before the early return, so a caller never reads names from an earlier call.
    names.clear();
    InterfacePtr<ITBTableController> table(QueryTableController());
    InterfacePtr<ITBDSVFieldViewList> views(this, IID_ITBDSVFIELDVIEWLIST);
    if (!table || !views) return;
    for (int32 column : table->GetSelectedColumns())
        if (const ITBDSVFieldView* view = views->GetNthVisible(column)) names.Append(view->GetName());
}

// Both pointers are optional. kTrue means that the panel could be asked, not that something is
// selected; on kFalse the outputs are left as they came in.
bool16 TBDSVUtils::GetSelectedRowsAndColumns(TBRefCountedList<TBTableRow>& rows, K2Vector<int32>* fieldPositions,
                                             K2Vector<int32>* columns)
{
    InterfacePtr<ITBDSVFieldViewList> views(this, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBTableController> table(QueryTableController());
    if (!views || !project || !table) return kFalse;
    table->GetSelectedRows(rows, nullptr, nullptr, -1);
    if (!fieldPositions && !columns) return kTrue;
    const K2Vector<int32>& selected = table->GetSelectedColumns();
    if (columns) *columns = selected;
    if (fieldPositions) {
        *fieldPositions = selected;
        // From the first column whose field cannot be had on, the entries keep their column.
        for (int32& entry : *fieldPositions) {
            const ITBDSVFieldView* view = views->GetNthVisible(entry);
            const ITBFieldDefinition* definition = view && definitions ? definitions->GetByName(view->GetName()) : nullptr;
            // With columns 2, 4 and 5 selected, column 2 at logical position 7 and no definition
            // for column 4, the result is 7, 4, 5.
            if (!definition) break;
            entry = definition->GetLogicalPosition();
        }
    }
    return kTrue;
}

// The wrapper tree comes with a reference that the caller must release, which is why the callers
// here hold it in an InterfacePtr.
ITBProductGroupWrapper* TBDSVUtils::QueryProductGroupWrapper(int32 flags) const
{
    InterfacePtr<ITBTableController> table(QueryTableController());
    // An InterfacePtr built on a null table is null itself, so the one test below covers both.
    InterfacePtr<ITBProductGroupWrapperFactory> factory(table, IID_ITBPRODUCTGROUPWRAPPERFACTORY);
    if (!factory) return nullptr;
    return factory->QueryWrapperForSelection(flags, 0);
}

// Walks the tree and fails at the first wrapper of type group or 2 that is itself selected. An
// unselected group with two selected records passes; selecting the group as well fails the whole
// tree. A null wrapper, at the root or below, also fails it.
bool16 TBDSVUtils::ValidSelectionForTableInsertion(ITBProductGroupWrapper* wrapper)
{
    if (!wrapper) return kFalse;
    const int32 type = wrapper->GetType();
    if ((type == kGroupWrapper || type == 2) && wrapper->GetSelected()) return kFalse;
    for (int32 i = 0; i < wrapper->Length(); ++i)
        if (!ValidSelectionForTableInsertion(wrapper->GetByIndex(static_cast<uint32>(i)))) return kFalse;
    return kTrue;
}

// Depth first, a parent before its children. The result is borrowed from the tree, so the root
// must be held for as long as the result is used. It can be the root itself, and its type is not
// checked.
ITBProductGroupWrapper* TBDSVUtils::FindFirstSelectedRecord(ITBProductGroupWrapper* wrapper)
{
    if (!wrapper) return nullptr;
    if (wrapper->GetSelected()) return wrapper;
    for (int32 i = 0; i < wrapper->Length(); ++i)
        if (ITBProductGroupWrapper* found = FindFirstSelectedRecord(wrapper->GetByIndex(static_cast<uint32>(i))))
            return found;
    return nullptr;
}

// Adds up the fields over the whole tree; groups add nothing of their own. Two records with three
// selected fields each give 6, so a result of 1 means one field in one record, which the insertion
// code relies on.
int32 TBDSVUtils::GetNumberOfSelectedFields(ITBProductGroupWrapper* wrapper) const
{
    if (!wrapper) return 0;
    const int32 type = wrapper->GetType();
    int32 count = type == kRecordWrapper || type == 3 ? wrapper->CountSelectedFields() : 0;
    for (int32 i = 0; i < wrapper->Length(); ++i)
        count += GetNumberOfSelectedFields(wrapper->GetByIndex(static_cast<uint32>(i)));
    return count;
}

bool16 TBDSVUtils::CanInsertSelection()
{
    Utils<ITBTextUtils> text;
    InterfacePtr<ITBSelectionSuite> suite(text ? text->QueryOvtarSelectionSuite() : nullptr);
    if (!suite) return kFalse;
    // Asked each time the panel updates its buttons: with nothing in the document that takes a
    // field or a table, no selection can be inserted, and the selection is not wrapped at all.
    const bool16 product = suite->CanInsertProduct();
    if (!product && !suite->CanInsertTable() && !suite->CanInsertIntoTable()) return kFalse;
    InterfacePtr<ITBProductGroupWrapper> wrapper(QueryProductGroupWrapper(0));
    bool16 answer = kFalse;
    if (wrapper && ValidSelectionForTableInsertion(wrapper)) {
        // A single field needs a place for a field; any other count needs a table, new or
        // existing.
        if (GetNumberOfSelectedFields(wrapper) == 1) {
            if (IsCombined()) {
                ITBProductGroupWrapper* record = FindFirstSelectedRecord(wrapper);
                const ITBField* field = record ? record->GetNthSelectedField(0) : nullptr;
                // A placeholder stands for a value no source gave: there is nothing to place.
                if (field && field->IsPlaceHolderField()) return kFalse;
            }
            answer = product;
        } else {
            answer = suite->CanInsertTable() || suite->CanInsertIntoTable() ? kTrue : kFalse;
        }
    }
    // Selected cells of tabular fields go where a field could.
    if (!answer && product) answer = HaveTabularSelections();
    return answer;
}

bool16 TBDSVUtils::InsertSelection(PMString& errorText)
{
    Utils<ITBTextUtils> text;
    InterfacePtr<ITBSelectionSuite> suite(text ? text->QueryOvtarSelectionSuite() : nullptr);
    if (!suite) return kFalse;
    return InsertSelectionUsingSuite(suite, errorText);
}

// Tries the wrapped selection first: several fields go in as a table, one as a field. The tabular
// cells get their turn when there is no wrapper, when it counts no fields, or when the single
// field cannot be found in it.
bool16 TBDSVUtils::InsertSelectionUsingSuite(ITBSelectionSuite* suite, PMString& errorText)
{
    if (!suite) return kFalse;
    {
        InterfacePtr<ITBProductGroupWrapper> wrapper(QueryProductGroupWrapper(0));
        const int32 count = wrapper ? GetNumberOfSelectedFields(wrapper) : 0;
        if (wrapper && count != 0) {
            if (count != 1) {
                // Where the document would take either, filling an existing table comes before
                // making a new one.
                if (suite->CanInsertIntoTable()) return suite->InsertIntoTable(wrapper, errorText) == kSuccess;
                InterfacePtr<ITBTableController> table(QueryTableController());
                if (suite->CanInsertTable() && table) return suite->InsertTable(wrapper, 1, errorText) == kSuccess;
                if (!suite->CanInsertTable()) return kFalse;
            } else {
                ITBProductGroupWrapper* record = FindFirstSelectedRecord(wrapper);
                ITBField* field = record ? record->GetNthSelectedField(0) : nullptr;
                if (record && field) {
                    const PMString name = field->GetName();
                    // Project and record are asked for by field name instead of being taken from
                    // the panel.
                    return suite->InsertProduct(record->GetProjectForField(name), record->GetRecordForField(name),
                                                field, PMString(), errorText) == kSuccess;
                }
            }
        }
    }
    // Tabular cells, placed at the document's present selection.
    TBRefCountedList<ITBTabularData> cells;
    GetTabularSelections(cells, 1);
    Utils<ITBTextUtils> text;
    // Asked for afresh; the suite passed in plays no part from here on.
    InterfacePtr<ITBSelectionSuite> current(text ? text->QueryOvtarSelectionSuite() : nullptr);
    if (current && cells.Length() > 0) current->InsertTabularData(cells.GetAt(0));
    return kFalse;
}

// Only a confirm of 1 asks the user; any other value deletes straight away. Then rows go first,
// orphans next, and the redraw and the caching last, so that both see the final rows.
void TBDSVUtils::RemoveSelection(int16 confirm)
{
    InterfacePtr<ITBTableController> table(QueryTableController());
    if (!table) return;
    if (confirm == 1) {
        TBTableSelection selection;
        selection.Save(table, 1);
        const int32 count = selection.GetRecords().Length();
        if (count == 0) return;
        PMString question(count == 1 ? "0x53500kTBRemoveOneSelectionStringKey"
                                     : "0x53500kTBRemoveMultipleSelectionStringKey");
        question.Translate();
        std::string text = question.GetUTF8String();
        // The number goes in after translation, because the translated text decides where "~1"
        // stands. With 12 records "~1" becomes "12"; a text without the mark stays as it is.
        if (const size_t at = text.find("~1"); at != std::string::npos) text.replace(at, 2, std::to_string(count));
        // The text is already translated and must not be looked up as a key again.
        question = PMString(text.c_str(), PMString::kDontTranslateDuringCall);
        // The alert returns the number of the button pressed; anything but 1, the Yes button,
        // leaves the rows alone.
        if (CAlert::ModalAlert(question, PMString("0x53500kTBYesStringKey"), PMString("0x53500kTBNoStringKey"),
                               PMString(), 1, 4) != 1)
            return;
    }
    K2Vector<uint32> indexes;
    table->GetIndexOfSelectedRows(indexes);
    // From the last index down, since each deletion moves the later rows up. With rows 2 and 5
    // selected, deleting 2 first would turn 5 into 4. This counts on the indexes being in
    // ascending order.
    for (int32 i = indexes.Length(); i-- > 0;) table->Delete(static_cast<int32>(indexes[static_cast<size_t>(i)]));
    if (IsGrouped()) RemoveOrphans();
    if (indexes.empty()) return;
    Draw();
    // The panel keeps showing exactly the rows left until its cache is emptied.
    CacheRecordsPermanently();
}

// Meant for a grouped panel only, as RemoveSelection makes sure: every record row without a parent
// is deleted, not just those whose group has gone.
void TBDSVUtils::RemoveOrphans()
{
    InterfacePtr<ITBTableController> table(QueryTableController());
    if (!table) return;
    // Backwards: a group emptied by removing its last record row (after it) goes in this pass.
    for (int32 i = table->GetNumberOfRows(); i-- > 0;) {
        TBTableRow* row = table->GetRow(i);
        if (auto* group = dynamic_cast<TBGroupRow*>(row)) {
            if (group->CountChildren() == 0) table->Delete(i);
        } else if (TBDSVUtils::AsRecordRow(row) && !row->GetParent()) {
            table->Delete(i);
        }
    }
}

// Appends to the list without clearing it. A cell counts when its row is selected, its field's
// column is selected and its tabular data returns a selection of its own. A non-zero stopAtFirst
// ends the search at the first hit.
void TBDSVUtils::GetTabularSelections(TBRefCountedList<ITBTabularData>& out, int16 stopAtFirst)
{
    InterfacePtr<ITBTableController> table(QueryTableController());
    if (!table) return;
    TBRefCountedList<TBTableRow> rows;
    table->GetSelectedRows(rows, nullptr, nullptr, -1);
    for (int32 r = 0; r < rows.Length(); ++r) {
        auto* component = dynamic_cast<TBComponentRow*>(rows.GetAt(static_cast<uint32>(r)));
        if (!component || component->GetRowType() != TBTableRow::kUncountedRow) continue;
        for (const TBComponentCell* cell : component->GetCells()) {
            ITBTableComponent* part = cell ? cell->GetComponent() : nullptr;
            if (!part || !table->IsColumnSelected(part->GetFieldName()) || !part->GetTabularData()) continue;
            InterfacePtr<ITBTabularData> selection(part->GetTabularData()->QuerySelection());
            if (!selection) continue;
            out.Append(selection);
            if (stopAtFirst) return;
        }
    }
}

bool16 TBDSVUtils::HaveTabularSelections()
{
    TBRefCountedList<ITBTabularData> found;
    // One hit settles the answer, so the search stops there.
    GetTabularSelections(found, 1);
    return found.Length() > 0 ? kTrue : kFalse;
}

// Succeeds only when the selection comes down to exactly one field; on kFalse the output is left
// untouched.
bool16 TBDSVUtils::GetSingleSelectedField(TBProjectProductField& out)
{
    InterfacePtr<ITBProject> project(QueryProject());
    if (!project) return kFalse;
    if (HaveTabularSelections()) {
        // One selected cell of a tabular field wins over selected record rows.
        TBRefCountedList<ITBTabularData> selections;
        // Collects all of them: stopping at the first would make two selections look like one.
        GetTabularSelections(selections, 0);
        ITBTabularData* cells = selections.Length() == 1 ? selections.GetAt(0) : nullptr;
        const ITBTabularData::ICell* cell = cells ? cells->GetCell(0, 0) : nullptr;
        // A tabular selection that fails here ends the call; the record rows are not tried
        // instead.
        if (!cell || cell->GetContentType() != ITBTabularData::ICell::kDynamic || !cells->GetRecord() ||
            !cells->GetField())
            return kFalse;
        out = TBProjectProductField(project, cells->GetRecord(), cells->GetField(), cell->GetCommand());
        return kTrue;
    }
    InterfacePtr<ITBTableController> table(QueryTableController());
    InterfacePtr<ITBDSVFieldViewList> views(this, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!table || !views || !definitions) return kFalse;
    TBRefCountedList<TBTableRow> rows;
    table->GetSelectedRows(rows, nullptr, nullptr, 2);
    const K2Vector<int32>& columns = table->GetSelectedColumns();
    if (rows.Length() != 1 || columns.Length() != 1) return kFalse;
    // A selected row that is not a record row gives no record and fails below.
    TBRecordRow* row = TBDSVUtils::AsRecordRow(rows.GetAt(0));
    ITBRecord* record = row ? row->GetRecord() : nullptr;
    const ITBDSVFieldView* view = views->GetNthVisible(columns[0]);
    const ITBFieldDefinition* definition = view ? definitions->GetByName(view->GetName()) : nullptr;
    if (!record || !definition) return kFalse;
    // The visible column is not the field's index in the record. If visible column 3 shows a field
    // defined at logical position 8, the record is asked for 8.
    ITBField* field = record->GetFieldByIndex(definition->GetLogicalPosition());
    if (!field) return kFalse;
    out.SetProject(project);
    // The product is whatever the row's record resolves for this field name, not simply the row's
    // record.
    out.SetProduct(record->Resolve(field->GetName()));
    out.SetField(field);
    return kTrue;
}
