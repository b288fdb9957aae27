#pragma once
// The Adopt Fields submenu of a data source panel's popup, rebuilt each time it is about to
// show: one entry per file of the "Adopt Fields" folder of the data source's "Scripts" folder,
// nine at most, after a separator. Each entry is named after its script, so that the entry
// chosen runs the script the user saw even when the folder changed since.

#include "actions/IDynamicMenu.h"
#include "objectmodel/CPMUnknown.h"

class TBUIAdoptFieldDynamicMenu : public CPMUnknown<IDynamicMenu> {
public:
    static constexpr uint32 kSeparatorAction = 0x146c75;
    static constexpr uint32 kFirstScriptAction = 0x146c76;
    static constexpr uint32 kLastScriptAction = 0x146c7e;

    explicit TBUIAdoptFieldDynamicMenu(IPMUnknown* boss) : CPMUnknown<IDynamicMenu>(boss) {}

    void RebuildMenu(ActionID action, IPMUnknown* widget) override;
};
