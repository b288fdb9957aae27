#pragma once
// The record markers' hook before every text command: clearing overrides never takes a
// record marker's attribute, and a part taken out of a story never ends half-way through a
// record. It stands aside while a TBRecordMarkerTextCommandPreProcessDisabler lives.

#include "text/CTextCommandPreProcess.h"

class TBRecordMarkerTextCommandPreProcess : public CTextCommandPreProcess {
public:
    explicit TBRecordMarkerTextCommandPreProcess(IPMUnknown* boss) : CTextCommandPreProcess(boss) {}

    AttributeBossList* ClearOverridesPreProcess(ITextModel* model, int32& start, int32& length,
                                                const AttributeBossList* overrides, ClassID& strand) override;
    ErrorCode GetSubRangePreProcess(ITextModel* model, int32& start, int32& length,
                                    const K2Vector<Text::StoryRange>& ranges, int32 flags) override;

    // While a disabler lives.
    bool16 IsDisabled() const;
};
