#pragma once
// The field insertion menu, made again each time it shows: inside the field options dialog
// each field name of the edited field's data source once, sorted; elsewhere the commands of
// the field command language. At most 256 entries.

#include "actions/IDynamicMenu.h"
#include "objectmodel/CPMUnknown.h"

class TBUICustomFieldFieldWidgetDynamicMenu : public CPMUnknown<IDynamicMenu> {
public:
    explicit TBUICustomFieldFieldWidgetDynamicMenu(IPMUnknown* boss) : CPMUnknown<IDynamicMenu>(boss) {}

    // `widget` is the edit box the menu was shown for.
    void RebuildMenu(ActionID dynamicAction, IPMUnknown* widget) override;
};
