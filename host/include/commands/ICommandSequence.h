#pragma once
// An open command sequence: every command processed while it is open joins one step, and
// the outermost sequence forms one named undo step. The processor owns the object; it is
// valid from CmdUtils::BeginCommandSequence until the sequence ends or is aborted.

#include "base/PMString.h"

class ICommandSequence {
public:
    // The name of the undo step (a string key is translated when shown). Without one the
    // step takes the name of the first named command processed in it.
    virtual void SetName(const PMString& name) = 0;
    virtual PMString GetName() const = 0;

protected:
    virtual ~ICommandSequence() = default;
};
