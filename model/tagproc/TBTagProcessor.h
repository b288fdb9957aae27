#pragma once
// Base of every tag processor: a default for each walk callback, so that a processor
// overrides only what it handles, and the first-error record processors share. A derived
// processor supplies ProcessTag, ProcessAdornedStory and ProcessAdornedFrame.

#include "ITBTagProcessor.h"

#include "base/K2Vector.h"

class IDataBase;
class ISpreadLayer;
class ITBField;
class ITBFieldDefinition;
class ITBProject;
class ITBRecord;
class WideString;

class TBTagProcessor : public ITBTagProcessor {
public:
    // The layer facts of one text parcel or page item.
    struct TBTagProcessorLayerInfo {
        PMString fLayerName;
        bool16 fIsCurrentLayer = kFalse;
        bool16 fIsLocked = kFalse;
    };

    TBTagProcessor() = default;
    TBTagProcessor(const TBTagProcessor&) = delete;
    TBTagProcessor& operator=(const TBTagProcessor&) = delete;

    bool16 ProcessFormattingRule(const UIDRef& item) override;
    int32 ProcessRuleBox(const UIDRef& frame, ITBRulePersistData* ruleData) override;
    bool16 ProcessFormField(const UIDRef& item, IFormField* formField) override;
    bool16 ProcessTable(ITableModel* table) override;
    bool16 ProcessUnadornedFrame(const UIDRef& frame) override;
    bool16 ProcessScriptLabelFrame(const UIDRef& item, const PMString& label) override;
    bool16 ProcessAllFrame(const UIDRef& item) override;
    void PreProcessStory(const UIDRef& story) override;
    void PostProcessStory(const UIDRef& story) override;
    void PreProcessStoryRange(const UIDRef& story, int32 start, int32 length) override;
    void PostProcessStoryRange(const UIDRef& story, int32 start, int32 length) override;
    void ProgressCallback(int32 done, int32 total) override;
    bool16 RequiresRuleSetProcessing() override;
    bool16 ProcessRuleSetStory(ITextModel* story, RangeData* range) override;
    bool16 ShouldProcessIndividualTags(ITextModel* story) override;
    void LogMessage(const PMString& message) override;
    void LogMessage(int32 line) override;
    ~TBTagProcessor() override = default;
    void SetLogFile(ITBLogFile* logFile) override;
    void LogMessage(const char* message) override;
    void LogError(const PMString& fieldName, const PMString& message) override;
    bool16 HasError() override { return fHasError; }
    const PMString& GetErrorMessage() override { return fErrorMessage; }

    // Whether text placed in a document shows `formatted`. Marker characters never count;
    // with `ignoreWhiteSpaceChanges` neither do `ignoredCharacters` nor the invisible
    // characters typesetting leaves in text.
    static bool16 ContentMatches(const PMString& placed, const PMString& formatted, bool16 ignoreWhiteSpaceChanges,
                                 const PMString& ignoredCharacters);

    // Layers of a text range: judged by the last parcel the range touches, the first when
    // no last one is reported, the story's last parcel when the range is not composed.
    bool16 IsOnLockedLayer(ITextModel* story, int32 start, int32 length);
    bool16 IsOnVisibleLayer(ITextModel* story, int32 start, int32 length);
    bool16 IsOnUnlockedVisibleLayer(ITextModel* story, int32 start, int32 length);
    bool16 GetLayerInfo(ITextModel* story, int32 start, int32 length, bool16 (*test)(ISpreadLayer*));
    K2Vector<TBTagProcessorLayerInfo> GetLayerInfo(ITextModel* story, int32 start, int32 length);
    PMString GetLayerName(ITextModel* story, int32 start, int32 length);
    // Layers of a page item.
    bool16 IsOnLockedLayer(const UIDRef& item);
    bool16 IsOnUnlockedVisibleLayer(const UIDRef& item);
    PMString GetLayerName(const UIDRef& item);
    TBTagProcessorLayerInfo GetLayerInfo(const UIDRef& item);
    static bool16 AnyLockedFunc(ISpreadLayer* layer);
    static bool16 AnyVisibleFunc(ISpreadLayer* layer);
    static bool16 AnyVisibleAndUnlockedFunc(ISpreadLayer* layer);
    static bool16 AnyCurrentAndUnlockedFunc(ISpreadLayer* layer, const UIDRef& documentLayer);
    // The active document layer, looked up once found; the null reference without one.
    UIDRef GetCurrentLayer();

    // Placed-count changes through undoable commands; true when processed without error. A
    // failure leaves the global error code at success for the enclosing sequence.
    static bool16 IncrementPlacedCountViaCommand(IDataBase* db, const PMString& dataSource, const PMString& key,
                                                 const PMString& fieldName, const PMString* command);
    static bool16 IncrementPlacedCountViaCommand(IDataBase* db, ITBProject* project, ITBRecord* record,
                                                 ITBField* field, const PMString* command);
    static bool16 DecrementPlacedCountViaCommand(IDataBase* db, const PMString& dataSource, const PMString& key,
                                                 const PMString& fieldName, const PMString* command);
    static bool16 DecrementPlacedCountViaCommand(IDataBase* db, ITBProject* project, ITBRecord* record,
                                                 ITBField* field, const PMString* command);

    // Asks the views of the marker's data source to redraw.
    void ScheduleProductUpdate(ITBTagBoundsAttrData* marker, int32 code);
    void ScheduleProductUpdate(ITBPageItemData* data, int32 code);

    // The range's text with typographic quotes made straight; the caller deletes it.
    static WideString* GetTextContent(ITextModel* story, int32 start, int32 length);
    // False while the story is locked; every processor that writes text asks first.
    static bool16 ShouldUpdateTextModel(ITextModel* story);
    // Both markers in error exactly when the field's document state is "differs".
    void SetErrorState(ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData* endMarker, ITBField* field);
    void PrepareDocContentForFieldUpdate(ITBRecord* record, ITBField* field, PMString& content);
    // The document content of a field, for processors that write it back into the data.
    int32 _GetContentForField(ITextModel* story, ITBField* field, int32 start, int32 length, PMString& content);

    // One log entry per event: "field", "key", "datasource", "message".
    void LogTag(ITBTagBoundsAttrData* marker, const char* message);
    void LogTag(ITBTagBoundsAttrData* marker, const PMString& message);
    void LogTag(ITBTagBoundsAttrData* marker, int32 line);
    void LogTag(ITBPageItemData* data, const char* message);
    void LogTag(ITBPageItemData* data, const PMString& message);

    // For processors that meet an edit of a key field they will not write back: warns at
    // most once per processor, and never after the user chose not to see it again.
    void WarnAboutKeyUpdates();

protected:
    ITBLogFile* GetLogFile() const { return fLogFile; }
    // `text` without any of `characters`.
    static PMString WithoutCharacters(const PMString& text, const PMString& characters);

private:
    void LogEntry(const PMString& field, const PMString& key, const PMString& dataSource, const PMString& message);

    bool16 fKeyUpdateWarningShown = kFalse;
    PMString fErrorMessage;  // translated, not to be translated again
    bool16 fHasError = kFalse;
    ITBLogFile* fLogFile = nullptr;  // the runner's; neither owned nor counted
    UIDRef fCurrentLayer;
};
