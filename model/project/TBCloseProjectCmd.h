#pragma once
// Closes the project its item list names: the project object leaves the workspace; its
// folder on disk is not touched. Closing the data source views that show a project is not
// built yet, so a project a view still shows is refused (kFailure) rather than left behind
// its views.

#include "commands/Command.h"

class TBCloseProjectCmd : public Command {
public:
    explicit TBCloseProjectCmd(IPMUnknown* boss);

protected:
    void Do() override;
};
