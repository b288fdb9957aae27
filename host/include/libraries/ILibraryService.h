#pragma once
// The library service (kLibraryService, on its default provider): the libraries the
// application has open, in opening order, and opening, creating and closing them.

#include "base/BaseTypes.h"
#include "libraries/LibrariesIDs.h"
#include "objectmodel/IPMUnknown.h"

class IDFile;
class ILibrary;

class ILibraryService : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILIBRARYSERVICE;

    virtual int32 GetLibraryCount() const = 0;
    // Library `index` with one reference for the caller; null outside the range.
    virtual ILibrary* QueryNthLibrary(int32 index) const = 0;
    // A library open on `file` answers that library (no second copy). `library` gets one
    // reference for the caller. kLibraryNotALibraryError for a file that is missing or
    // holds no library.
    virtual ErrorCode OpenLibrary(const IDFile& file, ILibrary** library) = 0;
    // A new empty library file, opened. kLibraryExistsError when the file exists.
    virtual ErrorCode CreateLibrary(const IDFile& file, ILibrary** library) = 0;
    // Closes the library and lets its file go; kFailure when it is not open.
    virtual ErrorCode CloseLibrary(ILibrary* library) = 0;
    // Closes every library (the session ends).
    virtual void CloseAll() = 0;
};
