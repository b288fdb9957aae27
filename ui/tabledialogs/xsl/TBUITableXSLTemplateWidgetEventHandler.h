#pragma once
// The XSL template box: a click pops the snippet menu up over it; the keys edit it as in any
// edit box.

#include "ui/CIDEditBoxEventHandler.h"

class TBUITableXSLTemplateWidgetEventHandler : public CIDEditBoxEventHandler {
public:
    explicit TBUITableXSLTemplateWidgetEventHandler(IPMUnknown* boss) : CIDEditBoxEventHandler(boss) {}

    bool16 LButtonDn(IEvent* event) override;
};
