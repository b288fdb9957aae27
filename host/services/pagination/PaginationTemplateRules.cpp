#include "PaginationTemplateRules.h"

#include "ITBPageItemData.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBPaginationUtils.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductStyle.h"
#include "ITBRecord.h"
#include "ITBRuleSetFacade.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"

#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "layout/HierarchyWalk.h"
#include "layout/IGeometryFacade.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IMargins.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/IPageList.h"
#include "layout/ISpreadLayer.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/IAttributeStrand.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Attributes = ITBPaginationPageItemAttributes;

PMString RulesText(const std::string& text)
{
    return PMString(text.c_str(), PMString::kDontTranslateDuringCall);
}

// The items and everything they hold, each before its children, those that still exist; each
// once, however a stored tree loops or lists it.
void CollectItems(const UIDRef& top, std::vector<UIDRef>& out)
{
    IDataBase* db = top.GetDataBase();
    HierarchyWalk::Walk(top, [&](const UIDRef& item, int32, HierarchyWalk::Met met) {
        if (met != HierarchyWalk::kFirst || !db->IsValidUID(item.GetUID())) return false;
        out.push_back(item);
        return true;
    });
}

// The text frame's column item, or nil for a frame without text.
InterfacePtr<IMultiColumnTextFrame> QueryTextFrame(const UIDRef& frame)
{
    InterfacePtr<IGraphicFrameData> data(frame, IID_IGRAPHICFRAMEDATA);
    if (!data || !data->GetTextContentUID().IsValid()) return InterfacePtr<IMultiColumnTextFrame>();
    return InterfacePtr<IMultiColumnTextFrame>(frame.GetDataBase(), data->GetTextContentUID(),
                                               IID_IMULTICOLUMNTEXTFRAME);
}

bool HasRuleSet(const UIDRef& frame)
{
    InterfacePtr<IMultiColumnTextFrame> text = QueryTextFrame(frame);
    InterfacePtr<ITBRuleSetFacade> rules(text ? text->GetTextModelRef() : UIDRef(), IID_ITBRULESETFACADE);
    return rules && !rules->GetAppliedRuleSet().empty();
}

bool IsGrowAndFlow(const Attributes* attributes)
{
    return Attributes::HasKeyedValue(attributes, Attributes::kFittingKey, Attributes::kFittingPageFlow) != kFalse;
}

// Whether the frame's own pagination rules have anything to do: a style or swatch field
// named, or a fitting asked for other than grow and flow, which has a step of its own.
bool HasFrameRules(const Attributes* attributes)
{
    if (!attributes) return false;
    for (int16 number : {Attributes::kObjectStyleField, Attributes::kSwatchField, Attributes::kFrameSwatchField,
                         Attributes::kTextSwatchField, Attributes::kTextStrokeSwatchField})
        if (!attributes->GetIndexedAttribute(number).IsEmpty()) return true;
    PMString fitting;
    return attributes->GetAttribute(RulesText(Attributes::kFittingKey), fitting) != kFalse && !IsGrowAndFlow(attributes);
}

// The key of the first placed field in the text the frame shows: its part of a threaded story
// (the last frame's taking the text left over too), not the text of the frames before it;
// empty for none.
PMString FirstKeyShownIn(const IMultiColumnTextFrame& text, ITBTextMarkers& markers)
{
    InterfacePtr<ITextModel> story(text.GetTextModelRef(), IID_ITEXTMODEL);
    if (!story) return PMString();
    int32 start = text.GetTextStart();
    int32 end = start + text.GetTextSpan();
    if (start < 0 || text.IsLastFrame()) {
        start = std::max(start, 0);
        end = story->TotalLength();
    }
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    // Every character of a run carries the same attributes, so the run's first answers for
    // all of it: a story of many fields is not asked character by character.
    for (int32 at = start; at < end;) {
        InterfacePtr<ITBTagBoundsAttrData> marker(markers.QueryMarkerDataAt(story, at));
        if (marker && marker->IsFieldMarker() && !marker->GetUniqueIdentifier().IsEmpty())
            return marker->GetUniqueIdentifier();
        const int32 run = strand ? strand->GetRunLength(at) : 0;
        at += std::max(run, 1);
    }
    return PMString();
}

// The key of the record a filled item shows: its own tag's, else the first field marker of the
// text it shows, else the first one of an item it holds; empty for an item that shows no record.
PMString KeyShownBy(const UIDRef& top)
{
    PMString key;
    Utils<ITBTextMarkers> markers;
    HierarchyWalk::Walk(top, [&](const UIDRef& item, int32, HierarchyWalk::Met met) {
        if (met != HierarchyWalk::kFirst || !key.IsEmpty()) return false;
        InterfacePtr<ITBPageItemData> tag(item, IID_ITBPAGEITEMDATA);
        if (tag && tag->GetType() != ITBPageItemData::kUntagged && !tag->GetUniqueIdentifier().IsEmpty()) {
            key = tag->GetUniqueIdentifier();
            return false;
        }
        InterfacePtr<IMultiColumnTextFrame> text = QueryTextFrame(item);
        if (text && markers) key = FirstKeyShownIn(*text, *markers.get());
        return key.IsEmpty();
    });
    return key;
}

// The record wrapper of the tree whose record has the key, depth first; nil when none has.
ITBProductGroupWrapper* RecordWrapperOf(ITBProductGroupWrapper* node, const PMString& key)
{
    if (!node || key.IsEmpty()) return nullptr;
    if (node->GetType() == 0) {
        ITBRecord* record = node->GetRecordForFieldByIndex(0);
        return record && record->GetUniqueIdentifier() == key ? node : nullptr;
    }
    for (ITBProductGroupWrapper* child : *node)
        if (ITBProductGroupWrapper* found = RecordWrapperOf(child, key)) return found;
    return nullptr;
}

}  // namespace

