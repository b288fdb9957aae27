#pragma once
// Makes a new data source from a template through the workspace's project manager: the
// string data names the template, the flag says whether the specifier and project name of
// the two further string data are taken as given. The item list then holds the new,
// opened project; on failure it keeps the workspace.

#include "commands/Command.h"

class TBNewProjectFromTemplateCmd : public Command {
public:
    explicit TBNewProjectFromTemplateCmd(IPMUnknown* boss);

protected:
    void Do() override;
    bool16 LowMemIsOK() const override { return kFalse; }
};
