/*
 * Carries the input and the outcome of one dialog on its boss: references to objects under names,
 * plus a mode and a result that are plain integers, both 0 until set.
 */
#pragma once
// The external data dialog's named values, mode and result (see ITBUIDialog).

#include "ITBUIDialog.h"
#include "objectmodel/CPMUnknown.h"

#include <map>
#include <string>

class TBUIExternalDataDialogData : public CPMUnknown<ITBUIDialog> {
public:
    explicit TBUIExternalDataDialogData(IPMUnknown* boss) : CPMUnknown<ITBUIDialog>(boss) {}

    void SetNamedValue(const PMString& name, IPMUnknown* value) override;
    UIDRef GetNamedValue(const PMString& name) const override;
    void SetMode(int32 mode) override { fMode = mode; }
    int32 GetMode() const override { return fMode; }
    void SetResult(int32 result) override { fResult = result; }
    int32 GetResult() const override { return fResult; }

private:
    // Looked up by exact UTF-8 name, so upper and lower case differ.
    std::map<std::string, UIDRef> fValues;
    int32 fMode = 0;
    int32 fResult = 0;
};