ErrorCode PaginationTemplateRules::Apply(const UIDList& items, PMString& error)
{
    if (!fStyle || !fProduct) return kSuccess;
    // The walk lists the items first: what a step adds (flowed frames) is not walked again.
    std::vector<UIDRef> walked;
    for (int32 i = 0; i < items.Length(); ++i) CollectItems(items.GetRef(i), walked);
    for (const UIDRef& item : walked)
        if (const ErrorCode result = ApplyToItem(item, error); result != kSuccess) return result;
    return kSuccess;
}

ErrorCode PaginationTemplateRules::ApplyToItem(const UIDRef& item, PMString& error)
{
    // A step before may have deleted it (an emptied releasing frame).
    if (!item.GetDataBase()->IsValidUID(item.GetUID())) return kSuccess;
    if (HasRuleSet(item)) {
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        if (const ErrorCode filled = fStyle->ProcessHierarchy_ApplyRuleSet(hierarchy, fProduct, &error);
            filled != kSuccess)
            return filled;
    }
    InterfacePtr<Attributes> attributes(item, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    if (HasFrameRules(attributes)) {
        // A group template's frames each show a product of the group: a frame takes the styles
        // of the product it shows, one that shows none those of the first.
        ITBProductGroupWrapper* shown = RecordWrapperOf(fProduct, KeyShownBy(item));
        ITBProductGroupWrapper* product = shown ? shown : fProduct->GetFirstRecordWrapper();
        ITBRecord* record = product ? product->GetRecordForFieldByIndex(0) : nullptr;
        if (record) {
            if (const ErrorCode applied =
                    fStyle->ApplyTarnolyPaginationRules(item, product->GetProjectForFieldByIndex(0), record, &error);
                applied != kSuccess)
                return applied;
        }
    }
    if (IsGrowAndFlow(attributes) && QueryTextFrame(item)) return GrowAndFlow(item, error);
    return kSuccess;
}

ErrorCode PaginationTemplateRules::GrowAndFlow(const UIDRef& frame, PMString& error)
{
    UIDRef current = frame;
    for (int32 flowed = 0;; ++flowed) {
        bool16 overset = kFalse, showsNothing = kFalse;
        if (!fStyle->ProcessGrowAndFlow(current, overset, showsNothing, 0, error, fProduct)) {
            if (error.IsEmpty()) error = RulesText("A grow-and-flow frame could not be fitted to its text.");
            return kFailure;
        }
        if (!overset) return kSuccess;
        if (flowed == kMostFlowFrames) {
            error = RulesText("The text of a grow-and-flow frame does not end within " + std::to_string(kMostFlowFrames) +
                          " pages.");
            return kFailure;
        }
        current = FlowOn(current, error);
        if (!current.GetDataBase()) return kFailure;
    }
}

UIDRef PaginationTemplateRules::FlowOn(const UIDRef& frame, PMString& error)
{
    IDataBase* db = frame.GetDataBase();
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    InterfacePtr<IMultiColumnTextFrame> text = QueryTextFrame(frame);
    Utils<ILayoutUtils> layout;
    Utils<IGeometryFacade> geometry;
    const UIDRef document(db, db->GetRootUID());
    InterfacePtr<IPageList> pages(document, IID_IPAGELIST);
    const UID page = hierarchy && layout ? layout->GetOwnerPageUID(hierarchy, kTrue) : kInvalidUID;
    const int32 at = pages && page.IsValid() ? pages->GetPageIndex(page) : -1;
    if (!text || !geometry || at < 0) {
        error = RulesText("The text left over by a grow-and-flow frame off the pages cannot flow on.");
        return UIDRef();
    }
    if (at + 1 >= pages->GetPageCount() && (!fPages || fPages->InsertPage(document) != kSuccess)) {
        error = RulesText("No page could be added for the text left over by a grow-and-flow frame.");
        return UIDRef();
    }
    const UIDRef next(db, pages->GetNthPageUID(at + 1));
    const PMRect framed = geometry->GetItemBounds(frame, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    const PMRect here = geometry->GetItemBounds(UIDRef(db, page), Transform::PasteboardCoordinates(),
                                                Geometry::kPathBounds);
    const PMRect there = geometry->GetItemBounds(next, Transform::PasteboardCoordinates(), Geometry::kPathBounds);
    PMReal left = 0, top = 0, right = 0, bottom = 0;
    if (InterfacePtr<IMargins> margins(next, IID_IMARGINS); margins) margins->GetMargins(&left, &top, &right, &bottom);
    const PMRect onPage(framed.Left() - here.Left(), top, framed.Right() - here.Left(), there.Height() - bottom);
    // On the frame's own layer of the next spread.
    InterfacePtr<ISpreadLayer> layer(db, hierarchy->GetParentUID(), IID_ISPREADLAYER);
    const UIDRef parent = PageItemUtils::GetPageItemParent(next, layer ? layer->GetDocLayerUID() : kInvalidUID);
    const UIDRef made = parent.GetDataBase()
                            ? PageItemUtils::CreateSplineItem(parent, PageItemUtils::PageToSpread(next, onPage),
                                                              text->GetTextModelUID(), text->GetFrameIndex() + 1)
                            : UIDRef();
    if (!made.GetDataBase()) {
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        error = RulesText("No frame could be made on the next page for the text left over by a grow-and-flow frame.");
        return UIDRef();
    }
    // The frame it flows on into grows and flows as well.
    InterfacePtr<Attributes> from(frame, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    InterfacePtr<Attributes> to(made, IID_ITBPAGINATIONPAGEITEMATTRIBUTES);
    if (from && to) to->CopyAttributes(from, kTrue);
    return made;
}
