#pragma once
// What one batch of Lua runs shares (see ITBLUAExecutionContext): the batch's project, not
// counted (the creator keeps it alive), and the flag it was made with. The shared state,
// compiled chunks and projects by name come with the Lua integration.

#include "ITBLUAExecutionContext.h"
#include "base/BaseTypes.h"

class ITBProject;

class TBLUAExecutionContext : public ITBLUAExecutionContext {
public:
    TBLUAExecutionContext() = default;
    TBLUAExecutionContext(ITBProject* project, int16 flag) : fProject(project), fFlag(flag) {}
    TBLUAExecutionContext(const TBLUAExecutionContext&) = delete;
    TBLUAExecutionContext& operator=(const TBLUAExecutionContext&) = delete;

    // Borrowed; may be nil.
    ITBProject* GetProject() const { return fProject; }
    int16 GetFlag() const { return fFlag; }

private:
    ITBProject* fProject = nullptr;
    int16 fFlag = 0;
};
