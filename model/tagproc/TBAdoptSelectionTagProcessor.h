#pragma once
// Re-points the field markers and tagged frames of a selection at one data source and
// record, fields kept. Compound keys ("A||B||C") keep a marker's further components: only
// the first is replaced, so that a selection of variants moves to the variants of another
// product. A marker pair changes with its counts in a step of its own, or stays as it was.

#include "TBTagProcessor.h"

#include "base/PMString.h"

class TBAdoptSelectionTagProcessor : public TBTagProcessor {
public:
    TBAdoptSelectionTagProcessor(const PMString& dataSource, const PMString& key);

    // `first`: the key before its first "||"; `rest`: from the separator on (empty without one).
    void SplitKey(const PMString& key, PMString& first, PMString& rest) const;

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag) override;

    bool16 AdoptField(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker) const;
    bool16 AdoptField(const UIDRef& frame, ITBPageItemData* tag) const;

private:
    PMString fTargetDataSource;
    PMString fTargetKey;
};
