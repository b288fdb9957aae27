#pragma once
// The XSL template box's clicks: the snippet menu pops up over the box.

#include "ui/CEventHandler.h"

class TBUITableXSLTemplateWidgetEventHandler : public CEventHandler {
public:
    explicit TBUITableXSLTemplateWidgetEventHandler(IPMUnknown* boss) : CEventHandler(boss) {}

    bool16 LButtonDn(IEvent* event) override;
};
