#pragma once
// Base of idle tasks: installs and uninstalls itself with the session's idle-task
// manager and answers its name. Subclasses write RunTask.

#include "objectmodel/CPMUnknown.h"
#include "session/IIdleTask.h"

class CIdleTask : public CPMUnknown<IIdleTask> {
public:
    CIdleTask(IPMUnknown* boss, const char* name);

    // Nothing happens when there is no session or it has no idle-task manager.
    void InstallTask(uint32 delay) override;
    void UninstallTask() override;
    const char* TaskName() override { return fName; }

private:
    const char* fName;
};
