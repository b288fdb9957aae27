/*
 * Turns the tagged stock codes of a document into an XML publication of product blocks. ProcessTag
 * runs first, once per tag, and stores an entry with the code, its page and the bounds of the
 * outermost group around its frame. Collate then needs the complete set of entries: it grows the
 * bounds over neighbouring page items, numbers the blocks on each page and sorts the entries by
 * page and block. BuildPublication relies on that final order, because it opens a page or block
 * node whenever the number changes from one entry to the next.
 */
#include "TBSpaceAnalysisTagProcessor_HARTOWE.h"

#include "ITBTagBoundsAttrData.h"
#include "ITBTextUtils.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBID.h"
#include "TBCustomerSpaceItems.h"

#include "base/IDFile.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IDocumentLayer.h"
#include "layout/IGeometry.h"
#include "layout/IGeometryFacade.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageItemTypeUtils.h"
#include "layout/IPageList.h"
#include "layout/ISpread.h"
#include "layout/ISpreadLayer.h"
#include "layout/ISpreadList.h"
#include "layout/ITextFrameColumn.h"
#include "layout/LayoutIDs.h"
#include "layout/SpreadItemIteration.h"
#include "layout/TransformTypes.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/IParcel.h"
#include "text/ITextModel.h"
#include "user/SDKFileSaveChooser.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

PMString HartoweText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Writes with no decimals, so lengths reach the publication as whole points.
PMString HartoweNumber(const PMReal& value)
{
    PMString text;
    text.AppendNumber(value, 0, kTrue, kFalse);
    text.SetTranslatable(kFalse);
    return text;
}

// Guide layers and layers that do not print hold nothing of the publication.
bool16 HartoweSkipLayer(ISpreadLayer* layer)
{
    // An item without a layer is kept, and so is one whose document layer cannot be found; only a
    // layer known to be a guide or non-printing drops its items.
    if (!layer) return kFalse;
    if (layer->IsGuideLayer()) return kTrue;
    IDataBase* db = ::GetDataBase(layer);
    InterfacePtr<IDocumentLayer> documentLayer(
        db && layer->GetDocLayerUID().IsValid() ? InterfacePtr<IDocumentLayer>(db, layer->GetDocLayerUID(), IID_IDOCUMENTLAYER)
                                                 : InterfacePtr<IDocumentLayer>());
    return documentLayer && !documentLayer->IsPrintable() ? kTrue : kFalse;
}

}  // namespace

TBSpaceAnalysisTagProcessor_HARTOWE::TBSpaceAnalysisTagProcessor_HARTOWE(const UIDRef& document) : fDocument(document) {}

TBSpaceAnalysisTagProcessor_HARTOWE::~TBSpaceAnalysisTagProcessor_HARTOWE()
{
    // The entries are owned here; the sorts in Collate only move the pointers around.
    for (SpaceEntry* entry : fEntries) delete entry;
}

// Fields with another name are passed over with kTrue, while a stock code that cannot be read or
// placed on a page gives kFalse and leaves no entry.
bool16 TBSpaceAnalysisTagProcessor_HARTOWE::ProcessTag(ITextModel* model, int32 start, int32 length,
                                                       ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    if (!model || !startMarker) return kFalse;
    if (!startMarker->IsFieldMarker() || startMarker->GetFieldName() != HartoweText("Stock Code")) return kTrue;
    Utils<ITBTextUtils> text;
    PMString code;
    if (!text || length < 2) return kFalse;
    // Leaves out the first and last character of the tag's range: a tag at 100 with length 8 is
    // read from 101 to 106. This is why a length under 2 is refused above.
    text->GetTextContent(model, start + 1, length - 2, kTrue, code);
    code.SetTranslatable(kFalse);

    const UIDRef frame = TBCustomerSpaceItems::QueryTextFrameUIDRef(model, start);
    TBCustomerSpaceItems::Placement placement;
    if (!frame.GetDataBase() || !TBCustomerSpaceItems::Place(frame, placement, fPages)) return kFalse;

    auto* entry = new SpaceEntry;
    entry->fCode = code;
    entry->fPageIndex = placement.fPageIndex;
    // The page comes from the text frame itself but the bounds from its outermost group, so the
    // block starts with everything grouped around the code.
    entry->fBounds = TBCustomerSpaceItems::Bounds(TBCustomerSpaceItems::OutermostGroup(frame));
    entry->fPageBounds = placement.fPageBounds;
    entry->fPageName = placement.fPageName;
    entry->fSpread = placement.fSpread;
    fEntries.push_back(entry);
    return kTrue;
}

