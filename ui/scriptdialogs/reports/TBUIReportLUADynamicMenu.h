#pragma once
// The snippet menu of the report editor, made again each time it shows: one item per built-in
// example script, in the table's order; the scripts themselves, by name, for the menu's
// action component.

#include "actions/IDynamicMenu.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"

class TBUIReportLUADynamicMenu : public CPMUnknown<IDynamicMenu> {
public:
    explicit TBUIReportLUADynamicMenu(IPMUnknown* boss) : CPMUnknown<IDynamicMenu>(boss) {}

    void RebuildMenu(ActionID dynamicAction, IPMUnknown* widget) override;

    // The Lua source of the first snippet named `name`; empty for a name the table lacks.
    static PMString SnippetFor(const PMString& name);
    static int32 GetSnippetCount();
    static PMString GetSnippetName(int32 index);
};
