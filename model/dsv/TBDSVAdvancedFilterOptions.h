#pragma once
// ITBDSVAdvancedFilterOptions on the view boss (persistent) and on its command.

#include "ITBDSVAdvancedFilterOptions.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBDSVAdvancedFilterOptions : public CPMUnknown<ITBDSVAdvancedFilterOptions> {
public:
    explicit TBDSVAdvancedFilterOptions(IPMUnknown* boss);

    int16 GetSynchroniseFilter() const override { return fSynchroniseFilter; }
    void SetSynchroniseFilter(int16 bits) override { Store(fSynchroniseFilter, bits); }
    int16 GetLibraryFilter() const override { return fLibraryFilter; }
    void SetLibraryFilter(int16 bits) override { Store(fLibraryFilter, bits); }
    int16 GetPlacedFilter() const override { return fPlacedFilter; }
    void SetPlacedFilter(int16 bits) override { Store(fPlacedFilter, bits); }
    int16 GetFieldStatusFilter() const override { return fFieldStatusFilter; }
    void SetFieldStatusFilter(int16 bits) override { Store(fFieldStatusFilter, bits); }
    void Clone(const ITBDSVAdvancedFilterOptions* other) override;
    bool16 Compare(const ITBDSVAdvancedFilterOptions* other) const override;
    bool16 IsFunctional() const override;
    bool16 IsSynchroniseFilterFunctional() const override;
    bool16 IsPlacedFilterFunctional() const override { return BothBitsSet(fPlacedFilter) ? kFalse : kTrue; }
    bool16 IsLibraryFilterFunctional() const override { return BothBitsSet(fLibraryFilter) ? kFalse : kTrue; }
    bool16 IsFieldStatusFilterFunctional() const override { return BothBitsSet(fFieldStatusFilter) ? kFalse : kTrue; }
    bool16 Matches(const ITBRecord* record) const override;
    void ReadWriteXML(ITBXMLClassMapper* mapper) override;

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    void Store(int16& field, int16 bits);
    static bool BothBitsSet(int16 bits) { return (bits & 6) == 6; }

    int16 fSynchroniseFilter = -1;
    int16 fLibraryFilter = -1;
    int16 fPlacedFilter = -1;
    int16 fFieldStatusFilter = -1;
};
