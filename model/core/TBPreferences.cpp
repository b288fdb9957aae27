#include "TBPreferences.h"

#include "TBPasswordProtection.h"

#include "base/IPMStream.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "session/ISession.h"
#include "user/CAlert.h"

#include <type_traits>
#include <variant>

namespace {

// Written by this version; older ones are read group by group.
constexpr int16 kSchema = 9;

// Values met while reading are data, never string-table keys.
void XferString(IPMStream* stream, PMString& value)
{
    value.ReadWrite(stream);
    if (stream->IsReading()) value.SetTranslatable(kFalse);
}

// Secrets never reach the stream in clear; see TBPasswordProtection. A sealed value that
// does not open with this user's key reads as an empty password, and `unopened` keeps it
// as it was stored: it is written back unchanged as long as no new password was set.
void XferSecret(IPMStream* stream, PMString& clear, PMString& unopened)
{
    PMString stored;
    if (stream->IsWriting()) stored = unopened.IsEmpty() ? TBPasswordProtection::Protect(clear) : unopened;
    stored.ReadWrite(stream);
    if (!stream->IsReading()) return;
    clear = TBPasswordProtection::Unprotect(stored);
    unopened.Clear();
    if (clear.IsEmpty() && TBPasswordProtection::IsProtected(stored)) {
        unopened = stored;
        unopened.SetTranslatable(kFalse);
    }
}

}  // namespace

bool16 TBPreferences::fIsTagging = kTrue;
bool16 TBPreferences::fIsTracking = kTrue;

REGISTER_PERSISTENT_IMPLEMENTATION(TBPreferences, kTBPreferencesImpl)

TBPreferences::TBPreferences(IPMUnknown* boss) : CPMUnknown<ITBPreferences>(boss)
{
    // The host builds an object before giving it its home, so the workspace's instance is
    // usually recognised later, by the first Cache() (after reading, or at start-up).
    if (IsWorkspacePreferences()) Cache();
}

template <class T>
bool TBPreferences::Store(T& field, const T& value)
{
    if (field == value) return false;
    PreDirty();
    field = value;
    if constexpr (std::is_same_v<T, PMString>) ForgetUnopenedPassword(field);
    return true;
}

void TBPreferences::ForgetUnopenedPassword(const PMString& field)
{
    if (&field == &fHTTPAuthenticationPassword) fUnopenedHTTPAuthenticationPassword.Clear();
    if (&field == &fProxyServerPassword) fUnopenedProxyServerPassword.Clear();
}

void TBPreferences::WarnOfUnopenedPasswords()
{
    if (fWarnedOfUnopenedPasswords) return;
    if (fUnopenedHTTPAuthenticationPassword.IsEmpty() && fUnopenedProxyServerPassword.IsEmpty()) return;
    fWarnedOfUnopenedPasswords = kTrue;
    CAlert::WarningAlert(PMString("0x53500kTBPasswordsNotOpenedKey"));
}

template <class T>
void TBPreferences::SetAndCache(T& field, const T& value)
{
    if (Store(field, value)) Cache();
}

void TBPreferences::SetProjectHome(const PMString& home)
{
    SetAndCache(fProjectHome, home);
}
void TBPreferences::SetContentTagging(bool16 on)
{
    SetAndCache(fContentTagging, on);
}
void TBPreferences::SetContentTracking(bool16 on)
{
    SetAndCache(fContentTracking, on);
}
void TBPreferences::SetAutoCheckForErrors(bool16 on)
{
    SetAndCache(fAutoCheckForErrors, on);
}
void TBPreferences::SetPaginationUndoSupport(bool16 on)
{
    SetAndCache(fPaginationUndo, on);
}
void TBPreferences::SetIgnoreWhiteSpaceChanges(bool16 on)
{
    SetAndCache(fIgnoreWhiteSpaceChanges, on);
}
void TBPreferences::SetIsMultiUserWorkspace(bool16 on)
{
    SetAndCache(fMultiUserWorkspace, on);
}
void TBPreferences::SetHTTPAuthentication(bool16 on)
{
    SetAndCache(fHTTPAuthentication, on);
}
void TBPreferences::SetHTTPAuthenticationUserName(const PMString& name)
{
    SetAndCache(fHTTPAuthenticationUserName, name);
}
void TBPreferences::SetHTTPAuthenticationPassword(const PMString& password)
{
    SetAndCache(fHTTPAuthenticationPassword, password);
}
void TBPreferences::SetHTTPUseProxyServer(bool16 on)
{
    SetAndCache(fUseProxyServer, on);
}
void TBPreferences::SetHTTPProxyServerUserName(const PMString& name)
{
    SetAndCache(fProxyServerUserName, name);
}
void TBPreferences::SetHTTPProxyServerPassword(const PMString& password)
{
    SetAndCache(fProxyServerPassword, password);
}
void TBPreferences::SetHTTPProxyServerAddress(const PMString& address)
{
    SetAndCache(fProxyServerAddress, address);
}
void TBPreferences::SetToolTipFlags(int16 flags)
{
    SetAndCache(fToolTipFlags, flags);
}
void TBPreferences::SetConfigurationTabSettings(int16 setting)
{
    SetAndCache(fConfigurationTabSetting, setting);
}
void TBPreferences::SetPreviewSize(int16 size)
{
    SetAndCache(fPreviewSize, size);
}
void TBPreferences::SetAutoInsertPages(bool16 on)
{
    Store(fAutoInsertPages, on);
}

