#pragma once
// The probe: a walk with it tells whether it met any field marker or tagged frame. It
// never stops a walk; the walks go on regardless of what the callbacks answer. Every other
// callback keeps the framework's default; it keeps no log and meets no error.

#include "ITBTagProcessor.h"

class TBSpecialTagProcessor : public ITBTagProcessor {
public:
    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel* story, int32 lastIndex, ITBPageItemData* data) override;
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

    void LogMessage(const PMString&) override {}
    void LogMessage(int32) override {}
    void SetLogFile(ITBLogFile*) override {}
    void LogMessage(const char*) override {}
    void LogError(const PMString&, const PMString&) override {}
    bool16 HasError() override { return kFalse; }
    const PMString& GetErrorMessage() override { return fNoError; }

    int16 found = 0;

private:
    const PMString fNoError{};
};
