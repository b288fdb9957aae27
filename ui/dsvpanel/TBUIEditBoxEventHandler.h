#pragma once
// The edit boxes of the plug-in's panels (the quick search box among them): besides the host
// edit box's own handling, the box's observers hear change 0 on protocol 0x8cc11 after each
// key that changed its text (live mode), or otherwise when Return, Enter, Home, End, an up or
// down arrow, Page Up or Page Down is pressed. The quick search box (0xe54b2) is always live;
// the others when the setting "LiveQuickSearch" is on or cannot be read. While a table's
// tracking loop drains the event queue no key is taken.

#include "ui/CIDEditBoxEventHandler.h"

class TBUIEditBoxEventHandler : public CIDEditBoxEventHandler {
public:
    explicit TBUIEditBoxEventHandler(IPMUnknown* boss) : CIDEditBoxEventHandler(boss) {}

    bool16 KeyDown(IEvent* event) override;
    bool16 KeyUp(IEvent* event) override;
    bool16 KeyCmd(IEvent* event) override;
};
