#pragma once
// Moves the tag of the one page item of its item list to the data source named by the
// command's IStringData. A field tag (type 1) takes its placed count along: one placement
// less in the old data source's field, one more in the new one's. Undo needs no code of its
// own: the journal gives the old name back and the nested placed-count commands' cookie
// moves the count back.

#include "commands/Command.h"

class TBSetPageItemProjectNameCmd : public Command {
public:
    explicit TBSetPageItemProjectNameCmd(IPMUnknown* boss);
    bool16 LowMemIsOK() const override { return kTrue; }

protected:
    void Do() override;
};
