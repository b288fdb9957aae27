#pragma once
// The mouse on the default data provider preferences table: the expand icon of a scope
// opens and closes it (with Option, every scope), a click selects one row and is told to
// the dialog, the wheel scrolls, the right button opens the context menu.

#include "ui/CEventHandler.h"

class ITBTableController;
class ITBUITableController;

class TBUIPrefsDefaultDataProviderTableEventHandler : public CEventHandler {
public:
    explicit TBUIPrefsDefaultDataProviderTableEventHandler(IPMUnknown* boss) : CEventHandler(boss) {}

    bool16 LButtonDn(IEvent* event) override;
    bool16 ButtonDblClk(IEvent* event) override;
    bool16 RButtonDn(IEvent* event) override;
    bool16 MouseWheel(IEvent* event) override;

    // Opens or closes the scope row at `index`, inserting or removing the rows below it;
    // `redraw` (when given) is redrawn in between.
    static void ToggleScopeRow(ITBTableController* model, int32 index, ITBUITableController* redraw = nullptr);

private:
    void HandleClick(IEvent* event, bool16 doubleClick);
    void SetAllScopesExpanded(ITBTableController* model, bool16 expanded);
};
