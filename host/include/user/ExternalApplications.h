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
};
