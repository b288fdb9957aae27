#pragma once
// What the user may do with the links of one scheme beyond reading them.

#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

class ILinkResourceHelperHandler : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILINKRESOURCEHELPERHANDLER;

    // Puts the original asset back in place of the link's content.
    virtual void ReplaceWithOriginalAsset() const = 0;
};
