#include "TBCusHttpLnkLinkResourceFactory.h"

#include "TBID.h"
#include "links/IHTTPLinkResourceConnection.h"
#include "links/IHTTPLinkResourceServerAPIWrapper.h"
#include "links/ILinkResourceHandler.h"
#include "links/ILinkResourceStateUpdater.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModel.h"

REGISTER_IMPLEMENTATION(TBCusHttpLnkLinkResourceFactory, kTBCusHttpLnkLinkResourceFactoryImpl)

namespace {

// Registers the factory's boss with the HTTP link subsystem.
class TBCusHttpLnkServiceProvider : public CServiceProvider {
public:
    explicit TBCusHttpLnkServiceProvider(IPMUnknown* boss) : CServiceProvider(boss) {}
    ServiceID GetServiceID() const override { return kHTTPLinkSubsystemService; }
};

template <class I>
I* Make(ClassID cls, PMIID iid)
{
    return static_cast<I*>(CreateObject(cls, iid));
}

}  // namespace

REGISTER_IMPLEMENTATION(TBCusHttpLnkServiceProvider, kTBCusHttpLnkServiceProviderImpl)

TBCusHttpLnkLinkResourceFactory::TBCusHttpLnkLinkResourceFactory(IPMUnknown* boss)
    : CPMUnknown<IHTTPLinkSubsystemObjectFactory>(boss)
{
}

void TBCusHttpLnkLinkResourceFactory::GetSchemes(K2Vector<WideString>& schemes) const
{
    schemes.clear();
    schemes.push_back(WideString("tbhttps"));
    schemes.push_back(WideString("tbhttp"));
}

ILinkResourceHandler* TBCusHttpLnkLinkResourceFactory::QueryHandler(const URI&, IDataBase*) const
{
    return Make<ILinkResourceHandler>(kTBCusHttpLnkLinkResourceHandlerBoss, IID_ILINKRESOURCEHANDLER);
}

ILinkResourceStateUpdater* TBCusHttpLnkLinkResourceFactory::QueryStateUpdater(const URI&, IDataBase*) const
{
    return Make<ILinkResourceStateUpdater>(kTBCusHttpLnkLinkResourceStateUpdaterBoss, IID_ILINKRESOURCESTATEUPDATER);
}

IHTTPLinkResourceConnection* TBCusHttpLnkLinkResourceFactory::QueryHTTPLinkResourceConnection(const URI&,
                                                                                              IDataBase*) const
{
    return Make<IHTTPLinkResourceConnection>(kTBCusHttpLnkLinkResourceConnectionBoss, IID_IHTTPLINKRESOURCECONNECTION);
}

IHTTPLinkResourceServerAPIWrapper* TBCusHttpLnkLinkResourceFactory::QueryHTTPLinkResourceServerAPIWrapper(
    const URI&, IDataBase*) const
{
    return Make<IHTTPLinkResourceServerAPIWrapper>(kTBCusHttpLnkResourceServerAPIWrapperBoss,
                                                   IID_IHTTPLINKRESOURCESERVERAPIWRAPPER);
}
