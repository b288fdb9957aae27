// The layout view drops land on: the front document's view with its layout data, the
// drop target that places page items and asks the flavour helpers for what it does not
// know, and object-library assets and the layout's selected page items as drag sources.

#include "drawing/CDragDropSource.h"
#include "drawing/DataObjectIterator.h"
#include "drawing/DrawingUtils.h"
#include "drawing/IDataExchangeHandler.h"
#include "drawing/IDragDropController.h"
#include "drawing/IDragDropTarget.h"
#include "drawing/IDragDropTargetFlavorHelper.h"
#include "drawing/ILayoutControlData.h"
#include "drawing/ILibraryAssetDragData.h"
#include "libraries/ILibrary.h"
#include "drawing/IPMDataObject.h"
#include "drawing/ITextHit.h"

#include "base/MemoryStream.h"
#include "base/WideString.h"
#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "layout/IPageList.h"
#include "layout/IPasteboardUtils.h"
#include "layout/ISpreadList.h"
#include "layout/TransformUtils.h"
#include "libraries/ILibraryAsset.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ServiceRegistry.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"
#include "snippets/ISnippetExport.h"
#include "snippets/ISnippetImport.h"
#include "text/ITextModelCmds.h"

#include <boost/shared_ptr.hpp>

#include <utility>
#include <vector>

namespace {

// A drag over the layout meets the drop target here, which reads and updates the document and
// spread held by the layout data on the same boss. Entering and moving record the point and its
// spread, CouldAcceptTypes uses that point to settle on a flavour helper or a flavour, and
// ProcessDragDropCommand carries the choice out. In the other direction, the two drag sources put
// snippet bytes on a drag item and mark on the exchange handler whether the items come from a
// library. The functions at the end create these objects, or find the view already kept for a
// document, and hand the caller a reference.
class LayoutControlData : public CPMUnknown<ILayoutControlData> {
public:
    explicit LayoutControlData(IPMUnknown* boss) : CPMUnknown<ILayoutControlData>(boss) {}

    IDocument* GetDocument() const override { return fDocument.get(); }
    // The stored spread is not cleared here: GetSpreadRef compares databases, so a spread of the
    // previous document is ignored once another one is set.
    void SetDocument(const UIDRef& document) override { fDocument = InterfacePtr<IDocument>(document, IID_IDOCUMENT); }
    // A view always shows a spread of its document, the first until a point falls on
    // another; a spread deleted since gives way to the first again.
    UIDRef GetSpreadRef() const override
    {
        IDataBase* db = fDocument ? ::GetDataBase(fDocument.get()) : nullptr;
        if (!db) return UIDRef();
        // UIDs mean something only within one database, so the databases are compared before the
        // UID is looked up.
        if (fSpread.GetDataBase() == db && db->IsValidUID(fSpread.GetUID())) {
            // A valid UID is not enough, the spread must also still be in the document's list.
            // With spreads 10 and 20 and 20 stored, removing 20 makes the index negative, and the
            // code below returns 10.
            InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
            if (spreads && spreads->GetSpreadIndex(fSpread.GetUID()) >= 0) return fSpread;
        }
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        // A document without spreads gives an empty reference, so callers have to test the result.
        const UID first = spreads && spreads->GetSpreadCount() > 0 ? spreads->GetNthSpreadUID(0) : kInvalidUID;
        return first.IsValid() ? UIDRef(db, first) : UIDRef();
    }
    // Observers of the view hear at idle, once for a burst of changes, that it shows
    // another spread.
    void SetSpreadRef(const UIDRef& spread) override
    {
        // NoteSpread calls this at each pointer move, and this test keeps moves within one spread
        // from notifying anyone. It compares with the stored spread, not with the one GetSpreadRef
        // falls back to, so the first call notifies even if it names the first spread.
        if (spread == fSpread) return;
        // Stored before the notification, so that an observer asking for the spread gets the new
        // one.
        fSpread = spread;
        InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
        if (subject) subject->ModelChange(kLayoutViewSpreadChangedMessage, IID_ILAYOUTVIEWLAZY_PROTOCOL, this);
    }

private:
    InterfacePtr<IDocument> fDocument;
    UIDRef fSpread;
};

// Flavour helpers first, in registration order; page items the view places itself.
class LayoutDropTarget : public CPMUnknown<IDragDropTarget> {
public:
    explicit LayoutDropTarget(IPMUnknown* boss) : CPMUnknown<IDragDropTarget>(boss) {}

