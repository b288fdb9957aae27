/*
 * Passes an address or a file on to another application, after checks that each end the call
 * quietly. An address is trimmed before its scheme is looked for; a file path has to resolve to a
 * real path object before the role is chosen.
 */
#include "TBOpenURLInBrowser.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/URI.h"
#include "base/UnicodeNormalization.h"
#include "user/ExternalApplications.h"

#include <algorithm>
#include <cctype>

void OpenURLInBrowser(const PMString& url)
{
    if (ExternalApplications::GetApplicationFor(PMString("html", PMString::kDontTranslateDuringCall),
                                                ExternalApplications::kViewerRole)
            .IsEmpty())
        return;
    // Composed, so that a file name typed on one system and stored on another matches.
    std::string text = PMString(UnicodeNormalization::ToNFC(url.Units())).GetUTF8String();
    // The parameter is an unsigned char because std::isspace is undefined for the negative values
    // a signed char gives for UTF-8 bytes above 0x7F.
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    // The base() of the reverse iterator points just past the last character kept: for "ab  " it
    // stands after the b, so both blanks go.
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    if (URI(text).GetComponent(URI::kScheme).empty()) return;
    ExternalApplications::OpenURL(PMString(text, PMString::kDontTranslateDuringCall));
}

void __OpenAppFile(const PMString& path, const PMString& extension, bool16 editor)
{
    IDFile file;
    if (path.IsEmpty() || !FileUtils::PMStringToIDFile(path, file) || !file.HasPath()) return;
    ExternalApplications::OpenFileForExtension(
        PMString(file.GetPath().string(), PMString::kDontTranslateDuringCall), extension,
        editor ? ExternalApplications::kEditorRole : ExternalApplications::kViewerRole);
}
