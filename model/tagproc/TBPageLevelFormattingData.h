/*
 * Gives a page two override lists, each held as one comma-separated string of item codes, which
 * TBPageLevelFormattingTagProcessor splits when it decides how prices look.
 */
#pragma once
// ITBPageLevelFormattingData, persistent on pages.

#include "ITBPageLevelFormattingData.h"
#include "objectmodel/CPMUnknown.h"

class TBPageLevelFormattingData : public CPMUnknown<ITBPageLevelFormattingData> {
public:
    explicit TBPageLevelFormattingData(IPMUnknown* boss) : CPMUnknown<ITBPageLevelFormattingData>(boss) {}

    void SetTwoDecimalOverrides(const PMString& codes) override;
    const PMString& GetTwoDecimalOverrides() const override { return fTwoDecimalOverrides; }
    void SetWholeNumberOverrides(const PMString& codes) override;
    const PMString& GetWholeNumberOverrides() const override { return fWholeNumberOverrides; }
    // Copies through the setters, so equal lists count as no change; a null source leaves both
    // lists as they were.
    void Clone(const ITBPageLevelFormattingData* other) override;
    void ReadWrite(IPMStream* stream, ImplementationID implementation) override;

private:
    PMString fWholeNumberOverrides;
    PMString fTwoDecimalOverrides;
};
