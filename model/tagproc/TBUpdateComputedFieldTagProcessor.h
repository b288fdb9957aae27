#pragma once
// Gives every placed instance of one field, in what it is run over, a new computed-field
// command (a marker's additional data, a tagged frame's command), moving the field's placed
// count from the old command to the new one. Each instance's count and command change
// together or not at all.

#include "TBFilteredUpdateTagProcessor.h"

#include "base/PMString.h"

class ITBProject;

class TBUpdateComputedFieldTagProcessor : public TBFilteredUpdateTagProcessor {
public:
    // `project` plays no part: markers and frames name their own data source.
    TBUpdateComputedFieldTagProcessor(ITBProject* project, const PMString& fieldName, const PMString& newCommand);

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    void PreProcessStory(const UIDRef&) override {}

private:
    PMString fFieldName;
    PMString fNewCommand;
};
