#pragma once
// Base of responders: ignores every signal until a subclass says otherwise.

#include "objectmodel/CPMUnknown.h"
#include "session/IResponder.h"

class CResponder : public CPMUnknown<IResponder> {
public:
    explicit CResponder(IPMUnknown* boss) : CPMUnknown<IResponder>(boss) {}
    void Respond(ISignalMgr*) override {}
};
