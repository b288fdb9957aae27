#pragma once
// Composes a frame's parcels, on the multi-column item.

#include "objectmodel/IPMUnknown.h"
#include "text/IParcel.h"
#include "text/TextIDs.h"

class IParcelListComposer : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPARCELLISTCOMPOSER;

    // Brings the composition of the list's parcels up to date through `key`; false when the
    // key is not in the list.
    virtual bool16 RecomposeThru(const ParcelKey& key) = 0;
};