    // Although const, this leaves the accepting helper in fHelper, and ProcessDragDropCommand acts
    // on it. The first helper that can drop wins, even if the drag also holds page items the view
    // could place itself.
    DragDropTargetResponse CouldAcceptTypes(DataObjectIterator* items, const IDragDropSource* source,
                                            IDragDropController* controller) const override
    {
        // A helper chosen for earlier items must not receive the drop of these.
        fHelper.reset();
        ServiceRegistry& registry = ServiceRegistry::Get();
        for (int32 i = 0; i < registry.GetServiceProviderCount(kDragDropTargetFlavorHelperService); ++i) {
            InterfacePtr<IK2ServiceProvider> provider(
                registry.QueryNthServiceProvider(kDragDropTargetFlavorHelperService, i));
            InterfacePtr<IDragDropTargetFlavorHelper> helper(provider, IID_IDRAGDROPTARGETFLAVORHELPER);
            if (!helper) continue;
            const DragDropTargetResponse response = helper->CouldAcceptTypes(this, items, source, controller);
            if (!response.CanDrop()) continue;
            fHelper = std::move(helper);
            return response;
        }
        // The helpers have been asked by now, so they can see null items or a view without a
        // document; only the view's own handling needs both.
        if (!items || !GetDocumentRef().GetDataBase()) return kWontAcceptTargetResponse;
        // The flavour has to be in all the dragged objects; one object without it rules out this
        // way of dropping.
        const DragDropTargetResponse pageItems = items->FlavorExistsWithPriorityInAllObjects(kPageItemFlavor);
        if (pageItems.CanDrop()) return pageItems;
        // Text goes into the story under the point, when there is one.
        UIDRef story;
        int32 index = 0;
        InterfacePtr<ITextHit> hit(this, IID_ITEXTHIT);
        // No point is passed in, so the one last noted by enter or within is tested. Story and
        // index are not kept: InsertText tests again at the point of the drop.
        if (!hit || !hit->HitTest(fPoint, story, index)) return kWontAcceptTargetResponse;
        // Unicode text is tried first, so plain text is taken only when some object lacks the
        // Unicode flavour.
        for (PMFlavor text : {kUnicodeTextFlavor, kTextFlavor})
            if (const DragDropTargetResponse response = items->FlavorExistsWithPriorityInAllObjects(text);
                response.CanDrop())
                return response;
        return kWontAcceptTargetResponse;
    }
    void DoDragEnter(const PMPoint& where) override { NoteSpread(where); }
    void DoDragWithin(const PMPoint& where) override { NoteSpread(where); }
    // Only the helper is let go; the last point and the spread shown stay as they were.
    void DoDragLeave() override { fHelper.reset(); }

