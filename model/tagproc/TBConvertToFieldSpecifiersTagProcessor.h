#pragma once
// Turns the placed fields a walk visits back into field specifiers: a marker pair keeps
// only its field name and shows it as its text, a tagged frame loses its content and keeps
// its field name and computed-field command. Each tag or frame changes in a step of its own
// or stays as it was. Locked stories and items on locked layers stay.

#include "TBFilteredUpdateTagProcessor.h"

class TBConvertToFieldSpecifiersTagProcessor : public TBFilteredUpdateTagProcessor {
public:
    TBConvertToFieldSpecifiersTagProcessor() = default;

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag) override;

    // Tags and frames converted so far.
    int32 GetConvertedCount() const { return fConverted; }

private:
    int32 fConverted = 0;
};
