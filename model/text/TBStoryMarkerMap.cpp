#include "TBStoryMarkerMap.h"

#include "TBStoryRuns.h"

#include "text/IAttributeStrand.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <algorithm>

namespace {

bool IsMarkerCharacter(textchar c)
{
    return c == 0xFEFF || c == 0x200B;
}

}  // namespace

TBStoryMarkerMap::TBStoryMarkerMap(ITextModel* story)
{
    if (!story) return;
    fLength = story->TotalLength();
    InterfacePtr<IAttributeStrand> strand(QueryCharStrand(story));
    if (!strand) return;
    for (int32 p = 0; p < fLength;) {
        const int32 count = strand->GetRunLength(p);
        if (count <= 0) break;
        InterfacePtr<ITBTagBoundsAttrData> marker(static_cast<ITBTagBoundsAttrData*>(
            strand->QueryAttributeByClass(p, 1, kTBTagBoundsAttrBoss, IID_ITBTAGBOUNDSATTRDATA)));
        if (marker && marker->GetType() != ITBTagBoundsAttrData::eUnspecified) {
            // A marker's attribute may have spread onto text typed beside it: only its
            // zero-width characters stand for the marker.
            const WideString text = story->GetText(p, count);
            for (int32 i = 0; i < text.Length(); ++i)
                if (IsMarkerCharacter(text[i])) fMarkers.push_back({p + i, marker});
        }
        p += count;
    }
}

bool TBStoryMarkerMap::IsRangeInsideOfTag(int32 start, int32 length) const
{
    const int32 after = start + length;
    if (start <= 0 || start - 1 > fLength - 1 || after < 0 || after > fLength - 1) return false;
    const auto byPosition = [](const Marker& marker, int32 position) { return marker.fPosition < position; };
    // The first marker at or after the range's end, and the last one before its start.
    const auto closing = std::lower_bound(fMarkers.begin(), fMarkers.end(), after, byPosition);
    const auto opening = std::lower_bound(fMarkers.begin(), fMarkers.end(), start, byPosition);
    if (opening == fMarkers.begin() || closing == fMarkers.end()) return false;
    const Marker& before = *std::prev(opening);
    if (!before.fData->IsStartMarker()) return false;
    return closing->fData->IsEndMarker() && before.fData->IsOppositeEndMarker(closing->fData.get());
}
