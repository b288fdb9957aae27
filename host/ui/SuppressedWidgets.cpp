/*
 * Asks two independent questions of each widget the walk visits, so one can end up both hidden and
 * disabled.
 */
#include "SuppressedWidgets.h"

#include "WidgetTree.h"

#include "actions/ISuppressedUI.h"

namespace SuppressedWidgets {

void Apply(IControlView* root)
{
    WalkWidgetTree(root, [](IControlView* widget) {
        if (SuppressedUI::IsWidgetHidden(widget)) widget->Hide();
        if (SuppressedUI::IsWidgetDisabled(widget)) widget->Disable();
        return true;
    });
}

}  // namespace SuppressedWidgets
