#pragma once
// The queue of idle processes, first in first out, on the generic idler's boss. The
// queue owns what it holds: Pop hands ownership back to the caller.

#include "TBID.h"
#include "objectmodel/IPMUnknown.h"

class ITBIdleProcess;

class ITBIdleProcessList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBIDLEPROCESSLIST;

    virtual void Push(ITBIdleProcess* process) = 0;
    // The first process, removed from the queue, or null when the queue is empty.
    virtual ITBIdleProcess* Pop() = 0;
    virtual int32 Length() const = 0;
};
