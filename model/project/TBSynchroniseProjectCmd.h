#pragma once
// Synchronises the project of its item list with its data source (the kind on IIntData, the
// report flag on IBoolData) and tells the project manager that the project changed, whether
// it succeeded or not; the outcome is the global error code.

#include "ITBProject.h"
#include "commands/Command.h"

class TBSynchroniseProjectCmd : public Command {
public:
    explicit TBSynchroniseProjectCmd(IPMUnknown* boss);

    // The project named by the first item (one reference), or nil.
    ITBProject* QueryProject() const;

protected:
    void Do() override;
    void DoNotify() override {}
    bool16 LowMemIsOK() const override { return kFalse; }
};
