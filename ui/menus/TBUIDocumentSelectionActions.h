#pragma once
// The main action component's actions on the document selection, on the front data source
// panel's quick search box, and on all open data sources at once: the selected fields
// locked or unlocked, related items selected, the quick search box focused or filled with
// the selected text and searched, and every data source panel and project closed.

#include "objectmodel/IDs.h"

class IControlView;
class TBUIActionComponent;

class TBUIDocumentSelectionActions {
public:
    // Performs `action` when it is one of these and answers true; false, with nothing done,
    // for any other action.
    static bool Perform(TBUIActionComponent& component, ActionID action);

    static void LockOrUnlockSelectedFields();
    static void SelectRelated();
    static void FocusQuickSearch();
    static void SearchForSelectedText(TBUIActionComponent& component);
    static void CloseAllDataSources(const TBUIActionComponent& component);

    // The front data source panel's quick search box (borrowed), or nil.
    static IControlView* FindQuickSearchBox();
};
