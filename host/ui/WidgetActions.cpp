/*
 * Carries out a press, click or scroll on a widget by changing the data interfaces it carries.
 * Click tries the kinds in a fixed order and stops at the first that fits, with buttons first;
 * Click and Scroll share one stepping routine for counters.
 */
#include "WidgetActions.h"

#include "WidgetKinds.h"
#include "WidgetNotice.h"

#include "ui/IBooleanControlData.h"
#include "ui/ICollapsibleAreaData.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"
#include "ui/IListBoxController.h"
#include "ui/IPanelControlData.h"
#include "ui/IStaticTextAttributes.h"
#include "ui/IStringListControlData.h"
#include "ui/ITextControlData.h"
#include "ui/ITriStateControlData.h"
#include "ui/IWidgetParent.h"
#include "user/ExternalApplications.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A radio button chosen: the other radio buttons its holder holds let go.
void ChooseRadioButton(IControlView* radio, ITriStateControlData* state)
{
    InterfacePtr<IWidgetParent> parent(radio, IID_IWIDGETPARENT);
    InterfacePtr<IPanelControlData> siblings(parent ? parent->GetParent() : nullptr, IID_IPANELCONTROLDATA);
    for (int32 i = 0; siblings && i < siblings->Length(); ++i) {
        IControlView* other = siblings->GetWidget(i);
        if (other == radio || !WidgetKinds::IsOfClass(other, kRadioButtonWidgetBoss)) continue;
        InterfacePtr<ITriStateControlData> otherState(other, IID_ITRISTATECONTROLDATA);
        if (otherState) otherState->Deselect();
    }
    // Selected last, so the other buttons have already let go by then.
    state->Select();
}

bool16 StepCounter(ICounterControlData* counter, int32 steps)
{
    // Computed in 64 bits and then clamped: 2147483640 plus 10 steps of 1 gives 2147483647 instead
    // of overflowing.
    const int64 target =
        static_cast<int64>(counter->GetValue()) + static_cast<int64>(steps) * counter->GetSmallIncrement();
    counter->SetValue(static_cast<int32>(std::clamp<int64>(target, INT32_MIN, INT32_MAX)));
    return kTrue;
}

}  // namespace

namespace WidgetActions {

bool16 PressButton(IControlView* button)
{
    if (WidgetKinds::IsOfClass(button, kIconButtonWidgetBoss)) {
        InterfacePtr<ITriStateControlData> state(button, IID_ITRISTATECONTROLDATA);
        if (state) {
            // Cleared silently first, so that the selection that follows is a real change even if
            // the button was left selected. Only that middle call notifies.
            state->SetState(ITriStateControlData::kUnselected, kFalse, kFalse);
            state->SetState(ITriStateControlData::kSelected, kTrue, kTrue);
            state->SetState(ITriStateControlData::kUnselected, kTrue, kFalse);
            return kTrue;
        }
    }
    InterfacePtr<IBooleanControlData> state(button, IID_IBOOLEANCONTROLDATA);
    if (!state) return kFalse;
    state->Select();
    // Told before the release, so observers still find the button selected.
    TellWidgetObservers(button, kPressedMessage, IID_IBOOLEANCONTROLDATA, state.get());
    state->Deselect(kTrue, kFalse);
    return kTrue;
}

bool16 Click(IControlView* widget, const PMPoint& viewPoint)
{
    if (!widget) return kFalse;
    // Must come before the tri-state test: an icon button has that data too and would otherwise
    // toggle like a check box.
    if (PressButton(widget)) return kTrue;
    if (InterfacePtr<ITriStateControlData> state(widget, IID_ITRISTATECONTROLDATA); state) {
        if (WidgetKinds::IsOfClass(widget, kRadioButtonWidgetBoss))
            ChooseRadioButton(widget, state);
        else
            state->SetState(state->IsSelected() ? ITriStateControlData::kUnselected : ITriStateControlData::kSelected);
        return kTrue;
    }
    InterfacePtr<IStaticTextAttributes> attributes(widget, IID_ISTATICTEXTATTRIBUTES);
    InterfacePtr<ITextControlData> target(widget, IID_ILINKTARGETDATA);
    if (attributes && target && attributes->IsHyperlink()) {
        ExternalApplications::OpenURL(target->GetDisplayString());
        return kTrue;
    }
    if (InterfacePtr<IListBoxController> list(widget, IID_ILISTBOXCONTROLLER); list) {
        // Rows count from 0, so a point 2.5 row heights down gives row 2. Rounding down turns a
        // point just above the top into -1, not row 0.
        const auto row = static_cast<int32>(std::floor(ToDouble(viewPoint.Y()) / IListBoxController::kRowHeight));
        list->Select(row);
        return kTrue;
    }
    if (InterfacePtr<ICounterControlData> counter(widget, IID_ICOUNTERCONTROLDATA); counter) {
        // The half before the middle steps back, the other half on.
        const PMRect frame = widget->GetFrame();
        const bool vertical = frame.Height() >= frame.Width();
        // The longer side gives the direction, and a square counts as vertical. In a frame 20 wide
        // and 200 high, y 99 steps back and y 100 steps on.
        const PMReal along = vertical ? viewPoint.Y() : viewPoint.X();
        const PMReal middle = (vertical ? frame.Height() : frame.Width()) / 2.0;
        return StepCounter(counter, along < middle ? -1 : 1);
    }
    if (InterfacePtr<ICollapsibleAreaData> area(widget, IID_ICOLLAPSIBLEAREADATA); area) {
        area->SetCollapsed(area->IsCollapsed() ? kFalse : kTrue);
        return kTrue;
    }
    return kFalse;
}

// Negative lines step back. Each line moves the counter by its small increment.
bool16 Scroll(IControlView* widget, int32 lines)
{
    InterfacePtr<ICounterControlData> counter(widget, IID_ICOUNTERCONTROLDATA);
    return counter ? StepCounter(counter, lines) : kFalse;
}

}  // namespace WidgetActions
