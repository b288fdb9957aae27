/*
 * Reads and changes the layout of a document: it walks page items, finds and edits layers, moves
 * items between layers and spreads, follows text threads and sets strokes. Most methods need only
 * an item or document reference, because the document is the root object of the item's database.
 * Layers come in two kinds: a document layer, found by name, and the layer a spread keeps for it,
 * under which the items hang; much of the code goes from one to the other. Changes run as host
 * commands, and where two belong together they share a sequence that is taken back when one fails.
 * MoveToSpread reports failure by throwing, the other methods by their results.
 */
#include "TBLayoutUtils.h"

#include "ITBCommands.h"
#include "ITBPaginationPageItemAttributes.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "drawing/IInterfaceColors.h"
#include "layout/GeometryTypes.h"
#include "layout/IDocument.h"
#include "layout/IDocumentLayer.h"
#include "layout/IFrameList.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicAttributeUtils.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/ILayerList.h"
#include "layout/ILayoutUIUtils.h"
#include "layout/ILayoutUtils.h"
#include "layout/IMasterSpreadList.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageItemTypeUtils.h"
#include "layout/IPageList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadLayer.h"
#include "layout/ISpreadList.h"
#include "layout/ISwatchList.h"
#include "layout/LayerCommandUtils.h"
#include "layout/LayoutIDs.h"
#include "layout/TransformTypes.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "text/IItemStrand.h"
#include "text/IOwnedItem.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <vector>

REGISTER_IMPLEMENTATION(TBLayoutUtils, kTBLayoutUtilsImpl)

