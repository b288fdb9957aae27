#pragma once
// The idle task that tells the data source panels to refresh: however often it is
// scheduled before the next idle call, it runs once.

#include "session/CIdleTask.h"

class TBPanelUpdateIdler : public CIdleTask {
public:
    explicit TBPanelUpdateIdler(IPMUnknown* boss);

    // Announces the refresh on the workspace's subject and goes dormant.
    uint32 RunTask(uint32 appFlags, IdleTimer* timer) override;
    // Does nothing while the task is already waiting.
    void InstallTask(uint32 delay) override;
    void UninstallTask() override;

private:
    int16 fInstalled;
};
