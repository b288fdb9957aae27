#pragma once
// What data source panels share: pointing the suppressed-UI boss at the suppressed-UI file
// that applies and reading it again, and the widget search of ITBUIPanelUtilities.

#include "ITBUIPanelUtilities.h"
#include "base/BaseTypes.h"
#include "objectmodel/CPMUnknown.h"

class ITBProject;

namespace TBUIPanelUtilities {

// The workspace's suppressed-UI file read again; `project` is the panel's (a data source
// cannot name a file of its own yet). 0, or 2 when the boss or one of its interfaces is
// missing.
ErrorCode ReloadSuppressedUI(ITBProject* project);

}  // namespace TBUIPanelUtilities

class TBUIPanelUtilitiesImpl : public CPMUnknown<ITBUIPanelUtilities> {
public:
    explicit TBUIPanelUtilitiesImpl(IPMUnknown* boss) : CPMUnknown<ITBUIPanelUtilities>(boss) {}

    IControlView* FindWidgetWithInterface(IControlView* panel, const PMIID& iid) const override;
};