namespace {

constexpr ErrorCode kTBLayoutCommandErr = 0x53517;  // a host command of a move failed; its message goes along

// The document layer of that name (names compared exactly), or kInvalidUID.
UID FindDocumentLayer(const UIDRef& document, const PMString& name)
{
    // The first match in list order wins, so of two layers with the same name the later one is not
    // reached by name.
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    if (!layers) return kInvalidUID;
    for (int32 i = 0; i < layers->GetLayerCount(); ++i) {
        InterfacePtr<IDocumentLayer> layer(document.GetDataBase(), layers->GetNthLayerUID(i), IID_IDOCUMENTLAYER);
        if (layer && layer->GetName() == name) return layers->GetNthLayerUID(i);
    }
    return kInvalidUID;
}

UIDRef DocumentOf(const UIDRef& item)
{
    // The document is the root object of its database, so any item leads to it without a document
    // being passed along.
    IDataBase* db = item.GetDataBase();
    return db ? UIDRef(db, db->GetRootUID()) : UIDRef::gNull;
}

// The host's error after a failed command goes to `error` (when given) and is cleared.
ErrorCode Reported(ErrorCode result, PMString* error)
{
    // On success `error` is left as the caller had it. On failure the message has to be read
    // before the code is cleared, since clearing gives it up.
    if (result == kSuccess) return kSuccess;
    if (error) *error = ErrorUtils::PMGetGlobalErrorString();
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

ErrorCode ProcessHeld(ICommand* made)
{
    // Takes over the caller's reference and drops it after the run, so it is meant for a command
    // fresh from its creator. One already held by an InterfacePtr would be released twice. A null
    // command counts as kFailure.
    InterfacePtr<ICommand> command(made);
    return command ? CmdUtils::ProcessCommand(command) : kFailure;
}

bool IsFurniture(const ITBPaginationPageItemAttributes* attributes)
{
    // An item that has no pagination attributes is simply not furniture.
    return attributes &&
           attributes->GetIndexedAttribute(ITBPaginationPageItemAttributes::kItemType) ==
               PMString(ITBPaginationPageItemAttributes::kTypeValueFurniture, PMString::kDontTranslateDuringCall);
}

// The text frame of a graphic frame that holds text, or nil.
InterfacePtr<IMultiColumnTextFrame> TextFrameOf(const UIDRef& frame)
{
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    // A frame without text, such as one holding a picture, has no text content UID and gives a
    // null pointer.
    if (!data || data->GetTextContentUID() == kInvalidUID) return {};
    return InterfacePtr<IMultiColumnTextFrame>(frame.GetDataBase(), data->GetTextContentUID(),
                                               IID_IMULTICOLUMNTEXTFRAME);
}

InterfacePtr<IFrameList> ThreadOf(IMultiColumnTextFrame* textFrame)
{
    // The frame list belongs to the story, so any frame of a thread leads to the same list of all
    // its frames.
    InterfacePtr<ITextModel> story(textFrame ? textFrame->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
    return InterfacePtr<IFrameList>(story ? story->QueryFrameList() : nullptr);
}

// The graphic frame a text frame belongs to.
UID GraphicFrameOfTextFrame(IDataBase* db, UID textFrame)
{
    // The text frame is a child of its graphic frame in the hierarchy, so one step up is enough.
    InterfacePtr<IHierarchy> hierarchy(db, textFrame, IID_IHIERARCHY);
    return hierarchy ? hierarchy->GetParentUID() : kInvalidUID;
}

// Which page of the spread an item belongs to, as its bounds meet the pages' rectangles.
class ItemsOnPage {
public:
    // `pages` must be in the spread's page order, as `target` is an index into it, and in the same
    // coordinates as the bounds later given to Consider.
    ItemsOnPage(std::vector<PMRect> pages, int32 target, bool16 includePasteboard)
        : fPages(std::move(pages)), fTarget(target), fIncludePasteboard(includePasteboard)
    {
    }

    // An item wholly inside a page belongs to it at once; otherwise the page it overlaps most gets
    // it, the earlier one on a tie. With pages spanning 0 to 100 and 100 to 200 across, an item
    // from 60 to 130 and 10 high covers 400 on the first and 300 on the second, so it goes to the
    // first.
    void Consider(const UIDRef& item, const PMRect& bounds)
    {
        int32 chosen = -1;
        PMReal best = 0.0;
        for (int32 i = 0; i < static_cast<int32>(fPages.size()); ++i) {
            const PMRect& page = fPages[static_cast<size_t>(i)];
            PMRect meet;
            // An item that meets no page lies on the pasteboard: the empty rectangle the
            // intersection answers then must not give it to a page that holds the origin.
            if (!Intersection(page, bounds, meet)) continue;
            if (meet == bounds) {
                chosen = i;
                break;
            }
            if (meet.Left() >= page.Left() && meet.Right() <= page.Right() && meet.Top() >= page.Top() &&
                meet.Bottom() <= page.Bottom()) {
                const PMReal area = meet.Width() * meet.Height();
                // The test for no choice yet lets in an overlap of area 0: an item that merely
                // touches a page's edge goes to that page rather than to the pasteboard, unless
                // another page overlaps it more.
                if (chosen < 0 || area > best) {
                    chosen = i;
                    best = area;
                }
            }
        }
        // An item that meets no page counts for whichever page was asked for, so collecting page
        // after page with the pasteboard included brings such items up each time.
        if (chosen == fTarget || (fIncludePasteboard && chosen < 0)) {
            // The list takes its database from the first item kept. If nothing is kept, it stays
            // without one.
            if (!fItems.GetDataBase()) fItems = UIDList(item.GetDataBase());
            fItems.Append(item.GetUID());
        }
    }

    const UIDList& GetUIDList() const { return fItems; }

private:
    // False when the two rectangles do not meet.
    static bool Intersection(const PMRect& a, const PMRect& b, PMRect& meet)
    {
        const PMReal left = std::max(a.Left(), b.Left());
        const PMReal top = std::max(a.Top(), b.Top());
        const PMReal right = std::min(a.Right(), b.Right());
        const PMReal bottom = std::min(a.Bottom(), b.Bottom());
        // Equal edges count as meeting and give a rectangle of no width or height. `meet` is
        // written only when the answer is true.
        if (left > right || top > bottom) return false;
        meet = PMRect(left, top, right, bottom);
        return true;
    }

    std::vector<PMRect> fPages;
    int32 fTarget;
    bool16 fIncludePasteboard;
    UIDList fItems;
};

}  // namespace

TBLayoutUtils::TBLayoutUtils(IPMUnknown* boss) : CPMUnknown<ITBLayoutUtils>(boss) {}

// Hands over an item before its contents. An answer of 1 goes on into them and 0 ends the whole
// walk; any other answer skips the contents of this item, while its siblings are still walked.
int32 TBLayoutUtils::Walk(IHierarchy* item, ITBLayoutManipulator& manipulator, TBLayerMask* mask) const
{
    InterfacePtr<ISpreadLayer> spreadLayer(item, IID_ISPREADLAYER);
    // The mask is asked only about spread layers. A masked one answers 1, so its items are passed
    // over without the manipulator hearing of them and the walk goes on.
    if (mask && spreadLayer && mask->IsMasked(item)) return 1;
    const int32 answer = manipulator.ManipulateItem(item);
    if (answer != 1) return answer;

    InterfacePtr<IGraphicFrameData> frame(item, IID_IGRAPHICFRAMEDATA);
    if (frame && frame->GetTextContentUID() != kInvalidUID) {
        IDataBase* db = ::GetDataBase(item);
        InterfacePtr<IMultiColumnTextFrame> textFrame(db, frame->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME);
        InterfacePtr<ITextModel> story(textFrame ? textFrame->GetTextModelRef() : UIDRef::gNull, IID_ITEXTMODEL);
        InterfacePtr<IItemStrand> strand(
            story ? static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)) : nullptr);
        // A text frame whose story or strand of owned items cannot be reached ends the whole walk,
        // as an answer of 0 does.
        if (!strand) return 0;
        // The whole story's objects, for every frame of its thread that is walked.
        OwnedItemDataList owned;
        // An object anchored in a story that runs through three frames is handed over three times
        // when all three are walked, so a manipulator must be able to stand repeats.
        strand->CollectOwnedItems(0, story->TotalLength() - 1, &owned);
        for (const OwnedItemData& data : owned) {
            // Owned items that are not page items have no hierarchy and are passed over.
            InterfacePtr<IHierarchy> ownedItem(db, data.fUID, IID_IHIERARCHY);
            if (ownedItem && Walk(ownedItem.get(), manipulator, mask) == 0) return 0;
        }
    }
    // The count is read anew each round while the index runs on. A manipulator that takes the
    // current child out of its parent would make the next one slide into its place and be skipped.
    for (int32 i = 0; i < item->GetChildCount(); ++i) {
        InterfacePtr<IHierarchy> child(item->QueryChild(i));
        if (!child) return 0;
        // Anchored objects hang below the column that shows their anchor: the pass over the
        // story has brought them already.
        if (InterfacePtr<IOwnedItem>(child, IID_IOWNEDITEM)) continue;
        if (Walk(child.get(), manipulator, mask) == 0) return 0;
    }
    return 1;
}

