#pragma once
// Counts, per data source, the fields a walk meets (marked text, tagged frames and stories)
// and names the data source met most often.

#include "TBTagProcessor.h"

#include "base/PMString.h"

#include <map>
#include <string>

class TBMostUsedDataSourceTagProcessor : public TBTagProcessor {
public:
    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel* story, int32 lastIndex, ITBPageItemData* data) override;
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

    // The name with the most fields; of equal counts the first in name order; empty when
    // the walk met no field.
    PMString GetMostUsedDataSource() const;

private:
    void Count(const PMString& dataSourceName);

    std::map<std::string, int32> fCounts;  // by the name's UTF-8 text, hence in name order
};
