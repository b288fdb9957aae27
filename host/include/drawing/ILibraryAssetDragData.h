#pragma once
// The object-library asset a library drag gives (on the drag source's boss).

#include "drawing/DrawingIDs.h"
#include "objectmodel/IPMUnknown.h"

class ILibraryAsset;

class ILibraryAssetDragData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILIBRARYASSETDRAGDATA;

    // Holds a reference to the asset.
    virtual void SetAsset(ILibraryAsset* asset) = 0;
    // Borrowed; null when none was set.
    virtual ILibraryAsset* GetAsset() const = 0;
};
