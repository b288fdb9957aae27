/*
 * Searches, prunes and reads wrapper trees on behalf of other code, keeping no state of its own
 * between calls. Filtering works on a copy: the tree is cloned, records that fail a test are taken
 * out, groups left empty follow, and nil comes back if nothing remains. Searches run depth first
 * from the given node. Methods named Find return a borrowed pointer, while QueryGroupByName and
 * QueryWrapperForPositionIndex add a reference to the node they return. Removing placeholder
 * columns is the exception to working on copies, as it changes the given node's selection.
 */
#include "TBProductGroupWrapperUtils.h"

#include "ITBDSVFilter.h"
#include "ITBField.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableUtils.h"
#include "ITBWrapperFieldSource.h"
#include "TBFieldSourceWrapper.h"
#include "TBGetFieldNameListTagProcessor.h"
#include "TBStringUtils.h"

#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <memory>
#include <unordered_set>
#include <utility>

namespace {

using Wrapper = ITBProductGroupWrapper;

Wrapper* UtilsChild(const Wrapper* node, int32 i)
{
    return node->GetByIndex(static_cast<uint32>(i));
}

bool IsPrunedGroup(const Wrapper* node)
{
    return node->GetType() == Wrapper::kGroupWrapper;
}

// A placeholder stands in for a value that is absent, so it counts as no field.
bool HasRealField(const Wrapper* node, const PMString& fieldName)
{
    const ITBField* field = node->GetFieldByName(fieldName);
    return field && !field->IsPlaceHolder();
}

// Whether `node` goes, children that go released and taken out on the way. A record goes
// when `keep` says so; a group when nothing is left in it.
template <class Keep>
bool ShouldStripOutOfWrapper(Wrapper* node, const Keep& keep)
{
    // A node that isn't a group is judged by `keep` alone; its children aren't looked at.
    if (!IsPrunedGroup(node)) return !keep(node);
    // erase() returns the position after the removed child, so the iterator advances only when a
    // child is kept. A nil entry is erased as well, with nothing to release.
    for (Wrapper::iterator at = node->begin(); at && at != node->end();) {
        Wrapper* child = *at;
        if (child && !ShouldStripOutOfWrapper(child, keep)) {
            ++at;
            continue;
        }
        at = node->erase(at);
        if (child) {
            // Detach before releasing: Release may destroy the child, and one that others still
            // hold must not point to a parent it no longer belongs to.
            child->SetParent(nullptr);
            child->Release();
        }
    }
    // Tested after the children are done, so emptiness travels upwards: a group whose only
    // subgroup lost its last record goes too.
    return node->Length() == 0;
}

// Leaves `tree` as it was and hands the caller one reference to the copy. The root has no parent
// here to take it out, so it is released in this method when nothing in it was kept.
template <class Keep>
Wrapper* QueryPrunedCopy(Wrapper* tree, const Keep& keep)
{
    Wrapper* clone = tree ? tree->Clone() : nullptr;
    if (!clone) return nullptr;
    clone->AddRef();
    if (ShouldStripOutOfWrapper(clone, keep)) {
        clone->Release();
        return nullptr;
    }
    return clone;
}

// One placeholder anywhere in the subtree is enough to drop the column for all rows. A negative
// index matches no field at any level and so never asks for removal.
bool ShouldRemoveColumn(Wrapper* node, int32 fieldIndex)
{
    if (fieldIndex >= 0) {
        const ITBField* field = node->GetFieldByIndex(static_cast<uint32>(fieldIndex));
        if (field && field->IsPlaceHolder()) return true;
    }
    for (int32 i = 0; i < node->Length(); ++i)
        if (ShouldRemoveColumn(UtilsChild(node, i), fieldIndex)) return true;
    return false;
}

void AppendRecords(const Wrapper* node, ITBRecordList* list)
{
    if (!IsPrunedGroup(node)) {
        // Takes only the record behind the first field, so a row combined from several records
        // contributes one. Repeated records are not filtered out.
        if (node->GetNumberOfFields() > 0)
            if (ITBRecord* record = node->GetRecordForFieldByIndex(0)) list->Append(record);
        return;
    }
    for (int32 i = 0; i < node->Length(); ++i) AppendRecords(UtilsChild(node, i), list);
}

}  // namespace

