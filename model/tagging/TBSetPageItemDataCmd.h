#pragma once
// Tags, retags or clears the one page item of its item list with the command's
// ITBSetPageItemDataCmdData (and the error flag of its ITBSetPageItemErrorCmdData when that
// was set). The placed count moves from the field the item showed to the field it shows
// now, unless the data says not to; only field tags (type 1) are counted. Undo and redo
// restore the tag from the journal and the counts through the placed-count commands.

#include "commands/Command.h"

class TBSetPageItemDataCmd : public Command {
public:
    explicit TBSetPageItemDataCmd(IPMUnknown* boss);
    bool16 LowMemIsOK() const override { return kTrue; }

protected:
    void Do() override;
    void DoNotify() override;
};
