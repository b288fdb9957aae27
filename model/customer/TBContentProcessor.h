#pragma once
// The content processor of the file spider's boss (see ITBContentProcessor).

#include "ITBContentProcessor.h"
#include "objectmodel/CPMUnknown.h"

class TBContentProcessor : public CPMUnknown<ITBContentProcessor> {
public:
    explicit TBContentProcessor(IPMUnknown* boss);

    void SetPageRange(int32 first, int32 last) override;
    void SetPartialNameMatch(int16 partial) override;
    void ProcessTaggedFrames(const K2Vector<IDFile>& files) override;
    void Process_Wexmoor(const PMString& folderPath) override;

private:
    int32 fPageFirst = -1;
    int32 fPageLast = -1;
    int16 fPartialNameMatch = 0;
};
