#pragma once
// ITBUIDSVViewOptions on a data source view's boss, stored with the view.

#include "ITBUIDSVViewOptions.h"
#include "objectmodel/CPMUnknown.h"

class IPMStream;

class TBUIDSVViewOptions : public CPMUnknown<ITBUIDSVViewOptions> {
public:
    explicit TBUIDSVViewOptions(IPMUnknown* boss) : CPMUnknown<ITBUIDSVViewOptions>(boss) {}

    void SetShowPlacedCount(bool16 show) override;
    bool16 GetShowPlacedCount() const override { return fShowPlacedCount; }

    void ReadWrite(IPMStream* stream, ImplementationID impl);

private:
    bool16 fShowPlacedCount = kFalse;
};
