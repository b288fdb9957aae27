#pragma once
// Shows or hides the field markers of the document named by its item list: sets the
// document workspace's ITBDisplayTagsData to the option of the command's own. The undo step
// is named after what it does (show or hide markers); undo and redo come from the journal.

#include "commands/Command.h"

class TBSetTagsViewingPrefsCmd : public Command {
public:
    explicit TBSetTagsViewingPrefsCmd(IPMUnknown* boss);
    bool16 LowMemIsOK() const override { return kTrue; }

    // The workspace of the document the item list names; the null reference otherwise.
    UIDRef GetTargetUIDRef() const override;
    void GetName(PMString& name) override;

protected:
    void Do() override;
    void DoNotify() override;
};
