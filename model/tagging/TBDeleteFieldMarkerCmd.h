#pragma once
// Deletes the text of one story's range (a field-marker character, as the text utilities
// use it) with the text command hooks suspended, so that the deletion neither counts nor
// widens to the field. Item list: the story; IRangeData: the start and the end.

#include "commands/Command.h"

class TBDeleteFieldMarkerCmd : public Command {
public:
    explicit TBDeleteFieldMarkerCmd(IPMUnknown* boss);

protected:
    PMString CreateName() override;
    void Do() override;
};
