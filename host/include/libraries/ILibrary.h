#pragma once
// One object library the application has open: a file of named assets. While it is open
// the application holds its file (FileLocks), as the platform keeps it locked.

#include "base/IDFile.h"
#include "base/PMString.h"
#include "libraries/LibrariesIDs.h"
#include "objectmodel/IPMUnknown.h"

class ILibrary : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILIBRARY;

    // The file's name without its extension.
    virtual PMString GetName() const = 0;
    virtual const IDFile& GetLibraryFile() const = 0;
};
