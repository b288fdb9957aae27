#pragma once
// The connection of the "tbhttp" and "tbhttps" schemes: every address is fetched
// anonymously, so there is no session to open, keep or close and no login to hold.

#include "links/IHTTPLinkResourceConnection.h"
#include "objectmodel/CPMUnknown.h"

class TBCusHttpLnkLinkResourceConnection : public CPMUnknown<IHTTPLinkResourceConnection> {
public:
    explicit TBCusHttpLnkLinkResourceConnection(IPMUnknown* boss) : CPMUnknown<IHTTPLinkResourceConnection>(boss) {}

    bool16 Shutdown() override { return kTrue; }
    bool16 IsConnected() const override { return kTrue; }
    bool16 IsAuthorized() const override { return kTrue; }
    bool16 Connect() override { return kTrue; }
    bool16 Reconnect() override { return kTrue; }
    bool16 Disconnect() override { return kTrue; }
    PMString GetConnectionId() override { return PMString(); }
    bool16 GetLoginCredentials(std::ostringstream&) const override { return kTrue; }
    bool16 SetLoginCredentials(std::istringstream&) override { return kTrue; }
};
