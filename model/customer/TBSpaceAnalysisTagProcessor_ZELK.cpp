/*
 * Measures how much of each page the priced offers take, fills the page information boxes in the
 * document and writes a space report. ProcessTag gathers one entry per priced field, with the
 * clipped bounds and area of the outermost group around it. Once all tags are in, Collate fills
 * the boxes, numbers the offers on each page, turns areas into percentages and writes one report
 * row per entry. The boxes and the report take their page sums from GetTotalsFor, which caches
 * them until ProcessTag adds another entry.
 */
#include "TBSpaceAnalysisTagProcessor_ZELK.h"

#include "ITBClassFactory.h"
#include "ITBLogFile.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBCustomerSpaceItems.h"
#include "TBTextUtils.h"
#include "TBUntranslatable.h"

#include "base/WideString.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IDocumentLayer.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageItemTypeUtils.h"
#include "layout/IPageList.h"
#include "layout/ISpreadLayer.h"
#include "layout/ISpreadList.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/IStyleInfo.h"
#include "text/ITextModel.h"
#include "text/StyleUtils.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

PMString ZelkText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

PMString ZelkDollars(const PMReal& value, bool16 trailingZeros)
{
    PMString text = ZelkText("$");
    text.AppendNumber(value, 2, trailingZeros, kFalse);
    text.SetTranslatable(kFalse);
    return text;
}

PMReal ZelkArea(const PMRect& rect)
{
    return rect.Width() * rect.Height();
}

// Only the layer "Page info" holds page information boxes.
bool16 ZelkSkipLayer(ISpreadLayer* layer)
{
    IDataBase* db = layer ? ::GetDataBase(layer) : nullptr;
    // A layer that cannot be traced to a document layer is skipped, since its name cannot be
    // checked.
    if (!db || !layer->GetDocLayerUID().IsValid()) return kTrue;
    InterfacePtr<IDocumentLayer> documentLayer(db, layer->GetDocLayerUID(), IID_IDOCUMENTLAYER);
    return documentLayer && documentLayer->GetName() == ZelkText("Page info") ? kFalse : kTrue;
}

}  // namespace

TBSpaceAnalysisTagProcessor_ZELK::TBSpaceAnalysisTagProcessor_ZELK(const UIDRef& document) : fDocument(document) {}

TBSpaceAnalysisTagProcessor_ZELK::~TBSpaceAnalysisTagProcessor_ZELK()
{
    for (SpaceEntry* entry : fEntries) delete entry;
}

// Visibility is read from the document layer, which is reached from the item through its spread
// layer. If a link of that chain is missing, the item counts as visible and its offer is still
// measured.
bool16 TBSpaceAnalysisTagProcessor_ZELK::OnHiddenLayer(const UIDRef& item) const
{
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    IDataBase* db = item.GetDataBase();
    if (!hierarchy || !db || !hierarchy->GetLayerUID().IsValid()) return kFalse;
    InterfacePtr<ISpreadLayer> spreadLayer(db, hierarchy->GetLayerUID(), IID_ISPREADLAYER);
    if (!spreadLayer || !spreadLayer->GetDocLayerUID().IsValid()) return kFalse;
    InterfacePtr<IDocumentLayer> layer(db, spreadLayer->GetDocLayerUID(), IID_IDOCUMENTLAYER);
    return layer && !layer->IsVisible() ? kTrue : kFalse;
}

