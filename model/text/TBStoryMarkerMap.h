#pragma once
// The field markers of a story as they stand, gathered in one walk, for a pass that asks
// about many ranges of a story it leaves unchanged meanwhile: each answer is a search among
// the markers instead of a walk over the story's runs.

#include "ITBTagBoundsAttrData.h"

#include "base/BaseTypes.h"
#include "objectmodel/InterfacePtr.h"

#include <vector>

class ITextModel;

class TBStoryMarkerMap {
public:
    explicit TBStoryMarkerMap(ITextModel* story);

    // As TBTextUtils::IsRangeInsideOfTag, over the story as it was gathered.
    bool IsRangeInsideOfTag(int32 start, int32 length) const;

private:
    struct Marker {
        int32 fPosition = 0;
        InterfacePtr<ITBTagBoundsAttrData> fData;
    };
    // Every marker character of a run carrying a typed marker, in story order.
    std::vector<Marker> fMarkers;
    int32 fLength = 0;
};
