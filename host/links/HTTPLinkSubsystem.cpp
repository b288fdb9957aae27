// The HTTP link subsystem: the hand-back to the main thread, the providers of link schemes,
// and the default behaviour of a scheme's handler and state updaters.

#include "links/HTTPLinkSubsystem.h"

#include "links/IHTTPLinkResourceConnection.h"
#include "links/IHTTPLinkResourceServerAPIWrapper.h"
#include "links/ILinkResource.h"

#include "database/DBUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/ServiceRegistry.h"
#include "session/IdlePump.h"

#include <memory>
#include <vector>

// The number is ignored; the call simply joins the idle queue.
void IDHTTPWrapper::HTTP::AsyncCallFromMainThread(std::function<void()> call, int32)
{
    IdlePump::PostToMainThread(std::move(call));
}

namespace {

using Status = IHTTPLinkResourceServerAPIWrapper::StatusPtr;
using ClientData = HTTPLinkSubsystemTypes::UpdateLinkResourceStateClientData;

// An answer reaches its resource through a fresh state updater of the scheme, made on the
// main thread: the updaters keep no state, and nothing counted crosses threads. A document
// closed while the request ran takes no answer.
void DeliverOnMainThread(const URI& uri, IDataBase* db, UID uid, const Status& status)
{
    // The database pointer was captured when the request began, so it must be checked before it is
    // used to look up the UID.
    if (!DBUtils::IsValidDataBase(db) || !db->IsValidUID(uid)) return;
    InterfacePtr<IHTTPLinkSubsystemObjectFactory> factory = HTTPLinkSubsystem::QueryObjectFactory(uri);
    InterfacePtr<ILinkResourceStateUpdater> updater(factory ? factory->QueryStateUpdater(uri, db) : nullptr);
    if (updater) updater->HandleFetchingAssetMetadata(uid, ClientData{db}, status);
}

// What a request needs for one scheme. An empty fWrapper means that nothing can be asked, and it
// is what callers test; fConnection is passed on as it came.
struct Asked {
    InterfacePtr<IHTTPLinkSubsystemObjectFactory> fFactory;
    InterfacePtr<IHTTPLinkResourceServerAPIWrapper> fWrapper;
    InterfacePtr<IHTTPLinkResourceConnection> fConnection;
};

Asked AskFor(const URI& uri, IDataBase* db)
{
    Asked asked;
    asked.fFactory = HTTPLinkSubsystem::QueryObjectFactory(uri);
    if (!asked.fFactory) return asked;
    asked.fWrapper = InterfacePtr<IHTTPLinkResourceServerAPIWrapper>(
        asked.fFactory->QueryHTTPLinkResourceServerAPIWrapper(uri, db));
    asked.fConnection =
        InterfacePtr<IHTTPLinkResourceConnection>(asked.fFactory->QueryHTTPLinkResourceConnection(uri, db));
    return asked;
}

}  // namespace

// The first registered provider that lists the URI's scheme wins; the result is empty when none
// does. Callers also use this as the test of whether a scheme is served at all.
InterfacePtr<IHTTPLinkSubsystemObjectFactory> HTTPLinkSubsystem::QueryObjectFactory(const URI& uri)
{
    const WideString scheme(uri.GetComponent(URI::kScheme).c_str());
    ServiceRegistry& registry = ServiceRegistry::Get();
    for (int32 i = 0; i < registry.GetServiceProviderCount(kHTTPLinkSubsystemService); ++i) {
        InterfacePtr<IK2ServiceProvider> service(registry.QueryNthServiceProvider(kHTTPLinkSubsystemService, i));
        InterfacePtr<IHTTPLinkSubsystemObjectFactory> factory(service, IID_IHTTPLINKSUBSYSTEMOBJECTFACTORY);
        // A provider of the service without the factory interface is passed over.
        if (!factory) continue;
        K2Vector<WideString> schemes;
        factory->GetSchemes(schemes);
        for (const WideString& served : schemes)
            if (served == scheme) return factory;
    }
    return {};
}

// True for https alone; a plain http URI gives kFalse.
bool16 HTTPAssetLinkResourceHandler::IsHTTPSSupportedURI(const URI& uri) const
{
    return uri.GetComponent(URI::kScheme) == "https" ? kTrue : kFalse;
}

