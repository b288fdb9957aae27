#pragma once
// A text frame's parcels (its columns) in column order, on the multi-column item.

#include "objectmodel/IPMUnknown.h"
#include "text/IParcel.h"
#include "text/TextIDs.h"

class IParcelList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPARCELLIST;

    virtual int32 GetParcelCount() const = 0;
    // An invalid key out of range.
    virtual ParcelKey GetNthParcelKey(int32 index) const = 0;
    // -1 for a key of another frame or an invalid key.
    virtual int32 GetParcelIndex(const ParcelKey& key) const = 0;
    // The parcel of the key (one reference), or null when the key is not in the list.
    virtual IParcel* QueryParcel(const ParcelKey& key) const = 0;
};
