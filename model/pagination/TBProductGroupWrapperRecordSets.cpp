// The record sets of a wrapper tree: how record markers and rule boxes remember which
// records and groups they were placed from.

#include "TBProductGroupWrapperCommon.h"

#include "ITBRecord.h"
#include "TBRecordSets.h"

#include <algorithm>
#include <memory>

namespace {

ITBProductGroupWrapper* WrapperChild(const ITBProductGroupWrapper* node, int32 i)
{
    return node->GetByIndex(static_cast<uint32>(i));
}

bool IsSetGroup(const ITBProductGroupWrapper* node)
{
    return node->GetType() == ITBProductGroupWrapper::kGroupWrapper;
}

// A record is known by its key; a group by the field it groups by and that field's value.
TBRecordTrait OwnTrait(const ITBProductGroupWrapper* node)
{
    if (!IsSetGroup(node)) return TBRecordTrait(TBRecordTrait::eKeyMatch, WideString(node->GetName()));
    return TBRecordTrait(TBRecordTrait::eFieldMatch, WideString(node->GetGroupName()), WideString(node->GetName()));
}

// The records of the subtree: a marker compares this with the records it was placed from.
int32 CountRecords(const ITBProductGroupWrapper* node)
{
    // A record counts as one plus whatever lies below it, a group only as the sum of its children:
    // a group holding two groups of 3 and 2 records gives 5.
    int32 count = IsSetGroup(node) ? 0 : 1;
    for (int32 i = 0; i < node->Length(); ++i) count += CountRecords(WrapperChild(node, i));
    return count;
}

}  // namespace

// Recurses up to the root before adding its own trait, so the set lists the ancestors from the
// outermost inwards.
void TBProductGroupWrapperCommon::GetRecordSets_AddParentGroups(TBRecordSet& set) const
{
    if (GetParent()) GetParent()->GetRecordSets_AddParentGroups(set);
    set.AddTrait(TBRecordTrait(TBRecordTrait::eFieldMatch, WideString(GetGroupName()), WideString(GetName())));
}

// Builds the set that identifies this node. A group needs its ancestors in it because one value
// can occur under several parents: Red under Shirts and Red under Hats differ only in the outer
// trait. The caller owns the returned object.
TBRecordSet* TBProductGroupWrapperCommon::GetRecordSet() const
{
    auto set = std::make_unique<TBRecordSet>();
    if (IsSetGroup(this)) {
        if (GetParent()) GetParent()->GetRecordSets_AddParentGroups(*set);
        set->AddTrait(OwnTrait(this));
    } else {
        set->AddTrait(OwnTrait(this));
    }
    return set.release();
}

// A selected group stops the descent, since its own trait already stands for what is below it.
void TBProductGroupWrapperCommon::GetRecordSets_AddThisAndChildren(TBRecordSet& set) const
{
    set.AddTrait(OwnTrait(this));
    if (!IsSetGroup(this) || GetSelected()) return;
    for (int32 i = 0; i < Length(); ++i) WrapperChild(this, i)->GetRecordSets_AddThisAndChildren(set);
}

// Descends until it meets a selected node and adds one set for that node without looking below it.
// The return value is 0 on every path; the outcome is in `sets`.
int32 TBProductGroupWrapperCommon::GetRecordSetsHasSelection(TBRecordSets& sets) const
{
    if (!IsSetGroup(this)) {
        if (GetSelected()) {
            TBRecordSet set;
            set.AddTrait(OwnTrait(this));
            sets.AddRecordSet(set);
        }
        return 0;
    }
    if (GetSelected()) {
        std::unique_ptr<TBRecordSet> set(GetRecordSet());
        sets.AddRecordSet(*set);
        return 0;
    }
    for (int32 i = 0; i < Length(); ++i) WrapperChild(this, i)->GetRecordSetsHasSelection(sets);
    return 0;
}

// Goes down to single selected nodes only when the selection is partial. With all children
// selected, or none, one set for the node itself says enough. The record count and time stamp
// cover the whole subtree in either case. The caller owns the result.
TBRecordSets* TBProductGroupWrapperCommon::GetRecordSetsForSelection()
{
    auto sets = std::make_unique<TBRecordSets>();
    sets->SetNumberOfRecords(CountRecords(this));
    sets->SetLatestModificationTime(GetLatestModificationTime());
    if (!IsSetGroup(this) || GetAllChildrenWereSelected() || !FindFirstSelectedWrapper()) {
        std::unique_ptr<TBRecordSet> set(GetRecordSet());
        sets->AddRecordSet(*set);
    } else {
        GetRecordSetsHasSelection(*sets);
    }
    return sets.release();
}

// A field without a record counts as 0, so a subtree without any record yields 0.
uint64 TBProductGroupWrapperCommon::GetLatestModificationTime() const
{
    uint64 latest = 0;
    for (int32 i = GetNumberOfFields() - 1; i >= 0; --i) {
        const ITBRecord* record = GetRecordForFieldByIndex(static_cast<uint32>(i));
        latest = std::max<uint64>(latest, record ? record->GetTimeStamp() : 0);
    }
    for (int32 i = 0; i < Length(); ++i) latest = std::max(latest, WrapperChild(this, i)->GetLatestModificationTime());
    return latest;
}

// Searches depth first, rebuilding the set of each node it tries. A match carries an added
// reference that the caller must release; nil means that no node's set equals the given one.
ITBProductGroupWrapper* TBProductGroupWrapperCommon::QueryWrapperForRecordSet(const TBRecordSet& set)
{
    std::unique_ptr<TBRecordSet> own(GetRecordSet());
    if (*own == set) {
        AddRef();
        return this;
    }
    for (int32 i = 0; i < Length(); ++i)
        if (ITBProductGroupWrapper* found = WrapperChild(this, i)->QueryWrapperForRecordSet(set)) return found;
    return nullptr;
}
