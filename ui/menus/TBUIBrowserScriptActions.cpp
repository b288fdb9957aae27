/*
 * Runs three menu actions as static functions that hold no state: opening a web page, updating
 * scripts and uploading one. Perform picks the function by action ID. Addresses pass through
 * composition and a syntax check before they reach the system, while both script functions hand
 * the work to the exchange utility and show the text it returns.
 */
#include "TBUIBrowserScriptActions.h"

#include "ITBScriptExchange.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "base/UnicodeNormalization.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IPanelMgr.h"
#include "user/CAlert.h"
#include "user/ExternalApplications.h"
#include "user/SDKFileOpenChooser.h"

#ifndef TZ_DOWNLOADS_PAGE
#error "TZ_DOWNLOADS_PAGE: the build names the product's downloads page"
#endif

namespace {

// A scheme, then text without spaces or control characters: what the system's URL maker
// takes. Letters beyond ASCII stay (a file URL names the file as it is spelled).
bool BrowserActionsIsURL(const std::u16string& text)
{
    const size_t colon = text.find(u':');
    // There must be something on both sides of the first colon, so ":page" and "file:" are both
    // refused.
    if (colon == std::u16string::npos || colon == 0 || colon + 1 == text.size()) return false;
    for (size_t i = 0; i < colon; ++i) {
        const char16_t c = text[i];
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool other = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
        // The scheme must begin with a letter; digits, plus, minus and dot are accepted from the
        // second character on. "h2:x" passes, "2h:x" does not.
        if (!letter && !(i > 0 && other)) return false;
    }
    for (const char16_t c : text)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

// The host's Scripts panel shown and in front, when the host has one.
void BrowserActionsRevealScriptsPanel()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
    if (panels && panels->DoesPanelExist(kTBUIHostScriptsPanelWidgetID))
        panels->ShowPanelByWidgetID(kTBUIHostScriptsPanelWidgetID, kTrue);
}

}  // namespace

// True means that the action was recognized, not that it succeeded; the functions report their own
// failures or stay silent.
bool TBUIBrowserScriptActions::Perform(ActionID action)
{
    if (action == kTBUIOpenDownloadsPageAction)
        OpenURLInBrowser(GetDownloadsPageAddress());
    else if (action == kTBUIUpdateScriptsAction)
        UpdateScripts();
    else if (action == kTBUIUploadScriptAction)
        UploadScript();
    else
        return false;
    return true;
}

PMString TBUIBrowserScriptActions::GetDownloadsPageAddress()
{
    return TBUIUntranslated(PMString(TZ_DOWNLOADS_PAGE));
}

void TBUIBrowserScriptActions::OpenURLInBrowser(const PMString& url)
{
    // Without a browser there is nothing to open it with.
    if (ExternalApplications::GetApplicationFor(PMString("html"), ExternalApplications::kViewerRole).empty()) return;
    // Composed before the check, so that the text checked is the text opened. An "e" followed by a
    // combining acute accent becomes the single letter "é".
    const std::u16string composed = UnicodeNormalization::ToNFC(url.Units());
    if (!BrowserActionsIsURL(composed)) return;
    ExternalApplications::OpenURL(TBUIUntranslated(PMString(std::u16string_view(composed))));
}

void TBUIBrowserScriptActions::UpdateScripts()
{
    Utils<ITBScriptExchange> exchange;
    if (!exchange) return;
    PMString message;
    // A nonzero result counts as updated. The panel is then revealed before any alert, and the
    // same message is shown as a warning after success or as an error after failure.
    const bool updated = exchange->UpdateScripts(message, 0) != 0;
    if (updated) BrowserActionsRevealScriptsPanel();
    if (message.empty()) return;
    message.SetTranslatable(kFalse);
    if (updated)
        CAlert::WarningAlert(message);
    else
        CAlert::ErrorAlert(message);
}

void TBUIBrowserScriptActions::UploadScript()
{
    Utils<ITBScriptExchange> exchange;
    if (!exchange) return;
    SDKFileOpenChooser chooser;
    // The file types 'JS  ' and 'JSX ', padded to four characters.
    chooser.AddFilter(0x4A532020, 0, PMString("js"), TBUIUntranslated(PMString("script")));
    chooser.AddFilter(0x4A535820, 0, PMString("jsx"), TBUIUntranslated(PMString("script")));
    chooser.SetTitle(TBUIUntranslated(PMString("Choose script file to upload")));
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return;
    PMString message;
    // Here too nonzero means success, which is not announced. A failure is told only when the
    // service supplied a text for it.
    if (exchange->UploadScript(chooser.GetIDFile(), message) != 0 || message.empty()) return;
    message.SetTranslatable(kFalse);
    CAlert::ErrorAlert(message);
}
