// The HTTP settings dialog's data: the two logins kept apart as user name and password.

#include "ITBUIHTTPAuthenticationDialogData.h"
#include "TBUIUntranslated.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

#include <string_view>

namespace {

// Cuts at the first colon, so a password may hold colons but a user name may not: "user:a:b" gives
// "user" and "a:b". Without a colon find returns npos, the first substr takes the whole text as
// the user name, and the password is empty.
void HTTPDataSplit(const PMString& text, PMString& userName, PMString& password)
{
    const std::u16string_view units(text.Units());
    const size_t colon = units.find(u':');
    userName = TBUIUntranslated(PMString(units.substr(0, colon)));
    password = TBUIUntranslated(colon == std::u16string_view::npos ? PMString() : PMString(units.substr(colon + 1)));
}

// The reverse of HTTPDataSplit. The colon stays when only one part is filled, so "user" with no
// password gives "user:", which splits back into the same two parts.
PMString HTTPDataJoin(const PMString& userName, const PMString& password)
{
    // Two empty parts give an empty text; a lone ":" would look like a login that had been set.
    if (userName.IsEmpty() && password.IsEmpty()) return TBUIUntranslated(PMString());
    PMString text(userName);
    text.Append(PMString(":", PMString::kDontTranslateDuringCall));
    text.Append(password);
    return TBUIUntranslated(text);
}

}  // namespace

// Keeps the dialog's values in memory only. The conversion between one login text and two parts
// happens solely in SetFromConnectionSettings and GetConnectionSettings; the other methods copy
// the values as they are.
class TBUIHTTPAuthenticationDialogData : public CPMUnknown<ITBUIHTTPAuthenticationDialogData> {
public:
    explicit TBUIHTTPAuthenticationDialogData(IPMUnknown* boss) : CPMUnknown<ITBUIHTTPAuthenticationDialogData>(boss) {}

    void SetAuthentication(bool16 use, const PMString& userName, const PMString& password) override
    {
        fUseAuthentication = use;
        fUserName = userName;
        fPassword = password;
    }
    // The texts are filled in even when the returned flag is false, so a login that is switched
    // off can still be shown and switched on again.
    bool16 GetAuthentication(PMString& userName, PMString& password) const override
    {
        userName = fUserName;
        password = fPassword;
        return fUseAuthentication;
    }
    void SetProxy(bool16 use, const PMString& address, const PMString& userName, const PMString& password) override
    {
        fUseProxy = use;
        fProxyAddress = address;
        fProxyUserName = userName;
        fProxyPassword = password;
    }
    bool16 GetProxy(PMString& address, PMString& userName, PMString& password) const override
    {
        address = fProxyAddress;
        userName = fProxyUserName;
        password = fProxyPassword;
        return fUseProxy;
    }
    void SetFromConnectionSettings(const TBURLConnectionSettings& settings) override
    {
        PMString userName;
        PMString password;
        HTTPDataSplit(settings.fHTTPUserNamePassword, userName, password);
        SetAuthentication(settings.fUseHTTPAuthentication, userName, password);
        // The two locals can be reused because HTTPDataSplit assigns both on each call, so nothing
        // of the HTTP login carries over to the proxy's.
        HTTPDataSplit(settings.fProxyUserNamePassword, userName, password);
        SetProxy(settings.fUseProxy, settings.fProxyServer, userName, password);
    }
    TBURLConnectionSettings GetConnectionSettings() const override
    {
        // Starts from a default settings object, so any member not assigned below keeps its
        // default instead of a value from the settings read earlier.
        TBURLConnectionSettings settings;
        settings.fUseHTTPAuthentication = fUseAuthentication;
        settings.fHTTPUserNamePassword = HTTPDataJoin(fUserName, fPassword);
        settings.fUseProxy = fUseProxy;
        settings.fProxyServer = fProxyAddress;
        settings.fProxyUserNamePassword = HTTPDataJoin(fProxyUserName, fProxyPassword);
        return settings;
    }

private:
    // Until a setter runs, both logins are off and empty, which GetConnectionSettings passes on as
    // empty texts.
    bool16 fUseAuthentication = kFalse;
    PMString fUserName;
    PMString fPassword;
    bool16 fUseProxy = kFalse;
    PMString fProxyAddress;
    PMString fProxyUserName;
    PMString fProxyPassword;
};

REGISTER_IMPLEMENTATION(TBUIHTTPAuthenticationDialogData, kTBUIHTTPAuthenticationDialogDataImpl)
