// Template text populated with a product: its fields from the end of the range backwards (so
// positions before them stay valid), its owned items, and the text options of its frame:
// paragraphs that only empty fields made, and white space at the end.

#include "TBProductStyle.h"

#include "ITBCommands.h"
#include "ITBPageItemData.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBTextUtils.h"
#include "TBError.h"
#include "TBGraphicUtils.h"
#include "TBPopulateFieldSpecProcessor.h"
#include "TBTextUtils.h"

#include "base/RangeData.h"
#include "base/UnicodeUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IFrameList.h"
#include "layout/IFrameListCompanion.h"
#include "layout/IHierarchy.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/TablesIDs.h"
#include "text/IItemStrand.h"
#include "text/ITextModel.h"

namespace {

constexpr textchar kMarkerCharacter = 0xFEFF;
constexpr textchar kParagraphReturn = 13;

bool16 AttributeIs(ITBPaginationPageItemAttributes* attributes, const char* key, const char* value)
{
    return ITBPaginationPageItemAttributes::HasKeyedValue(attributes, key, value);
}

// [position, position + length) widened to the paragraph that holds position, within its
// thread; with `withPrecedingReturn` the return before the paragraph is taken instead of the
// paragraph's own.
void GetSurroundingParaBoundaries(ITextModel* story, int32& position, int32& length, bool withPrecedingReturn)
{
    int32 threadStart = 0;
    const int32 span = story->GetStoryThreadSpan(position, &threadStart);
    const int32 last = threadStart + span - 1;
    int32 end = position;
    while (end < last) {
        const textchar c = story->GetChar(end);
        ++end;
        if (c == kParagraphReturn) break;
    }
    int32 q = position;
    bool found = false;
    if (q > threadStart) {
        --q;
        while (q > threadStart && story->GetChar(q) != kParagraphReturn) --q;
        found = story->GetChar(q) == kParagraphReturn;
    }
    const int32 begin = found ? (withPrecedingReturn ? q : q + 1) : threadStart;
    position = begin;
    length = end - begin;
}

bool RangeContainsPopulatedFieldSpecifiers(ITextModel* story, int32 start, int32 length, bool& populated)
{
    populated = false;
    K2Vector<RangeData> ranges;
    Utils<ITBTextUtils>()->GetMarkerRanges(story, start, length, ranges, 1);
    for (const RangeData& range : ranges) {
        if (range.Length() > 2) {
            populated = true;
            break;
        }
    }
    return !ranges.empty();
}

bool ContainsPopulatedImageBox(IHierarchy* hierarchy, bool& emptyFound)
{
    for (int32 i = 0; i < hierarchy->GetChildCount(); ++i) {
        InterfacePtr<IHierarchy> child(hierarchy->QueryChild(i));
        if (!child) continue;
        if (ContainsPopulatedImageBox(child, emptyFound)) return true;
        InterfacePtr<ITBPageItemData> tag(child, IID_ITBPAGEITEMDATA);
        if (!tag || (tag->GetType() != 1 && tag->GetType() != 3)) continue;
        if (child->GetChildCount() == 0) {
            emptyFound = true;
            continue;
        }
        PMString path;
        if (TBGraphicUtils::GetGraphicPath(::GetUIDRef(child.get()), path) && !path.IsEmpty()) return true;
        emptyFound = true;
    }
    return false;
}

bool ShouldDeleteParagraph(ITextModel* story, int32 start, int32 length)
{
    if (length < 1) return false;
    int32 moved = start;
    TBTextUtils::MovePositionToStartOfTag(story, moved);
    if (moved < start) return false;
    int32 last = start + length - 1;
    const int32 lastBefore = last;
    TBTextUtils::MovePositionToEndOfTag(story, last);
    if (last > lastBefore) return false;

    InterfacePtr<IItemStrand> owned(
        static_cast<IItemStrand*>(story->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    if (!owned) throw TBError(__FILE__, __LINE__);
    OwnedItemDataList items;
    owned->CollectOwnedItems(start, length, &items);
    bool table = false, emptyPicture = false;
    IDataBase* db = ::GetDataBase(story);
    for (const OwnedItemData& item : items) {
        InterfacePtr<IPMUnknown> tableFrame(db, item.fUID, IID_ITABLEFRAME);
        if (tableFrame) {
            table = true;
            continue;
        }
        InterfacePtr<IHierarchy> hierarchy(db, item.fUID, IID_IHIERARCHY);
        if (hierarchy && ContainsPopulatedImageBox(hierarchy, emptyPicture)) return false;
    }
    if (table) return false;
    bool populated = false;
    const bool fields = RangeContainsPopulatedFieldSpecifiers(story, start, length, populated);
    if (fields) return !populated;
    return emptyPicture;
}

// Deletes [start, start + length) with the host's command; false when it failed.
bool DeleteRange(ITextModel* story, int32 start, int32 length)
{
    InterfacePtr<ICommand> command(Utils<ITBCommands>()->QueryDeleteTextCmd(story, start, length));
    if (!command) throw TBError(__FILE__, __LINE__);
    if (Utils<ITBCommands>()->ProcessCommand(command) == kSuccess) return true;
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return false;
}

}  // namespace

void TBProductStyle::ProcessTextModelRange(ITBProductGroupWrapper* wrapper, ITextModel* model, int32 start,
                                           int32 length)
{
    InterfacePtr<IItemStrand> owned(
        static_cast<IItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
    if (!owned) throw TBError(__FILE__, __LINE__);
    OwnedItemDataList items;
    owned->CollectOwnedItems(start, length, &items);
    TBPopulateFieldSpecProcessor processor(wrapper, 1);
    // Backwards, so that what a field's content adds or takes away moves nothing still to come.
    size_t next = items.size();
    for (int32 p = start + length - 1; p >= start;) {
        while (next > 0 && items[next - 1].fAt >= p) {
            --next;
            if (items[next].fAt == p) ProcessTextModelRange_ProcessAnchoredItem(model, p, items[next].fUID, wrapper);
        }
        if (p < model->TotalLength() && model->GetChar(p) == kMarkerCharacter)
            p = ProcessTextModelRange_ZeroSpaceNoBreak(model, start, p, processor);
        else
            --p;
        if (processor.HasError() && !processor.GetErrorMessage().IsEmpty())
            throw TBError(1, processor.GetErrorMessage(), kTrue);
    }
}

int32 TBProductStyle::ProcessTextModelRange_ZeroSpaceNoBreak(ITextModel* model, int32 start, int32 p,
                                                             TBPopulateFieldSpecProcessor& processor)
{
    InterfacePtr<ITBTagBoundsAttrData> end(QueryMarkerDataAt(model, p));
    if (!end || end->IsStartMarker()) return p - 1;
    for (int32 i = p - 1; i >= start; --i) {
        if (model->GetChar(i) != kMarkerCharacter) continue;
        InterfacePtr<ITBTagBoundsAttrData> begin(QueryMarkerDataAt(model, i));
        if (!begin || !begin->IsOppositeEndMarker(end)) continue;
        processor.ProcessTag(model, i, p - i + 1, begin, end, kTrue);
        return i - 1;
    }
    return p - 1;
}

ITBTagBoundsAttrData* TBProductStyle::QueryMarkerDataAt(ITextModel* model, int32 position)
{
    Utils<ITBTextMarkers> markers;
    return markers ? markers->QueryMarkerDataAt(model, position) : nullptr;
}

bool16 TBProductStyle::ShouldRemoveEmptyFields(ITBPaginationPageItemAttributes* attributes) const
{
    return AttributeIs(attributes, "0x92100kRemoveBlankLinesForEmptyFieldsStringKey",
                       "0x92100kRemoveBlankLinesForEmptyFieldsYesStringKey");
}

bool16 TBProductStyle::ShouldStripWhiteSpace(ITBPaginationPageItemAttributes* attributes) const
{
    return AttributeIs(attributes, "0x92100kStripWhiteSpaceStringKey", "0x92100kStripWhiteSpaceYesStringKey");
}

bool16 TBProductStyle::StripWhiteSpace(ITextModel* model, int32 start, int32 length)
{
    if (length <= 0) return kTrue;
    int32 lowest = start + length;
    for (int32 p = start + length - 1; p >= start && UnicodeUtils::IsWhiteSpace(model->GetChar(p)); --p) lowest = p;
    const int32 count = start + length - lowest;
    if (count == 0) return kTrue;
    return DeleteRange(model, lowest, count) ? kTrue : kFalse;
}

bool16 TBProductStyle::RemoveEmptyFieldParas(ITextModel* model, int32 start, int32 length, eRemoveType)
{
    if (!model) throw TBError(__FILE__, __LINE__);
    if (length < 1) return kTrue;
    int32 p = start + length - 1;
    for (;;) {
        int32 len = 0;
        GetSurroundingParaBoundaries(model, p, len, false);
        if (ShouldDeleteParagraph(model, p, len)) {
            if (p + len == start + length) GetSurroundingParaBoundaries(model, p, len, true);
            if (!DeleteRange(model, p, len)) return kFalse;
            length -= len;
        }
        --p;
        if (p < start) return kTrue;
    }
}

ITBPaginationPageItemAttributes* TBProductStyle::QueryShowingFrameAttributes(ITextModel* model, int32 position)
{
    // The frame that shows the position (its story's first frame when the position is
    // overset) carries the attributes of its text and of what is anchored in it.
    IDataBase* db = ::GetDataBase(model);
    InterfacePtr<IFrameList> frames(model->QueryFrameList());
    if (!frames || frames->GetFrameCount() == 0) return nullptr;
    // A story in one frame shows every position there or overset, both answering that frame:
    // asking which frame shows it would compose the story from its start, for each caller.
    InterfacePtr<IFrameListCompanion> shown(frames->GetFrameCount() > 1 ? model : nullptr, IID_IFRAMELISTCOMPANION);
    int32 index = shown ? shown->GetFrameIndex(position) : 0;
    if (index < 0 || index >= frames->GetFrameCount()) index = 0;
    InterfacePtr<IHierarchy> column(db, frames->GetNthFrameUID(index), IID_IHIERARCHY);
    InterfacePtr<IHierarchy> frame(column ? column->QueryParent() : nullptr);
    if (!frame) throw TBError(__FILE__, __LINE__);
    return static_cast<ITBPaginationPageItemAttributes*>(frame->QueryInterface(IID_ITBPAGINATIONPAGEITEMATTRIBUTES));
}