int32 TBLayoutUtils::ForEachItemIncGroupsAndAnchoredItems(const UIDList& items, ITBLayoutManipulator& manipulator,
                                                          TBLayerMask* mask) const
{
    // UIDs that have no hierarchy are skipped without ending the walk. Only an answer of 0 ends it
    // and is passed on to the caller.
    for (int32 i = 0; i < items.Length(); ++i) {
        InterfacePtr<IHierarchy> item(items.GetRef(i), IID_IHIERARCHY);
        if (item && Walk(item.get(), manipulator, mask) == 0) return 0;
    }
    return 1;
}

int32 TBLayoutUtils::ForEachItemIncGroupsAndAnchoredItems(IDocument* document, ITBLayoutManipulator& manipulator,
                                                          TBLayerMask* mask) const
{
    // The UIDs of the spreads, then of the master spreads, are gathered before the first item is
    // handed over. The manipulator gets each spread itself first, then its layers, then their
    // items, as far as its answers let the walk go down.
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    InterfacePtr<IMasterSpreadList> masters(document, IID_IMASTERSPREADLIST);
    IDataBase* db = ::GetDataBase(document);
    UIDList all(db);
    for (int32 i = 0; spreads && i < spreads->GetSpreadCount(); ++i) all.Append(spreads->GetNthSpreadUID(i));
    for (int32 i = 0; masters && i < masters->GetMasterSpreadCount(); ++i)
        all.Append(masters->GetNthMasterSpreadUID(i));
    return ForEachItemIncGroupsAndAnchoredItems(all, manipulator, mask);
}

bool16 TBLayoutUtils::IsOnLockedLayer(const UIDRef& item) const
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    if (!hierarchy) return kFalse;
    // The lock is read from the spread's layer above the item. An item that has no hierarchy or no
    // such layer counts as not locked.
    InterfacePtr<ISpreadLayer> layer(item.GetDataBase(), hierarchy->GetLayerUID(), IID_ISPREADLAYER);
    return layer && layer->IsLocked() ? kTrue : kFalse;
}

bool16 TBLayoutUtils::DoesLayerExist(const UIDRef& document, const PMString& name) const
{
    return FindDocumentLayer(document, name).IsValid() ? kTrue : kFalse;
}

