#pragma once
// Collects, per field a walk meets (in text or as an adorned story or frame), its data
// source's name and its record's key, in the order met.

#include "TBTagProcessor.h"

#include "base/PMString.h"

#include <utility>
#include <vector>

class ITBPageItemData;

class TBFieldSourceCollector : public TBTagProcessor {
public:
    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 locked) override;
    bool16 ProcessAdornedStory(ITextModel* story, int32 index, ITBPageItemData* data) override;
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

    // (data source name, record key) per field.
    std::vector<std::pair<PMString, PMString>> fFields;

private:
    bool16 Add(ITBPageItemData* data);
};
