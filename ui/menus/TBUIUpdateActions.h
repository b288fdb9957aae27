#pragma once
// The main action component's actions that move content between the front document and the
// data sources: the document updated from one or all data sources, from the panel selection
// or for the selected fields; the data updated from the document; snapshots; and the data
// sources synchronised with their data or with the document.

#include "TBApplyRulesPrefs.h"
#include "base/BaseTypes.h"
#include "objectmodel/IDs.h"

class ITBProject;

class TBUIActionComponent;

class TBUIUpdateActions {
public:
    // Performs `action` for the request `component` is handling when it is one of these and
    // answers true; false, with nothing done, for any other action.
    static bool Perform(TBUIActionComponent& component, ActionID action);

    // The document from every open data source (0x8ccf3) or every snapshot from the
    // document (0x8ccf4). Each data source's own alerts are held back while it runs; those
    // that failed are named in one alert at the end.
    static void UpdateAll(bool snapshots);
    // The document selection from the data sources of the selected fields, each once.
    static void UpdateSelectedFields();
    static void UpdateFromPanel(const TBUIActionComponent& component);
    static void UpdateSelectionFromPanel(const TBUIActionComponent& component);
    static void SynchroniseSelected();
    static void SynchroniseWithChecks(const TBUIActionComponent& component);
    static void UpdateDataSource(const TBUIActionComponent& component);

    // What the modifier keys held now ask of a document update: 0 without Shift, 1 with
    // Shift, 2 with Shift and Option/Alt.
    static eApplyPaginationRulesPrefs GetPaginationChoice();
    // Whether an update from `project` downloads the images its fields name by URL.
    static bool16 ShouldDownloadImages(ITBProject* project);
};