bool16 TBLayoutUtils::CreateNewLayer(const UIDRef& document, const PMString& name, PMString* error) const
{
    // Whether the name is already taken is not looked at here; DoesLayerExist answers that. When
    // no command can be made, the answer is kFalse and `error` stays untouched.
    InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
    InterfacePtr<ICommand> command(doc ? LayerCommandUtils::CreateNewLayerCmd(document, name) : nullptr);
    if (!command) return kFalse;
    return Reported(CmdUtils::ProcessCommand(command), error) == kSuccess ? kTrue : kFalse;
}

UID TBLayoutUtils::GetSpreadLayerUID(const UIDRef& item, const PMString& layerName) const
{
    // The item supplies the spread and the name supplies the document layer; together they give
    // the layer of that spread on which the item could be placed. The UID of the document layer
    // itself would not do as a parent.
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    InterfacePtr<ISpread> spread(item.GetDataBase(), hierarchy ? hierarchy->GetSpreadUID() : kInvalidUID, IID_ISPREAD);
    const UID layer = FindDocumentLayer(DocumentOf(item), layerName);
    if (!spread || !layer.IsValid()) return kInvalidUID;
    return spread->GetSpreadLayerUID(layer);
}

PMString TBLayoutUtils::GetLayerName(const UIDRef& item) const
{
    // Goes the opposite way to GetSpreadLayerUID: from the item up to its spread layer, then to
    // the document layer, which has the name. If a step finds nothing, the name is empty.
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    InterfacePtr<ISpreadLayer> spreadLayer(item.GetDataBase(), hierarchy ? hierarchy->GetLayerUID() : kInvalidUID,
                                           IID_ISPREADLAYER);
    InterfacePtr<IDocumentLayer> layer(item.GetDataBase(), spreadLayer ? spreadLayer->GetDocLayerUID() : kInvalidUID,
                                       IID_IDOCUMENTLAYER);
    return layer ? layer->GetName() : PMString();
}

ErrorCode TBLayoutUtils::MoveToLayer(const UIDRef& item, const PMString& layerName, PMString* error) const
{
    // The item stays on its spread and changes only its layer there. `error` is filled for an
    // unknown layer name and for a failed command; the other failures give kFailure without a
    // text.
    InterfacePtr<ISpreadList> spreads(DocumentOf(item), IID_ISPREADLIST);
    if (!spreads) return kFailure;
    if (!DoesLayerExist(DocumentOf(item), layerName)) {
        if (error) *error = PMString("Invalid layer name", PMString::kDontTranslateDuringCall);
        return kFailure;
    }
    const UID target = GetSpreadLayerUID(item, layerName);
    Utils<ITBCommands> commands;
    if (!target.IsValid() || !commands) return kFailure;
    return Reported(ProcessHeld(commands->QueryAddToHierarchyCommand(UIDList(item), target)), error);
}

void TBLayoutUtils::GetItemsOnPage(ISpread* spread, int32 page, UIDList* items, bool16 includePage,
                                   bool16 includePasteboard, bool16, TBLayerMask* mask) const
{
    IDataBase* db = ::GetDataBase(spread);
    // The list is emptied before the other checks, so a caller never finds old items in it after
    // an early return.
    if (items) *items = UIDList(db);
    InterfacePtr<IHierarchy> spreadHierarchy(spread, IID_IHIERARCHY);
    Utils<IGeometryFacade> geometry;
    if (!items || !spread || !spreadHierarchy || !geometry) return;
    const UID target = spread->GetNthPageUID(page);
    if (!target.IsValid()) return;
    // The rectangles are kept in page order, so that a position in the list is the page number the
    // collector compares with `page`. Pages and items are both measured in spread coordinates.
    std::vector<PMRect> pages;
    for (int32 i = 0; i < spread->GetNumPages(); ++i)
        pages.push_back(geometry->GetItemBounds(UIDRef(db, spread->GetNthPageUID(i)), Transform::SpreadCoordinates(),
                                                Geometry::kOuterStrokeBounds));
    // When it is asked for, the page's own UID comes first, ahead of the items.
    if (includePage) items->Append(target);
    ItemsOnPage collector(std::move(pages), page, includePasteboard);
    // The spread's own walk: the items of each of its layers but the pages' own.
    for (int32 i = 0; i < spreadHierarchy->GetChildCount(); ++i) {
        InterfacePtr<IHierarchy> layer(spreadHierarchy->QueryChild(i));
        InterfacePtr<ISpreadLayer> spreadLayer(layer, IID_ISPREADLAYER);
        if (!layer || !spreadLayer || spreadLayer->IsPagesLayer() || (mask && mask->IsMasked(layer))) continue;
        // Only the direct children of a layer are looked at: a group is measured and listed as one
        // item, and its members are not listed separately.
        for (int32 j = 0; j < layer->GetChildCount(); ++j) {
            const UIDRef item(db, layer->GetChildUID(j));
            collector.Consider(item, geometry->GetItemBounds(item, Transform::SpreadCoordinates(), Geometry::kPathBounds));
        }
    }
    // Appending keeps the page's UID at the front and the database set above. The collector's own
    // list has no database when nothing matched.
    for (int32 i = 0; i < collector.GetUIDList().Length(); ++i) items->Append(collector.GetUIDList()[i]);
}

