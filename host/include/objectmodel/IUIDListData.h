#pragma once
// Generic data: one list of objects. Setting a pointer hands over a newly allocated list,
// which the data owns from then on; Get answers null while nothing was set.

#include "base/UID.h"
#include "objectmodel/IPMUnknown.h"
#include "objectmodel/ObjectModelIDs.h"

class IUIDListData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IUIDLISTDATA;

    // Adopts `list` (may be null, which clears the data).
    virtual void Set(UIDList* list) = 0;
    // Keeps a copy of `list`.
    virtual void Set(const UIDList& list) = 0;
    virtual const UIDList* Get() const = 0;
};