void TBPreferences::Clone(const ITBPreferences* other)
{
    if (!other) return;
    SetProjectHome(other->GetProjectHome());
    SetContentTracking(other->IsContentTracking());
    SetContentTagging(other->IsContentTagging());
    SetAutoCheckForErrors(other->IsAutoCheckForErrors());
    if (const auto* preferences = dynamic_cast<const TBPreferences*>(other))
        SetAutoInsertPages(preferences->GetAutoInsertPages());
    SetPaginationUndoSupport(other->GetPaginationUndoSupport());
    SetIgnoreWhiteSpaceChanges(other->GetIgnoreWhiteSpaceChanges());
    SetIsMultiUserWorkspace(other->GetIsMultiUserWorkspace());
    SetHTTPUseProxyServer(other->GetHTTPUseProxyServer());
    SetHTTPProxyServerUserName(other->GetHTTPProxyServerUserName());
    SetHTTPProxyServerPassword(other->GetHTTPProxyServerPassword());
    SetHTTPProxyServerAddress(other->GetHTTPProxyServerAddress());
    SetHTTPAuthentication(other->GetHTTPAuthentication());
    SetHTTPAuthenticationUserName(other->GetHTTPAuthenticationUserName());
    SetHTTPAuthenticationPassword(other->GetHTTPAuthenticationPassword());
    SetToolTipFlags(other->GetToolTipFlags());
    SetConfigurationTabSettings(other->GetConfigurationTabSettings());
    SetPreviewSize(other->GetPreviewSize());
    Cache();
}

bool16 TBPreferences::Compare(const ITBPreferences* other) const
{
    if (!other) return kFalse;
    const bool same =
        fProjectHome == other->GetProjectHome() && fContentTracking == other->IsContentTracking() &&
        fContentTagging == other->IsContentTagging() && fAutoCheckForErrors == other->IsAutoCheckForErrors() &&
        fPaginationUndo == other->GetPaginationUndoSupport() &&
        fIgnoreWhiteSpaceChanges == other->GetIgnoreWhiteSpaceChanges() &&
        fMultiUserWorkspace == other->GetIsMultiUserWorkspace() && fUseProxyServer == other->GetHTTPUseProxyServer() &&
        fProxyServerUserName == other->GetHTTPProxyServerUserName() &&
        fProxyServerPassword == other->GetHTTPProxyServerPassword() &&
        fProxyServerAddress == other->GetHTTPProxyServerAddress() &&
        fHTTPAuthentication == other->GetHTTPAuthentication() &&
        fHTTPAuthenticationUserName == other->GetHTTPAuthenticationUserName() &&
        fHTTPAuthenticationPassword == other->GetHTTPAuthenticationPassword() &&
        fToolTipFlags == other->GetToolTipFlags() && fConfigurationTabSetting == other->GetConfigurationTabSettings() &&
        fPreviewSize == other->GetPreviewSize();
    return same ? kTrue : kFalse;
}

bool TBPreferences::IsWorkspacePreferences()
{
    if (fIsWorkspacePreferences) return true;
    ISession* session = GetExecutionContextSession();
    IDataBase* workspace = session ? session->GetWorkspaceDataBase() : nullptr;
    if (!workspace) return false;
    const Boss* boss = ::GetBoss(this);
    if (!boss || boss->GetDataBase() != workspace || boss->GetUID() != workspace->GetRootUID()) return false;
    fIsWorkspacePreferences = kTrue;
    return true;
}

void TBPreferences::Cache()
{
    if (!IsWorkspacePreferences()) return;
    fIsTracking = IsContentTracking();
    fIsTagging = IsContentTagging();
}

PMString _Normalize(const char* name)
{
    PMString normalized(name);
    if (!normalized.IsEmpty()) normalized.Remove(0);
    normalized.ToLower();
    return normalized;
}

