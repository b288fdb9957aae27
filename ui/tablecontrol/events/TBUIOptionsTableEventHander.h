#pragma once
// The event handlers of the option tables of dialogs: plain lists over a model table
// controller of their own, without the data source panel's mouse machinery. A click selects
// rows, the dialog is told of clicks in the header and in the rows through the table
// boss's subject (protocol 0x5351A), and the wheel scrolls the table's scroll bars.
//
// TBUIOptionsTableEventHander (the registered name keeps its spelling) selects one row per
// click; TBUIOptionsTableMultiSelectEventHandler selects several with Shift and Command, read
// from the keyboard when the click is handled.

#include "base/BaseTypes.h"
#include "ui/CEventHandler.h"

class ITBTableController;

class TBUIOptionsTableEventHander : public CEventHandler {
public:
    // The dialog's messages, with protocol 0x5351A and the handler as the changer.
    static constexpr uint32 kHeaderClickMessage = 0x8CCA3;
    static constexpr uint32 kHeaderDoubleClickMessage = 0x8CCA4;
    static constexpr uint32 kRowClickMessage = 0x8CC71;
    static constexpr uint32 kRowDoubleClickMessage = 0x8CC72;

    explicit TBUIOptionsTableEventHander(IPMUnknown* boss) : CEventHandler(boss) {}
    ~TBUIOptionsTableEventHander() override = default;

    bool16 LButtonDn(IEvent* event) override { return Click(event, kFalse); }
    bool16 ButtonDblClk(IEvent* event) override { return Click(event, kTrue); }
    bool16 MouseWheel(IEvent* event) override;

protected:
    // Every row of the model deselected, then the clicked one selected (none past the rows).
    virtual void SelectClickedRow(ITBTableController* model, int32 row);

private:
    bool16 Click(IEvent* event, bool16 doubleClick);
    void Tell(uint32 message);
};

class TBUIOptionsTableMultiSelectEventHandler : public TBUIOptionsTableEventHander {
public:
    explicit TBUIOptionsTableMultiSelectEventHandler(IPMUnknown* boss) : TBUIOptionsTableEventHander(boss) {}
    int32 GetAnchorRow() const { return fAnchorRow; }

protected:
    void SelectClickedRow(ITBTableController* model, int32 row) override;

private:
    // The row of the last plain or Shift click, or the last row a Command click turned on;
    // -1 at first and after a Command click turned a row off.
    int32 fAnchorRow = -1;
};
