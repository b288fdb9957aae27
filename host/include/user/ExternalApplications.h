#pragma once
// Requests to show or open something in another application. Nothing headless can open
// them, so they are recorded only and always succeed.

#include "base/PMString.h"

class ExternalApplications {
public:
    // Reveal a file or folder in the system's file browser.
    static void ShowFile(const PMString& path);
    // Open a file with `application`, or with the system's choice when it is empty.
    static void OpenFile(const PMString& path, const PMString& application = PMString());
    // Open a web address or file URL in the default browser.
    static void OpenURL(const PMString& url);

    // What the system registers for files ending in an extension: an application that views
    // them and one that edits them. At first "Browser" views "html" files, "Spreadsheet"
    // edits "xlsx" files and "Text Editor" edits "txt" files; tests register others.
    enum Role : int32 { kViewerRole = 2, kEditorRole = 4 };
    // Empty when nothing is registered for the extension (without its dot) and role.
    static PMString GetApplicationFor(const PMString& extension, Role role);
    // An empty application removes the registration.
    static void SetApplicationFor(const PMString& extension, Role role, const PMString& application);
    // Opens `path` with the application registered for `extension` and `role`, recorded
    // like OpenFile; false, and nothing asked, when none is registered.
    static bool16 OpenFileForExtension(const PMString& path, const PMString& extension, Role role);
};
