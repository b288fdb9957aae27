// Page items into a library: their snippet becomes the asset's bytes, which a drag of the
// asset onto a page, or placing it by its ID, imports again.

#include "libraries/ILibraryAssetCommands.h"

#include "base/MemoryStream.h"
#include "libraries/ILibrary.h"
#include "libraries/ILibraryAssetCollection.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "snippets/ISnippetExport.h"
#include "snippets/ISnippetImport.h"

namespace {

// Both methods pass the snippet through a MemoryStream, so the library stores and returns plain
// bytes and knows nothing of page items.
class LibraryAssetCommands : public CPMUnknown<ILibraryAssetCommands> {
public:
    explicit LibraryAssetCommands(IPMUnknown* boss) : CPMUnknown<ILibraryAssetCommands>(boss) {}

    ErrorCode AddItemsAsAsset(const UIDList& items, ILibrary* library, const PMString& name,
                              LibraryAssetID* id) override
    {
        InterfacePtr<ILibraryAssetCollection> assets(library, IID_ILIBRARYASSETCOLLECTION);
        Utils<ISnippetExport> exporter;
        if (items.IsEmpty() || !assets || !exporter) return kFailure;
        MemoryStream snippet;
        // Nothing has been added to the library yet, so a failed export leaves it as it was.
        if (exporter->ExportToStream(&snippet, items) != kSuccess) return kFailure;
        LibraryAssetID made;
        const ErrorCode added = assets->AddAsset(name, snippet.GetBytes(), &made);
        // `id` may be null, and it is written on success alone.
        if (added == kSuccess && id) *id = made;
        return added;
    }

    // `placed` is left untouched by the failures found here; once the importer is called, it
    // resets the list before anything else.
    ErrorCode PlaceAsset(ILibrary* library, LibraryAssetID id, const UIDRef& document, UIDList* placed) override
    {
        InterfacePtr<ILibraryAssetCollection> assets(library, IID_ILIBRARYASSETCOLLECTION);
        Utils<ISnippetImport> importer;
        if (!assets || !importer || !document.GetDataBase()) return kFailure;
        InterfacePtr<ILibraryAsset> asset(assets->QueryAsset(id));
        if (!asset || asset->GetData().empty()) return kFailure;
        MemoryStream snippet(asset->GetData());
        // The null top left keeps the items at the pasteboard position they were exported from.
        // Given a document, the importer puts them on the active layer of its first spread.
        return importer->ImportFromStream(&snippet, document, kSnippetImportPolicy, nullptr, nullptr, placed);
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(LibraryAssetCommands, kLibraryAssetCommandsImpl)
