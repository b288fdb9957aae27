#include "TBIdleProcessList.h"

#include "ITBIdleProcess.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBIdleProcessList, kTBIdleProcessListImpl)

TBIdleProcessList::TBIdleProcessList(IPMUnknown* boss) : CPMUnknown<ITBIdleProcessList>(boss) {}

TBIdleProcessList::~TBIdleProcessList()
{
    for (ITBIdleProcess* process : fProcesses) delete process;
}

void TBIdleProcessList::Push(ITBIdleProcess* process)
{
    if (process) fProcesses.push_back(process);
}

ITBIdleProcess* TBIdleProcessList::Pop()
{
    if (fProcesses.empty()) return nullptr;
    ITBIdleProcess* first = fProcesses.front();
    fProcesses.erase(fProcesses.begin());
    return first;
}

int32 TBIdleProcessList::Length() const
{
    return fProcesses.Length();
}
