#pragma once
// The commands that tell where the tag being evaluated sits in its document: its page, its
// position on the page and on the spread, and which occurrence of its field it is in its story
// or its frame.

#include "TBCommandHandlers.h"

class TBTagPositionCommands {
public:
    TBTagPositionCommands() = delete;
    static void Register(TBCommandHandler* table);
};
