#pragma once
// The presets submenu of each data source panel's popup, rebuilt each time it is about to
// show: one item per preset of the panel's data source, in the order the data source lists
// them, after the fixed preset commands; no item past the range's end.

#include "actions/IDynamicMenu.h"
#include "objectmodel/CPMUnknown.h"

class TBUIDynamicPresetsMenu : public CPMUnknown<IDynamicMenu> {
public:
    explicit TBUIDynamicPresetsMenu(IPMUnknown* boss) : CPMUnknown<IDynamicMenu>(boss) {}

    void RebuildMenu(ActionID action, IPMUnknown* widget) override;
};
