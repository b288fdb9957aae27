#pragma once
// Makes the view follow its project's field definitions (columns, grouping, sort) and
// starts its panel again over them.

#include "commands/Command.h"

class TBDSVAdoptFieldDefinitionsCmd : public Command {
public:
    explicit TBDSVAdoptFieldDefinitionsCmd(IPMUnknown* boss);

protected:
    void Do() override;
};
