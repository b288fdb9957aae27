#pragma once
// A host command sequence for the length of a scope: the commands processed inside form
// one undo step, or none at all when the work failed. The scope ends the sequence when the
// state is 0 at its end and aborts it (the host rolls the commands back) otherwise.
//
// Two ways of use: start with 0 and SetState the work's error code when it is done; or
// start with 1 and SetState(0) only where the work has succeeded. Either way, a scope left
// by an exception aborts: half-done work is never kept.

#include "base/BaseTypes.h"

class IAbortableCmdSeq;
class PMString;

class TBAbortableCmdSequenceContext {
public:
    explicit TBAbortableCmdSequenceContext(int32 state);
    ~TBAbortableCmdSequenceContext();
    TBAbortableCmdSequenceContext(const TBAbortableCmdSequenceContext&) = delete;
    TBAbortableCmdSequenceContext& operator=(const TBAbortableCmdSequenceContext&) = delete;

    // The name of the undo step (usually a string key); nothing without a sequence.
    void SetName(const PMString& name);
    void SetState(int32 state) { fState = state; }
    int32 State() const { return fState; }

private:
    int32 fState;
    IAbortableCmdSeq* fSequence;
    int fUncaughtOnEntry;
};
