// Import: the snippet's database is opened from the stream, and a command copies its items
// into the document. The command does the copying in its Do so that undo, abort and
// notification treat an import like any other change of the hierarchy.

#include "SnippetFile.h"

#include "snippets/INXOptions.h"
#include "snippets/ISnippetImport.h"
#include "snippets/ISnippetImportCmdData.h"

#include "layout/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/ITransform.h"
#include "layout/LayoutIDs.h"
#include "layout/PageItemUtils.h"
#include "layout/TransformUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

ErrorCode Fail(ErrorCode code)
{
    ErrorUtils::PMSetGlobalErrorCode(code);
    return code;
}

// The spread layer of the document's active layer on `spread`.
UIDRef ActiveLayerOf(IDataBase* db, UID spread)
{
    InterfacePtr<ISpread> theSpread(db, spread, IID_ISPREAD);
    InterfacePtr<ILayerList> layers(db, db->GetRootUID(), IID_ILAYERLIST);
    if (!theSpread || !layers) return UIDRef::gNull;
    const UID layer = theSpread->GetSpreadLayerUID(layers->GetActiveLayerUID());
    return layer.IsValid() ? UIDRef(db, layer) : UIDRef::gNull;
}

// Where the items go: see ISnippetImport::ImportFromStream.
UIDRef ResolveParent(const UIDRef& parent)
{
    IDataBase* db = parent.GetDataBase();
    if (!db || !parent.ExistsInDB()) return UIDRef::gNull;
    InterfacePtr<IDocument> document(parent, IID_IDOCUMENT);
    if (document) {
        InterfacePtr<ISpreadList> spreads(parent, IID_ISPREADLIST);
        return spreads && spreads->GetSpreadCount() > 0 ? ActiveLayerOf(db, spreads->GetNthSpreadUID(0))
                                                        : UIDRef::gNull;
    }
    InterfacePtr<ISpread> spread(parent, IID_ISPREAD);
    if (spread) return ActiveLayerOf(db, parent.GetUID());
    InterfacePtr<IHierarchy> hierarchy(parent, IID_IHIERARCHY);
    return hierarchy ? parent : UIDRef::gNull;
}

// The snippet root's children: the items as exported.
UIDList TopItems(IDataBase* snippet)
{
    UIDList items(snippet);
    InterfacePtr<IHierarchy> root(snippet, snippet->GetRootUID(), IID_IHIERARCHY);
    for (int32 i = 0; root && i < root->GetChildCount(); ++i) items.Append(root->GetChildUID(i));
    return items;
}

PMRect JointBounds(const UIDList& items)
{
    PMRect bounds = PageItemUtils::GetPasteboardBounds(items.GetRef(0));
    for (int32 i = 1; i < items.Length(); ++i) bounds.Union(PageItemUtils::GetPasteboardBounds(items.GetRef(i)));
    return bounds;
}

// From the snippet's pasteboard to the parent's inner space, the `reference` point of the
// items' bounds moved to `to` when given.
PMMatrix Placement(const UIDList& items, const UIDRef& parent, const PMPoint* to,
                   PMRect::PointIndex reference = PMRect::kTopLeft)
{
    PMMatrix placement;
    if (to) {
        const PMPoint from = JointBounds(items).GetPoint(reference);
        placement.Translate(to->X() - from.X(), to->Y() - from.Y());
    }
    // A spread layer has no transform of its own: it shares its spread's space, which lies
    // where the spread sits on the pasteboard.
    InterfacePtr<IHierarchy> parentItem(parent, IID_IHIERARCHY);
    if (parentItem) placement.Concat(InnerToPasteboardMatrix(parentItem).Inverse());
    return placement;
}

class SnippetImport : public CPMUnknown<ISnippetImport> {
public:
    explicit SnippetImport(IPMUnknown* boss) : CPMUnknown<ISnippetImport>(boss) {}

    ErrorCode ImportFromStream(IPMStream* stream, const UIDRef& parent, ClassID policy, const INXOptions*,
                               const PMPoint* topLeft, UIDList* imported) override
    {
        if (imported) *imported = UIDList(parent.GetDataBase());
        if (policy != kSnippetImportPolicy) return Fail(kSnippetPolicyError);
        return Import(stream, parent, topLeft, PMRect::kTopLeft, imported);
    }

    ErrorCode ImportFromStreamAt(IPMStream* stream, const UIDRef& parent, const PMPoint& position,
                                 PMRect::PointIndex reference, UIDList* imported) override
    {
        if (imported) *imported = UIDList(parent.GetDataBase());
        return Import(stream, parent, &position, reference, imported);
    }

private:
    ErrorCode Import(IPMStream* stream, const UIDRef& parent, const PMPoint* to, PMRect::PointIndex reference,
                     UIDList* imported)
    {
        const UIDRef target = ResolveParent(parent);
        if (!target.GetDataBase()) return Fail(kSnippetParentError);
        ErrorCode error = kSuccess;
        std::unique_ptr<IDataBase> snippet = SnippetFile::Read(stream, error);
        if (!snippet) return Fail(error);
        const UIDList source = TopItems(snippet.get());
        if (source.IsEmpty()) return Fail(kNotASnippetError);

        InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kImportSnippetCmdBoss));
        InterfacePtr<ISnippetImportCmdData> data(command, IID_ISNIPPETIMPORTCMDDATA);
        if (!data) return Fail(kFailure);
        data->Set(source, Placement(source, target, to, reference));
        command->SetItemList(UIDList(target));
        const ErrorCode result = CmdUtils::ProcessCommand(command);
        // The snippet's database closes now; the command must not point into it.
        data->Clear();
        if (result == kSuccess && imported) *imported = command->GetItemListReference();
        return result;
    }
};

class SnippetImportCmdData : public CPMUnknown<ISnippetImportCmdData> {
public:
    explicit SnippetImportCmdData(IPMUnknown* boss) : CPMUnknown<ISnippetImportCmdData>(boss) {}

    void Set(const UIDList& source, const PMMatrix& placement) override
    {
        fSource = source;
        fPlacement = placement;
    }
    void Clear() override { fSource = UIDList(); }
    const UIDList& GetSource() const override { return fSource; }
    PMMatrix GetPlacement() const override { return fPlacement; }

private:
    UIDList fSource;
    PMMatrix fPlacement;
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(SnippetImport, kSnippetImportImpl)
REGISTER_HOST_IMPLEMENTATION(SnippetImportCmdData, kSnippetImportCmdDataImpl)
