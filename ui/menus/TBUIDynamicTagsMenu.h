#pragma once
// The field specifier submenu of each data source panel's popup, rebuilt each time it is
// about to show: one item per field of the panel's view, its ID following the view's field
// order and its place the fields' names in alphabetical order; no item past the range's end.

#include "actions/IDynamicMenu.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"

class TBUIDynamicTagsMenu : public CPMUnknown<IDynamicMenu> {
public:
    explicit TBUIDynamicTagsMenu(IPMUnknown* boss) : CPMUnknown<IDynamicMenu>(boss) {}

    void RebuildMenu(ActionID action, IPMUnknown* widget) override;

    // The item text for the field `name`: a text specifier's or, with `picture`, a picture
    // specifier's; not to be translated again.
    static PMString ItemText(const PMString& name, bool picture);
};
