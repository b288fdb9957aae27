#pragma once
// An event handler that takes clicks, double clicks and the mouse wheel and does nothing
// with them, for a widget of the default data provider preferences dialog that is not to
// react to the mouse.

#include "ui/CEventHandler.h"

class TBUIPrefDefaultDataProviderEventHandler : public CEventHandler {
public:
    explicit TBUIPrefDefaultDataProviderEventHandler(IPMUnknown* boss) : CEventHandler(boss) {}

    bool16 LButtonDn(IEvent* event) override { return IgnoreClick(event, kFalse); }
    bool16 ButtonDblClk(IEvent* event) override { return IgnoreClick(event, kTrue); }
    bool16 MouseWheel(IEvent*) override { return kTrue; }

private:
    bool16 IgnoreClick(IEvent*, bool16 /*doubleClick*/) { return kTrue; }
};
