// Whether two text ranges hold the same content, with their anchored items.

#include "TBTextUtils.h"

#include "ITBGraphicUtils.h"

#include "database/IDataBase.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/TablesIDs.h"
#include "text/ConditionIDs.h"
#include "text/IHiddenText.h"
#include "text/IHyperlinkObject.h"
#include "text/IHyperlinkUtils.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"
#include "text/TextIterator.h"

namespace {

bool IsZeroWidth(UTF32TextChar c)
{
    return c == 0xFEFF || c == 0x200B;
}

OwnedItemDataList OwnedItems(const TBTextUtils::TextRange& range)
{
    OwnedItemDataList items;
    InterfacePtr<IItemStrand> strand(static_cast<IItemStrand*>(
        range.fStory->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    if (strand && range.Length() > 0) strand->CollectOwnedItems(range.fStart, range.Length(), &items);
    return items;
}

// The text a frame item shows, as a range; false when it is no text frame with a story.
bool FrameText(IDataBase* db, UID frame, InterfacePtr<ITextModel>& story, TBTextUtils::TextRange& range)
{
    InterfacePtr<IGraphicFrameData> data(db, frame, IID_IGRAPHICFRAMEDATA);
    InterfacePtr<IMultiColumnTextFrame> columns(
        db, data ? data->GetTextContentUID() : kInvalidUID, IID_IMULTICOLUMNTEXTFRAME);
    if (!columns) return false;
    story = InterfacePtr<ITextModel>(columns->GetTextModelRef(), IID_ITEXTMODEL);
    if (!story) return false;
    range = TBTextUtils::TextRange{story, columns->GetTextStart(), columns->GetTextStart() + columns->GetTextSpan()};
    return true;
}

// The text a hidden-text item keeps, as a range of its story's own thread.
bool HiddenText(const TBTextUtils::TextRange& owner, UID item, TBTextUtils::TextRange& range)
{
    InterfacePtr<IHiddenText> hidden(owner.fStory->GetUIDRef().GetDataBase(), item, IID_IHIDDENTEXT);
    int32 start = 0, end = 0;
    if (!hidden || !hidden->GetTextRange(&start, &end)) return false;
    range = TBTextUtils::TextRange{owner.fStory, start, end};
    return true;
}

// The destination the hyperlink of `source` leads to; null when any link of the chain is missing.
InterfacePtr<IHyperlinkObject> DestinationOfSource(IHyperlinkUtils* hyperlinks, IDataBase* db, UID source)
{
    InterfacePtr<IHyperlinkObject> marker(db, source, IID_IHYPERLINKOBJECT);
    const UID link = marker ? hyperlinks->GetHyperlinkOfSource(UIDRef(db, source)) : kInvalidUID;
    InterfacePtr<IHyperlinkObject> hyperlink(db, link, IID_IHYPERLINKOBJECT);
    if (!hyperlink) return InterfacePtr<IHyperlinkObject>();
    return InterfacePtr<IHyperlinkObject>(db, hyperlink->GetDestinationUID(), IID_IHYPERLINKOBJECT);
}

// Besides the name, what the user sees of a destination: its kind and where it leads.
bool SameDestination(const IHyperlinkObject& a, const IHyperlinkObject& b)
{
    if (a.GetDestinationKind() != b.GetDestinationKind()) return false;
    switch (a.GetDestinationKind()) {
        case IHyperlinkObject::kURLDestination:
            if (a.GetURL() != b.GetURL()) return false;
            break;
        case IHyperlinkObject::kPageDestination:
            if (a.GetPageUID() != b.GetPageUID()) return false;
            break;
        case IHyperlinkObject::kTextAnchor:
            if (a.GetStoryUID() != b.GetStoryUID() || a.GetStart() != b.GetStart()) return false;
            break;
        default:
            break;
    }
    return a.GetName() == b.GetName();
}

// The hyperlinks over both ranges, pairwise in text order, lead to the same destinations.
bool SameHyperlinks(const TBTextUtils::TextRange& a, const TBTextUtils::TextRange& b)
{
    Utils<IHyperlinkUtils> hyperlinks;
    if (!hyperlinks) return false;
    const UIDList sourcesA = hyperlinks->GetSourcesInRange(a.fStory->GetUIDRef(), a.fStart, a.Length());
    const UIDList sourcesB = hyperlinks->GetSourcesInRange(b.fStory->GetUIDRef(), b.fStart, b.Length());
    if (sourcesA.Length() != sourcesB.Length()) return false;
    // Hyperlinks live in the document, so both ranges are read in A's database.
    IDataBase* db = a.fStory->GetUIDRef().GetDataBase();
    for (int32 i = 0; i < sourcesA.Length(); ++i) {
        InterfacePtr<IHyperlinkObject> destinationA = DestinationOfSource(hyperlinks.get(), db, sourcesA[i]);
        InterfacePtr<IHyperlinkObject> destinationB = DestinationOfSource(hyperlinks.get(), db, sourcesB[i]);
        if (!destinationA || !destinationB || !SameDestination(*destinationA, *destinationB)) return false;
    }
    return true;
}

}  // namespace

bool16 TBTextUtils::CompareTextRanges(const TextRange& a, const TextRange& b)
{
    return CompareTextRangesCompareText(a, b) && CompareTextRangesCompareOwnedItems(a, b) ? kTrue : kFalse;
}

bool16 TBTextUtils::CompareTextRangesCompareText(const TextRange& a, const TextRange& b)
{
    if (!a.fStory || !b.fStory) return kFalse;
    TextIterator itA(a.fStory, a.fStart), itB(b.fStory, b.fStart);
    while (itA.Position() < a.fEnd && itB.Position() < b.fEnd) {
        if (IsZeroWidth(*itA)) {
            ++itA;
            continue;
        }
        if (IsZeroWidth(*itB)) {
            ++itB;
            continue;
        }
        if (*itA != *itB) return kFalse;
        ++itA;
        ++itB;
    }
    // Zero-width characters left at the end of one range make the ranges differ.
    return itA.Position() >= a.fEnd && itB.Position() >= b.fEnd ? kTrue : kFalse;
}

bool16 TBTextUtils::CompareTextRangesCompareOwnedItems(const TextRange& a, const TextRange& b)
{
    if (!a.fStory || !b.fStory) return kFalse;
    const OwnedItemDataList itemsA = OwnedItems(a);
    const OwnedItemDataList itemsB = OwnedItems(b);
    if (itemsA.size() != itemsB.size()) return kFalse;
    IDataBase* db = a.fStory->GetUIDRef().GetDataBase();
    for (size_t i = 0; i < itemsA.size(); ++i) {
        if (itemsA[i].fClassID != itemsB[i].fClassID) return kFalse;
        if (itemsA[i].fClassID == kTableFrameBoss) {
            if (!CompareTextRangesCompareTableFrame(a, b, db, itemsA[i].fUID, itemsB[i].fUID)) return kFalse;
            continue;
        }
        if (itemsA[i].fClassID == kHiddenTextBoss) {
            // Only the characters: hidden text keeps no anchored items of its own here.
            TextRange hiddenA, hiddenB;
            if (!HiddenText(a, itemsA[i].fUID, hiddenA) || !HiddenText(b, itemsB[i].fUID, hiddenB) ||
                !CompareTextRangesCompareText(hiddenA, hiddenB))
                return kFalse;
            continue;
        }
        if (!CompareTextRangesCompareOwnedItem(a, b, db, itemsA[i].fUID, itemsB[i].fUID)) return kFalse;
    }
    return SameHyperlinks(a, b) ? kTrue : kFalse;
}

bool16 TBTextUtils::CompareTextRangesCompareOwnedItem(const TextRange&, const TextRange&, IDataBase* db, UID itemA,
                                                      UID itemB)
{
    InterfacePtr<IHierarchy> anchorA(db, itemA, IID_IHIERARCHY);
    InterfacePtr<IHierarchy> anchorB(db, itemB, IID_IHIERARCHY);
    if (!anchorA || !anchorB || anchorA->GetChildCount() != anchorB->GetChildCount()) return kFalse;
    const UID childA = anchorA->GetChildUID(0);
    const UID childB = anchorB->GetChildUID(0);
    const ClassID classA = childA.IsValid() ? db->GetClass(childA) : kInvalidClass;
    const ClassID classB = childB.IsValid() ? db->GetClass(childB) : kInvalidClass;
    if (classA != classB) return kFalse;
    InterfacePtr<IGraphicFrameData> frameA(db, childA, IID_IGRAPHICFRAMEDATA);
    InterfacePtr<IGraphicFrameData> frameB(db, childB, IID_IGRAPHICFRAMEDATA);
    if (!frameA && !frameB) return kTrue;
    if (!frameA || !frameB) return kFalse;
    const bool textA = frameA->GetTextContentUID().IsValid();
    const bool textB = frameB->GetTextContentUID().IsValid();
    if (textA && textB) {
        InterfacePtr<ITextModel> storyA, storyB;
        TextRange rangeA, rangeB;
        if (!FrameText(db, childA, storyA, rangeA) || !FrameText(db, childB, storyB, rangeB)) return kFalse;
        return CompareTextRanges(rangeA, rangeB);
    }
    if (!textA && !textB) return CompareTextRangesCompareGraphicContent(db, childA, childB);
    return kFalse;
}

bool16 TBTextUtils::CompareTextRangesCompareTableFrame(const TextRange&, const TextRange&, IDataBase*, UID, UID)
{
    // Tables are never taken as equal, however alike: merging cells over them would lose one.
    return kFalse;
}

bool16 TBTextUtils::CompareTextRangesCompareGraphicContent(IDataBase* db, UID frameA, UID frameB)
{
    InterfacePtr<IHierarchy> a(db, frameA, IID_IHIERARCHY);
    InterfacePtr<IHierarchy> b(db, frameB, IID_IHIERARCHY);
    if (!a || !b || a->GetChildCount() != b->GetChildCount()) return kFalse;
    if (a->GetChildCount() == 0) return kTrue;
    Utils<ITBGraphicUtils> graphics;
    if (!graphics) return kFalse;
    PMString pathA, pathB;
    const bool linkedA = graphics->GetGraphicPath(UIDRef(db, frameA), pathA);
    const bool linkedB = graphics->GetGraphicPath(UIDRef(db, frameB), pathB);
    if (!linkedA && !linkedB) return kTrue;
    // A linked graphic and an unlinked one are different content.
    if (linkedA != linkedB) return kFalse;
    return graphics->ArePathsEqual(pathA, pathB);
}