ErrorCode TBPreferences::SetUsingKey(const PMString& key, const PMString& value)
{
    using Member = std::variant<PMString TBPreferences::*, int16 TBPreferences::*>;
    struct Entry {
        const char* fName;
        Member fMember;
    };
    // In the order keys are looked up; bool16 fields are 16-bit integers like the others.
    static const Entry kEntries[] = {
        {"fProjectHome", &TBPreferences::fProjectHome},
        {"fContentTagging", &TBPreferences::fContentTagging},
        {"fContentTracking", &TBPreferences::fContentTracking},
        {"fAutoCheckForErrors", &TBPreferences::fAutoCheckForErrors},
        {"fAutoInsertPages", &TBPreferences::fAutoInsertPages},
        {"fPaginationUndo", &TBPreferences::fPaginationUndo},
        {"fIgnoreWhiteSpaceChanges", &TBPreferences::fIgnoreWhiteSpaceChanges},
        {"fMultiUserWorkspace", &TBPreferences::fMultiUserWorkspace},
        {"fHTTPAuthentication", &TBPreferences::fHTTPAuthentication},
        {"fHTTPAuthenticationUserName", &TBPreferences::fHTTPAuthenticationUserName},
        {"fHTTPAuthenticationPassword", &TBPreferences::fHTTPAuthenticationPassword},
        {"fUseProxyServer", &TBPreferences::fUseProxyServer},
        {"fProxyServerAddress", &TBPreferences::fProxyServerAddress},
        {"fProxyServerUserName", &TBPreferences::fProxyServerUserName},
        {"fProxyServerPassword", &TBPreferences::fProxyServerPassword},
        {"fToolTipFlags", &TBPreferences::fToolTipFlags},
        {"fConfigurationTabSetting", &TBPreferences::fConfigurationTabSetting},
        {"fPreviewSize", &TBPreferences::fPreviewSize},
    };

    PMString lower(value);
    lower.ToLower();
    int32 number = value.GetAsNumber();
    if (lower == PMString("true")) number = 1;
    if (lower == PMString("false")) number = 0;

    for (const Entry& entry : kEntries) {
        if (!(key == _Normalize(entry.fName))) continue;
        // No Cache(): the process-wide flags keep their values until the next one.
        if (auto text = std::get_if<PMString TBPreferences::*>(&entry.fMember))
            Store(this->**text, value);
        else
            Store(this->*std::get<int16 TBPreferences::*>(entry.fMember), static_cast<int16>(number));
        return kSuccess;
    }
    return kFailure;
}

void TBPreferences::ResetStreamedFields()
{
    fProjectHome.Clear();
    fContentTagging = kTrue;
    fContentTracking = kTrue;
    fAutoCheckForErrors = kTrue;
    fAutoInsertPages = kTrue;
    fPaginationUndo = kFalse;
    fIgnoreWhiteSpaceChanges = kFalse;
    fMultiUserWorkspace = kFalse;
    fHTTPAuthentication = kFalse;
    fHTTPAuthenticationUserName.Clear();
    fHTTPAuthenticationPassword.Clear();
    fUseProxyServer = kFalse;
    fProxyServerAddress.Clear();
    fProxyServerUserName.Clear();
    fProxyServerPassword.Clear();
    fUnopenedHTTPAuthenticationPassword.Clear();
    fUnopenedProxyServerPassword.Clear();
    fToolTipFlags = 3;
    fConfigurationTabSetting = 0;
    fPreviewSize = 0;
}

void TBPreferences::ReadWrite(IPMStream* stream, ImplementationID)
{
    int16 schema = kSchema;
    stream->XferInt16(schema);
    // Groups an older stream lacks keep their initial values.
    if (stream->IsReading()) ResetStreamedFields();

    XferString(stream, fProjectHome);
    stream->XferBool(fContentTracking);
    stream->XferBool(fContentTagging);
    stream->XferBool(fAutoCheckForErrors);
    if (schema > 1) stream->XferBool(fAutoInsertPages);
    if (schema > 2) stream->XferBool(fPaginationUndo);
    if (schema > 3) stream->XferBool(fIgnoreWhiteSpaceChanges);
    if (schema > 4) stream->XferBool(fMultiUserWorkspace);
    if (schema > 5) {
        stream->XferBool(fHTTPAuthentication);
        XferString(stream, fHTTPAuthenticationUserName);
        XferSecret(stream, fHTTPAuthenticationPassword, fUnopenedHTTPAuthenticationPassword);
        stream->XferBool(fUseProxyServer);
        XferString(stream, fProxyServerAddress);
        XferString(stream, fProxyServerUserName);
        XferSecret(stream, fProxyServerPassword, fUnopenedProxyServerPassword);
    }
    if (schema > 6) stream->XferInt16(fToolTipFlags);
    if (schema > 7) stream->XferInt16(fConfigurationTabSetting);
    if (schema > 8) stream->XferInt16(fPreviewSize);
    if (stream->IsReading()) WarnOfUnopenedPasswords();
    Cache();
}
