#pragma once
// The application preferences as a host object: persistent on the session workspace (the
// instance in force) and carried by every set-preferences command (the new values).
// Content tagging and tracking are read so often that the workspace's instance also keeps
// them in two process-wide flags.

#include "ITBPreferences.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBPreferences : public CPMUnknown<ITBPreferences> {
public:
    explicit TBPreferences(IPMUnknown* boss);

    void SetProjectHome(const PMString& home) override;
    const PMString& GetProjectHome() const override { return fProjectHome; }
    void SetContentTagging(bool16 on) override;
    bool16 IsContentTagging() const override { return fContentTagging; }
    void SetContentTracking(bool16 on) override;
    bool16 IsContentTracking() const override { return fContentTracking; }
    void SetAutoCheckForErrors(bool16 on) override;
    bool16 IsAutoCheckForErrors() const override { return fAutoCheckForErrors; }
    void Clone(const ITBPreferences* other) override;
    void SetPaginationUndoSupport(bool16 on) override;
    bool16 GetPaginationUndoSupport() const override { return fPaginationUndo; }
    void SetIgnoreWhiteSpaceChanges(bool16 on) override;
    bool16 GetIgnoreWhiteSpaceChanges() const override { return fIgnoreWhiteSpaceChanges; }
    void SetIsMultiUserWorkspace(bool16 on) override;
    bool16 GetIsMultiUserWorkspace() const override { return fMultiUserWorkspace; }
    void SetHTTPAuthentication(bool16 on) override;
    bool16 GetHTTPAuthentication() const override { return fHTTPAuthentication; }
    void SetHTTPAuthenticationUserName(const PMString& name) override;
    const PMString& GetHTTPAuthenticationUserName() const override { return fHTTPAuthenticationUserName; }
    void SetHTTPAuthenticationPassword(const PMString& password) override;
    const PMString& GetHTTPAuthenticationPassword() const override { return fHTTPAuthenticationPassword; }
    void SetHTTPUseProxyServer(bool16 on) override;
    bool16 GetHTTPUseProxyServer() const override { return fUseProxyServer; }
    void SetHTTPProxyServerUserName(const PMString& name) override;
    const PMString& GetHTTPProxyServerUserName() const override { return fProxyServerUserName; }
    void SetHTTPProxyServerPassword(const PMString& password) override;
    const PMString& GetHTTPProxyServerPassword() const override { return fProxyServerPassword; }
    void SetHTTPProxyServerAddress(const PMString& address) override;
    const PMString& GetHTTPProxyServerAddress() const override { return fProxyServerAddress; }
    void Cache() override;
    bool16 Compare(const ITBPreferences* other) const override;
    void SetToolTipFlags(int16 flags) override;
    int16 GetToolTipFlags() const override { return fToolTipFlags; }
    void SetConfigurationTabSettings(int16 setting) override;
    int16 GetConfigurationTabSettings() const override { return fConfigurationTabSetting; }
    void SetPreviewSize(int16 size) override;
    int16 GetPreviewSize() const override { return fPreviewSize; }
    ErrorCode SetUsingKey(const PMString& key, const PMString& value) override;

    // Outside the interface: read by nothing but Clone.
    void SetAutoInsertPages(bool16 on);
    bool16 GetAutoInsertPages() const { return fAutoInsertPages; }

    // The host streams the workspace's instance through this (schema 9; older schemas read).
    void ReadWrite(IPMStream* stream, ImplementationID implementation);

    // The process-wide copies of the workspace's tagging and tracking switches.
    static bool16 IsTagging() { return fIsTagging; }
    static bool16 IsTaggingAndTracking() { return fIsTagging && fIsTracking; }

    static bool16 fIsTagging;
    static bool16 fIsTracking;

private:
    template <class T>
    bool Store(T& field, const T& value);
    template <class T>
    void SetAndCache(T& field, const T& value);
    void ResetStreamedFields();
    bool IsWorkspacePreferences();
    // A new password replaces the stored one that could not be opened.
    void ForgetUnopenedPassword(const PMString& field);
    // Tells the user, once per instance, that stored passwords could not be opened.
    void WarnOfUnopenedPasswords();

    PMString fProjectHome;
    bool16 fContentTagging = kTrue;
    bool16 fContentTracking = kTrue;
    bool16 fIsWorkspacePreferences = kFalse;
    bool16 fAutoCheckForErrors = kTrue;
    bool16 fAutoInsertPages = kTrue;
    bool16 fPaginationUndo = kFalse;
    bool16 fIgnoreWhiteSpaceChanges = kFalse;
    bool16 fMultiUserWorkspace = kFalse;
    bool16 fHTTPAuthentication = kFalse;
    PMString fHTTPAuthenticationUserName;
    PMString fHTTPAuthenticationPassword;
    bool16 fUseProxyServer = kFalse;
    PMString fProxyServerAddress;
    PMString fProxyServerUserName;
    PMString fProxyServerPassword;
    // The stored (sealed) form of a password that does not open with this user's key, kept
    // to be written back as it was; empty when the password opened or was set anew.
    PMString fUnopenedHTTPAuthenticationPassword;
    PMString fUnopenedProxyServerPassword;
    bool16 fWarnedOfUnopenedPasswords = kFalse;
    int16 fToolTipFlags = 3;
    int16 fConfigurationTabSetting = 0;
    int16 fPreviewSize = 0;
};

// `name` without its first character, in lower case: the key SetUsingKey knows a member by.
PMString _Normalize(const char* name);
