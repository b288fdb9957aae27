#pragma once
// Copies the auto pickup settings it carries onto the first item of its list (the
// document). Undoable: the document's settings go back with undo.

#include "commands/Command.h"

class TBSetAutoPickupDataCmd : public Command {
public:
    explicit TBSetAutoPickupDataCmd(IPMUnknown* boss);

protected:
    void Do() override;
};
