#pragma once
// Makes the dialog of its class: a service provider of kSelectableDialogService found by
// class, which also orders the panels of the selectable dialog it makes.

#include "base/K2Vector.h"
#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IDialog;

class IDialogCreator : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDIALOGCREATOR;

    // The new dialog (belonging to the dialog manager), or null.
    virtual IDialog* CreateDialog() = 0;
    virtual RsrcID GetOrderedPanelsRsrcID() const = 0;
    // Replaces `classes` by the panel creator classes in the order the panels are shown.
    virtual void GetOrderedPanelIDs(K2Vector<ClassID>& classes) const = 0;
};
