#pragma once
// A bar over a number of tasks: each DoTask announces the next task and moves the bar on,
// so the position is the number of tasks begun.

#include "user/BaseProgressBar.h"

class TaskProgressBar : public BaseProgressBar {
public:
    TaskProgressBar(const PMString& title, int32 taskCount, bool16 barOnly = kFalse, bool16 cancellable = kFalse,
                    const ProgressBarControlData* controlData = nullptr, int32 flags = 0);

    // Begins the next `tasks` tasks under `taskText`; past the last task the bar stays full.
    void DoTask(const PMString& taskText, int32 tasks = 1);
    // Begins the next task under the current task text.
    void NextTask();
    int32 GetTaskCount() const { return GetMaximum(); }
};
