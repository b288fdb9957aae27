#pragma once
// The table cell pickup dialog's script buttons: choose a Lua file, or clear it.

#include "ui/CDialogObserver.h"

#include "base/IDFile.h"

class TBUITableCellPickupDialogObserver : public CDialogObserver {
public:
    explicit TBUITableCellPickupDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

    void ChooseScriptFile();
    void ClearScriptFile();
    // False when the user cancelled.
    bool16 AskForScriptFile(IDFile& file) const;

private:
    IDFile fScriptFile;
};
