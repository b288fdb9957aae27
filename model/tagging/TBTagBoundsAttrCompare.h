#pragma once
// Equality of two field-marker attributes for the host's run merging: type, record key,
// data source and field name. The error value and the additional data take no part.

#include "objectmodel/CPMUnknown.h"
#include "text/IAttrCompare.h"

class TBTagBoundsAttrCompare : public CPMUnknown<IAttrCompare> {
public:
    explicit TBTagBoundsAttrCompare(IPMUnknown* boss) : CPMUnknown<IAttrCompare>(boss) {}

    bool16 Compare(IDataBase* db, const IPMUnknown* other) const override;
    // 0 exactly when Compare is true; otherwise ordered by type, then key, data source and
    // field name, so that sorting and merging agree with Compare.
    int16 MemCmp(IDataBase* db, const IPMUnknown* other) const override;
};
