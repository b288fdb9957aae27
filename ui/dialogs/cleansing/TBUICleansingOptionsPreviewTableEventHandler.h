#pragma once
// The mouse on the cleansing preview table: a press on an options row's triangle folds or
// unfolds that pair's results (with Option, every pair's), any press selects the pressed
// row, the wheel scrolls and the right button opens the context menu. It tells nobody:
// nothing in the dialog listens to the table.

#include "base/BaseTypes.h"
#include "ui/CEventHandler.h"

class ITBTableController;
class ITBUITableController;

class TBUICleansingOptionsPreviewTableEventHandler : public CEventHandler {
public:
    explicit TBUICleansingOptionsPreviewTableEventHandler(IPMUnknown* boss) : CEventHandler(boss) {}

    bool16 LButtonDn(IEvent* event) override;
    bool16 ButtonDblClk(IEvent* event) override;
    bool16 RButtonDn(IEvent* event) override;
    bool16 MouseWheel(IEvent* event) override;

    void HandleClick(IEvent* event);
    // Every pair folded (false) or unfolded (true).
    void ExpandCollapseAll(bool16 expanded);
    // Folds or unfolds the options row at `index`: its stored results leave the table or
    // come back as fresh copies behind it. `redraw`, when given, shows the row's new state
    // first.
    static void SetPairExpanded(ITBTableController* model, int32 index, bool16 expanded,
                                ITBUITableController* redraw = nullptr);
};
