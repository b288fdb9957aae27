#include "ui/ILibraryDragSupport.h"

#include "drawing/IDataExchangeHandler.h"
#include "drawing/IDragDropController.h"
#include "drawing/ILibraryAssetDragData.h"
#include "drawing/IPMDataObject.h"
#include "libraries/ILibrary.h"
#include "libraries/ILibraryAssetCollection.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class LibraryDragSupport : public CPMUnknown<ILibraryDragSupport> {
public:
    explicit LibraryDragSupport(IPMUnknown* boss) : CPMUnknown<ILibraryDragSupport>(boss) {}

    ErrorCode AddAssetsToDrag(IDragDropController* controller, ILibrary* library,
                              const std::vector<LibraryAssetID>& ids) override
    {
        InterfacePtr<ILibraryAssetCollection> collection(library, IID_ILIBRARYASSETCOLLECTION);
        if (!controller || !controller->IsDragInProgress() || !collection || ids.empty()) return kFailure;
        IDataExchangeHandler* handler = controller->QueryHandler(kPageItemFlavor);
        if (!handler) return kFailure;
        // Every asset is found before the first item goes in: a drag never carries part of
        // what was asked.
        std::vector<InterfacePtr<ILibraryAsset>> assets;
        for (const LibraryAssetID& id : ids) {
            InterfacePtr<ILibraryAsset> asset(collection->QueryAsset(id));
            if (!asset) return kFailure;
            assets.push_back(std::move(asset));
        }
        for (const InterfacePtr<ILibraryAsset>& asset : assets) {
            IPMDataObject* item = controller->AddDragItem();
            if (!item) return kFailure;
            FlavorData content;
            content.fBytes = asset->GetData();
            item->SetFlavorData(kPageItemFlavor, content);
        }
        // The drop side asks the source handler which library the items came from.
        if (InterfacePtr<ILibraryAssetDragData> given(handler, IID_ILIBRARYASSETDRAGDATA); given) {
            given->SetAsset(assets.front().get());
            given->SetLibrary(library);
        }
        controller->SetSourceHandler(handler);
        return kSuccess;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(LibraryDragSupport, kLibraryDragSupportImpl)
