#pragma once
// The diagnostic report of what ties data source panels to data: the panels the panel
// manager knows in the dynamic range, the views persisted in the workspace's view list and
// the projects of the project manager with their views, written to the debug log one
// fragment a call. It changes nothing.

#include "base/BaseTypes.h"

class IPanelMgr;

class TBUIPanelReport {
public:
    // False when the report was written whole; true when a project entry could not be
    // reached, or when there is no debug log (then nothing is written). Without `panels`
    // the panel lines are left out.
    static bool16 Write(IPanelMgr* panels);
};
