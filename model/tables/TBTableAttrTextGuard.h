#pragma once
// The table attributes' text command guard suspended and resumed for the subsystems below
// the tables (ITBTableAttrTextGuard): the pre-process's own counter, raised and lowered.

#include "ITBTableAttrTextGuard.h"
#include "objectmodel/CPMUnknown.h"

class TBTableAttrTextGuard : public CPMUnknown<ITBTableAttrTextGuard> {
public:
    explicit TBTableAttrTextGuard(IPMUnknown* boss) : CPMUnknown<ITBTableAttrTextGuard>(boss) {}

    void Suspend() const override;
    void Resume() const override;
};
