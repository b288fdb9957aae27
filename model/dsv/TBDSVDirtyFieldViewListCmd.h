#pragma once
// Replaces the view's columns with the ones it carries (a copy of the view's own when its
// builder got none, which marks the columns changed without changing them).

#include "commands/Command.h"

class TBDSVDirtyFieldViewListCmd : public Command {
public:
    explicit TBDSVDirtyFieldViewListCmd(IPMUnknown* boss);

protected:
    void Do() override;
};
