#pragma once
// One thing the user does with the pointer over a widget, as a --user line writes it. The
// points are in the widget's own (view) coordinates; whoever runs the steps knows the
// widget (ScriptedPointerUser).

#include "base/BaseTypes.h"
#include "base/PMPoint.h"

#include <string>

struct PointerStep {
    enum class Kind {
        kHover,        // the pointer rests: the cursor and the tip there
        kClick,        // a press and a release
        kDoubleClick,  // a click, then a second press counted as a double click
        kTripleClick,
        kRightClick,
        kWheel,    // the wheel turned where the pointer is
        kPress,    // the left button goes down and stays down
        kMove,     // the pointer moves (dragging while the button is down)
        kRelease,  // the left button comes up where the pointer is
        kDrag,     // a drag and drop from a point to a point
    };
    // Where a drag ends: the same widget, another panel's widget, a page of the front
    // layout document, or a widget of a shown panel named by its ID.
    enum class DragTarget { kSameWidget, kPanel, kPage, kWidget };

    Kind fKind = Kind::kHover;
    PMPoint fWhere;
    // ModifierKeys bits held for the step.
    uint32 fModifiers = 0;
    // The wheel's movement, in lines, or in precise units with fPrecise.
    PMPoint fWheel;
    bool fPrecise = false;
    DragTarget fTarget = DragTarget::kSameWidget;
    // The panel (from 1) or the page (from 1) a drag ends on.
    int32 fTargetNumber = 0;
    // The widget ID a drag "... to W X Y" ends on.
    uint32 fToWidget = 0;
    PMPoint fTo;
    // The script's line the step came from.
    int32 fLine = 0;
    // The panel (by widget ID) a line "... on W" acts in: the step goes to that panel's
    // widget of the same ID as the job's pointer widget, or to the panel itself; 0 for the
    // job's own pointer widget.
    uint32 fOnPanel = 0;
    // The widget (by widget ID) a line "VERB W X Y ..." acts on: that widget of the shown
    // panel that holds one, in its own coordinates; 0 for the job's pointer widget.
    uint32 fWidget = 0;
    // The page (from 1) of the front layout document a line "click page N X Y ..." or
    // "drag page N X Y to ..." acts on, the point in the page's coordinates: the click
    // selects the page item there (shift adds it), the drag takes the layout's selection
    // from there; 0 for a widget.
    int32 fOnPage = 0;

    // The step as its line would write it ("click 12 40 shift").
    std::string ToString() const;
    // The verb of a kind ("double-click").
    static const char* GetVerb(Kind kind);
};
