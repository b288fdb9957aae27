#pragma once
// Which widget resource a data source view's panel is made from, and the view's open panel;
// on the view's boss.

#include "TBUIID.h"
#include "objectmodel/IPMUnknown.h"

class IControlView;
struct RsrcSpec;

class ITBUIDSVResourceDefs : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIDSVRESOURCEDEFS;

    // The panel's resource: 'VIEW' 700 of the user-interface plug-in, the current locale.
    virtual void GetPanelResource(RsrcSpec& resource) const = 0;
    // The panel registered under an action of the panels' range named exactly as the view
    // (borrowed), or nil.
    virtual IControlView* FindPanelView() const = 0;
};
