#pragma once
// The hierarchy browser of a data source panel: the levels and members it shows and where
// its scroll bar has moved them. On the browser's boss.

#include "TBUIID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBUIHierarchyData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIHIERARCHYDATA;

    // The offset the browser draws at: the negated value of its scroll bar.
    virtual void SetScrollOffset(int32 offset) = 0;
    virtual int32 GetScrollOffset() const = 0;
    // Redraws the browser's view at once; 1 without a view.
    virtual ErrorCode RedrawBrowser() = 0;
};

// Where the browser's data comes from. On the browser's boss.
class ITBUIHierarchyDataAdaptor : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBUIHIERARCHYDATAADAPTOR;

    // The browser's scroll bar in the enclosing panel.
    virtual WidgetID GetScrollBarWidgetID() const = 0;
};
