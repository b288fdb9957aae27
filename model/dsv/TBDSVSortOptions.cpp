#include "TBDSVSortOptions.h"

#include "TBID.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

constexpr int16 kSchema = 1;

}  // namespace

REGISTER_PERSISTENT_IMPLEMENTATION(TBDSVSortOptions, kTBDSVSortOptionsImpl)

TBDSVSortOptions::TBDSVSortOptions(IPMUnknown* boss) : CPMUnknown<ITBDSVSortOptions>(boss) {}

void TBDSVSortOptions::SetCriteriaList(const K2Vector<SortCriteria>& criteria)
{
    if (criteria == fCriteria) return;
    PreDirty();
    fCriteria = criteria;
}

void TBDSVSortOptions::Clone(const ITBDSVSortOptions* other)
{
    if (!other || other == this) return;
    SetCriteriaList(other->GetCriteriaList());
}

bool16 TBDSVSortOptions::Compare(const ITBDSVSortOptions* other) const
{
    return (other && other->GetCriteriaList() == fCriteria) ? kTrue : kFalse;
}

void TBDSVSortOptions::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 schema = kSchema;
    stream->XferInt16(schema);
    int32 count = fCriteria.Length();
    stream->XferInt32(count);
    if (stream->IsReading()) fCriteria.assign(static_cast<size_t>(std::max(count, 0)), SortCriteria());
    for (SortCriteria& criterion : fCriteria) {
        stream->XferInt32(criterion.fIndex);
        stream->XferBool(criterion.fAscending);
        criterion.fName.ReadWrite(stream);
        if (stream->IsReading()) {
            criterion.fName.SetTranslatable(kFalse);
            criterion.fGroupIndex = 0;
        }
    }
}
