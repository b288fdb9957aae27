#pragma once
// Stores the view it points to on each page item it names, through the item's rule
// facade, and tells the document's workspace.

#include "commands/Command.h"

class TBSetDSVPIData : public Command {
public:
    explicit TBSetDSVPIData(IPMUnknown* boss);

protected:
    void Do() override;
    void DoNotify() override;
};
