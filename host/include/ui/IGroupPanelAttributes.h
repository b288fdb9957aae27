#pragma once
// A group panel's title: the widget (a static text it holds) that shows it.

#include "objectmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

class IGroupPanelAttributes : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGROUPPANELATTRIBUTES;

    virtual WidgetID GetTitleWidgetID() const = 0;
    virtual void SetTitleWidgetID(const WidgetID& id) = 0;
};
