#pragma once
// The XSL snippet menu of the template box, made again each time it shows from the fixed
// snippet table; the snippets themselves, by name, for the action component.

#include "actions/IDynamicMenu.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"

class TBUIFunctionDynamicMenu : public CPMUnknown<IDynamicMenu> {
public:
    explicit TBUIFunctionDynamicMenu(IPMUnknown* boss) : CPMUnknown<IDynamicMenu>(boss) {}

    void RebuildMenu(ActionID dynamicAction, IPMUnknown* widget) override;

    // The text the item `name` inserts; empty for a name the table lacks.
    static PMString SnippetFor(const PMString& name);
};
