#pragma once
// Counts, per data source, the fields a walk meets (field markers and field frames whose
// data source can be found, opened if need be) and names the data source met most often.
// Names are counted as stored: two spellings of one data source count apart.

#include "TBTagProcessor.h"

#include "base/PMString.h"

#include <map>
#include <string>

class ITBProjectManager;

class TBMostUsedDataSourceTagProcessor : public TBTagProcessor {
public:
    TBMostUsedDataSourceTagProcessor();
    ~TBMostUsedDataSourceTagProcessor() override;

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 MayChangeMarkers() override { return kFalse; }
    bool16 ProcessAdornedStory(ITextModel* story, int32 lastIndex, ITBPageItemData* data) override;
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

    void AddDataSourceVote(const PMString& name);
    // The name with the most votes; of equal counts the first in name order; empty when
    // nothing voted.
    PMString GetMostUsedDataSource() const;

private:
    void VoteIfFound(const PMString& name);

    ITBProjectManager* fProjectManager = nullptr;  // one reference, or none without a workspace
    std::map<std::u16string, int32> fVotes;         // by the name's code units, hence in name order
};
