/*
 * Runs a progress bar that counts tasks from 0 to taskCount. Both ways to advance move first, then
 * record, then check for a scripted cancel, which therefore sees the new position.
 */
#include "user/TaskProgressBar.h"

TaskProgressBar::TaskProgressBar(const PMString& title, int32 taskCount, bool16 barOnly, bool16 cancellable,
                                 const ProgressBarControlData*, int32)
    : BaseProgressBar(Style::kTask, title, 0, taskCount, barOnly, cancellable)
{
}

void TaskProgressBar::DoTask(const PMString& taskText, int32 tasks)
{
    ShowTaskText(taskText);
    Move(GetPosition() + tasks);
    RecordStep("task", GetTaskText());
    CheckScriptedCancel();
}

void TaskProgressBar::NextTask()
{
    Move(GetPosition() + 1);
    RecordStep("task", GetTaskText());
    CheckScriptedCancel();
}
