#pragma once
// Answers the deletion of whole stories of the front document: the project manager lowers
// the placed counts of the fields marked in them, unless the text command hooks are
// suspended (the plug-in itself is rebuilding content).

#include "session/CResponder.h"

class TBDeleteStoryResponder : public CResponder {
public:
    explicit TBDeleteStoryResponder(IPMUnknown* boss) : CResponder(boss) {}

    void Respond(ISignalMgr* signalManager) override;
};