    ErrorCode ProcessDragDropCommand(IDragDropController* controller, const PMPoint& where,
                                     const DragDropTargetResponse& response) override
    {
        if (fHelper) {
            // The helper moves into a local that owns it during the call, so the choice serves one
            // drop, whether or not that drop succeeds.
            InterfacePtr<IDragDropTargetFlavorHelper> helper(std::move(fHelper));
            return helper->ProcessDragDropCommand(this, controller, where, response);
        }
        if (!controller) return kFailure;
        // Checked before the data is fetched, so a flavour the view cannot handle fails without
        // internalizing anything.
        if (response.fFlavor != kPageItemFlavor && response.fFlavor != kUnicodeTextFlavor &&
            response.fFlavor != kTextFlavor)
            return kFailure;
        // This has to come first, because PlacePageItems and InsertText both read the scrap of the
        // target handler. Its error code goes back to the caller unchanged.
        const ErrorCode taken = controller->InternalizeDrag(response.fFlavor);
        if (taken != kSuccess) return taken;
        if (response.fFlavor == kPageItemFlavor) return PlacePageItems(controller->GetTargetHandler(), where);
        return InsertText(controller->GetTargetHandler(), where);
    }

private:
    // Gives an empty reference when there is no layout data or no document; callers test its
    // database.
    UIDRef GetDocumentRef() const
    {
        InterfacePtr<ILayoutControlData> data(this, IID_ILAYOUTCONTROLDATA);
        return data && data->GetDocument() ? ::GetUIDRef(data->GetDocument()) : UIDRef();
    }
    void NoteSpread(const PMPoint& where)
    {
        // Noted even when the view has no document, since the text test in CouldAcceptTypes
        // depends on it.
        fPoint = where;
        InterfacePtr<ILayoutControlData> data(this, IID_ILAYOUTCONTROLDATA);
        Utils<IPasteboardUtils> pasteboard;
        const UIDRef document = GetDocumentRef();
        if (data && pasteboard && document.GetDataBase())
            data->SetSpreadRef(pasteboard->GetSpreadNearestPoint(document.GetDataBase(), where));
    }
    // The items come as snippet bytes, or as the items of the document the drag began in, which
    // are copied through a snippet of their own; they land with their top left at the point, on
    // the spread there, and become the selection.
    ErrorCode PlacePageItems(IDataExchangeHandler* handler, const PMPoint& where)
    {
        const UIDRef document = GetDocumentRef();
        Utils<IPasteboardUtils> pasteboard;
        Utils<ISnippetImport> import;
        if (!handler || !document.GetDataBase() || !pasteboard || !import) return kFailure;
        // A copy, because the bytes are moved into the stream below while the scrap stays as it
        // is.
        std::vector<uint8> bytes = handler->GetScrap().fBytes;
        // Bytes take precedence; the item list is exported only when there are none.
        if (bytes.empty() && !handler->GetScrap().fItems.IsEmpty()) {
            MemoryStream snippet;
            Utils<ISnippetExport> exporter;
            if (!exporter || exporter->ExportToStream(&snippet, handler->GetScrap().fItems) != kSuccess) {
                const PMString message("The dragged page items could not be copied.", PMString::kDontTranslateDuringCall);
                ErrorUtils::PMSetGlobalErrorCode(kFailure, &message);
                return kFailure;
            }
            bytes = snippet.GetBytes();
        }
        // Reached with an empty scrap, but also when the export succeeded without producing any
        // bytes.
        if (bytes.empty()) {
            const PMString message("The drag holds no page items to drop.", PMString::kDontTranslateDuringCall);
            ErrorUtils::PMSetGlobalErrorCode(kFailure, &message);
            return kFailure;
        }
        // Worked out from the drop point rather than taken from the layout data, so the result
        // does not depend on the last drag move.
        const UIDRef spread = pasteboard->GetSpreadNearestPoint(document.GetDataBase(), where);
        if (!spread.GetDataBase()) return kFailure;
        MemoryStream stream(std::move(bytes));
        // The import fills this list with what it created, so it is made for the database of the
        // receiving document.
        UIDList items(document.GetDataBase());
        const ErrorCode result =
            import->ImportFromStream(&stream, spread, kSnippetImportPolicy, nullptr, &where, &items);
        if (result != kSuccess) return result;
        // The items are already placed, so a missing selection utility does not turn the drop into
        // a failure.
        if (Utils<ISelectionUtils> selection; selection) selection->SelectItems(items);
        return kSuccess;
    }

    ErrorCode InsertText(IDataExchangeHandler* handler, const PMPoint& where)
    {
        UIDRef story;
        int32 index = 0;
        InterfacePtr<ITextHit> hit(this, IID_ITEXTHIT);
        // Fails when no text lies under the drop point, even if CouldAcceptTypes found a story at
        // an earlier one.
        if (!handler || !hit || !hit->HitTest(where, story, index)) return kFailure;
        InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
        if (!commands) return kFailure;
        // What was dropped ends up selected (a drop without text: the insertion point there).
        const WideString text(handler->GetScrap().fText);
        if (!text.empty()) {
            // The command gets its own copy of the text; the local one is still needed for its
            // length.
            InterfacePtr<ICommand> insert(commands->InsertCmd(index, boost::shared_ptr<WideString>(new WideString(text))));
            // A command that could not be created counts as a failure, so nothing gets selected
            // for text that was not inserted.
            const ErrorCode inserted = insert ? CmdUtils::ProcessCommand(insert) : kFailure;
            if (inserted != kSuccess) return inserted;
        }
        // Five characters dropped at index 12 select from 12 with length 5; an empty text passes
        // length 0.
        if (Utils<ISelectionUtils> selection; selection) selection->SelectText(story, index, text.CharCount());
        return kSuccess;
    }

