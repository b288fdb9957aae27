#pragma once
// The main menu's actions between the document selection and the data source panels: the
// records behind the selected fields shown in each data source's selection view, the selection
// marked up with the panel's record, the text between markers selected, and the selection
// relinked to the records selected in a panel.

#include "base/PMString.h"
#include "base/UID.h"
#include "objectmodel/IDs.h"

class ITBProject;
class TBUIActionComponent;

class TBUISelectionViewActions {
public:
    // Performs `action` for the request `component` is handling when it is one of these and
    // answers true; false, with nothing done, for any other action.
    static bool Perform(TBUIActionComponent& component, ActionID action);

    // The view of `project` named after it followed by " Selection", or the null reference.
    static UIDRef FindSelectionView(ITBProject* project);
    static PMString SelectionViewName(ITBProject* project);

    static void ShowSelectionInSelectionViews();
    static void RelinkToPanelRecords();
};
