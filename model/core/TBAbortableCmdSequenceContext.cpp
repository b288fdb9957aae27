#include "TBAbortableCmdSequenceContext.h"

#include "base/PMString.h"
#include "commands/CmdUtils.h"
#include "commands/IAbortableCmdSeq.h"

#include <exception>

TBAbortableCmdSequenceContext::TBAbortableCmdSequenceContext(int32 state)
    : fState(state), fSequence(CmdUtils::BeginAbortableCmdSeq()), fUncaughtOnEntry(std::uncaught_exceptions())
{
}

TBAbortableCmdSequenceContext::~TBAbortableCmdSequenceContext()
{
    if (!fSequence) return;
    // Leaving by an exception means the work did not finish, whatever the state says.
    const bool unwinding = std::uncaught_exceptions() > fUncaughtOnEntry;
    try {
        if (fState != kSuccess || unwinding)
            CmdUtils::AbortCommandSequence(fSequence);
        else
            CmdUtils::EndCommandSequence(fSequence);
    } catch (...) {
        // A destructor lets nothing escape.
    }
}

void TBAbortableCmdSequenceContext::SetName(const PMString& name)
{
    if (fSequence) fSequence->SetName(name);
}
