// Positions and ranges moved onto the markers of the field around them, so that a selection
// never starts or ends inside a field.

#include "TBTextUtils.h"

#include "ITBTagBoundsAttrData.h"

#include "base/RangeData.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"

void TBTextUtils::MovePositionToEndOfTag(ITextModel* story, int32& position)
{
    if (!story) return;
    int32 at = -1;
    int32 count = 0;
    ITBTagBoundsAttrData* found = nullptr;
    if (!WalkFindMarker(nullptr, story, position, story->TotalLength() - 1, eForwards, at, count, found, kTrue)) return;
    InterfacePtr<ITBTagBoundsAttrData> marker(found);
    if (marker->IsEndMarker()) position = at;
}

void TBTextUtils::MovePositionToStartOfTag(ITextModel* story, int32& position)
{
    if (!story) return;
    int32 at = -1;
    int32 count = 0;
    ITBTagBoundsAttrData* found = nullptr;
    if (!WalkFindMarker(nullptr, story, position, 0, eBackwards, at, count, found, kTrue)) return;
    InterfacePtr<ITBTagBoundsAttrData> marker(found);
    if (marker->IsStartMarker()) position = at;
}

void TBTextUtils::MovePositionToEndOfTag(const UIDRef& story, int32& position)
{
    InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
    MovePositionToEndOfTag(model.get(), position);
}

void TBTextUtils::MovePositionToStartOfTag(const UIDRef& story, int32& position)
{
    InterfacePtr<ITextModel> model(story, IID_ITEXTMODEL);
    MovePositionToStartOfTag(model.get(), position);
}

void TBTextUtils::FixupTextSelection(ITextModel* story, RangeData& range)
{
    if (!story) return;
    int32 end = range.Length() == 0 ? range.Start() : std::max(0, range.End() - 1);
    MovePositionToEndOfTag(story, end);
    int32 begin = range.Length() == 0 ? range.Start() - 1 : range.Start();
    if (range.Length() != 0 && begin == end) --begin;
    begin = std::max(0, begin);
    MovePositionToStartOfTag(story, begin);
    range = RangeData(begin, end + 1);
}

void TBTextUtils::CleanupForUI(const PMString& text, PMString& result)
{
    result = text;
}
