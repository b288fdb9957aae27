#pragma once
// Base of event handlers: handles nothing, takes no key focus, gives it up when asked; Tab
// stops at a handler that takes the focus.

#include "objectmodel/CPMUnknown.h"
#include "ui/IEventHandler.h"

class CEventHandler : public CPMUnknown<IEventHandler> {
public:
    explicit CEventHandler(IPMUnknown* boss) : CPMUnknown<IEventHandler>(boss) {}

    bool16 LButtonDn(IEvent*) override { return kFalse; }
    bool16 LButtonUp(IEvent*) override { return kFalse; }
    bool16 RButtonDn(IEvent*) override { return kFalse; }
    bool16 RButtonUp(IEvent*) override { return kFalse; }
    bool16 ButtonDblClk(IEvent*) override { return kFalse; }
    bool16 ButtonTrplClk(IEvent*) override { return kFalse; }
    bool16 MouseMove(IEvent*) override { return kFalse; }
    bool16 MouseWheel(IEvent*) override { return kFalse; }
    bool16 KeyDown(IEvent*) override { return kFalse; }
    bool16 KeyUp(IEvent*) override { return kFalse; }
    bool16 KeyCmd(IEvent*) override { return kFalse; }
    bool16 CanHaveKeyFocus() const override { return kFalse; }
    bool16 WantsTabKeyFocus() const override { return CanHaveKeyFocus(); }
    bool16 WillingToGiveUpKeyFocus() override { return kTrue; }
    void GetKeyFocus() override {}
    void GiveUpKeyFocus() override {}
    void PostGetKeyFocus() override {}
    void PostGiveUpKeyFocus() override {}
};
