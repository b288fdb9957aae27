#pragma once
// The object-library asset a library drag gives (on the drag source's boss), and on the
// page-item exchange handler the drag of library assets made its source handler: the first
// asset of that drag and the library it comes from, until that drag ends.

#include "drawing/DrawingIDs.h"
#include "objectmodel/IPMUnknown.h"

class ILibrary;
class ILibraryAsset;

class ILibraryAssetDragData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILIBRARYASSETDRAGDATA;

    // Holds a reference to the asset.
    virtual void SetAsset(ILibraryAsset* asset) = 0;
    // Borrowed; null when none was set.
    virtual ILibraryAsset* GetAsset() const = 0;
    // Holds a reference to the library; null forgets it.
    virtual void SetLibrary(ILibrary* library) = 0;
    // Borrowed; null when the asset's library was not given.
    virtual ILibrary* GetLibrary() const = 0;
};
