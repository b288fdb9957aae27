/*
 * Lists the tagged fields that a text selection touches. The selection is first widened so that a
 * field cut by either edge is taken whole, then a single walk over the widened range lets a tag
 * processor gather the parts of each field. Those parts are appended to the caller's list, which
 * is not cleared.
 */
#include "TBSelectedFields.h"

#include "ITBTagBoundsAttrData.h"
#include "TBDocumentFieldUtils.h"
#include "TBProjectProductFieldString.h"
#include "TBSelectedFieldsTagProcessor2.h"
#include "TBTextUtils.h"

#include "base/RangeData.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"

// The nearest marker behind the position decides: a start marker means the position lies inside a
// field, any other leaves it where it is.
int32 TBSelectedFields::MovePositionToStartOfTag(ITextModel* story, int32 position)
{
    int32 at = -1;
    int32 count = 0;
    ITBTagBoundsAttrData* found = nullptr;
    if (!TBTextUtils::WalkFindMarker(nullptr, story, position, 0, TBTextUtils::eBackwards, at, count, found, kTrue))
        return position;
    InterfacePtr<ITBTagBoundsAttrData> marker(found);
    return marker->IsStartMarker() ? at : position;
}

int32 TBSelectedFields::MovePositionToEndOfTag(ITextModel* story, int32 position)
{
    const int32 last = story->TotalLength() - 1;
    if (position >= last) return position;
    int32 at = -1;
    int32 count = 0;
    ITBTagBoundsAttrData* found = nullptr;
    if (!TBTextUtils::WalkFindMarker(nullptr, story, position, last, TBTextUtils::eForwards, at, count, found,
                                     kTrue))
        return position;
    InterfacePtr<ITBTagBoundsAttrData> marker(found);
    return marker->IsEndMarker() ? at + 1 : position;
}

void TBSelectedFields::GetSelectedFieldsFromTextSelection(K2Vector<TBProjectProductFieldString>& fields,
                                                          ITextModel* story, const RangeData& range)
{
    if (!story) return;
    int32 start = range.Start();
    const int32 type = TBDocumentFieldUtils::GetMarkerCharType(story, start);
    // An end marker here closes the field to its left, so the search begins one character earlier.
    if (type == ITBTagBoundsAttrData::eFieldEnd) {
        if (start > 0) start = MovePositionToStartOfTag(story, start - 1);
    } else if (type != ITBTagBoundsAttrData::eFieldStart) {
        start = MovePositionToStartOfTag(story, start);
    }
    // The end is exclusive: with markers at 10 and 20, a caret at 12 gives start 10 and end 21,
    // and the walk gets 20 as its last index.
    const int32 end = MovePositionToEndOfTag(story, range.End());
    if (start >= end) return;

    TBSelectedFieldsTagProcessor2 processor;
    TBTextUtils::ProcessTextModelRange(story, start, end - 1, &processor, TBTextUtils::eNone);
    const K2Vector<PMString>& names = processor.GetProjectNames();
    for (size_t i = 0; i < names.size(); ++i)
        fields.push_back(TBProjectProductFieldString(names[i], processor.GetRecordKeys()[i],
                                                     processor.GetFieldNames()[i]));
}
