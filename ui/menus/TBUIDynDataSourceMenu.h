#pragma once
// The submenu of File > New for new data sources, rebuilt each time it is about to show: one
// item per data provider kind and template (names sorted ignoring case), the package import
// (and the enterprise providers' manager when that module is installed), then every data
// source of the workspace in submenus of its folders, or the item that sends the user to the
// preferences when the workspace cannot be listed. Every item takes the next ID of the
// range, and none past its end.

#include "actions/IDynamicMenu.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"

class TBUIDynDataSourceMenu : public CPMUnknown<IDynamicMenu> {
public:
    explicit TBUIDynDataSourceMenu(IPMUnknown* boss) : CPMUnknown<IDynamicMenu>(boss) {}

    void RebuildMenu(ActionID action, IPMUnknown* widget) override;

    // The text of the "new" item of the provider kind or template `name`, not to be
    // translated again: the action component compares a chosen item's name with it.
    static PMString NewItemText(const PMString& name);
};
