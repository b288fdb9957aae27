#pragma once
// The visitor every document walk calls: the story walk hands it field-marker pairs,
// tagged stories, tables and anchored items; the frame processor manager hands it page
// items. Processors are plain objects owned by whoever runs the walk.
//
// Every walk callback but the three each processor must answer has the framework's default
// here, so that a processor of a subsystem below the framework (a probe, a relink of table
// cells) can be one without its base class: nothing else handled, the walk goes on. The log
// and the first-error record are the implementer's; TBTagProcessor keeps both.

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/UID.h"

class IFormField;
class ITableModel;
class ITBLogFile;
class ITBPageItemData;
class ITBRulePersistData;
class ITBTagBoundsAttrData;
class ITextModel;
class RangeData;

class ITBTagProcessor {
public:
    // Once per field-marker pair: `start` is the start marker's index, `length` runs
    // through the end marker. `insideRange` is false when the walk met an end marker
    // whose start marker lies before the walked range.
    virtual bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                              ITBTagBoundsAttrData* endMarker, bool16 insideRange) = 0;
    // False promises that ProcessTag only reads the markers it is handed: the walk then
    // hands over the story's own marker objects instead of copies.
    virtual bool16 MayChangeMarkers() { return kTrue; }
    // Once per story tagged as a whole; `lastIndex` is the story's total length - 1.
    virtual bool16 ProcessAdornedStory(ITextModel* story, int32 lastIndex, ITBPageItemData* data) = 0;
    // True: the anchored frame is handled and gets no further callback in this walk.
    virtual bool16 ProcessFormattingRule(const UIDRef& /*item*/) { return kFalse; }
    // 1: the rule box is handled and gets no further callback.
    virtual int32 ProcessRuleBox(const UIDRef& /*frame*/, ITBRulePersistData* /*ruleData*/) { return 0; }
    virtual bool16 ProcessFormField(const UIDRef& /*item*/, IFormField* /*formField*/) { return kFalse; }
    // True makes the walk go through the table's cells.
    virtual bool16 ProcessTable(ITableModel* /*table*/) { return kTrue; }
    virtual bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) = 0;
    virtual bool16 ProcessUnadornedFrame(const UIDRef& /*frame*/) { return kTrue; }
    virtual bool16 ProcessScriptLabelFrame(const UIDRef& /*item*/, const PMString& /*label*/) { return kFalse; }
    virtual bool16 ProcessAllFrame(const UIDRef& /*item*/) { return kFalse; }
    virtual void PreProcessStory(const UIDRef& /*story*/) {}
    virtual void PostProcessStory(const UIDRef& /*story*/) {}
    virtual void PreProcessStoryRange(const UIDRef& /*story*/, int32 /*start*/, int32 /*length*/) {}
    virtual void PostProcessStoryRange(const UIDRef& /*story*/, int32 /*start*/, int32 /*length*/) {}
    virtual void ProgressCallback(int32 /*done*/, int32 /*total*/) {}
    virtual bool16 RequiresRuleSetProcessing() { return kFalse; }
    virtual bool16 ProcessRuleSetStory(ITextModel* /*story*/, RangeData* /*range*/) { return kFalse; }
    // False skips the story's individual markers.
    virtual bool16 ShouldProcessIndividualTags(ITextModel* /*story*/) { return kTrue; }
    virtual void LogMessage(const PMString& message) = 0;
    virtual void LogMessage(int32 line) = 0;
    virtual ~ITBTagProcessor() = default;
    virtual void SetLogFile(ITBLogFile* logFile) = 0;
    virtual void LogMessage(const char* message) = 0;
    // Keeps the first error of a run only.
    virtual void LogError(const PMString& fieldName, const PMString& message) = 0;
    virtual bool16 HasError() = 0;
    virtual const PMString& GetErrorMessage() = 0;
};
