#include "TBDSVAdvancedFilterOptions.h"

#include "TBID.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_PERSISTENT_IMPLEMENTATION(TBDSVAdvancedFilterOptions, kTBDSVAdvancedFilterOptionsImpl)

TBDSVAdvancedFilterOptions::TBDSVAdvancedFilterOptions(IPMUnknown* boss) : CPMUnknown<ITBDSVAdvancedFilterOptions>(boss)
{
}

void TBDSVAdvancedFilterOptions::Store(int16& field, int16 bits)
{
    if (field == bits) return;
    PreDirty();
    field = bits;
}

void TBDSVAdvancedFilterOptions::Clone(const ITBDSVAdvancedFilterOptions* other)
{
    if (!other || other == this) return;
    SetSynchroniseFilter(other->GetSynchroniseFilter());
    SetLibraryFilter(other->GetLibraryFilter());
    SetPlacedFilter(other->GetPlacedFilter());
    SetFieldStatusFilter(other->GetFieldStatusFilter());
}

bool16 TBDSVAdvancedFilterOptions::Compare(const ITBDSVAdvancedFilterOptions* other) const
{
    if (!other) return kFalse;
    return (other->GetSynchroniseFilter() == fSynchroniseFilter && other->GetLibraryFilter() == fLibraryFilter &&
            other->GetPlacedFilter() == fPlacedFilter && other->GetFieldStatusFilter() == fFieldStatusFilter)
               ? kTrue
               : kFalse;
}

void TBDSVAdvancedFilterOptions::ReadWrite(IPMStream* stream, ImplementationID)
{
    stream->XferInt16(fSynchroniseFilter);
    stream->XferInt16(fLibraryFilter);
    stream->XferInt16(fPlacedFilter);
    stream->XferInt16(fFieldStatusFilter);
}
