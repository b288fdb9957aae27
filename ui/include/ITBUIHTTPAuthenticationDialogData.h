#pragma once
// What the HTTP settings dialog edits, on its boss: whether the server asks for a login and
// with which user name and password, and whether requests go through a proxy, at which
// address and with which login. The openers fill it from a request's connection settings and
// build the settings back from it after the dialog closed. Kept with its boss only.
//
// The passwords are secrets: never logged or shown in the clear.

#include "TBUIID.h"
#include "TBURLConnectionSettings.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBUIHTTPAuthenticationDialogData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIHTTPAUTHENTICATIONDIALOGDATA;

    virtual void SetAuthentication(bool16 use, const PMString& userName, const PMString& password) = 0;
    virtual bool16 GetAuthentication(PMString& userName, PMString& password) const = 0;
    virtual void SetProxy(bool16 use, const PMString& address, const PMString& userName, const PMString& password) = 0;
    virtual bool16 GetProxy(PMString& address, PMString& userName, PMString& password) const = 0;
    // Each "user:password" text split at its first ":" (a password may hold more).
    virtual void SetFromConnectionSettings(const TBURLConnectionSettings& settings) = 0;
    // Each login joined as "user:password"; empty when both parts are empty.
    virtual TBURLConnectionSettings GetConnectionSettings() const = 0;
};
