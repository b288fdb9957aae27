#pragma once
// How the links of one scheme are named and what may be done with them. Only what the
// plug-ins' handlers answer is declared.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/URI.h"
#include "base/UID.h"
#include "base/WideString.h"
#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

class ILinkResourceHandler : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILINKRESOURCEHANDLER;

    // Whether the URI is fetched over a secure connection.
    virtual bool16 IsHTTPSSupportedURI(const URI& uri) const = 0;
    // The name the user sees for the link as a whole.
    virtual WideString GetLongResourceName(const UIDRef& resource, const URI& uri, bool16 flag) const = 0;
    virtual bool16 CanGetInstanceName() const = 0;
    // Fills `name` when the scheme names instances; kSuccess or a failure code.
    virtual ErrorCode GetInstanceName(PMString& name) const = 0;
    virtual bool16 CanEmbedResource(const UIDRef& resource, const URI& uri) const = 0;
};
