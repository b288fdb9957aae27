#pragma once
// The table format submenu of each data source panel's popup, rebuilt each time it is about
// to show: one item per field of the panel's data source with its kind of content in
// brackets, its ID following the field order and its place the names in alphabetical order
// (5.000, 5.001, ...); none past the range.

#include "actions/IDynamicMenu.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"

class ITBFieldDefinition;

class TBUIDynamicFormatMenu : public CPMUnknown<IDynamicMenu> {
public:
    explicit TBUIDynamicFormatMenu(IPMUnknown* boss) : CPMUnknown<IDynamicMenu>(boss) {}

    void RebuildMenu(ActionID action, IPMUnknown* widget) override;

    // "name (kind)", translated, not to be translated again: numeric and hyperlink fields by
    // their kind, every other one as alphanumeric.
    static PMString ItemText(const ITBFieldDefinition* definition);
};
