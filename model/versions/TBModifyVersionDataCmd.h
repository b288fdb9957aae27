#pragma once
// The one undoable change of a document's version data: copies what its kind names from the
// version data it carries into the document's (the first item of its list), then tells the
// document's observers on IID_ITBVERSIONDATA, with itself as the changer so that they can
// read the kind.

#include "commands/Command.h"

class TBModifyVersionDataCmd : public Command {
public:
    explicit TBModifyVersionDataCmd(IPMUnknown* boss);

protected:
    void Do() override;
    void DoNotify() override;
    PMString CreateName() override;
};