// The field's name plays no part: a field counts when its text reads as a price other than zero.
// Prices on hidden layers are dropped before anything is measured.
bool16 TBSpaceAnalysisTagProcessor_ZELK::ProcessTag(ITextModel* model, int32 start, int32 length,
                                                    ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    if (!model || !startMarker) return kFalse;
    if (!startMarker->IsFieldMarker()) return kTrue;
    Utils<ITBTextUtils> text;
    PMString content;
    if (!text || length < 2) return kFalse;
    // Leaves the first and last character of the range out of the text, so a tag of length 7
    // yields 5 characters to read the price from.
    text->GetTextContent(model, start + 1, length - 2, kTrue, content);
    const PMReal price = TBCustomerSpaceItems::ReadPrice(content);
    if (price == 0.0) return kFalse;

    const UIDRef frame = TBCustomerSpaceItems::QueryTextFrameUIDRef(model, start);
    if (!frame.GetDataBase()) return kFalse;
    const UIDRef offer = TBCustomerSpaceItems::OutermostGroup(frame);
    if (OnHiddenLayer(offer)) return kFalse;
    PMRect bounds = TBCustomerSpaceItems::Bounds(offer);
    TBCustomerSpaceItems::Placement placement;
    if (!TBCustomerSpaceItems::Place(frame, placement, fPages)) return kFalse;
    // An offer lying wholly off the page is left out without an entry. Testing this first means
    // that the clip below has an overlap to work on.
    if (!Intersects(bounds, placement.fPageBounds)) return kTrue;
    bounds.ConstrainTo(placement.fPageBounds);

    auto* entry = new SpaceEntry;
    entry->fKey = startMarker->GetUniqueIdentifier();
    entry->fKey.SetTranslatable(kFalse);
    entry->fPrice = price;
    entry->fPageIndex = placement.fPageIndex;
    // The clipped bounds later decide which entries belong to the same offer, so entries in one
    // group must get the same rectangle here.
    entry->fBounds = bounds;
    entry->fPageBounds = placement.fPageBounds;
    // Square points at this stage; Collate replaces the value with a percentage of the page.
    entry->fArea = GetPageArea(offer, placement.fPageBounds);
    entry->fPageName = placement.fPageName;
    fEntries.push_back(entry);
    // A new entry makes the cached sums stale. The map has to be emptied along with the flag,
    // because the rebuild adds prices onto whatever it finds there.
    fTotalsBuilt = false;
    fTotals.clear();
    return kTrue;
}

// For a group, adds up its direct children, each clipped to the page, so gaps between them do not
// count. Two children of 100 by 50 in a group of 100 by 200 give 10000, not 20000. A nested group
// counts with its own box, and overlapping children each count in full. Anything that is not a
// group counts with its own clipped box.
PMReal TBSpaceAnalysisTagProcessor_ZELK::GetPageArea(const UIDRef& item, const PMRect& pageBounds)
{
    Utils<IPageItemTypeUtils> types;
    InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
    const auto constrained = [&pageBounds](const UIDRef& part) {
        PMRect rect = TBCustomerSpaceItems::Bounds(part);
        rect.ConstrainTo(pageBounds);
        return ZelkArea(rect);
    };
    if (!types || !hierarchy || !types->IsGroup(item)) return constrained(item);
    PMReal area = 0.0;
    for (int32 child = hierarchy->GetChildCount() - 1; child >= 0; --child)
        area += constrained(UIDRef(item.GetDataBase(), hierarchy->GetChildUID(child)));
    return area;
}

// Builds the sums for all pages on the first call and answers later calls from the map. Each entry
// adds its price, but a key counts as one part per page however often it is placed: key A at 10
// placed twice and key B at 20 once give a total of 40, 2 parts and an average of 20.
void TBSpaceAnalysisTagProcessor_ZELK::GetTotalsFor(int32 pageIndex, int32& parts, PMReal& total,
                                                    PMReal& average) const
{
    if (!fTotalsBuilt) {
        std::map<int32, std::vector<PMString>> keys;
        for (const SpaceEntry* entry : fEntries) {
            fTotals[entry->fPageIndex].fTotal += entry->fPrice;
            std::vector<PMString>& pageKeys = keys[entry->fPageIndex];
            if (std::find(pageKeys.begin(), pageKeys.end(), entry->fKey) == pageKeys.end()) pageKeys.push_back(entry->fKey);
        }
        for (const auto& [page, pageKeys] : keys) fTotals[page].fParts = static_cast<int32>(pageKeys.size());
        fTotalsBuilt = true;
    }
    // A lookup that adds nothing to the map; a page without entries yields zeros, and the average
    // is then set without dividing.
    const auto found = fTotals.find(pageIndex);
    parts = found != fTotals.end() ? found->second.fParts : 0;
    total = found != fTotals.end() ? found->second.fTotal : PMReal(0.0);
    average = parts > 0 ? total / parts : PMReal(0.0);
}

