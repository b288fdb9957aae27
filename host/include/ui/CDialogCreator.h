#pragma once
// Base of dialog creators: no dialog of its own, no ordered panels.

#include "objectmodel/CPMUnknown.h"
#include "ui/IDialogCreator.h"

class CDialogCreator : public CPMUnknown<IDialogCreator> {
public:
    explicit CDialogCreator(IPMUnknown* boss) : CPMUnknown<IDialogCreator>(boss) {}

    IDialog* CreateDialog() override { return nullptr; }
    RsrcID GetOrderedPanelsRsrcID() const override { return RsrcID(); }
    void GetOrderedPanelIDs(K2Vector<ClassID>& classes) const override { classes.clear(); }
};
