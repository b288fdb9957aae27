#pragma once
// The edit boxes of the plug-in's panels and dialogs (the quick search box 0xe54b2 among
// them). The handler decides when a search is due and tells the box's observers (change 0
// on protocol 0x8cc11): live, on every key release that changes the text; otherwise, for
// the quick search box when "LiveQuickSearch" (section "Tabrova") is off, on Return or
// Enter and on releasing a navigation key. Only the quick search box reads the setting. The
// navigation keys scroll the panel's table while the keys stay in the box, and the box
// widens with its text, taking the room from the horizontal scroll bar to its right. While
// a table's tracking loop drains the event queue no key is taken.

#include "ui/CIDEditBoxEventHandler.h"

class TBUIEditBoxEventHandler : public CIDEditBoxEventHandler {
public:
    explicit TBUIEditBoxEventHandler(IPMUnknown* boss) : CIDEditBoxEventHandler(boss) {}

    bool16 KeyDown(IEvent* event) override;
    // Without an event the box fits itself to its text and, searching live, asks a search.
    bool16 KeyUp(IEvent* event) override;
    bool16 KeyCmd(IEvent* event) override;
    bool16 RButtonDn(IEvent*) override { return kFalse; }

    // Tells the box's observers that its text is to be searched.
    virtual void RequestQuickSearch();

private:
    bool IsLiveQuickSearch() const;
    // The record panel's way, with its own horizontal bar beside the vertical one.
    bool16 KeyDownWithHorizontalBar(IEvent* event, IPMUnknown* panel);
    void FitToText();
};