TBProductGroupWrapperUtils::TBProductGroupWrapperUtils(IPMUnknown* boss) : CPMUnknown<ITBProductGroupWrapperUtils>(boss)
{
}

ITBProductGroupWrapper* TBProductGroupWrapperUtils::QueryWrapperContainingOnlyUsedFields(ITableModel* table,
                                                                                         ITBProductGroupWrapper* tree,
                                                                                         ITBDSVFilter* filter)
{
    Utils<ITBTableUtils> tables;
    if (!table || !tables) return nullptr;
    // Running the processor over the table collects the field names used there; a record then has
    // to supply every one of them to stay.
    TBGetFieldNameListTagProcessor names;
    tables->CallTagProcessor(table, &names, nullptr, nullptr);
    return QueryWrapperContainingOnlySpecifiedFields(names.GetFieldNameList(), tree, filter);
}

ITBProductGroupWrapper* TBProductGroupWrapperUtils::QueryWrapperContainingOnlySpecifiedFields(
    const K2Vector<PMString>& fieldNames, ITBProductGroupWrapper* tree, ITBDSVFilter* filter)
{
    // With the names price and image, a row whose image is a placeholder goes even if its price is
    // real. The filter is asked only after the fields have passed; an empty name list leaves the
    // decision to the filter alone.
    return QueryPrunedCopy(tree, [&](const Wrapper* record) {
        for (const PMString& name : fieldNames)
            if (!HasRealField(record, name)) return false;
        return !filter || filter->Matches(record);
    });
}

// Counts the steps up to the root: the root is level 0, its children 1. A nil node gives 0 as
// well.
int32 TBProductGroupWrapperUtils::GetLevel(ITBProductGroupWrapper* node) const
{
    int32 level = 0;
    for (const Wrapper* at = node ? node->GetParent() : nullptr; at; at = at->GetParent()) ++level;
    return level;
}

// Tests the node before its children, so the outermost match in tree order wins. The result is
// borrowed, with no reference added.
ITBProductGroupWrapper* TBProductGroupWrapperUtils::FindWrapperContaintingRealField(ITBProductGroupWrapper* wrapper,
                                                                                    const PMString& fieldName) const
{
    if (!wrapper) return nullptr;
    if (WrapperContainsRealField(wrapper, fieldName)) return wrapper;
    for (int32 i = 0; i < wrapper->Length(); ++i)
        if (Wrapper* found = FindWrapperContaintingRealField(UtilsChild(wrapper, i), fieldName)) return found;
    return nullptr;
}

bool16 TBProductGroupWrapperUtils::WrapperContainsRealField(ITBProductGroupWrapper* node,
                                                            const PMString& fieldName) const
{
    if (!node || node->GetType() != Wrapper::kRecordWrapper) return kFalse;
    // A combined row holds a placeholder where its sources give nothing: not the field.
    ITBRecord* record = node->GetRecordForField(fieldName);
    // The record that supplies the field is asked first; the node's own field is used only when
    // there is no such record.
    const ITBField* field = record ? record->GetFieldByName(fieldName) : node->GetFieldByName(fieldName);
    return field && !field->IsPlaceHolder() ? kTrue : kFalse;
}

void TBProductGroupWrapperUtils::RemoveSelectedColumnsContainingPlaceholderFields(ITBProductGroupWrapper* node) const
{
    if (!node) return;
    const int32 count = node->CountSelectedFields();
    // No column selection anywhere on the path: there is nothing to drop, and giving the
    // node empty lists would select none where the tree selected all.
    if (count < 0) return;
    K2Vector<int32> columns;
    K2Vector<int32> widths;
    // Columns and widths are copied in step, so that entry i of both lists keeps describing the
    // same column. Both are complete before the setters run, because the loop still reads the old
    // selection. Selecting 3, 5 and 7 with a placeholder in 5 leaves 3 and 7 with their own
    // widths.
    for (int32 i = 0; i < count; ++i) {
        const int32 fieldIndex = node->GetNthSelectedFieldIndex(i);
        if (ShouldRemoveColumn(node, fieldIndex)) continue;
        columns.push_back(fieldIndex);
        widths.push_back(node->GetNthSelectedColumnWidth(i));
    }
    node->SetSelectedColumns(columns);
    node->SetSelectedColumnWidths(widths);
}

