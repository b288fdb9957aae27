#pragma once
// The regular-expression service (see ITBRegExUtils): the first generation on the own
// engine, the second on Boost.Regex over wide strings.

#include "CSRegEx.h"
#include "ITBRegExUtils.h"

#include "objectmodel/CPMUnknown.h"

#include <string>

class TBRegExUtils : public CPMUnknown<ITBRegExUtils> {
public:
    explicit TBRegExUtils(IPMUnknown* boss);

    bool16 Compile(const PMString& pattern) override;
    bool16 CompileIgnoringCase(const PMString& pattern) override;
    bool16 Match(const PMString& text) override;
    int32 GetMatchStart() const override { return fMatchStart; }
    int32 GetMatchEnd() const override { return fMatchEnd; }
    int32 ParseTokenizedString(ITBRecord* record, const PMString& source, PMString& output) override;
    bool16 ProcessRegExReplacement_OLD(const PMString& pattern, const PMString& replacement,
                                       PMString& text) override;
    bool16 ProcessRegExReplacement_NEW(const PMString& pattern, const PMString& replacement,
                                       PMString& text) override;
    bool16 WasLastReplacementTooLong() const override { return fLastReplacementTooLong ? kTrue : kFalse; }
    bool16 RegexSearch_NEW(const PMString& pattern, const PMString& text) override;
    bool16 CheckPattern(const PMString& pattern, int32 generation, PMString& message) override;

    // "\n" in `replacement` replaced by `group` left to right, or its upper- or lower-cased
    // form where "\U" or "\L" comes right before; the search goes on after each insertion.
    static void ProcessBackReference(int32 n, const PMString& group, PMString& replacement);

private:
    CSRegEx fEngine;
    bool fCompiled = false;
    int32 fMatchStart = -1;
    int32 fMatchEnd = -1;
    bool fLastReplacementTooLong = false;
    // Kept between calls so repeated matches reuse their memory.
    std::wstring fText;
    std::wstring fPattern;
};
