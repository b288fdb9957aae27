#pragma once
// Files and URIs, as a utility on the utility boss.

#include "base/IDFile.h"
#include "base/URI.h"
#include "links/LinksIDs.h"
#include "objectmodel/IPMUnknown.h"

class IURIUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IURIUTILS;

    // "file://" and the file's absolute path, escaped; false for an empty file.
    virtual bool16 IDFileToURI(const IDFile& file, URI& uri) const = 0;
    // The file of a "file" URI (empty or "localhost" authority); false for any other.
    virtual bool16 URIToIDFile(const URI& uri, IDFile& file) const = 0;
    // The form two URIs naming one resource share: scheme and host in lower case, the
    // scheme's default port dropped, escapes of unreserved characters decoded and the others
    // in upper case, "." and ".." segments resolved, an empty path of a URI with an
    // authority made "/". Query and fragment keep their text but for the escapes.
    virtual URI NormalizeURI(const URI& uri) const = 0;
};
