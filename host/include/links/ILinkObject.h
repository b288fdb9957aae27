#pragma once
// A page item links may point at (image items carry it).

#include "base/UID.h"
#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

class ILinkObject : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILINKOBJECT;

    // The first link pointing at this item (its document's link manager's order), or kInvalidUID.
    virtual UID GetLinkUID() const = 0;
};