bool16 TBLayoutUtils::IsFurnitureFrame(IHierarchy* item) const
{
    // Only the item's own attributes count here; a group around it is not asked.
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    return IsFurniture(attributes) ? kTrue : kFalse;
}

bool16 TBLayoutUtils::IsFurnitureFrame(ITextModel* story) const
{
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    IDataBase* db = ::GetDataBase(story);
    // The first frame of the thread speaks for the whole story; a story without frames is not
    // furniture. The attributes are looked for from that text frame by way of the host's utility,
    // not read from the text frame directly.
    InterfacePtr<IHierarchy> textFrame(db, frames ? frames->GetNthFrameUID(0) : kInvalidUID, IID_IHIERARCHY);
    Utils<ILayoutUtils> layout;
    if (!textFrame || !layout) return kFalse;
    InterfacePtr<ITBPaginationPageItemAttributes> attributes(static_cast<ITBPaginationPageItemAttributes*>(
        layout->QueryItemCarrying(textFrame, IID_ITBPAGINATIONPAGEITEMATTRIBUTES)));
    return IsFurniture(attributes) ? kTrue : kFalse;
}

bool16 TBLayoutUtils::GetLayerRGB(const UIDRef& document, const PMString& layerName, RealAGMColor& colour) const
{
    UIDRef layer;
    if (!LayerDoesExist(document, layerName, layer)) return kFalse;
    InterfacePtr<IDocumentLayer> documentLayer(layer, IID_IDOCUMENTLAYER);
    std::vector<PMReal> rgb;
    // All three components must be there before one is written, so `colour` is either complete or
    // untouched.
    if (!documentLayer || !LayerColorUtils::GetRGB(documentLayer->GetUIColor(), rgb) || rgb.size() < 3) return kFalse;
    colour.red = rgb[0];
    colour.green = rgb[1];
    colour.blue = rgb[2];
    return kTrue;
}

bool16 TBLayoutUtils::LayerDoesExist(const UIDRef& document, const PMString& name, UIDRef& layer) const
{
    InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
    // `layer` is written only when the name is found; on kFalse the caller's reference keeps its
    // old value.
    const UID found = doc ? FindDocumentLayer(document, name) : kInvalidUID;
    if (!found.IsValid()) return kFalse;
    layer = UIDRef(document.GetDataBase(), found);
    return kTrue;
}

bool16 TBLayoutUtils::SetActiveLayer(const UIDRef& layer) const
{
    Utils<ILayoutUIUtils> layoutUI;
    // Without a front document nothing is tried and the answer is kFalse.
    InterfacePtr<IDocument> front(layoutUI ? layoutUI->QueryFrontDocument() : nullptr);
    if (!front) return kFalse;
    const ErrorCode result = ProcessHeld(LayerCommandUtils::CreateSetActiveLayerCmd(layer));
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result == kSuccess ? kTrue : kFalse;
}

bool16 TBLayoutUtils::SetActiveLayer(const UIDRef& document, const PMString& name) const
{
    UIDRef layer;
    if (!LayerDoesExist(document, name, layer)) return kFalse;
    // The outcome is not passed on: kTrue tells that the name was found, not that the layer became
    // the active one.
    SetActiveLayer(layer);
    return kTrue;
}

