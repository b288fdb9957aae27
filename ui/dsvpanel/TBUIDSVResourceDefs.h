#pragma once
// ITBUIDSVResourceDefs on a data source view's boss: no state of its own.

#include "ITBUIDSVResourceDefs.h"
#include "objectmodel/CPMUnknown.h"

class TBUIDSVResourceDefs : public CPMUnknown<ITBUIDSVResourceDefs> {
public:
    explicit TBUIDSVResourceDefs(IPMUnknown* boss) : CPMUnknown<ITBUIDSVResourceDefs>(boss) {}

    void GetPanelResource(RsrcSpec& resource) const override;
    IControlView* FindPanelView() const override;
};
