#pragma once
// The connection of an HTTP link scheme to its server, as the HTTP link subsystem keeps it.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

#include <sstream>

class IHTTPLinkResourceConnection : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IHTTPLINKRESOURCECONNECTION;

    virtual bool16 Shutdown() = 0;
    virtual bool16 IsConnected() const = 0;
    virtual bool16 IsAuthorized() const = 0;
    virtual bool16 Connect() = 0;
    virtual bool16 Reconnect() = 0;
    virtual bool16 Disconnect() = 0;
    virtual PMString GetConnectionId() = 0;
    virtual bool16 GetLoginCredentials(std::ostringstream& credentials) const = 0;
    virtual bool16 SetLoginCredentials(std::istringstream& credentials) = 0;
};
