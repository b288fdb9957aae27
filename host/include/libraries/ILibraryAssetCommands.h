#pragma once
// Page items stored in a library, on the utility boss: Utils<ILibraryAssetCommands>().

#include "base/PMString.h"
#include "base/UID.h"
#include "libraries/ILibraryAsset.h"
#include "libraries/LibrariesIDs.h"
#include "objectmodel/IPMUnknown.h"

class ILibrary;

class ILibraryAssetCommands : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILIBRARYASSETCOMMANDS;

    // The items (page items of one document) as one new asset of the library under `name`:
    // their snippet, as ISnippetExport writes it. kFailure for no items or a snippet that
    // cannot be made; the library's own errors (a locked library) as AddAsset answers them.
    // The library unchanged on any failure; the new asset's ID in `id`.
    virtual ErrorCode AddItemsAsAsset(const UIDList& items, ILibrary* library, const PMString& name,
                                      LibraryAssetID* id) = 0;
    // The library's asset `id` placed, by one snippet import, on the first spread of the
    // document; `placed` gets the new top-level items. kFailure for no such asset or bytes
    // that are no snippet, the document then unchanged.
    virtual ErrorCode PlaceAsset(ILibrary* library, LibraryAssetID id, const UIDRef& document, UIDList* placed) = 0;
};
