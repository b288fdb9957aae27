#include "TBGenericIdler.h"

#include "ITBDebugUtils.h"
#include "ITBIdleProcess.h"
#include "ITBIdleProcessList.h"
#include "TBError.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <exception>

REGISTER_IMPLEMENTATION(TBGenericIdler, kTBGenericIdlerImpl)

namespace {

void LogFailedProcess(const char* what)
{
    Utils<ITBDebugUtils> log;
    if (!log || !log->IsLogging()) return;
    log->SuperLog(ITBDebugUtils::kLogError, "Idle process failed and was dropped: %s\n", what);
}

}  // namespace

TBGenericIdler::TBGenericIdler(IPMUnknown* boss)
    : CIdleTask(boss, "TBGenericIdler: generic idler, calls idlers which are waiting in the ITBIdleProcessList")
{
}

uint32 TBGenericIdler::RunTask(uint32, IdleTimer*)
{
    // Held across the run: a process may uninstall the idle tasks while it runs.
    InterfacePtr<ITBIdleProcessList> queue(this, IID_ITBIDLEPROCESSLIST);
    if (!queue) return kIdleTaskDontRunAgain;
    ITBIdleProcess* process = queue->Pop();
    if (!process) return kIdleTaskDontRunAgain;
    if (RunProcess(process)) {
        delete process;
    } else {
        queue->Push(process);
    }
    return kIdleTaskRunAtNextIdle;
}

bool16 TBGenericIdler::RunProcess(ITBIdleProcess* process)
{
    try {
        return process->Process();
    } catch (const TBError& error) {
        LogFailedProcess(error.GetErrorText().GetUTF8String().c_str());
    } catch (const std::exception& error) {
        LogFailedProcess(error.what());
    } catch (...) {
        LogFailedProcess("unknown exception");
    }
    return kTrue;
}
