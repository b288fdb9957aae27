#pragma once
// The main action component's actions on the panel it was invoked from (rows removed,
// locked, emptied, ungrouped, all shown, closed) and the dialogs that belong to a panel or
// to the plug-in: filters, grouping, advanced filter options, text tags, the plug-in's
// dialogs by resource and the host's Preferences at the plug-in's page.

#include "base/UID.h"
#include "objectmodel/IDs.h"

class TBUIActionComponent;

class TBUIPanelViewActions {
public:
    // Performs `action` for the request `component` is handling when it is one of these and
    // answers true; false, with nothing done, for any other action.
    static bool Perform(TBUIActionComponent& component, ActionID action);

    static void ToggleLock(const TBUIActionComponent& component);
    static void ShowAll(const TBUIActionComponent& component);
    static void ClosePanel(const TBUIActionComponent& component);

    // The plug-in's dialog `resource` given a mode (IIntData, when `mode` is 0 or more), a
    // view (IUIDData) and a document (the target UID data) when they are not null, then run
    // until it closes. A dialog lacking one of the data it is to be given is not opened.
    // False when it was not opened.
    static bool OpenPluginDialog(int32 resource, int32 mode, const UIDRef& view, const UIDRef& document);
    // The host's Preferences dialog open at the plug-in's page; nothing when the host lacks it.
    static void OpenPreferences();
};
