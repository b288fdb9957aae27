#pragma once
// The HTTP settings of a request: authentication and proxy. A plain value; the user name and
// password of each are kept together in one text, as the user typed them.
//
// The texts are secrets: they are stored only in the mapper's enciphered form and must never
// be written to a log.

#include "base/BaseTypes.h"
#include "base/PMString.h"

struct TBURLConnectionSettings {
    bool16 fUseHTTPAuthentication = kFalse;
    PMString fHTTPUserNamePassword;
    bool16 fUseProxy = kFalse;
    PMString fProxyServer;
    PMString fProxyUserNamePassword;

    bool operator==(const TBURLConnectionSettings& other) const
    {
        return (fUseHTTPAuthentication != 0) == (other.fUseHTTPAuthentication != 0) &&
               fHTTPUserNamePassword == other.fHTTPUserNamePassword && (fUseProxy != 0) == (other.fUseProxy != 0) &&
               fProxyServer == other.fProxyServer && fProxyUserNamePassword == other.fProxyUserNamePassword;
    }
    bool operator!=(const TBURLConnectionSettings& other) const { return !(*this == other); }
};
