#pragma once
// The data of a script's PROGRESSBAR: the host's task bar once the script showed one, and
// whether the user cancelled it. A cancellation is kept for good: from then on the bar no
// longer advances and every step reports it.

#include "base/BaseTypes.h"
#include "base/PMString.h"

#include <memory>
#include <string>

class TaskProgressBar;

class TBLUAPROGRESSBAR {
public:
    TBLUAPROGRESSBAR();
    ~TBLUAPROGRESSBAR();
    TBLUAPROGRESSBAR(const TBLUAPROGRESSBAR&) = delete;
    TBLUAPROGRESSBAR& operator=(const TBLUAPROGRESSBAR&) = delete;

    void Set(const std::string& name) { fName = name; }
    const std::string& GetName() const { return fName; }

    // A new bar of `steps` steps in place of the one shown before; the cancellation stays.
    void Show(const PMString& title, int32 steps, bool16 cancellable);
    // One step under `message` while a bar shows and nobody cancelled; the cancellation.
    bool16 Update(const PMString& message);
    bool16 IsCancelled() const { return fCancelled; }
    bool16 IsShown() const { return fBar != nullptr; }

private:
    std::unique_ptr<TaskProgressBar> fBar;
    std::string fName;
    bool16 fCancelled = kFalse;
};
