#pragma once
// The main action component's actions on whole data sources: every open data source updated
// and saved, a data source made from one of the workspace's templates, the formatting rules
// switched on or off for document updates, the session's panel option, and the filter of a
// table placed from data.

#include "objectmodel/IDs.h"

class TBUIActionComponent;

class TBUIDataSourceMaintenanceActions {
public:
    // Performs `action` (0x8cce7, 0x8ccee to 0x8ccf2, 0x8cc5c, 0x146c62, 0x146cec) for the
    // request `component` is handling.
    static void Perform(const TBUIActionComponent& component, ActionID action);

    // Each open data source's panels brought up to date and saved; those a user changed a
    // record of written back to their data. Nothing at all without an update suite.
    static void UpdateAllDataSources();
    // A data source from the workspace's template `index` (0-based), opened in a panel.
    static void NewFromTemplate(int32 index);
    static void ToggleFormattingRulesOnUpdate(const TBUIActionComponent& component);
    static void ToggleSessionPanelOption();
    static void EditTableFilter(const TBUIActionComponent& component);
};
