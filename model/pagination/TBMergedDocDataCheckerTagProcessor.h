#pragma once
// Answers whether a document holds any of the system's tagged content: a field marker in
// text or a tagged frame. The document walk calls it; it only notes what it met.

#include "TBTagProcessor.h"

#include "base/UID.h"

class TBMergedDocDataCheckerTagProcessor : public TBTagProcessor {
public:
    explicit TBMergedDocDataCheckerTagProcessor(const UIDRef& document) : fDocument(document) {}

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;
    bool16 ProcessUnadornedFrame(const UIDRef&) override { return kTrue; }

    const UIDRef& GetDocument() const { return fDocument; }
    // 1 once a field marker or a tagged frame was met; never back to 0 during a walk.
    int32 ContainsTags() const { return fContainsTags; }

private:
    UIDRef fDocument;
    int32 fContainsTags = 0;
};
