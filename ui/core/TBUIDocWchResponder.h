#pragma once
// Starts the user interface's observer of a document when the document is made or opened
// and stops it before the document closes.

#include "session/CResponder.h"

class TBUIDocWchResponder : public CResponder {
public:
    explicit TBUIDocWchResponder(IPMUnknown* boss) : CResponder(boss) {}

    void Respond(ISignalMgr* signalManager) override;
};
