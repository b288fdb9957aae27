#pragma once
// The scan assets and delete assets entries of each data source panel's popup, on the main
// action component's boss: put back on every rebuild while the setting
// "GeometryMenuOptions" is on (or cannot be read), taken out while it is off.

#include "actions/IDynamicMenu.h"
#include "objectmodel/CPMUnknown.h"

class TBUIDynamicMenu : public CPMUnknown<IDynamicMenu> {
public:
    explicit TBUIDynamicMenu(IPMUnknown* boss) : CPMUnknown<IDynamicMenu>(boss) {}

    void RebuildMenu(ActionID action, IPMUnknown* widget) override;

    // Whether the setting shows the entries: true unless it is stored and off.
    static bool ShowsAssetEntries();
};
