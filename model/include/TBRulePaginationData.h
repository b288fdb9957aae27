#pragma once
// What a placed rule keeps under its "TBRulePaginationDataKey" label: the field whose content
// names the rule to use, and the size the placed item takes (-1: none).

#include "base/PMReal.h"
#include "base/PMString.h"

class TBRulePaginationData {
public:
    // The label's key on a placed rule item.
    static constexpr const char* kScriptLabelKey = "TBRulePaginationDataKey";

    TBRulePaginationData() = default;

    const PMReal& GetWidth() const { return fWidth; }
    const PMReal& GetHeight() const { return fHeight; }
    // Both set: the placed item takes that size.
    bool16 HasSize() const;

    // KEY:::VALUE$$$ pairs: the field name always, width and height when set. False, and
    // `out` as it was, for a field name holding ":::" or "$$$", which would not read back.
    bool16 GetAsString(PMString& out) const;
    // The field name keeps its value when the text has none; width and height are -1 unless
    // the text gives them.
    void SetFromString(const PMString& in);

    PMString fFieldName;

private:
    PMReal fWidth{-1.0};
    PMReal fHeight{-1.0};
};