// The character style at the start of a box's story says which figure the box takes. Boxes with a
// different style, and items that are not text frames, keep their content.
void TBSpaceAnalysisTagProcessor_ZELK::FillPageInformation(const UIDRef& spread)
{
    IDataBase* db = spread.GetDataBase();
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    if (!pages) return;
    for (const UID item : TBCustomerSpaceItems::CollectItems(spread, ZelkSkipLayer)) {
        InterfacePtr<IGraphicFrameData> frame(db, item, IID_IGRAPHICFRAMEDATA);
        if (!frame || !frame->IsTextFrame()) continue;
        InterfacePtr<IMultiColumnTextFrame> columns(db, frame->GetTextContentUID(), IID_IMULTICOLUMNTEXTFRAME);
        InterfacePtr<ITextModel> story(columns ? InterfacePtr<ITextModel>(columns->GetTextModelRef(), IID_ITEXTMODEL)
                                               : InterfacePtr<ITextModel>());
        if (!story) continue;
        const int32 page = TBCustomerSpaceItems::GetPageIndex(UIDRef(db, item));
        int32 parts = 0;
        PMReal total;
        PMReal average;
        GetTotalsFor(page, parts, total, average);
        const UID style = StyleUtils::GetCharacterStyle(story, 0);
        InterfacePtr<IStyleInfo> info(style.IsValid() ? InterfacePtr<IStyleInfo>(UIDRef(db, style), IID_ISTYLEINFO)
                                                      : InterfacePtr<IStyleInfo>());
        if (!info) continue;
        const PMString name = info->GetName();
        PMString value;
        if (name == ZelkText("#PAGE#")) {
            // A box on no page is named as no page: it gets an empty text.
            if (page >= 0) pages->GetPageString(pages->GetNthPageUID(page), &value, kTrue, kTrue, kFalse, kTrue);
        } else if (name == ZelkText("#OFFER#")) {
            value = ZelkDollars(total, kFalse);
        } else if (name == ZelkText("#PARTS#")) {
            value.AppendNumber(parts);
        } else if (name == ZelkText("#AOP#")) {
            value = ZelkDollars(average, kFalse);
        } else {
            continue;
        }
        // Stops one character short of the story's end, so the closing paragraph mark stays in
        // place.
        TBTextUtils::ReplaceText(story, boost::shared_ptr<WideString>(new WideString(value)), 0,
                                 story->TotalLength() - 1);
    }
}

// Needs the group numbers and percentages set by Collate. Scales a page down when its offers add
// up to more than 100 percent, which overlapping offers can cause: 80 and 70 make 150 and become
// about 53.3 and 46.7. The square inches keep their measured value.
void TBSpaceAnalysisTagProcessor_ZELK::FixPagesWithMoreThan100Percent()
{
    if (fEntries.empty()) return;
    std::map<int32, std::vector<SpaceEntry*>> byPage;
    for (SpaceEntry* entry : fEntries) byPage[entry->fPageIndex].push_back(entry);
    for (auto& [page, entries] : byPage) {
        std::map<int32, PMReal> slots;
        PMReal sum = 0.0;
        for (SpaceEntry* entry : entries) {
            // Several prices in one offer take up the same space, so a group adds to the sum once.
            // A group that has only shown a zero area so far takes the next entry's area instead.
            if (slots.count(entry->fGroup) && slots[entry->fGroup] != 0.0) continue;
            slots[entry->fGroup] = entry->fArea;
            sum += entry->fArea;
        }
        if (sum > 100.0)
            for (SpaceEntry* entry : entries) entry->fArea = entry->fArea * 100.0 / sum;
    }
}

