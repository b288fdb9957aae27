#pragma once
// Base of the event handlers of owner-drawn widgets (DVControlView): the widget takes the
// key focus (a click gives it) and handles nothing until a derived handler does.

#include "ui/CEventHandler.h"

class DVControlEventHandler : public CEventHandler {
public:
    explicit DVControlEventHandler(IPMUnknown* boss) : CEventHandler(boss) {}

    bool16 CanHaveKeyFocus() const override { return kTrue; }
};
