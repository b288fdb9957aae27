#pragma once
// The user interface's own options of one data source view, kept with the view (on the
// model table controller's boss of a panel) and stored with it. Off for a new view.

#include "TBUIID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBUIDSVViewOptions : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIDSVVIEWOPTIONS;

    // Whether the panel's record rows show how often each record is placed.
    virtual void SetShowPlacedCount(bool16 show) = 0;
    virtual bool16 GetShowPlacedCount() const = 0;
};
