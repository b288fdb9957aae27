#include "TBSelectedFields.h"

#include "ITBTagBoundsAttrData.h"
#include "TBDocumentFieldUtils.h"
#include "TBProjectProductFieldString.h"
#include "TBSelectedFieldsTagProcessor2.h"
#include "TBTextUtils.h"

#include "base/RangeData.h"
#include "objectmodel/InterfacePtr.h"
#include "text/ITextModel.h"

namespace {

// One past the end marker of the field holding `position` (or sitting at it).
int32 SelectedFieldsEnd(ITextModel* story, int32 position)
{
    if (position >= story->TotalLength() - 1) return position;
    int32 moved = position;
    TBTextUtils::MovePositionToEndOfTag(story, moved);
    InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, moved));
    const bool onEndMarker = marker && marker->IsEndMarker() && TBTextUtils::IsZeroWidthNoBreakChar(story, moved);
    return onEndMarker ? moved + 1 : position;
}

}  // namespace

bool16 TBSelectedFields::WidenToWholeFields(ITextModel* story, const RangeData& range, int32& start, int32& end)
{
    if (!story) return kFalse;
    start = range.Start();
    const int32 type = TBDocumentFieldUtils::GetMarkerCharType(story, start);
    if (type == ITBTagBoundsAttrData::eFieldEnd) {
        if (start > 0) TBTextUtils::MovePositionToStartOfTag(story, --start);
    } else if (type != ITBTagBoundsAttrData::eFieldStart) {
        TBTextUtils::MovePositionToStartOfTag(story, start);
    }
    end = SelectedFieldsEnd(story, range.End());
    return start < end ? kTrue : kFalse;
}

void TBSelectedFields::GetSelectedFieldsFromTextSelection(K2Vector<TBProjectProductFieldString>& fields,
                                                          ITextModel* story, const RangeData& range)
{
    int32 start = 0;
    int32 end = 0;
    if (!WidenToWholeFields(story, range, start, end)) return;

    TBSelectedFieldsTagProcessor2 processor;
    TBTextUtils::ProcessTextModelRange(story, start, end - 1, &processor, TBTextUtils::eNone);
    const K2Vector<PMString>& names = processor.GetProjectNames();
    for (size_t i = 0; i < names.size(); ++i)
        fields.push_back(
            TBProjectProductFieldString(names[i], processor.GetRecordKeys()[i], processor.GetFieldNames()[i]));
}
