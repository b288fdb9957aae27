#pragma once
// Opens a web or file address in the application the system has for HTML files. A text
// that is no address (no scheme) is ignored without a report.

#include "base/PMString.h"

void OpenURLInBrowser(const PMString& url);
