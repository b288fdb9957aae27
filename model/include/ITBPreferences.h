#pragma once
// The application preferences: the workspace folder, content tagging and tracking, error
// checks, pagination undo, HTTP authentication and proxy settings and a few display
// settings. The instance on the session workspace is the one in force; a set-preferences
// command carries a second instance with the new values.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBPreferences : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPREFERENCES;

    // Every setter does nothing when the value is already the field's; otherwise it dirties
    // the object, stores the value and refreshes the process-wide flags (Cache).
    virtual void SetProjectHome(const PMString& home) = 0;
    virtual const PMString& GetProjectHome() const = 0;
    virtual void SetContentTagging(bool16 on) = 0;
    virtual bool16 IsContentTagging() const = 0;
    virtual void SetContentTracking(bool16 on) = 0;
    virtual bool16 IsContentTracking() const = 0;
    virtual void SetAutoCheckForErrors(bool16 on) = 0;
    virtual bool16 IsAutoCheckForErrors() const = 0;
    // Copies every field of `other` through the setters, so only changed fields dirty.
    virtual void Clone(const ITBPreferences* other) = 0;
    virtual void SetPaginationUndoSupport(bool16 on) = 0;
    virtual bool16 GetPaginationUndoSupport() const = 0;
    virtual void SetIgnoreWhiteSpaceChanges(bool16 on) = 0;
    virtual bool16 GetIgnoreWhiteSpaceChanges() const = 0;
    virtual void SetIsMultiUserWorkspace(bool16 on) = 0;
    virtual bool16 GetIsMultiUserWorkspace() const = 0;
    virtual void SetHTTPAuthentication(bool16 on) = 0;
    virtual bool16 GetHTTPAuthentication() const = 0;
    virtual void SetHTTPAuthenticationUserName(const PMString& name) = 0;
    virtual const PMString& GetHTTPAuthenticationUserName() const = 0;
    virtual void SetHTTPAuthenticationPassword(const PMString& password) = 0;
    virtual const PMString& GetHTTPAuthenticationPassword() const = 0;
    virtual void SetHTTPUseProxyServer(bool16 on) = 0;
    virtual bool16 GetHTTPUseProxyServer() const = 0;
    virtual void SetHTTPProxyServerUserName(const PMString& name) = 0;
    virtual const PMString& GetHTTPProxyServerUserName() const = 0;
    virtual void SetHTTPProxyServerPassword(const PMString& password) = 0;
    virtual const PMString& GetHTTPProxyServerPassword() const = 0;
    virtual void SetHTTPProxyServerAddress(const PMString& address) = 0;
    virtual const PMString& GetHTTPProxyServerAddress() const = 0;
    // Copies tagging and tracking into the process-wide flags, for the workspace's instance only.
    virtual void Cache() = 0;
    // True when every field reachable through this interface equals `other`'s.
    virtual bool16 Compare(const ITBPreferences* other) const = 0;
    virtual void SetToolTipFlags(int16 flags) = 0;
    virtual int16 GetToolTipFlags() const = 0;
    virtual void SetConfigurationTabSettings(int16 setting) = 0;
    virtual int16 GetConfigurationTabSettings() const = 0;
    virtual void SetPreviewSize(int16 size) = 0;
    virtual int16 GetPreviewSize() const = 0;
    // Sets the field whose lower-case member name without its "f" is `key` from text;
    // kFailure when no field has that key. Does not refresh the process-wide flags.
    virtual ErrorCode SetUsingKey(const PMString& key, const PMString& value) = 0;
};
