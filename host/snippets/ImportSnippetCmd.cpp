// The command behind ISnippetImport. Item list before Do: the parent; after: the copies.

#include "snippets/ISnippetImportCmdData.h"
#include "snippets/SnippetsIDs.h"

#include "layout/HierarchyUtils.h"
#include "layout/IHierarchy.h"
#include "layout/ITransform.h"
#include "text/ItemCopyUtils.h"

#include "commands/Command.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

// Copies the source items into the parent's database, hangs each copy under the parent and places
// it there. The caller reads the copies back from the item list.
class ImportSnippetCmd : public Command {
public:
    explicit ImportSnippetCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    PMString CreateName() override { return PMString("Import Snippet", PMString::kDontTranslateDuringCall); }

    void Do() override
    {
        const UIDList& items = GetItemListReference();
        InterfacePtr<ISnippetImportCmdData> data(this, IID_ISNIPPETIMPORTCMDDATA);
        // Exactly one parent is accepted, and the source must have been set on the command's data
        // beforehand.
        if (items.Length() != 1 || !data || data->GetSource().IsEmpty()) return Fail();
        InterfacePtr<IHierarchy> parent(items.GetRef(0), IID_IHIERARCHY);
        if (!parent) return Fail();

        const UIDList copies = ItemCopyUtils::CopyPageItems(data->GetSource(), items.GetDataBase());
        UIDList made(items.GetDataBase());
        for (int32 i = 0; i < copies.Length(); ++i) {
            // An item that could not be copied shows up as an invalid UID and is passed over.
            if (!copies[i].IsValid()) continue;
            parent->AddChild(copies[i]);
            Place(copies.GetRef(i), data->GetPlacement());
            made.Append(copies[i]);
        }
        // Fails when no copy was made at all: with one invalid copy out of three, the other two
        // are imported and the command succeeds.
        if (made.IsEmpty()) return Fail();
        // `items` refers to the command's own list, so the parent is replaced after its last use.
        SetItemList(made);
    }

    void DoNotify() override { HierarchyUtils::NotifyItemsAdded(this); }

private:
    static void Fail() { ErrorUtils::PMSetGlobalErrorCode(kFailure); }

    // A copy arrives with the matrix to the pasteboard it was exported from.
    static void Place(const UIDRef& copy, const PMMatrix& placement)
    {
        InterfacePtr<ITransform> transform(copy, IID_ITRANSFORM);
        // The copy's own matrix leads to the pasteboard and `placement` from there into the
        // parent, hence this order.
        if (transform) transform->SetInnerToParentMatrix(transform->GetInnerToParentMatrix() * placement);
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(ImportSnippetCmd, kImportSnippetCmdImpl)
