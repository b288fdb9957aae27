#pragma once
// Texts stored in an open library under keys of the caller's choosing (on the library's
// boss). Setting a value writes the library file at once.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "libraries/LibrariesIDs.h"
#include "objectmodel/IPMUnknown.h"

class ILibraryData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILIBRARYDATA;

    // kLibraryLockedError for a locked library, kFailure when the file cannot be written:
    // the value unchanged.
    virtual ErrorCode SetValue(const PMString& key, const PMString& value) = 0;
    virtual PMString GetValue(const PMString& key, const PMString& defaultValue) const = 0;
};
