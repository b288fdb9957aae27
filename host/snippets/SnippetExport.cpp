// Export: the items are copied into a database of their own, which is then written as a
// whole. Copying (not writing the document's objects directly) is what gives the snippet
// fresh, dense UIDs and drops references to whatever stays behind.

#include "SnippetFile.h"

#include "snippets/ISnippetExport.h"

#include "layout/IHierarchy.h"
#include "layout/ITransform.h"
#include "text/ItemCopyUtils.h"

#include "database/IDataBase.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// Under the snippet's root an item has no spread: its transform then maps straight to the
// pasteboard it left, which is what the import places from.
void KeepPasteboardPlace(const UIDRef& original, const UIDRef& copy)
{
    InterfacePtr<ITransform> from(original, IID_ITRANSFORM);
    InterfacePtr<ITransform> to(copy, IID_ITRANSFORM);
    if (from && to) to->SetInnerToParentMatrix(from->GetInnerToPasteboardMatrix());
}

class SnippetExport : public CPMUnknown<ISnippetExport> {
public:
    explicit SnippetExport(IPMUnknown* boss) : CPMUnknown<ISnippetExport>(boss) {}

    ErrorCode ExportToStream(IPMStream* stream, const UIDList& items, const INXOptions*) override
    {
        if (!stream) return kSnippetStreamError;
        if (!items.GetDataBase() || items.IsEmpty()) return kSnippetNothingToExportError;

        std::unique_ptr<IDataBase> snippet = DataBaseFactory::CreateDataBase("Snippet");
        // Exporting is no change anybody could undo, even inside a command.
        snippet->SetUndoSupport(false);
        const UID root = snippet->NewUID(kSnippetRootBoss);
        if (!root.IsValid()) return kFailure;
        snippet->SetRootUID(root);
        InterfacePtr<IHierarchy> rootHierarchy(snippet.get(), root, IID_IHIERARCHY);
        if (!rootHierarchy) return kFailure;

        const UIDList copies = ItemCopyUtils::CopyPageItems(items, snippet.get());
        int32 exported = 0;
        for (int32 i = 0; i < copies.Length(); ++i) {
            if (!copies[i].IsValid()) continue;
            rootHierarchy->AddChild(copies[i]);
            KeepPasteboardPlace(items.GetRef(i), copies.GetRef(i));
            ++exported;
        }
        if (exported == 0) return kSnippetNothingToExportError;
        return SnippetFile::Write(stream, snippet.get());
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(SnippetExport, kSnippetExportImpl)
