#pragma once
// ITBIdleProcessList on the generic idler's boss: the queued idle processes in the order
// they run.

#include "ITBIdleProcessList.h"
#include "base/K2Vector.h"
#include "objectmodel/CPMUnknown.h"

class TBIdleProcessList : public CPMUnknown<ITBIdleProcessList> {
public:
    explicit TBIdleProcessList(IPMUnknown* boss);
    // Processes still queued never run: the queue goes with the idler at shut-down.
    ~TBIdleProcessList() override;

    void Push(ITBIdleProcess* process) override;
    ITBIdleProcess* Pop() override;
    int32 Length() const override;

private:
    K2Vector<ITBIdleProcess*> fProcesses;
};
