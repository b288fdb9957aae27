#pragma once
// A provider of link schemes to the HTTP link subsystem: which schemes it serves and, for a
// link of one of them, the objects that read, name, check and fetch it. Providers register
// under kHTTPLinkSubsystemService; HTTPLinkSubsystem finds the one of a URI's scheme.

#include "base/K2Vector.h"
#include "base/URI.h"
#include "base/WideString.h"
#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

class IDataBase;
class IHTTPLinkResourceConnection;
class IHTTPLinkResourceServerAPIWrapper;
class ILinkResourceHandler;
class ILinkResourceStateUpdater;

class IHTTPLinkSubsystemObjectFactory : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IHTTPLINKSUBSYSTEMOBJECTFACTORY;

    // Replaces `schemes` with the schemes served.
    virtual void GetSchemes(K2Vector<WideString>& schemes) const = 0;
    // Each a new object with one reference for the caller, or nil.
    virtual ILinkResourceHandler* QueryHandler(const URI& uri, IDataBase* db) const = 0;
    virtual ILinkResourceStateUpdater* QueryStateUpdater(const URI& uri, IDataBase* db) const = 0;
    virtual IHTTPLinkResourceConnection* QueryHTTPLinkResourceConnection(const URI& uri, IDataBase* db) const = 0;
    virtual IHTTPLinkResourceServerAPIWrapper* QueryHTTPLinkResourceServerAPIWrapper(const URI& uri,
                                                                                     IDataBase* db) const = 0;
};