namespace {

// The page items on `layer` of every spread and master spread of the document.
UIDList ItemsOnLayer(const UIDRef& document, UID layer)
{
    IDataBase* db = document.GetDataBase();
    UIDList items(db);
    // A spread without a layer for this document layer adds nothing. Groups go in as one item,
    // since only the direct children are taken.
    const auto addSpread = [&](UID spreadUID) {
        InterfacePtr<ISpread> spread(db, spreadUID, IID_ISPREAD);
        InterfacePtr<IHierarchy> onLayer(db, spread ? spread->GetSpreadLayerUID(layer) : kInvalidUID, IID_IHIERARCHY);
        for (int32 i = 0; onLayer && i < onLayer->GetChildCount(); ++i) items.Append(onLayer->GetChildUID(i));
    };
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    for (int32 i = 0; spreads && i < spreads->GetSpreadCount(); ++i) addSpread(spreads->GetNthSpreadUID(i));
    InterfacePtr<IMasterSpreadList> masters(document, IID_IMASTERSPREADLIST);
    for (int32 i = 0; masters && i < masters->GetMasterSpreadCount(); ++i)
        addSpread(masters->GetNthMasterSpreadUID(i));
    return items;
}

}  // namespace

void TBLayoutUtils::RemoveLayer(const UIDRef& document, const UIDRef& layer) const
{
    InterfacePtr<IDocumentLayer> documentLayer(layer, IID_IDOCUMENTLAYER);
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    if (!documentLayer || !layers) return;
    // The layer's items go without being asked: their tags are cleaned up first, in the same
    // step, so that the placed counts of their fields go down with them.
    // A layer that cannot go (the document's last) takes the clean-up back.
    {
        // The sequence starts as failed and is set to success only after both the clean-up and the
        // deletion went through. The braces end it before the global error is cleared below.
        TBAbortableCmdSequenceContext sequence(kFailure);
        const UIDList items = ItemsOnLayer(document, layer.GetUID());
        Utils<ITBCommands> commands;
        // An empty layer needs no clean-up and goes straight to the deletion; a clean-up that
        // fails keeps the layer.
        const bool prepared =
            !commands || items.IsEmpty() || ProcessHeld(commands->QueryTBPreDeletePageItemCmd(items)) == kSuccess;
        if (prepared && ProcessHeld(LayerCommandUtils::CreateDeleteLayerCmd(UIDList(layer))) == kSuccess)
            sequence.SetState(kSuccess);
    }
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

bool16 TBLayoutUtils::RemoveLayer(const UIDRef& document, const PMString& name) const
{
    UIDRef layer;
    if (!LayerDoesExist(document, name, layer)) return kFalse;
    // This overload answers nothing and clears the host's error, so whether the layer went has to
    // be read from the database afterwards.
    RemoveLayer(document, layer);
    // A layer the host kept (a document's only one) is no success.
    return layer.GetDataBase()->IsValidUID(layer.GetUID()) ? kFalse : kTrue;
}

void TBLayoutUtils::LayerShow(const UIDRef& document, const UIDRef& layer, bool16 show) const
{
    InterfacePtr<IDocumentLayer> documentLayer(layer, IID_IDOCUMENTLAYER);
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    // Both sides are brought to kTrue or kFalse first, since another nonzero value would not
    // compare equal to kTrue. A layer already in the wanted state gets no command.
    if (!documentLayer || !layers || (documentLayer->IsVisible() ? kTrue : kFalse) == (show ? kTrue : kFalse)) return;
    ProcessHeld(LayerCommandUtils::CreateShowLayerCmd(UIDList(layer), show));
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

bool16 TBLayoutUtils::LayerShow(const UIDRef& document, const PMString& name, bool16 show) const
{
    UIDRef layer;
    if (!LayerDoesExist(document, name, layer)) return kFalse;
    // As with SetActiveLayer by name, kTrue tells that the layer was found, not that its
    // visibility changed.
    LayerShow(document, layer, show);
    return kTrue;
}

bool16 TBLayoutUtils::IsActiveLayer(const UIDRef& document, const PMString& name) const
{
    UIDRef layer;
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    return layers && LayerDoesExist(document, name, layer) && layers->GetActiveLayerUID() == layer.GetUID() ? kTrue
                                                                                                          : kFalse;
}

void TBLayoutUtils::HideAllLayers(const UIDRef& document) const
{
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    // Each layer still visible gets a command of its own; LayerShow passes over those already
    // hidden.
    for (int32 i = 0; layers && i < layers->GetLayerCount(); ++i)
        LayerShow(document, UIDRef(document.GetDataBase(), layers->GetNthLayerUID(i)), kFalse);
}

bool16 TBLayoutUtils::LayerVisible(const UIDRef& document, const PMString& name, bool16& visible) const
{
    UIDRef layer;
    if (!LayerDoesExist(document, name, layer)) return kFalse;
    return LayerVisible(document, layer, visible);
}

bool16 TBLayoutUtils::LayerVisible(const UIDRef& document, const UIDRef& layer, bool16& visible) const
{
    // The result tells whether the layer could be read; its visibility is in `visible`, which
    // stays untouched on kFalse.
    InterfacePtr<IDocumentLayer> documentLayer(layer, IID_IDOCUMENTLAYER);
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    if (!documentLayer || !layers) return kFalse;
    visible = documentLayer->IsVisible();
    return kTrue;
}

bool16 TBLayoutUtils::GetActiveLayerName(const UIDRef& document, PMString& name) const
{
    // `name` is written only when there is an active layer that can be read.
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    InterfacePtr<IDocumentLayer> active(document.GetDataBase(), layers ? layers->GetActiveLayerUID() : kInvalidUID,
                                        IID_IDOCUMENTLAYER);
    if (!active) return kFalse;
    name = active->GetName();
    return kTrue;
}

ErrorCode TBLayoutUtils::MoveToSpread(const UIDRef& item, UID spreadUID, PMString&)
{
    // The checks down to the making of the second command come before anything is run, so a throw
    // from one of them leaves the document unchanged.
    IDataBase* db = item.GetDataBase();
    if (!db) throw TBError("TBLayoutUtils", __LINE__);
    const UIDRef document = DocumentOf(item);
    InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
    InterfacePtr<ILayerList> layers(document, IID_ILAYERLIST);
    if (!doc || !layers) throw TBError("TBLayoutUtils", __LINE__);
    if (!GetExecutionContextSession()) throw TBError("TBLayoutUtils", __LINE__);
    InterfacePtr<ISpread> spread(db, spreadUID, IID_ISPREAD);
    if (!spread) throw TBError("TBLayoutUtils", __LINE__);
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> remove(commands ? commands->QueryRemoveFromHierarchyCommand(UIDList(item)) : nullptr);
    if (!remove) throw TBError("TBLayoutUtils", __LINE__);
    // The item lands on the active layer, whatever layer it was on before; the first layer of the
    // list stands in when none is active.
    UID documentLayer = layers->GetActiveLayerUID();
    if (!documentLayer.IsValid()) documentLayer = layers->GetNthLayerUID(0);
    const UID target = spread->GetSpreadLayerUID(documentLayer);
    if (!target.IsValid()) throw TBError("TBLayoutUtils", __LINE__);
    InterfacePtr<ICommand> add(commands->QueryAddToHierarchyCommand(UIDList(item), target));
    if (!add) throw TBError("TBLayoutUtils", __LINE__);

    // Both in one step: an item taken out must not stay out when it cannot be put back.
    TBAbortableCmdSequenceContext sequence(1);
    // Taking out has to come before putting in. Both commands are already held by their pointers,
    // so they are run directly and not through ProcessHeld, which would release them again.
    for (ICommand* command : {remove.get(), add.get()}) {
        if (CmdUtils::ProcessCommand(command) != kSuccess) {
            // The message is copied before the error is cleared. The throw leaves the sequence in
            // its failed state, which puts an item already taken out back in its place.
            PMString message = ErrorUtils::PMGetGlobalErrorString();
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            message.SetTranslatable(kFalse);
            throw TBError(kTBLayoutCommandErr, message, kTrue);
        }
    }
    sequence.SetState(0);
    return kSuccess;
}

UIDRef TBLayoutUtils::GetFirstSplineInTextChain(const UIDRef& frame) const
{
    // From the graphic frame to its text frame, to the thread, to the thread's first text frame
    // and up to the graphic frame around that. A frame without text gives a null reference.
    InterfacePtr<IMultiColumnTextFrame> textFrame = TextFrameOf(frame);
    InterfacePtr<IFrameList> thread = ThreadOf(textFrame);
    if (!thread || thread->GetFrameCount() < 1) return UIDRef::gNull;
    const UID first = GraphicFrameOfTextFrame(frame.GetDataBase(), thread->GetNthFrameUID(0));
    return first.IsValid() ? UIDRef(frame.GetDataBase(), first) : UIDRef::gNull;
}

bool16 TBLayoutUtils::IsFirstSplineInTextChain(const UIDRef& frame) const
{
    InterfacePtr<IMultiColumnTextFrame> textFrame = TextFrameOf(frame);
    // A frame that is not threaded is the first of its own thread and answers kTrue; one without
    // text answers kFalse.
    return textFrame && textFrame->GetFrameIndex() == 0 ? kTrue : kFalse;
}

UIDList TBLayoutUtils::GetLinkedTextBoxes(const UIDRef& frame) const
{
    // The list is in thread order and includes `frame` itself, so each frame of a thread gives the
    // same list and an unthreaded one gives a list of one. A frame without text gives an empty
    // list that has no database.
    const UIDRef first = GetFirstSplineInTextChain(frame);
    InterfacePtr<IFrameList> thread = ThreadOf(TextFrameOf(first));
    if (!first.GetDataBase() || !thread) return UIDList();
    UIDList frames(frame.GetDataBase());
    for (int32 i = 0; i < thread->GetFrameCount(); ++i) {
        const UID graphic = GraphicFrameOfTextFrame(frame.GetDataBase(), thread->GetNthFrameUID(i));
        if (graphic.IsValid()) frames.Append(graphic);
    }
    return frames;
}

int32 TBLayoutUtils::GetPageSplineItemOn(const UIDRef& item) const
{
    InterfacePtr<IPageList> pages(DocumentOf(item), IID_IPAGELIST);
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    Utils<ILayoutUtils> layout;
    if (!pages || !hierarchy || !layout) return 0;
    const UID page = layout->GetOwnerPageUID(hierarchy);
    // The answer counts from 1 and is the position in the document's page list, not the page's
    // printed number: index 0 gives 1. An item on no page gets -1 here and so answers 0, the same
    // as when the lookup fails.
    const int32 index = page.IsValid() ? pages->GetPageIndex(page) : -1;
    return index + 1;
}

PMReal TBLayoutUtils::GetStrokeWeight(const UIDRef& item) const
{
    Utils<IGraphicAttributeUtils> utils;
    PMReal weight = 0.0;
    // A weight that cannot be read also answers 0.0, so the caller cannot tell it from an item
    // without a stroke.
    if (!utils || utils->GetStrokeWeight(item, &weight) != kSuccess) return 0.0;
    return weight;
}

ErrorCode TBLayoutUtils::ApplyStrokeWeight(const UIDRef& item, const PMReal& weight, PMString* error)
{
    Utils<IGraphicAttributeUtils> utils;
    Utils<ITBCommands> commands;
    // Nothing has run yet when this fails, so `error` is not filled; it is handed on only to the
    // processing of the command.
    InterfacePtr<ICommand> command(utils ? utils->CreateStrokeWeightCmd(UIDList(item), weight) : nullptr);
    if (!command || !commands) return kFailure;
    return commands->ProcessCommand(command, 0, error);
}

ErrorCode TBLayoutUtils::ApplyStrokeColour(const UIDRef& item, const PMString& swatchName)
{
    // An empty name picks the swatch Black. A name that matches no swatch gives kFailure before a
    // command is made, so the item keeps its stroke.
    InterfacePtr<ISwatchList> swatches(SwatchUtils::QuerySwatchList(item.GetDataBase()));
    if (!swatches) return kFailure;
    // The document's own stroke colour stands for an empty name.
    const UID swatch =
        swatches->FindSwatch(swatchName.IsEmpty() ? PMString("Black", PMString::kDontTranslateDuringCall) : swatchName);
    Utils<IGraphicAttributeUtils> utils;
    if (!swatch.IsValid() || !utils) return kFailure;
    InterfacePtr<ICommand> command(utils->CreateSwatchAttributeCmd(UIDList(item), kStrokeSwatchAttrBoss, swatch));
    if (!command) return kFailure;
    // The pointer holds the command already, hence the direct call instead of ProcessHeld.
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return result;
}

IHierarchy* TBLayoutUtils::QueryParentGroup(IHierarchy* item) const
{
    Utils<IPageItemTypeUtils> types;
    // The search starts at the parent, so an item that is itself a group does not find itself.
    // Without the type utility the parent is left null and the loop, which uses it, does not run.
    InterfacePtr<IHierarchy> parent(item && types ? item->QueryParent() : nullptr);
    while (parent) {
        // The nearest group wins over those around it. forget passes the reference on to the
        // caller, who has to release it.
        if (types->IsGroup(::GetUIDRef(parent.get()))) return parent.forget();
        parent = InterfacePtr<IHierarchy>(parent->QueryParent());
    }
    return nullptr;
}