// Works in a fixed order: measure the items, grow the blocks, number them, regroup the entries,
// build the tree and only then ask for a file name. An early kFalse therefore never shows the
// dialog.
bool16 TBSpaceAnalysisTagProcessor_HARTOWE::Collate()
{
    IDataBase* db = fDocument.GetDataBase();
    InterfacePtr<IDocument> document(fDocument, IID_IDOCUMENT);
    InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    if (!db || !document || !spreads || !pages) return kFalse;

    // Each spread's printable page items, groups' members included, measured once: a block
    // grows only over the items of its own spread.
    std::map<UID, std::vector<PMRect>> spreadRects;
    for (int32 index = 0; index < spreads->GetSpreadCount(); ++index) {
        const UID spreadUID = spreads->GetNthSpreadUID(index);
        const std::vector<UID> items = TBCustomerSpaceItems::CollectItems(UIDRef(db, spreadUID), HartoweSkipLayer);
        std::vector<PMRect>& rects = spreadRects[spreadUID];
        rects.reserve(items.size());
        for (const UID item : items) rects.push_back(TBCustomerSpaceItems::Bounds(UIDRef(db, item)));
    }

    // One pass per entry over a fresh copy: a rectangle passed before the block reached it
    // stays out.
    for (SpaceEntry* entry : fEntries) {
        // Example along one axis: a block from 0 to 10 meets the rectangles 15 to 20 and then 8 to
        // 16. The first is passed over, the second grows the block to 16, and the first is not
        // looked at again. Working on a copy leaves the spread's list whole for the next entry.
        std::vector<PMRect> rects = spreadRects[entry->fSpread];
        for (auto rect = rects.begin(); rect != rects.end();) {
            if (Intersects(entry->fBounds, *rect)) {
                entry->fBounds.Union(*rect);
                rect = rects.erase(rect);
            } else {
                ++rect;
            }
        }
        // The block is not clipped to the page, so the share can pass 100. A block of 306 by 396
        // on a page of 612 by 792 gives 25; a page without area gives 0 instead of a division by
        // zero.
        const PMReal pageArea = entry->fPageBounds.Width() * entry->fPageBounds.Height();
        entry->fPercent = pageArea > 0.0 ? entry->fBounds.Width() * entry->fBounds.Height() / pageArea * 100.0 : 0.0;
    }

    // Sorting by code within the page first makes the block numbers follow the lowest code in each
    // block, not the order in which the tags were met.
    std::stable_sort(fEntries.begin(), fEntries.end(), [](const SpaceEntry* a, const SpaceEntry* b) {
        if (a->fPageIndex != b->fPageIndex) return a->fPageIndex < b->fPageIndex;
        return a->fCode.Compare(kFalse, b->fCode) < 0;
    });
    std::vector<PMRect> blocks;
    // Differs from -1, the index an entry starts with, as well as from real page indexes.
    int32 page = -2;
    for (SpaceEntry* entry : fEntries) {
        if (entry->fPageIndex != page) {
            blocks.clear();
            page = entry->fPageIndex;
        }
        // Entries whose grown bounds are equal share a block. If codes A, B and C come in order
        // and A and C have the same bounds, they get the blocks 1, 2 and 1.
        auto found = std::find(blocks.begin(), blocks.end(), entry->fBounds);
        if (found == blocks.end()) found = blocks.insert(blocks.end(), entry->fBounds);
        entry->fBlock = static_cast<int32>(found - blocks.begin()) + 1;
    }
    // Brings the members of a block together, so that A, B, C with blocks 1, 2, 1 become A, C, B.
    // The sort has to be stable to keep the codes in order inside a block.
    std::stable_sort(fEntries.begin(), fEntries.end(), [](const SpaceEntry* a, const SpaceEntry* b) {
        if (a->fPageIndex != b->fPageIndex) return a->fPageIndex < b->fPageIndex;
        return a->fBlock < b->fBlock;
    });

    InterfacePtr<ITBXMLParser> parser(static_cast<ITBXMLParser*>(CreateObject(kTBXMLParserBoss, IID_ITBXMLPARSER)));
    if (!parser) return kFalse;
    ITBXMLNode* root = parser->ResetRoot();
    if (!root || !BuildPublication(root)) return kFalse;

    SDKFileSaveChooser chooser;
    chooser.SetTitle(HartoweText("0x53500kTBSaveTextTagsDialogTextKey"));
    chooser.AddFilter(0x74747874 /* ttxt */, 0x74657874 /* text */, HartoweText("xml"),
                      HartoweText("0x53500kTBXMLFileTypeTextKey"));
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return kFalse;
    parser->WriteToFileWithIntructions(chooser.GetIDFile(), PMString(), kTrue);
    return kTrue;
}

