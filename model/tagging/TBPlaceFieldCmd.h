#pragma once
// Places one field of one record at a text position as tagged content and counts the
// placement. The host's undo takes the text back; the increment command's changes follow
// undo and redo through the placed-count cookie, so the command has no undo of its own.

#include "commands/Command.h"

class TBPlaceFieldCmd : public Command {
public:
    explicit TBPlaceFieldCmd(IPMUnknown* boss);
    bool16 LowMemIsOK() const override { return kTrue; }

protected:
    void Do() override;
    void DoNotify() override;
};
