#pragma once
// The placed fields of a stretch of text, named "data source key field", each once in the
// order the text has them: what a frame hiding overset text hides, told to the user.

#include "TBQuietTagProcessor.h"

#include "base/K2Vector.h"
#include "base/PMString.h"

#include <utility>
#include <vector>

class TBPlacedFieldNames : public TBQuietTagProcessor {
public:
    // The fields of [start, end] of the story.
    static K2Vector<PMString> Of(ITextModel* story, int32 start, int32 end);

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 MayChangeMarkers() override { return kFalse; }
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef&, ITBPageItemData*) override { return kTrue; }

    // In text order, each once.
    K2Vector<PMString> Names();

private:
    std::vector<std::pair<int32, PMString>> fFound;
};
