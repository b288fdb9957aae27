#pragma once
// The assets of one open library (on the library's boss), in the order they were added.
// Adding an asset writes the library file at once.

#include "base/BaseTypes.h"
#include "libraries/ILibraryAsset.h"
#include "libraries/LibrariesIDs.h"
#include "objectmodel/IPMUnknown.h"

#include <vector>

class ILibraryAssetCollection : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILIBRARYASSETCOLLECTION;

    virtual int32 GetAssetCount() const = 0;
    // Asset `index` (adding order), or the asset of that ID, with one reference for the
    // caller; null when there is none.
    virtual ILibraryAsset* QueryNthAsset(int32 index) const = 0;
    virtual ILibraryAsset* QueryAsset(const LibraryAssetID& id) const = 0;
    // A new asset of the snippet bytes under `name`; its ID in `id`. kLibraryLockedError
    // for a locked library, kFailure when the file cannot be written: the library unchanged.
    virtual ErrorCode AddAsset(const PMString& name, const std::vector<uint8>& data, LibraryAssetID* id) = 0;
};
