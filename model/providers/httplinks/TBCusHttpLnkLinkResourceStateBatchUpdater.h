#pragma once
// The batch state updater of the "tbhttp" and "tbhttps" schemes: the host's own.

#include "links/HTTPLinkSubsystem.h"

class TBCusHttpLnkLinkResourceStateBatchUpdater : public HTTPAssetLinkResourceStateBatchUpdater {
public:
    explicit TBCusHttpLnkLinkResourceStateBatchUpdater(IPMUnknown* boss) : HTTPAssetLinkResourceStateBatchUpdater(boss)
    {
    }
};
