#pragma once
// The versions set-up dialog's widgets at work: the method and asset lists and the check
// boxes enable and lay out what they govern; the group buttons and a double click on the
// groups table edit the groups; the custom script button edits the script; export and
// import write and read a versions preferences file.

#include "ui/CDialogObserver.h"

class TBUIVersionsDialogObserver : public CDialogObserver {
public:
    explicit TBUIVersionsDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

private:
    void Attach(bool attach);
    void EditCustomScript();

    // The working copy of the custom script while its editor is open.
    PMString fScript;
};
