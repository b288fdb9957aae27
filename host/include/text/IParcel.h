#pragma once
// A parcel: one column of a text frame, the box the composer fills with lines. Offered by
// each column of a multi-column item; its parcel list is the frame's (IParcelList).

#include "base/PMRect.h"
#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "text/TextIDs.h"

class IParcelList;

// Names one parcel for as long as its column exists, across recomposition and undo.
class ParcelKey {
public:
    ParcelKey() = default;
    explicit ParcelKey(UID column) : fColumn(column) {}
    bool IsValid() const { return fColumn.IsValid(); }
    UID GetColumnUID() const { return fColumn; }
    bool operator==(const ParcelKey& other) const { return fColumn == other.fColumn; }

private:
    UID fColumn;
};

class IParcel : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPARCEL;

    virtual ParcelKey GetParcelKey() const = 0;
    // The parcel's box in the inner space of the frame's spline, as its lines are placed in
    // (WaxLine::GetYPosition).
    virtual PMRect GetBounds() const = 0;
    // The frame's parcel list (one reference), or null for a column outside a frame.
    virtual IParcelList* QueryParcelList() const = 0;
};
