#pragma once
// Repairs the field markers of a story range: markers without a partner and markers nested
// inside a complete field are deleted, marker attributes on other characters cleared. The
// item list holds the story; the range data [start, end) the range, which grows to the end
// marker of a field it cuts. The story's final paragraph mark is never part of it.

#include "commands/Command.h"

class TBCleanupStoryCmd : public Command {
public:
    explicit TBCleanupStoryCmd(IPMUnknown* boss);

protected:
    PMString CreateName() override;
    void Do() override;
    void DoNotify() override {}
};
