#pragma once
// Base of selectable dialogs' observers: the dialog's OK and Cancel, and the selection
// list (a list box, or a tree view of integer nodes), whose choice shows the chosen panel.

#include "ui/CDialogObserver.h"

class IControlView;

class CSelectableDialogObserver : public CDialogObserver {
public:
    explicit CSelectableDialogObserver(IPMUnknown* boss, PMIID attachIID = IID_IOBSERVER)
        : CDialogObserver(boss, attachIID)
    {
    }

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID message, ISubject* subject, PMIID protocol, void* changedBy) override;

protected:
    // The index of the panel chosen in the selection list: a tree view's first selected
    // node (0 when none is), a list box's selected entry.
    virtual int32 GetSelectedListIndex(IControlView* list) const;

private:
    PMIID GetSelectionListProtocol() const;
};
