#pragma once
// The versions set-up dialog's field menu, rebuilt before it shows: the names of the fields
// of the data source the front document's versions are linked to, sorted. The range of its
// items is shared with the panels' field menu, so it is cleared first; past 511 names the last
// item says how many more there are.

#include "actions/IDynamicMenu.h"
#include "objectmodel/CPMUnknown.h"

class TBUIVersionsPrefsDynamicFieldMenu : public CPMUnknown<IDynamicMenu> {
public:
    static constexpr uint32 kFirstAction = 0xc4300;
    static constexpr uint32 kLastAction = 0xc44ff;

    explicit TBUIVersionsPrefsDynamicFieldMenu(IPMUnknown* boss) : CPMUnknown<IDynamicMenu>(boss) {}

    // `widget` is the edit box the menu was shown for.
    void RebuildMenu(ActionID dynamicAction, IPMUnknown* widget) override;

    // Whether the versions' data source has more field names than the menu has items.
    static bool HasMoreFields(IPMUnknown* menuUtilsOwner);
};
