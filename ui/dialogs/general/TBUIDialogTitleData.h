#pragma once
// The dialog title data (see ITBUIDialogTitleData): the title alone is streamed.

#include "ITBUIDialogTitleData.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBUIDialogTitleData : public CPMUnknown<ITBUIDialogTitleData> {
public:
    explicit TBUIDialogTitleData(IPMUnknown* boss) : CPMUnknown<ITBUIDialogTitleData>(boss) {}

    void SetTitle(const PMString& title) override;
    const PMString& GetTitle() const override { return fTitle; }
    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    PMString fTitle;
};
