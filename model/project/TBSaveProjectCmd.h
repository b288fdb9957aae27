#pragma once
// Names the new project of its item list (string data: the name), makes its folder and reads
// its data source; built as the create-storage command it neither reads the source nor
// asks for key fields. Observers of the workspace hear of it.

#include "commands/Command.h"

class TBSaveProjectCmd : public Command {
public:
    explicit TBSaveProjectCmd(IPMUnknown* boss);

protected:
    void Do() override;
    void DoNotify() override;
};
