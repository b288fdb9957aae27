// The record sets of a wrapper tree: how record markers and rule boxes remember which
// records and groups they were placed from.

#include "TBProductGroupWrapperCommon.h"

#include "ITBRecord.h"
#include "TBRecordSets.h"

#include <algorithm>

namespace {

ITBProductGroupWrapper* WrapperChild(const ITBProductGroupWrapper* node, int32 i)
{
    return node->GetByIndex(static_cast<uint32>(i));
}

// A record is known by its key; a group by the field it groups by and that field's value.
TBRecordTrait WrapperOwnTrait(const ITBProductGroupWrapper* node)
{
    if (node->GetType() == ITBProductGroupWrapper::kRecordWrapper)
        return TBRecordTrait(TBRecordTrait::eKeyMatch, WideString(node->GetName()));
    return TBRecordTrait(TBRecordTrait::eFieldMatch, WideString(node->GetGroupName()), WideString(node->GetName()));
}

// The traits of the groups around `node`, outermost first; the top-level node, the one
// without a parent, stands for the whole selection and adds none.
void AddWrapperParentGroups(const ITBProductGroupWrapper* node, TBRecordSet& set)
{
    const ITBProductGroupWrapper* parent = node->GetParent();
    if (!parent || !parent->GetParent()) return;
    AddWrapperParentGroups(parent, set);
    set.AddTrait(WrapperOwnTrait(parent));
}

TBRecordSet WrapperRecordSet(const ITBProductGroupWrapper* node)
{
    TBRecordSet set;
    AddWrapperParentGroups(node, set);
    if (node->GetParent() || node->GetType() == ITBProductGroupWrapper::kRecordWrapper)
        set.AddTrait(WrapperOwnTrait(node));
    return set;
}

// A selected node stands for all below it; an unselected group for its selected parts.
void AddWrapperSelection(const ITBProductGroupWrapper* node, TBRecordSets& sets)
{
    if (node->GetSelected()) {
        sets.AddRecordSet(WrapperRecordSet(node));
        return;
    }
    for (int32 i = 0; i < node->Length(); ++i) AddWrapperSelection(WrapperChild(node, i), sets);
}

}  // namespace

int32 TBProductGroupWrapperCommon::TotalLength() const
{
    // Records, not nodes: a marker compares this with the records it was placed from, and
    // the groups around them are no records.
    int32 total = GetType() == kRecordWrapper ? 1 : 0;
    for (int32 i = 0; i < Length(); ++i) total += WrapperChild(this, i)->TotalLength();
    return total;
}

uint64 TBProductGroupWrapperCommon::GetLatestModificationTime() const
{
    uint64 latest = 0;
    // A group answers for its first record's fields; its other records come in as children.
    if (GetType() == kRecordWrapper) {
        for (int32 i = GetNumberOfFields() - 1; i >= 0; --i) {
            const ITBRecord* record = GetRecordForFieldByIndex(static_cast<uint32>(i));
            latest = std::max<uint64>(latest, record ? record->GetTimeStamp() : 0);
        }
    }
    for (int32 i = 0; i < Length(); ++i) latest = std::max(latest, WrapperChild(this, i)->GetLatestModificationTime());
    return latest;
}

TBRecordSet* TBProductGroupWrapperCommon::GetRecordSet() const
{
    return new TBRecordSet(WrapperRecordSet(this));
}

TBRecordSets* TBProductGroupWrapperCommon::GetRecordSetsForSelection()
{
    auto* sets = new TBRecordSets;
    sets->SetNumberOfRecords(TotalLength());
    sets->SetLatestModificationTime(GetLatestModificationTime());
    if (GetType() == kRecordWrapper || !FindFirstSelectedWrapper())
        sets->AddRecordSet(WrapperRecordSet(this));
    else
        AddWrapperSelection(this, *sets);
    return sets;
}