// Expects the entries sorted by page and block; an unsorted list would open the same page or block
// several times.
bool16 TBSpaceAnalysisTagProcessor_HARTOWE::BuildPublication(ITBXMLNode* root) const
{
    ITBXMLNode* publication = root->GetUniqueChildNode(HartoweText("publication"), kTrue);
    ITBXMLNode* pagesNode = publication ? publication->NewChild(HartoweText("pages")) : nullptr;
    if (!pagesNode) return kFalse;
    if (!fEntries.empty()) {
        // One size stands for all pages, taken from the first entry in page order; without entries
        // the node has no size.
        pagesNode->SetAttribute(HartoweText("width"), HartoweNumber(fEntries.front()->fPageBounds.Width()));
        pagesNode->SetAttribute(HartoweText("height"), HartoweNumber(fEntries.front()->fPageBounds.Height()));
    }
    int32 page = -1;
    int32 blockNumber = -1;
    ITBXMLNode* pageNode = nullptr;
    ITBXMLNode* blockNode = nullptr;
    for (const SpaceEntry* entry : fEntries) {
        if (entry->fPageIndex != page || !pageNode) {
            page = entry->fPageIndex;
            // Block numbers start again at 1 on each page. Without this reset, block 1 of a new
            // page could be taken for block 1 of the page before and its codes added there.
            blockNumber = -1;
            pageNode = pagesNode->NewChild(HartoweText("page"));
            if (!pageNode) return kFalse;
            pageNode->SetAttribute(HartoweText("number"), entry->fPageName);
        }
        if (entry->fBlock != blockNumber || !blockNode) {
            blockNumber = entry->fBlock;
            blockNode = pageNode->NewChild(HartoweText("block"));
            if (!blockNode) return kFalse;
            blockNode->SetAttribute(HartoweText("width"), HartoweNumber(entry->fBounds.Width()));
            blockNode->SetAttribute(HartoweText("height"), HartoweNumber(entry->fBounds.Height()));
            // Turns spread coordinates into page coordinates: a block at 650 on a page whose left
            // edge is at 612 gets x 38. A block reaching out over the left or top edge gets a
            // negative value.
            blockNode->SetAttribute(HartoweText("x"), HartoweNumber(entry->fBounds.Left() - entry->fPageBounds.Left()));
            blockNode->SetAttribute(HartoweText("y"), HartoweNumber(entry->fBounds.Top() - entry->fPageBounds.Top()));
        }
        ITBXMLNode* code = blockNode->NewChild(HartoweText("product_code"));
        if (!code) return kFalse;
        code->SetContent(entry->fCode);
    }
    return kTrue;
}
