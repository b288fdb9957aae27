#pragma once
// The main action component's reports: the records of the panel's data source, the records of
// the panel's view (as a report, or with Shift as a CSV file the user names), the front
// document's field markers and its space usage.

#include "base/PMString.h"
#include "objectmodel/IDs.h"

class TBUIActionComponent;

class TBUIReportActions {
public:
    // Performs `action` for the request `component` is handling: one of 0x8ccdb to 0x8cce0 and
    // 0x8ccfd. The IDs without a report do nothing.
    static void Perform(const TBUIActionComponent& component, ActionID action);

    // The file the panel's CSV export offers: the workspace folder's "Tabrova Zodi Reports",
    // then "<view name>.csv", in the workspace path's own style.
    static PMString DefaultCSVPath(const PMString& workspaceFolder, const PMString& viewName);
};
