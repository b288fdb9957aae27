#pragma once
// Keeps the state of the link resources of one scheme up to date from the scheme's server:
// normal while the asset's stamp is the one the resource was taken with, out of date when
// it changed, missing when the server has no answer for it.

#include "base/BaseTypes.h"
#include "base/UID.h"
#include "links/IHTTPLinkResourceServerAPIWrapper.h"
#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

class IDataBase;

namespace HTTPLinkSubsystemTypes {
// Where the resource of a status answer lives.
struct UpdateLinkResourceStateClientData {
    IDataBase* fDataBase = nullptr;
};
}  // namespace HTTPLinkSubsystemTypes

class ILinkResourceStateUpdater : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILINKRESOURCESTATEUPDATER;

    // Asks the server about the resource: at once with `synchronous`, else on a worker
    // thread, the answer taken on the main thread. `notify` is passed on to observers of
    // the resource's state.
    virtual void UpdateLinkResourceState(const UIDRef& resource, bool16 synchronous, bool16 notify) = 0;
    // Takes a status answer for the resource `uid` of the client data's database.
    virtual void HandleFetchingAssetMetadata(UID uid, const HTTPLinkSubsystemTypes::UpdateLinkResourceStateClientData& data,
                                             IHTTPLinkResourceServerAPIWrapper::StatusPtr status) = 0;
};

class ILinkResourceStateBatchUpdater : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILINKRESOURCESTATEBATCHUPDATER;

    // Asks the server about all the resources (of one database and one scheme) in one batch
    // on a worker thread; each answer is taken on the main thread.
    virtual void UpdateLinkResourceStates(const UIDList& resources) = 0;
};
