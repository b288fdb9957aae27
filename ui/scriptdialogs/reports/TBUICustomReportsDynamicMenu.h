#pragma once
// The Reports submenu of a data source panel's popup, rebuilt each time it is about to show:
// a separator and one item per report script stored with the panel's project, in name order,
// at most nine. Each item keeps the file it was built for, so that a folder changed after the
// menu showed never runs another report under its name.

#include "actions/IDynamicMenu.h"
#include "base/IDFile.h"
#include "objectmodel/CPMUnknown.h"

class TBUICustomReportsDynamicMenu : public CPMUnknown<IDynamicMenu> {
public:
    explicit TBUICustomReportsDynamicMenu(IPMUnknown* boss) : CPMUnknown<IDynamicMenu>(boss) {}

    void RebuildMenu(ActionID dynamicAction, IPMUnknown* widget) override;

    // The report file the item `action` was last built for; false when no item of the last
    // build has that action.
    static bool GetBuiltReportFile(ActionID action, IDFile& file);
};