WideString HTTPAssetLinkResourceHandler::GetLongResourceName(const UIDRef&, const URI& uri, bool16) const
{
    return uri.GetURIW();
}

// Both ways end in HandleFetchingAssetMetadata: the synchronous one calls it on this object before
// returning, the other through DeliverOnMainThread, which makes a new updater. If the scheme has
// no wrapper, the resource keeps its present state.
void HTTPAssetLinkResourceStateUpdater::UpdateLinkResourceState(const UIDRef& resourceRef, bool16 synchronous,
                                                                bool16)
{
    InterfacePtr<ILinkResource> resource(resourceRef, IID_ILINKRESOURCE);
    if (!resource) return;
    IDataBase* db = resourceRef.GetDataBase();
    const URI uri = resource->GetURI();
    Asked asked = AskFor(uri, db);
    if (!asked.fWrapper) return;
    const UID uid = resourceRef.GetUID();
    if (synchronous) {
        HandleFetchingAssetMetadata(uid, ClientData{db}, asked.fWrapper->RequestAssetStatusWithMetadata(asked.fConnection, uri));
        return;
    }
    // The callback captures the URI, database and UID but neither this updater nor the resource,
    // since both may be gone when the answer comes.
    asked.fWrapper->AsyncRequestAssetStatusWithMetadata(
        asked.fConnection, uri, [uri, db, uid](Status status) { DeliverOnMainThread(uri, db, uid, status); });
}

// Turns an answer into the resource's access state: missing, normal or out of date. An embedded
// resource is left alone, whatever the answer says.
void HTTPAssetLinkResourceStateUpdater::HandleFetchingAssetMetadata(UID uid, const ClientData& data, Status status)
{
    InterfacePtr<ILinkResource> resource(data.fDataBase, uid, IID_ILINKRESOURCE);
    if (!resource || resource->IsEmbedded()) return;
    // A null answer, a status other than available and an answer without metadata all count as
    // missing.
    if (!status || status->fStatus != IHTTPLinkResourceServerAPIWrapper::kStatusAvailable || !status->fMetadata) {
        resource->SetAccessState(ILinkResource::kMissing);
        return;
    }
    // The stamp the content was taken with against the asset's now.
    const auto& metadata = *status->fMetadata;
    // Time and size must both match. With equal times, a stored size of 2048 against 2050 now
    // gives kOutOfDate.
    const bool same = resource->GetStampTime() == metadata.fModificationTime &&
                      static_cast<uint64>(resource->GetStampSize()) == metadata.fSize;
    resource->SetAccessState(same ? ILinkResource::kNormal : ILinkResource::kOutOfDate);
}

// Asks about many resources in one request and hands each answer on as a single one would be.
void HTTPAssetLinkResourceStateBatchUpdater::UpdateLinkResourceStates(const UIDList& resources)
{
    IDataBase* db = resources.GetDataBase();
    std::vector<URI> uris;
    std::vector<UID> uids;
    for (int32 i = 0; i < resources.Length(); ++i) {
        InterfacePtr<ILinkResource> resource(db, resources[i], IID_ILINKRESOURCE);
        // Skipping here adds to neither vector, so uris[i] and uids[i] keep describing the same
        // resource.
        if (!resource) continue;
        uris.push_back(resource->GetURI());
        uids.push_back(resources[i]);
    }
    if (uris.empty()) return;
    // The first URI's scheme picks the wrapper and connection for the whole batch.
    Asked asked = AskFor(uris.front(), db);
    if (!asked.fWrapper) return;
    asked.fWrapper->AsyncRequestBatchAssetStatusWithMetadata(
        asked.fConnection, uris, [uris, uids, db](IHTTPLinkResourceServerAPIWrapper::BatchResult result) {
            if (!result) return;
            // Answers are matched to resources by position. If three were asked and two answers
            // come, the third resource keeps its state; a null result changes none.
            for (size_t i = 0; i < uids.size() && i < result->size(); ++i)
                DeliverOnMainThread(uris[i], db, uids[i], (*result)[i]);
        });
}
