#pragma once
// The plug-in's one way to the host's object libraries: finding the open ones by name or
// file, opening and closing them, finding and handing back their assets, the library's own
// mark, and names made safe for files. It holds no state: every
// call works on the libraries the host has open at that moment.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

#include "libraries/ILibraryAsset.h"

class IDFile;
class ILibrary;
class ILibraryService;

class ITBLibraryUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBLIBRARYUTILS;

    // 1 when the library carries the plug-in's mark (stored in the library itself), else 0.
    virtual int16 GetOvtarLibrary(ILibrary* library) const = 0;
    // Sets or clears the mark; 1 when it was stored and reads back as written.
    virtual int16 SetOvtarLibrary(ILibrary* library, int16 flag) const = 0;
    // The open library of that name (case ignored), or of that file, with one reference for
    // the caller; null when none is open.
    virtual ILibrary* QueryLibraryByName(const PMString& name) const = 0;
    virtual ILibrary* QueryLibraryByIDFile(const IDFile& file) const = 0;
    // The host's library service with one reference, or null.
    virtual ILibraryService* QueryLibraryService() const = 0;
    virtual int16 IsLibraryAvailable(const PMString& name) const = 0;
    // 1 when the open library of that name holds an asset of that name (case ignored).
    virtual int16 IsLibraryAssetAvailable(const PMString& libraryName, const PMString& assetName) const = 0;
    // The library's asset of that name (case ignored) or ID, for the caller to hand back
    // with ReleaseLibraryAsset; null when there is none.
    virtual ILibraryAsset* QueryLibraryAssetByName(ILibrary* library, const PMString& name) const = 0;
    virtual ILibraryAsset* QueryLibraryAssetByAssetID(ILibrary* library, LibraryAssetID id) const = 0;
    virtual void ReleaseLibraryAsset(ILibraryAsset* asset) const = 0;
    // Hands a library reference back.
    virtual void ReleaseLibrary(ILibrary* library) const = 0;
    // The library opened at the path (or file), with one reference for the caller; null
    // when it cannot be opened (the host's error code is left at success).
    virtual ILibrary* OpenLibrary(const PMString& path) const = 0;
    virtual ILibrary* OpenLibrary(const IDFile& file) const = 0;
    // 0 on success, else the host's error (1 when there is no library service).
    virtual int32 CloseLibrary(ILibrary* library) const = 0;
    // ":" becomes "[cn]", "\" "[bs]" and "/" "[fs]"; nothing is shortened.
    virtual void MangleLIbraryName(PMString& name) const = 0;
};
