#pragma once
// Makes one panel of a selectable dialog (a page of the Preferences dialog, a tab): a
// service provider of the dialog's panel service. CPanelCreator is the usual base.

#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IControlView;

class IPanelCreator : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPANELCREATOR;

    // The 'VIEW' resource of the panel, of the plug-in the creator belongs to.
    virtual RsrcID GetPanelRsrcID() const = 0;
    // A new panel (one reference), or null.
    virtual IControlView* CreatePanel() = 0;
};