bool16 TBSpaceAnalysisTagProcessor_ZELK::Collate()
{
    TBAbortableCmdSequenceContext sequence(0);
    IDataBase* db = fDocument.GetDataBase();
    InterfacePtr<IDocument> document(fDocument, IID_IDOCUMENT);
    InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
    InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
    if (!db || !document || !spreads || !pages) return kFalse;

    // The sums depend on pages, keys and prices alone, so the boxes can be filled before the
    // entries are sorted and their areas converted.
    for (int32 index = 0; index < spreads->GetSpreadCount(); ++index)
        FillPageInformation(UIDRef(db, spreads->GetNthSpreadUID(index)));

    // Puts the entries in reading order, top to bottom and then left to right, so the group
    // numbers follow the position on the page.
    std::stable_sort(fEntries.begin(), fEntries.end(), [](const SpaceEntry* a, const SpaceEntry* b) {
        if (a->fPageIndex != b->fPageIndex) return a->fPageIndex < b->fPageIndex;
        if (a->fBounds.Top() != b->fBounds.Top()) return a->fBounds.Top() < b->fBounds.Top();
        if (a->fBounds.Left() != b->fBounds.Left()) return a->fBounds.Left() < b->fBounds.Left();
        return a->fKey.Compare(kFalse, b->fKey) < 0;
    });
    std::vector<PMRect> offers;
    int32 page = -2;
    for (SpaceEntry* entry : fEntries) {
        if (entry->fPageIndex != page) {
            offers.clear();
            page = entry->fPageIndex;
        }
        // Equal clipped bounds mean the same offer. The list is emptied at each new page, so
        // numbering starts at 1 again there.
        auto found = std::find(offers.begin(), offers.end(), entry->fBounds);
        if (found == offers.end()) found = offers.insert(offers.end(), entry->fBounds);
        entry->fGroup = static_cast<int32>(found - offers.begin()) + 1;
        // Has to be worked out before the next lines overwrite the area with a percentage. A point
        // is 1/72 inch, so a square inch has 72 * 72 = 5184 square points, and 144 by 72 points
        // give 2.
        entry->fSquareInches = entry->fArea / 5184.0;
        const PMReal pageArea = ZelkArea(entry->fPageBounds);
        entry->fArea = pageArea > 0.0 ? entry->fArea / pageArea * 100.0 : PMReal(0.0);
    }
    // Two offers can share their top left corner but differ in size, and the sort by key may then
    // mix them: groups 1, 2, 1 become 1, 1, 2 here.
    std::stable_sort(fEntries.begin(), fEntries.end(), [](const SpaceEntry* a, const SpaceEntry* b) {
        if (a->fPageIndex != b->fPageIndex) return a->fPageIndex < b->fPageIndex;
        return a->fGroup < b->fGroup;
    });
    FixPagesWithMoreThan100Percent();

    Utils<ITBClassFactory> factory;
    const std::unique_ptr<ITBLogFile> report(factory ? factory->NewLogFile(ZelkText("Document Space Report")) : nullptr);
    if (!report) return kFalse;
    for (const SpaceEntry* entry : fEntries) {
        int32 parts = 0;
        PMReal total;
        PMReal average;
        // The sums belong to the page, so they repeat on each of its rows.
        GetTotalsFor(entry->fPageIndex, parts, total, average);
        if (!report->NewEntry(nullptr)) return kFalse;
        report->AppendToEntry("Page", entry->fPageName);
        report->AppendToEntry("Part #", entry->fKey);
        report->AppendToEntry("Price", ZelkDollars(entry->fPrice, kTrue));
        report->AppendToEntry("Offer $", ZelkDollars(total, kFalse));
        report->AppendToEntry("Page AOP", ZelkDollars(average, kFalse));
        report->AppendToEntry(ZelkText("Group"), entry->fGroup);
        PMString squareInches;
        squareInches.AppendNumber(entry->fSquareInches, 2, kTrue, kFalse);
        report->AppendToEntry("SqIn", Untranslatable(squareInches));
        PMString percent;
        // The cast cuts the decimals off without rounding: 37.9 is reported as 37.00% and a share
        // below one percent as 0.00%.
        percent.AppendNumber(PMReal(static_cast<double>(static_cast<int64>(ToDouble(entry->fArea)))), 2, kTrue, kFalse);
        percent.Append("%");
        report->AppendToEntry("Page %", Untranslatable(percent));
    }
    // The browser opens only after the report has been written; a document without priced fields
    // still gets a report, with no rows.
    if (!report->WriteToWorkspaceReportsFolder(ZelkText("Space Usage Report.xml"))) return kFalse;
    report->OpenInBrowser();
    return kTrue;
}
