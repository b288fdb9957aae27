#pragma once
// Raises or lowers the placed counts of the placed fields a walk visits: field marker pairs
// that name a record, and frames tagged with a field. The changes are gathered into one
// placed-count command for the document of the first story visited, processed when the
// processor ends, so that a range of any size costs one command. Fields count only while
// tagging and tracking are on.

#include "TBTagProcessor.h"

#include "objectmodel/InterfacePtr.h"

class ICommand;
class IDataBase;

class TBAdjustPlaceCountProcessor : public TBTagProcessor {
public:
    enum eProcessorType : int16 { kIncrement = 0, kDecrement = 1 };

    explicit TBAdjustPlaceCountProcessor(eProcessorType type);
    // Processes the gathered command unless ExecuteCommand already did.
    ~TBAdjustPlaceCountProcessor() override;

    // Processes the gathered command once and answers its result; kSuccess when nothing was
    // gathered or it ran before. A failure to count is logged and answered here, but the
    // global error code is reset, so that the edit that walked the range is not failed by it.
    ErrorCode ExecuteCommand();
    // The result of the command's processing, kSuccess until it ran.
    ErrorCode GetCommandResult() const { return fResult; }

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    // Counts are gathered from the markers' data; the markers stay as they are.
    bool16 MayChangeMarkers() override { return kFalse; }
    bool16 ProcessAdornedStory(ITextModel* story, int32 lastIndex, ITBPageItemData* data) override;
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

    // Placed fields gathered so far.
    int32 GetAdjustedCount() const { return fAdjusted; }

private:
    void Add(IDataBase* db, const PMString& projectName, const PMString& key, const PMString& fieldName,
             const PMString& text);

    eProcessorType fType;
    InterfacePtr<ICommand> fCommand;
    int32 fAdjusted = 0;
    bool16 fExecuted = kFalse;
    ErrorCode fResult = kSuccess;
};