ITBProductGroupWrapper* TBProductGroupWrapperUtils::QueryFilteredWrapper(ITBProductGroupWrapper* tree,
                                                                         ITBDSVFilter* filter) const
{
    // Without a filter every record stays, but groups that hold no records are still removed from
    // the copy.
    return QueryPrunedCopy(tree, [&](const Wrapper* record) { return !filter || filter->Matches(record); });
}

// Follows a path of positions counted from 1: "2:1" is the first child of the second child, and an
// empty path is the node itself. `error` is set only for an item that isn't a number; a position
// with no child gives nil without it. The loop goes on after a missing child, so a malformed later
// item is still reported.
ITBProductGroupWrapper* TBProductGroupWrapperUtils::QueryWrapperForPositionIndex(const PMString& position,
                                                                                 ITBProductGroupWrapper* node,
                                                                                 bool16& error) const
{
    error = kFalse;
    Wrapper* at = node;
    if (!position.IsEmpty()) {
        const TBStringUtils::StringList items = TBStringUtils::GetItems(position, PMString(":"));
        for (const PMString& item : items) {
            bool notNumber = false;
            const int32 k = item.GetAsNumber(&notNumber);
            if (notNumber) {
                error = kTrue;
                return nullptr;
            }
            // Position 0 asks for the child before the first: there is none.
            at = at && k > 0 ? at->GetByIndex(static_cast<uint32>(k - 1)) : nullptr;
        }
    }
    if (at) at->AddRef();
    return at;
}

// Appends to the given list and returns that same pointer without adding a reference; a new list
// is created only when none is given. A nil node adds nothing.
ITBRecordList* TBProductGroupWrapperUtils::QueryRecordList(const ITBProductGroupWrapper* node,
                                                           ITBRecordList* list) const
{
    ITBRecordList* into = list;
    if (!into) into = static_cast<ITBRecordList*>(CreateObject(kTBRecordListObjectBoss, IID_ITBRECORDLIST));
    if (!into) return nullptr;
    if (node) AppendRecords(node, into);
    return into;
}

ITBProductGroupWrapper* TBProductGroupWrapperUtils::QueryGroupByName(ITBProductGroupWrapper* node,
                                                                     const PMString& name) const
{
    Wrapper* found = FindGroupByName(node, name);
    if (found) found->AddRef();
    return found;
}

// Compares GetName, not the name of the field a group is built on, and starts with the node
// itself.
ITBProductGroupWrapper* TBProductGroupWrapperUtils::FindGroupByName(ITBProductGroupWrapper* node,
                                                                    const PMString& name) const
{
    if (!node) return nullptr;
    if (node->GetName() == name) return node;
    for (int32 i = 0; i < node->Length(); ++i)
        if (Wrapper* found = FindGroupByName(UtilsChild(node, i), name)) return found;
    return nullptr;
}

void TBProductGroupWrapperUtils::GetUniqueValues(ITBProductGroupWrapper* node, const PMString& fieldName,
                                                 K2Vector<PMString>& values) const
{
    if (!node) return;
    std::unordered_set<std::u16string> met;
    // Values already in the list count as met, so several calls can gather into one list without
    // duplicates. New values keep the order in which the children show them.
    for (const PMString& value : values) met.insert(value.Units());
    for (int32 i = 0; i < node->Length(); ++i) {
        const Wrapper* child = UtilsChild(node, i);
        const ITBField* field = child ? child->GetFieldByName(fieldName) : nullptr;
        if (!field) continue;
        const PMString& content = field->GetFormattedContent();
        if (met.insert(content.Units()).second) values.push_back(content);
    }
}

// Takes ownership of `source` at once, so it is freed even if the wrapper can't be allocated. Nil
// in gives nil out.
ITBProductGroupWrapper* TBProductGroupWrapperUtils::NewFieldSourceWrapper(ITBWrapperFieldSource* source) const
{
    std::unique_ptr<ITBWrapperFieldSource> owned(source);
    return owned ? new TBFieldSourceWrapper(std::move(owned)) : nullptr;
}

REGISTER_IMPLEMENTATION(TBProductGroupWrapperUtils, kTBProductGroupWrapperUtilsImpl)
