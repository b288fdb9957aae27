#pragma once
// The provider of the "tbhttp" and "tbhttps" link schemes to the host's HTTP link
// subsystem: names the schemes and makes, for every link of them, a new handler, state
// updater, connection and server API wrapper. The objects keep no state, so the link and
// its document are not consulted.

#include "links/IHTTPLinkSubsystemObjectFactory.h"
#include "objectmodel/CPMUnknown.h"

class TBCusHttpLnkLinkResourceFactory : public CPMUnknown<IHTTPLinkSubsystemObjectFactory> {
public:
    explicit TBCusHttpLnkLinkResourceFactory(IPMUnknown* boss);

    // "tbhttps", then "tbhttp".
    void GetSchemes(K2Vector<WideString>& schemes) const override;
    ILinkResourceHandler* QueryHandler(const URI& uri, IDataBase* db) const override;
    ILinkResourceStateUpdater* QueryStateUpdater(const URI& uri, IDataBase* db) const override;
    IHTTPLinkResourceConnection* QueryHTTPLinkResourceConnection(const URI& uri, IDataBase* db) const override;
    IHTTPLinkResourceServerAPIWrapper* QueryHTTPLinkResourceServerAPIWrapper(const URI& uri,
                                                                             IDataBase* db) const override;
};
