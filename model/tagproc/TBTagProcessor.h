#pragma once
// Base of every tag processor: a default for each walk callback, so that a processor
// overrides only what it handles, and the first-error record processors share. A derived
// processor supplies ProcessTag, ProcessAdornedStory and ProcessAdornedFrame.

#include "ITBTagProcessor.h"

class TBTagProcessor : public ITBTagProcessor {
public:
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

protected:
    ITBLogFile* GetLogFile() const { return fLogFile; }
    // `text` without any of `characters`.
    static PMString WithoutCharacters(const PMString& text, const PMString& characters);

private:
    PMString fErrorMessage;  // translated, not to be translated again
    bool16 fHasError = kFalse;
    ITBLogFile* fLogFile = nullptr;  // the runner's; neither owned nor counted
};