    // Set only when a helper accepted the last CouldAcceptTypes call; a drop, a leave or the next
    // such call takes it away.
    mutable InterfacePtr<IDragDropTargetFlavorHelper> fHelper;
    PMPoint fPoint;
};

// Used in two places: the drag source reads the asset from its own boss and copies it to the
// exchange handler, where a target can find it. It holds a reference to both objects until they
// are replaced.
class LibraryAssetDragData : public CPMUnknown<ILibraryAssetDragData> {
public:
    explicit LibraryAssetDragData(IPMUnknown* boss) : CPMUnknown<ILibraryAssetDragData>(boss) {}

    void SetAsset(ILibraryAsset* asset) override
    {
        // The new reference is taken before the old one is released. Setting an asset that is held
        // only here goes from 1 to 2 and back to 1; the other way round it would reach 0 and be
        // destroyed. Null clears the field.
        if (asset) asset->AddRef();
        fAsset.reset(asset);
    }
    // The pointer is lent without a reference of its own, so a caller that keeps it must add one.
    ILibraryAsset* GetAsset() const override { return fAsset.get(); }
    void SetLibrary(ILibrary* library) override
    {
        if (library) library->AddRef();
        fLibrary.reset(library);
    }
    ILibrary* GetLibrary() const override { return fLibrary.get(); }

private:
    InterfacePtr<ILibraryAsset> fAsset;
    InterfacePtr<ILibrary> fLibrary;
};

class LibraryAssetDragSource : public CDragDropSource {
public:
    explicit LibraryAssetDragSource(IPMUnknown* boss) : CDragDropSource(boss) {}

    bool16 DoAddDragContent(IDragDropController* controller) override
    {
        InterfacePtr<ILibraryAssetDragData> data(this, IID_ILIBRARYASSETDRAGDATA);
        ILibraryAsset* asset = data ? data->GetAsset() : nullptr;
        IDataExchangeHandler* handler = controller ? controller->QueryHandler(kPageItemFlavor) : nullptr;
        if (!asset || !handler) return kFalse;
        // A handler without this interface is no obstacle: the drag then carries just the bytes. A
        // null library is passed on too, which replaces one left by an earlier drag.
        if (InterfacePtr<ILibraryAssetDragData> given(handler, IID_ILIBRARYASSETDRAGDATA); given) {
            given->SetAsset(asset);
            given->SetLibrary(data->GetLibrary());
        }
        controller->SetSourceHandler(handler);
        IPMDataObject* item = controller->AddDragItem();
        if (!item) return kFalse;
        FlavorData content;
        // No item list is given, so a drop in the layout places the asset from these bytes.
        content.fBytes = asset->GetData();
        item->SetFlavorData(kPageItemFlavor, content);
        return kTrue;
    }
};

// The page items selected in the front layout when the drag begins: a target gets their
// snippet (placing copies) and their list (acting on the items themselves).
class LayoutSelectionDragSource : public CDragDropSource {
public:
    explicit LayoutSelectionDragSource(IPMUnknown* boss) : CDragDropSource(boss) {}

    // The point plays no part; a non-empty layout selection is what allows the drag.
    bool16 WillDrag(const PMPoint&) const override { return SelectedItems().IsEmpty() ? kFalse : kTrue; }

