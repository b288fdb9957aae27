#pragma once
// The field-marker display option of a document's workspace, and the option a
// set-tags-viewing command carries. Stream: int16 version 1, int32 option.

#include "ITBDisplayTagsData.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBDisplayTagsData : public CPMUnknown<ITBDisplayTagsData> {
public:
    explicit TBDisplayTagsData(IPMUnknown* boss) : CPMUnknown<ITBDisplayTagsData>(boss) {}

    eDisplayOptions Get() const override { return fOption; }
    void Set(eDisplayOptions option) override;

    void ReadWrite(IPMStream* stream, ImplementationID implementation);

private:
    eDisplayOptions fOption = kMarkersShown;
};
