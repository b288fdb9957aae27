#pragma once
// The field-marker display option a set-tags-viewing command carries.

#include "ITBDisplayTagsData.h"
#include "objectmodel/CPMUnknown.h"

class TBDisplayTagsData : public CPMUnknown<ITBDisplayTagsData> {
public:
    explicit TBDisplayTagsData(IPMUnknown* boss) : CPMUnknown<ITBDisplayTagsData>(boss) {}

    void Set(eDisplayOptions option) override { fOption = option; }
    eDisplayOptions Get() const override { return fOption; }

private:
    eDisplayOptions fOption = kMarkersShown;
};
