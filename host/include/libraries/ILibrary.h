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
    // Whether the library is locked against changes: its file is read-only, as the user
    // locked it. A locked library takes no asset and no stored text.
    virtual bool16 IsLocked() const = 0;
};
