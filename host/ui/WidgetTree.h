#pragma once
// Walks of a widget tree, each widget before the ones it holds, in panel order.

#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"

#include <functional>

// Calls `visit` for `root` and every widget under it; `visit` answering false stops the
// walk (the answer is then false).
inline bool WalkWidgetTree(IControlView* root, const std::function<bool(IControlView*)>& visit)
{
    if (!root || !visit(root)) return !root;
    InterfacePtr<IPanelControlData> panel(root, IID_IPANELCONTROLDATA);
    if (!panel) return true;
    for (int32 i = 0; i < panel->Length(); ++i)
        if (!WalkWidgetTree(panel->GetWidget(i), visit)) return false;
    return true;
}
