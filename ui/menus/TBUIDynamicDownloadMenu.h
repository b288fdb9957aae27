#pragma once
// The images submenu of each data source panel's popup, rebuilt each time the popup is about
// to show: present only while the panel's data source has a field whose images come from
// URLs, with the downloads, the deletion of unused images and the three image settings.

#include "actions/IDynamicMenu.h"
#include "objectmodel/CPMUnknown.h"

class TBUIDynamicDownloadMenu : public CPMUnknown<IDynamicMenu> {
public:
    explicit TBUIDynamicDownloadMenu(IPMUnknown* boss) : CPMUnknown<IDynamicMenu>(boss) {}

    void RebuildMenu(ActionID action, IPMUnknown* widget) override;
};
