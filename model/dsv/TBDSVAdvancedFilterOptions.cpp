#include "TBDSVAdvancedFilterOptions.h"

#include "ITBRecord.h"
#include "ITBXMLClassMapper.h"
#include "TBID.h"
#include "base/IPMStream.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

constexpr int16 kStreamVersion = 1;
constexpr int16 kWith = 2;
constexpr int16 kWithout = 4;
constexpr int16 kEverySynchroniseStatus = 0xF;

// Bit 2 passes records that have the property, bit 4 those that have not; both pass all.
// The property is asked only when the bits depend on it: finding it walks every field of
// the record, for each of a view's records.
template <class Has>
bool PassesPair(int16 bits, Has has)
{
    if ((bits & (kWith | kWithout)) == (kWith | kWithout)) return true;
    return (bits & (has() ? kWith : kWithout)) != 0;
}

}  // namespace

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

bool16 TBDSVAdvancedFilterOptions::IsSynchroniseFilterFunctional() const
{
    return (fSynchroniseFilter & kEverySynchroniseStatus) == kEverySynchroniseStatus ? kFalse : kTrue;
}

bool16 TBDSVAdvancedFilterOptions::IsFunctional() const
{
    return (IsLibraryFilterFunctional() || IsPlacedFilterFunctional() || IsFieldStatusFilterFunctional() ||
            IsSynchroniseFilterFunctional())
               ? kTrue
               : kFalse;
}

bool16 TBDSVAdvancedFilterOptions::Matches(const ITBRecord* record) const
{
    if (!record) return kFalse;
    const int32 status = record->GetSynchroniseStatus();
    if (status >= 0 && status <= 3 && !(fSynchroniseFilter & (1 << status))) return kFalse;
    // A library filter without either bit restricts nothing, unlike the other two.
    if ((fLibraryFilter & (kWith | kWithout)) != 0 && !PassesPair(fLibraryFilter, [record] { return record->HasGeometry() != kFalse; }))
        return kFalse;
    if ((fPlacedFilter & (kWith | kWithout)) == 0) {
        if (!record->AnyFieldsPlacedMultiple()) return kFalse;
    } else if (!PassesPair(fPlacedFilter, [record] { return record->AnyFieldsPlaced() != kFalse; })) {
        return kFalse;
    }
    if (!PassesPair(fFieldStatusFilter, [record] { return record->AnyFieldsContentDiffers() != kFalse; })) return kFalse;
    return kTrue;
}

void TBDSVAdvancedFilterOptions::ReadWriteXML(ITBXMLClassMapper* mapper)
{
    if (!mapper || !mapper->GetNode()) return;
    int16* members[] = {&fSynchroniseFilter, &fLibraryFilter, &fPlacedFilter, &fFieldStatusFilter};
    const char* pseudoFields[] = {"_SynchroniseStatus", "_LibraryAssetStatus", "_PlacedStatus", "_FieldStatus"};
    for (int i = 0; i < 4; ++i) {
        int32 value = *members[i];
        mapper->ReadWriteAttribute(mapper->Normalize(pseudoFields[i]), value, kTrue);
        if (mapper->IsReading()) *members[i] = static_cast<int16>(value);
    }
}

void TBDSVAdvancedFilterOptions::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 version = kStreamVersion;
    stream->XferInt16(version);
    stream->XferInt16(fSynchroniseFilter);
    stream->XferInt16(fLibraryFilter);
    stream->XferInt16(fPlacedFilter);
    stream->XferInt16(fFieldStatusFilter);
}
