#include "TBDSVGroupOptions.h"

#include "TBID.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

#include <algorithm>

namespace {

constexpr int16 kSchema = 5;

void XferName(IPMStream* stream, PMString& name)
{
    name.ReadWrite(stream);
    if (stream->IsReading()) name.SetTranslatable(kFalse);
}

}  // namespace

REGISTER_PERSISTENT_IMPLEMENTATION(TBDSVGroupOptions, kTBDSVGroupOptionsImpl)

TBDSVGroupOptions::TBDSVGroupOptions(IPMUnknown* boss) : CPMUnknown<ITBDSVGroupOptions>(boss) {}

void TBDSVGroupOptions::SetCriteriaList(const K2Vector<GroupCriteria>& criteria)
{
    K2Vector<GroupCriteria> kept(criteria);
    if (kept.Length() > kMaxLevels) kept.resize(kMaxLevels);
    if (kept == fCriteria) return;
    PreDirty();
    fCriteria = std::move(kept);
}

void TBDSVGroupOptions::SetGroupOptionValue(int32 value)
{
    if (value == fGroupOptionValue) return;
    PreDirty();
    fGroupOptionValue = value;
}

void TBDSVGroupOptions::SetHideSingleEmptyGroups(bool16 hide)
{
    const bool16 value = hide ? kTrue : kFalse;
    if (value == fHideSingleEmptyGroups) return;
    PreDirty();
    fHideSingleEmptyGroups = value;
}

void TBDSVGroupOptions::Clone(const ITBDSVGroupOptions* other)
{
    if (!other || other == this) return;
    SetCriteriaList(other->GetCriteriaList());
    SetGroupOptionValue(other->GetGroupOptionValue());
    SetHideSingleEmptyGroups(other->GetHideSingleEmptyGroups());
}

bool16 TBDSVGroupOptions::Compare(const ITBDSVGroupOptions* other) const
{
    if (!other) return kFalse;
    return (other->GetCriteriaList() == fCriteria && other->GetGroupOptionValue() == fGroupOptionValue &&
            other->GetHideSingleEmptyGroups() == fHideSingleEmptyGroups)
               ? kTrue
               : kFalse;
}

void TBDSVGroupOptions::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 schema = kSchema;
    stream->XferInt16(schema);
    int32 count = fCriteria.Length();
    stream->XferInt32(count);
    if (stream->IsReading()) fCriteria.assign(static_cast<size_t>(std::clamp(count, 0, kMaxLevels)), GroupCriteria());
    for (GroupCriteria& criterion : fCriteria) {
        XferName(stream, criterion.fField);
        XferName(stream, criterion.fDisplay);
        stream->XferBool(criterion.fAscending);
        XferName(stream, criterion.fSort);
        stream->XferBool(criterion.fHasMatchValue);
        XferName(stream, criterion.fMatchValue);
        XferName(stream, criterion.fMatchName);
        stream->XferBool(criterion.fMatchLock);
    }
    stream->XferInt32(fGroupOptionValue);
    stream->XferBool(fHideSingleEmptyGroups);
}