    bool16 DoAddDragContent(IDragDropController* controller) override
    {
        // Read afresh rather than remembered from WillDrag, so it may have become empty and is
        // tested again below.
        const UIDList items = SelectedItems();
        Utils<ISnippetExport> exporter;
        IDataExchangeHandler* handler = controller ? controller->QueryHandler(kPageItemFlavor) : nullptr;
        if (items.IsEmpty() || !exporter || !handler) return kFalse;
        // Items of the layout, not of a library.
        if (InterfacePtr<ILibraryAssetDragData> library(handler, IID_ILIBRARYASSETDRAGDATA); library) {
            // LibraryAssetDragSource writes to the handler of this same flavour, so an asset from
            // an earlier drag would otherwise pass for the origin of these items.
            library->SetAsset(nullptr);
            library->SetLibrary(nullptr);
        }
        MemoryStream snippet;
        // Exported before the controller is changed, so a failure here leaves no half-filled drag
        // item behind.
        if (exporter->ExportToStream(&snippet, items) != kSuccess) return kFalse;
        controller->SetSourceHandler(handler);
        IPMDataObject* item = controller->AddDragItem();
        if (!item) return kFalse;
        FlavorData content;
        content.fBytes = snippet.GetBytes();
        content.fItems = items;
        item->SetFlavorData(kPageItemFlavor, content);
        return kTrue;
    }

private:
    static UIDList SelectedItems()
    {
        Utils<ISelectionUtils> selection;
        InterfacePtr<ISelectionManager> active(selection ? selection->QueryActiveSelection() : nullptr);
        // Other kinds of selection, such as one in text, count as no page items.
        if (!active || active->GetSelectionKind() != ISelectionManager::kLayoutSelection) return UIDList();
        return active->GetSelectedItems();
    }
};

}  // namespace

IPMUnknown* DrawingUtils::QueryLayoutSelectionDragSource()
{
    return CreateObject(kLayoutSelectionDragSourceBoss, IID_IDRAGDROPSOURCE);
}

IPMUnknown* DrawingUtils::QueryFrontLayoutView()
{
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> document(layout ? layout->QueryFrontDocument() : nullptr);
    if (!document) return nullptr;
    // An open document keeps one view, which its observers watch; a document the manager
    // does not hold gets a view of its own at every call.
    IDataBase* db = ::GetDataBase(document.get());
    DocumentManager& documents = DocumentManager::Get();
    // Looked up first, so that repeated calls for an open document return the same view and its
    // observers stay attached.
    if (IPMUnknown* kept = documents.QueryLayoutView(db)) return kept;
    InterfacePtr<ILayoutControlData> view(
        static_cast<ILayoutControlData*>(CreateObject(kLayoutViewBoss, IID_ILAYOUTCONTROLDATA)));
    if (!view) return nullptr;
    // Set before the view is handed to the manager, so whoever gets it from there finds its
    // document in place.
    view->SetDocument(::GetUIDRef(document));
    documents.SetLayoutView(db, view.get());
    // Passes the local's reference to the caller instead of releasing it.
    return view.forget();
}

// The index starts at 0, so a document of four pages takes 0 to 3. When this returns false,
// onPasteboard is left untouched.
bool DrawingUtils::PagePointToPasteboard(int32 pageIndex, const PMPoint& onPage, PMPoint& onPasteboard)
{
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> document(layout ? layout->QueryFrontDocument() : nullptr);
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    if (!pages || pageIndex < 0 || pageIndex >= pages->GetPageCount()) return false;
    // A page's own space has its top left corner at 0,0.
    InterfacePtr<IPMUnknown> page(UIDRef(::GetDataBase(document), pages->GetNthPageUID(pageIndex)), IID_IGEOMETRY);
    if (!page) return false;
    // If the page's matrix only shifts by 100 and 50, the point 10,20 becomes 110,70.
    onPasteboard = InnerToPasteboardMatrix(page).Transform(onPage);
    return true;
}

IPMUnknown* DrawingUtils::QueryLibraryAssetDragSource(ILibraryAsset* asset)
{
    if (!asset) return nullptr;
    // Created through its data interface so that the asset can be set before anyone sees the
    // object. The caller gets that interface and queries it for the drag source; the library is
    // left unset.
    InterfacePtr<ILibraryAssetDragData> data(
        static_cast<ILibraryAssetDragData*>(CreateObject(kLibraryAssetDragSourceBoss, IID_ILIBRARYASSETDRAGDATA)));
    if (!data) return nullptr;
    data->SetAsset(asset);
    return data.forget();
}

REGISTER_HOST_IMPLEMENTATION(LayoutControlData, kLayoutControlDataImpl)
REGISTER_HOST_IMPLEMENTATION(LayoutDropTarget, kLayoutDropTargetImpl)
REGISTER_HOST_IMPLEMENTATION(LibraryAssetDragData, kLibraryAssetDragDataImpl)
REGISTER_HOST_IMPLEMENTATION(LibraryAssetDragSource, kLibraryAssetDragSourceImpl)
REGISTER_HOST_IMPLEMENTATION(LayoutSelectionDragSource, kLayoutSelectionDragSourceImpl)
