#pragma once
// Sets values under keys of the script labels of the tables in its item list, undoably. Its
// data: the pairs as one string list (key, value, key, value, ...). The label text is the
// value under the host's default key. Items without labels are passed over.

#include "commands/Command.h"

class TBSetTableScriptLabelCmd : public Command {
public:
    explicit TBSetTableScriptLabelCmd(IPMUnknown* boss);

protected:
    PMString CreateName() override;
    void Do() override;
    void DoNotify() override {}
};
