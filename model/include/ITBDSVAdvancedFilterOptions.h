#pragma once
// The status filters of a data source view: four bit sets saying which records pass by
// synchronise status, library asset, placement and differing content. All bits are set
// (-1) when created, so every record passes. On the view (persistent) and on the
// set-advanced-filter-options command.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBRecord;
class ITBXMLClassMapper;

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
    // Whether any of the four restricts (a filter restricts unless its meaningful bits are
    // all set).
    virtual bool16 IsFunctional() const = 0;
    virtual bool16 IsSynchroniseFilterFunctional() const = 0;
    virtual bool16 IsPlacedFilterFunctional() const = 0;
    virtual bool16 IsLibraryFilterFunctional() const = 0;
    virtual bool16 IsFieldStatusFilterFunctional() const = 0;
    // Whether the record passes all four. Synchronise bits 1, 2, 4, 8 pass statuses 0 to 3
    // (others always pass); in the other three bit 2 passes records with the property and
    // bit 4 those without. With neither bit, placement passes records placed more than
    // once, field status passes none, library status passes all.
    virtual bool16 Matches(const ITBRecord* record) const = 0;
    // The four mandatory attributes "synchronisestatus", "libraryassetstatus",
    // "placedstatus" and "fieldstatus".
    virtual void ReadWriteXML(ITBXMLClassMapper* mapper) = 0;
};
