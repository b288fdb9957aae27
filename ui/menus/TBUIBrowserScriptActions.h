#pragma once
// The main menu's browser and script file actions: the product's downloads page opened in
// the web browser, and the scripts brought up to date from, or a script file uploaded to,
// the companion script exchange service when it is installed.

#include "base/PMString.h"
#include "base/UID.h"

class TBUIBrowserScriptActions {
public:
    // Performs `action` when it is one of these and answers true; false, with nothing done,
    // for any other action.
    static bool Perform(ActionID action);

    // Opens a web address or file URL in the application registered for viewing "html"
    // files, its text composed (NFC) first; nothing when none is registered or the text is
    // no URL.
    static void OpenURLInBrowser(const PMString& url);
    // The product's downloads page, as the build sets it.
    static PMString GetDownloadsPageAddress();

    static void UpdateScripts();
    static void UploadScript();
};
