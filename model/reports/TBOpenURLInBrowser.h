#pragma once
// Opening things in other applications: a web or file address in the application the
// system has for viewing HTML files, and a file in the application the system has for an
// extension. Nothing is opened (and nothing reported) when the system has no such
// application; a text that is no address (no scheme) is ignored too.

#include "base/PMString.h"

void OpenURLInBrowser(const PMString& url);
// `path` is a host path or a POSIX path; `extension` is given without its dot; `editor`
// asks for the application that edits such files, else for the one that views them.
void __OpenAppFile(const PMString& path, const PMString& extension, bool16 editor);
