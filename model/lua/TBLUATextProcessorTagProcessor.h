#pragma once
// Walks a snip the Lua text processor pasted back: the Lua blocks written into the rule field
// data of its field markers and tagged frames run in the state of the script that pasted it,
// and the data keeps their results.

#include "TBTagProcessor.h"

class ITBProductGroupWrapper;
class TBLUACommandProcessor;

class TBLUATextProcessorTagProcessor : public TBTagProcessor {
public:
    // Neither is owned.
    TBLUATextProcessorTagProcessor(ITBProductGroupWrapper* wrapper, TBLUACommandProcessor* commandProcessor)
        : fWrapper(wrapper), fCommandProcessor(commandProcessor)
    {
    }
    ~TBLUATextProcessorTagProcessor() override = default;

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

    // The command of a rule field data string with its blocks run; false when it holds no
    // command or the blocks changed nothing.
    bool16 RunBlocksOfData(const PMString& data, PMString& changed);

private:
    ITBProductGroupWrapper* fWrapper = nullptr;
    TBLUACommandProcessor* fCommandProcessor = nullptr;
};
