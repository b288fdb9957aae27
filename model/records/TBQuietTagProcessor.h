#pragma once
// A tag processor that keeps no log and meets no error: the walks that only read what text
// holds (a probe, the names of placed fields, where a character came from) answer alike here.

#include "ITBTagProcessor.h"

class TBQuietTagProcessor : public ITBTagProcessor {
public:
    void LogMessage(const PMString&) override {}
    void LogMessage(int32) override {}
    void SetLogFile(ITBLogFile*) override {}
    void LogMessage(const char*) override {}
    void LogError(const PMString&, const PMString&) override {}
    bool16 HasError() override { return kFalse; }
    const PMString& GetErrorMessage() override { return fNoError; }

private:
    const PMString fNoError{};
};
