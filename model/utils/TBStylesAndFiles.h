#pragma once
// Styles found by the name a user typed, path strings as users type them (POSIX or the
// host's colon form), opening files in the web browser, and the build number. None of
// these throws or reports to the user.

#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/PMString.h"
#include "base/UID.h"

class IStyleGroupManager;

class TBStylesAndFiles {
public:
    // The first style in host order whose ":"-joined path, or whose own name, is `name`;
    // the user-interface names of the two built-in "none" styles find those. kInvalidUID
    // when none matches.
    static UID FindStyleByName(IStyleGroupManager* manager, const PMString& name);

    // A path starting with "/" or "~" is a POSIX path ("~" and "~user" stand for home
    // folders); anything else is the host's colon form. Null or empty gives an empty file.
    static IDFile PMStringToSysFile(const PMString* path);
    static bool16 FileExists(const PMString& path);

    // Nothing happens for an empty path or when no URL can be made of it.
    static void OpenFileInBrowser(const PMString& path);
    static void OpenFileInBrowser(const IDFile& file);

    static int32 GetBuildNumber();
};
