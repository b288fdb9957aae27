#pragma once
// The filter dialog's entry points. The dialog edits a working copy of a filter carried by
// the dialog itself; what the user confirmed reaches the model by one of three roads, by
// mode: 0 applies it to the panel's view, 1 hands it back for a version, 2 hands it back
// for a table. `panelWidget` is any widget of a data source panel that answers
// ITBPanelUtils; it must outlive the call.

#include "base/BaseTypes.h"

class IPMUnknown;
class ITBDSVFilter;
class ITBVersionData;

class TBUIFilterDialog {
public:
    // Edits `filter` (nil: the view's current filter) and applies the result to the view.
    // 0 when cancelled or applied, 1 when an object was missing or applying failed.
    static int32 Open(IPMUnknown* panelWidget, ITBDSVFilter* filter, int32 mode = 0);
    // The confirmed working copy, one reference for the caller, or nil; `filter` is left
    // as it was.
    static ITBDSVFilter* EditFilterInDialog(IPMUnknown* panelWidget, ITBDSVFilter* filter, int32 mode);
    // The version's filter edited and, when confirmed, stored back in the version.
    static void EditVersionFilterInDialog(IPMUnknown* panelWidget, ITBVersionData* versionData, int32 mode = 1);
};
