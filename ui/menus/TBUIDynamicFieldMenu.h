#pragma once
// The table fields submenu of each data source panel's popup, rebuilt each time it is about
// to show: one item per column of the panel's view, its ID following the column order and
// its place the columns' names in alphabetical order (from position 5); none past the range.

#include "actions/IDynamicMenu.h"
#include "objectmodel/CPMUnknown.h"

class TBUIDynamicFieldMenu : public CPMUnknown<IDynamicMenu> {
public:
    explicit TBUIDynamicFieldMenu(IPMUnknown* boss) : CPMUnknown<IDynamicMenu>(boss) {}

    void RebuildMenu(ActionID action, IPMUnknown* widget) override;
};
