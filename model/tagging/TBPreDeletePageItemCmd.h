#pragma once
// Prepares page items for a deletion that asks nobody (a layer's, or the plain page-item
// delete): every item of the list and every page item inside it gets its clean-up run first,
// so that the placed counts of the fields their tags name go down in the same undo step.
// Items without a clean-up, or whose tag names nothing, are passed over.

#include "commands/Command.h"

class TBPreDeletePageItemCmd : public Command {
public:
    explicit TBPreDeletePageItemCmd(IPMUnknown* boss);

protected:
    void Do() override;
    PMString CreateName() override;
};
