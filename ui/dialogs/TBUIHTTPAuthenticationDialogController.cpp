/*
 * Moves two logins, one for the server and one for the proxy, between the dialog data on the boss
 * and the widgets, each with a check box that says whether it is used. Initializing fills the
 * widgets and clears the confirmed flag, validating refuses the first bad box it finds, and
 * applying writes everything back and sets the flag last. User names and the proxy address lose
 * trailing blanks on the way, in the checks and in the storing alike, while passwords are taken as
 * they are.
 */
#include "TBUIHTTPAuthenticationDialogController.h"

#include "ITBUIHTTPAuthenticationDialogData.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "user/CAlert.h"

REGISTER_IMPLEMENTATION(TBUIHTTPAuthenticationDialogController, kTBUIHTTPAuthenticationDialogControllerImpl)

namespace {

// The translated label of `key` without one trailing colon.
PMString HTTPAuthLabel(const char* key)
{
    PMString label(key);
    label.Translate();
    std::u16string units(label.Units());
    // The label may end in a colon because it stands before a box; "Name:" becomes "Name" so that
    // it reads well inside a sentence. Only one colon goes, and an empty label is left alone.
    if (!units.empty() && units.back() == u':') units.pop_back();
    return TBUIUntranslated(PMString(std::u16string_view(units)));
}

// The alert that the labelled box must not be empty: the label stands for the first "~1".
void HTTPAuthShowFieldCannotBeEmpty(const char* labelKey)
{
    PMString message("0x53500kTBFieldCannotBeEmptyStringKey");
    message.Translate();
    std::u16string text(message.Units());
    const std::u16string label(HTTPAuthLabel(labelKey).Units());
    // Replaces the two characters of the placeholder once. A translation without "~1" is shown
    // unchanged.
    if (const size_t at = text.find(u"~1"); at != std::u16string::npos) text.replace(at, 2, label);
    CAlert::ErrorAlert(TBUIUntranslated(PMString(std::u16string_view(text))));
}

// Validation and ApplyDialogFields both read through this, so the text that was checked is the
// text that is stored. A box holding only blanks counts as empty.
PMString HTTPAuthTrimmed(ITBUIUtils* utils, const WidgetID& id)
{
    return TBUIUntranslated(utils->GetTrimmedText(id, PMString::kTrailingWhiteSpace));
}

// A password is a secret, kept as typed: a blank at its end is part of it.
PMString HTTPAuthSecret(ITBUIUtils* utils, const WidgetID& id)
{
    return TBUIUntranslated(utils->GetText(id));
}

bool HTTPAuthHasColon(const PMString& text)
{
    return std::u16string_view(text.Units()).find(u':') != std::u16string_view::npos;
}

}  // namespace

void TBUIHTTPAuthenticationDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<ITBUIHTTPAuthenticationDialogData> data(this, IID_ITBUIHTTPAUTHENTICATIONDIALOGDATA);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IBoolData> confirmed(this, IID_IBOOLDATA);
    if (data && utils) {
        PMString user, password, address, proxyUser, proxyPassword;
        const bool16 useAuthentication = data->GetAuthentication(user, password);
        const bool16 useProxy = data->GetProxy(address, proxyUser, proxyPassword);
        utils->SetUntranslatedText(kTBUIHTTPAuthUserNameWidgetID, user, kTrue);
        utils->SetUntranslatedText(kTBUIHTTPAuthPasswordWidgetID, password, kTrue);
        // Only the value 1 ticks the box; any other answer from the data shows it unticked.
        utils->SetChecked(kTBUIHTTPAuthUseAuthenticationWidgetID, useAuthentication == 1 ? kTrue : kFalse, kTrue);
        utils->SetUntranslatedText(kTBUIHTTPAuthProxyAddressWidgetID, address, kTrue);
        utils->SetUntranslatedText(kTBUIHTTPAuthProxyUserNameWidgetID, proxyUser, kTrue);
        utils->SetUntranslatedText(kTBUIHTTPAuthProxyPasswordWidgetID, proxyPassword, kTrue);
        utils->SetChecked(kTBUIHTTPAuthUseProxyWidgetID, useProxy == 1 ? kTrue : kFalse, kTrue);
    }
    // Cleared even when the data or the utilities are missing, so a flag left from an earlier
    // showing cannot pass for a confirmation. Only ApplyDialogFields sets it.
    if (confirmed) confirmed->Set(kFalse);
}

WidgetID TBUIHTTPAuthenticationDialogController::ValidateDialogFields(IActiveContext*)
{
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (!utils) return kInvalidWidgetID;
    const bool16 useAuthentication = utils->IsChecked(kTBUIHTTPAuthUseAuthenticationWidgetID);
    // An empty user name matters only while authentication is switched on. The password may be
    // empty: no check looks at it.
    if (useAuthentication && HTTPAuthTrimmed(utils, kTBUIHTTPAuthUserNameWidgetID).IsEmpty()) {
        HTTPAuthShowFieldCannotBeEmpty("0x53500kTBUserNameStringKey");
        return kTBUIHTTPAuthUserNameWidgetID;
    }
    const bool16 useProxy = utils->IsChecked(kTBUIHTTPAuthUseProxyWidgetID);
    // A proxy needs an address, but its user name may stay empty.
    if (useProxy && HTTPAuthTrimmed(utils, kTBUIHTTPAuthProxyAddressWidgetID).IsEmpty()) {
        HTTPAuthShowFieldCannotBeEmpty("0x53500kTBAddressStringKey");
        return kTBUIHTTPAuthProxyAddressWidgetID;
    }
    // The login travels as "user:password": a colon in the user name would move the split.
    if (HTTPAuthHasColon(HTTPAuthTrimmed(utils, kTBUIHTTPAuthUserNameWidgetID))) {
        CAlert::ErrorAlert(PMString("0x53500kTBUserNameHasColonStringKey"));
        return kTBUIHTTPAuthUserNameWidgetID;
    }
    if (HTTPAuthHasColon(HTTPAuthTrimmed(utils, kTBUIHTTPAuthProxyUserNameWidgetID))) {
        CAlert::ErrorAlert(PMString("0x53500kTBUserNameHasColonStringKey"));
        return kTBUIHTTPAuthProxyUserNameWidgetID;
    }
    return kInvalidWidgetID;
}

void TBUIHTTPAuthenticationDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<ITBUIHTTPAuthenticationDialogData> data(this, IID_ITBUIHTTPAUTHENTICATIONDIALOGDATA);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    InterfacePtr<IBoolData> confirmed(this, IID_IBOOLDATA);
    // Leaves the confirmed flag at false, so the opener does not take unsaved input for an answer.
    if (!data || !utils) return;
    // The texts are stored along with the state of the check box, so switching authentication off
    // does not lose the login.
    data->SetAuthentication(utils->IsChecked(kTBUIHTTPAuthUseAuthenticationWidgetID),
                            HTTPAuthTrimmed(utils, kTBUIHTTPAuthUserNameWidgetID),
                            HTTPAuthSecret(utils, kTBUIHTTPAuthPasswordWidgetID));
    data->SetProxy(utils->IsChecked(kTBUIHTTPAuthUseProxyWidgetID),
                   HTTPAuthTrimmed(utils, kTBUIHTTPAuthProxyAddressWidgetID),
                   HTTPAuthTrimmed(utils, kTBUIHTTPAuthProxyUserNameWidgetID),
                   HTTPAuthSecret(utils, kTBUIHTTPAuthProxyPasswordWidgetID));
    // Set after both writes, so a true flag means that the data already holds the new values.
    if (confirmed) confirmed->Set(kTrue);
}
