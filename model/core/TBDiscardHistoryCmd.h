#pragma once
// Discards the undo history of the document its item list belongs to. Processed after
// work whose steps must not be undone one by one. Never fails.

#include "commands/Command.h"

class TBDiscardHistoryCmd : public Command {
public:
    explicit TBDiscardHistoryCmd(IPMUnknown* boss);
    ~TBDiscardHistoryCmd() override;

protected:
    void Do() override;
};
