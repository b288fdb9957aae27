#pragma once
// The event handler of a metacharacter button beside a box of the cleansing option editor:
// a press pops up the metacharacter menu of the box's kind at the pointer, for the box the
// button's integer names (its definition's, nothing sets it).

#include "base/PMString.h"
#include "objectmodel/IDs.h"
#include "ui/CEventHandler.h"

class IControlView;

class TBUICleansingOptionsWidgetEventHandler : public CEventHandler {
public:
    explicit TBUICleansingOptionsWidgetEventHandler(IPMUnknown* boss) : CEventHandler(boss) {}

    // True when a menu showed, false when no enclosing panel holds the button's box.
    bool16 LButtonDn(IEvent* event) override;

    // The menu of a box, by the box's widget ID.
    static PMString GetMenuPath(const WidgetID& box);

private:
    // The box in the panels of the button's enclosing widgets, nearest first (borrowed).
    IControlView* FindTextBoxInParents(const WidgetID& box) const;
};
