#pragma once
// The status filters of a data source view: four bit sets saying which records pass by
// synchronise status, library asset, placement and differing content. All bits are set
// (-1) when created, so every record passes. On the view (persistent) and on the
// set-advanced-filter-options command.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBDSVAdvancedFilterOptions : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDSVADVANCEDFILTEROPTIONS;

    virtual int16 GetSynchroniseFilter() const = 0;
    virtual void SetSynchroniseFilter(int16 bits) = 0;
    virtual int16 GetLibraryFilter() const = 0;
    virtual void SetLibraryFilter(int16 bits) = 0;
    virtual int16 GetPlacedFilter() const = 0;
    virtual void SetPlacedFilter(int16 bits) = 0;
    virtual int16 GetFieldStatusFilter() const = 0;
    virtual void SetFieldStatusFilter(int16 bits) = 0;
    // Copies the four bit sets of `other`; nil changes nothing.
    virtual void Clone(const ITBDSVAdvancedFilterOptions* other) = 0;
    virtual bool16 Compare(const ITBDSVAdvancedFilterOptions* other) const = 0;
};
