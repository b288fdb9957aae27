/*
 * Stores two values in plain members, with no notification on a change.
 */
#pragma once
// The formatting rule editor's document and cancelled flag (see ITBUIFormattingRuleSelDlgData).

#include "ITBUIFormattingRuleSelDlgData.h"
#include "objectmodel/CPMUnknown.h"

class TBUIFormattingRuleSelDlgData : public CPMUnknown<ITBUIFormattingRuleSelDlgData> {
public:
    explicit TBUIFormattingRuleSelDlgData(IPMUnknown* boss) : CPMUnknown<ITBUIFormattingRuleSelDlgData>(boss) {}

    void SetDocument(const UIDRef& document) override { fDocument = document; }
    UIDRef GetDocument() const override { return fDocument; }
    void SetCancelled(bool16 cancelled) override { fCancelled = cancelled; }
    bool16 GetCancelled() const override { return fCancelled; }

private:
    // Until it is set, the controller takes the settings from the front document and skips the
    // check for another rule of the same name.
    UIDRef fDocument;
    bool16 fCancelled = kFalse;
};
