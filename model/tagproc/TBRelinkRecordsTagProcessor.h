#pragma once
// Re-points the field markers and tagged frames a walk visits at other records of one data
// source, by order: the distinct keys are numbered as the walk first meets them, and the
// tags of the n-th key are linked to the n-th record of the list, field names kept; keys
// beyond the list stay. The placed counts follow; a marker pair changes with its counts in a
// step of its own, or stays as it was. Tags on locked layers and in locked stories stay.

#include "TBTagProcessor.h"

#include "ITBRecord.h"
#include "TBRefCountedList.h"

#include "base/K2Vector.h"
#include "base/PMString.h"

class TBRelinkRecordsTagProcessor : public TBTagProcessor {
public:
    TBRelinkRecordsTagProcessor(const PMString& dataSourceName, const TBRefCountedList<ITBRecord>& records);

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag) override;

    // The record the tags of `oldKey` go to; null beyond the list.
    virtual ITBRecord* FindNewRecord(const PMString& oldKey);

private:
    bool16 AdoptField(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker);
    bool16 AdoptField(const UIDRef& frame, ITBPageItemData* tag);

    TBRefCountedList<ITBRecord> fRecords;
    PMString fDataSourceName;
    K2Vector<PMString> fOldKeys;
};
