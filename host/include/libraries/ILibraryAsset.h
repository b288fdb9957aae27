#pragma once
// One asset of an object library: a named piece of stored page items (snippet bytes). The
// library hands assets out with a reference each; releasing the reference gives it back.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "libraries/LibrariesIDs.h"
#include "objectmodel/IPMUnknown.h"

#include <vector>

// Names one asset within its library: not negative when valid, -1 when made empty.
class LibraryAssetID {
public:
    LibraryAssetID() = default;
    explicit LibraryAssetID(int32 value) : fValue(value) {}

    bool IsValid() const { return fValue >= 0; }
    int32 GetValue() const { return fValue; }
    bool operator==(const LibraryAssetID& other) const { return fValue == other.fValue; }

private:
    int32 fValue = -1;
};

inline LibraryAssetID CreateLibraryAssetID(int32 value)
{
    return LibraryAssetID(value);
}

inline int32 GetAssetIDNumericValue(const LibraryAssetID& id)
{
    return id.GetValue();
}

class ILibraryAsset : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILIBRARYASSET;

    virtual LibraryAssetID GetAssetID() const = 0;
    virtual PMString GetName() const = 0;
    // The stored page items, as the snippet format writes them.
    virtual const std::vector<uint8>& GetData() const = 0;
};
