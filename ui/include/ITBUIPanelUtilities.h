#pragma once
// What the data source panel offers the widgets inside it, on the utility boss: the search
// for a widget of a panel by an interface it offers.

#include "TBUIID.h"
#include "objectmodel/IPMUnknown.h"

class IControlView;

class ITBUIPanelUtilities : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIPANELUTILITIES;

    // The first widget inside `panel`, searched depth first through the nested panels, that
    // offers `iid` (borrowed); nil when none does or without a panel. The panel itself is
    // not a candidate.
    virtual IControlView* FindWidgetWithInterface(IControlView* panel, const PMIID& iid) const = 0;
};
