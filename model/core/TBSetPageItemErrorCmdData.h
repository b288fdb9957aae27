#pragma once
// The error flag a set-page-item command gives a page item, and whether one was given.

#include "ITBSetPageItemErrorCmdData.h"
#include "objectmodel/CPMUnknown.h"

class TBSetPageItemErrorCmdData : public CPMUnknown<ITBSetPageItemErrorCmdData> {
public:
    explicit TBSetPageItemErrorCmdData(IPMUnknown* boss) : CPMUnknown<ITBSetPageItemErrorCmdData>(boss) {}

    void SetError(ITBPageItemData::eErrorFlag error) override
    {
        fError = error;
        fDataSet = kTrue;
    }
    ITBPageItemData::eErrorFlag GetError() const override { return fError; }
    bool16 IsDataSet() const override { return fDataSet; }

private:
    ITBPageItemData::eErrorFlag fError = ITBPageItemData::kPageItemErrorNone;
    bool16 fDataSet = kFalse;
};
