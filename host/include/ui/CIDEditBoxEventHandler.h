#pragma once
// The event handler of edit boxes (plain, number and password ones), and the base of the
// plug-ins' own. Typed characters replace the selection; Backspace and Delete remove it or
// the character before or after the caret; Home, End, Left and Right move the caret (Up
// and Page Up go to the start, Down and Page Down to the end; in a number box they step
// its value by 1 or by 10); every change of text is told at once (kTextControlChangedMessage on
// IID_ITEXTCONTROLDATA). Tab moves the focus on to the next widget that takes it (Shift:
// back); Return and Enter are left to the dialog, whose default button they press.

#include "ui/DVHostedWidgetEH.h"

class CIDEditBoxEventHandler : public DVHostedWidgetEH {
public:
    explicit CIDEditBoxEventHandler(IPMUnknown* boss) : DVHostedWidgetEH(boss) {}

    bool16 LButtonDn(IEvent* event) override;
    bool16 KeyDown(IEvent* event) override;
    bool16 KeyUp(IEvent* event) override;
    bool16 KeyCmd(IEvent* event) override;
    bool16 CanHaveKeyFocus() const override { return kTrue; }
    void GetKeyFocus() override;
};
