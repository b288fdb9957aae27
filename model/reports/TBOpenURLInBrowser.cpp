#include "TBOpenURLInBrowser.h"

#include "base/URI.h"
#include "user/ExternalApplications.h"

#include <algorithm>
#include <cctype>

void OpenURLInBrowser(const PMString& url)
{
    std::string text = url.GetUTF8String();
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    if (URI(text).GetComponent(URI::kScheme).empty()) return;
    ExternalApplications::OpenURL(PMString(text, PMString::kDontTranslateDuringCall));
}
