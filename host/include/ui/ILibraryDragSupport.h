#pragma once
// Library assets as the content of a drag that another source runs (on the library
// service's boss): a widget that drags page items stored in a library file hands the
// library and the assets' IDs over, and the drag carries their page items.

#include "base/BaseTypes.h"
#include "libraries/ILibraryAsset.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

#include <vector>

class IDragDropController;
class ILibrary;

class ILibraryDragSupport : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILIBRARYDRAGSUPPORT;

    // One drag item per asset, in the list's order, holding the asset's page items in the
    // page-item flavour; the page-item handler becomes the drag's source handler. kFailure,
    // and nothing added, when no drag is under way, an ID names no asset of the library or
    // the list is empty.
    virtual ErrorCode AddAssetsToDrag(IDragDropController* controller, ILibrary* library,
                                      const std::vector<LibraryAssetID>& assets) = 0;
};
