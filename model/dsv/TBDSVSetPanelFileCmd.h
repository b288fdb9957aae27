#pragma once
// Makes the file it carries the one the view it names was saved to.

#include "commands/Command.h"

class TBDSVSetPanelFileCmd : public Command {
public:
    explicit TBDSVSetPanelFileCmd(IPMUnknown* boss);

protected:
    void Do() override;
};
