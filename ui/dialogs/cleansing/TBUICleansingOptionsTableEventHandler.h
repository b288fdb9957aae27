#pragma once
// The mouse on the cleansing options list table: a press selects a row, the second press
// of a double click asks for it to be edited, a press on the arrows of the selected option
// asks for it to be moved up or down (left half, right half); the right button opens the
// context menu and the wheel scrolls. Everything but the selection is told to the dialog
// on the table's click protocol.

#include "ui/CEventHandler.h"

class TBUICleansingOptionsTableEventHandler : public CEventHandler {
public:
    // Messages of this table beside the table control's own selection and double click.
    static constexpr uint32 kMoveUpMessage = 0x450f;
    static constexpr uint32 kMoveDownMessage = 0x4510;

    explicit TBUICleansingOptionsTableEventHandler(IPMUnknown* boss) : CEventHandler(boss) {}

    bool16 LButtonDn(IEvent* event) override;
    bool16 ButtonDblClk(IEvent* event) override;
    bool16 RButtonDn(IEvent* event) override;
    bool16 MouseWheel(IEvent* event) override;

private:
    void HandleClick(IEvent* event, bool16 doubleClick);
};
