/*
 * Finds a dialog table's model and control through its widget, brings the model to an empty
 * starting state, and redraws the table after changes. ExtDlgFindTable gives a table with empty
 * parts when the widget or an interface is missing. The other two functions use those parts
 * untested, so callers check the table first.
 */
#include "TBUIExternalDataTables.h"

#include "ITBUIUtils.h"
#include "ui/IControlView.h"
#include "ui/ICounterControlData.h"

ExtDlgTable ExtDlgFindTable(ITBUIUtils* utils, const WidgetID& id)
{
    ExtDlgTable table;
    InterfacePtr<IControlView> view(utils ? utils->QueryWidget(id) : nullptr);
    if (!view) return table;
    table.fModel = InterfacePtr<ITBTableController>(view, IID_ITBTABLECONTROLLER);
    table.fController = InterfacePtr<ITBUITableController>(view, IID_ITBUITABLECONTROLLER);
    return table;
}

void ExtDlgPrepareTable(ITBUIUtils* utils, const ExtDlgTable& table, const WidgetID& tableID, const WidgetID& barID,
                        int32 columns)
{
    // The IDs are set first because the next line looks up the scroll bar under an ID the model
    // gives back.
    table.fModel->SetClassIDs(static_cast<int32>(tableID.Get()), 0, static_cast<int32>(barID.Get()));
    InterfacePtr<IControlView> bar(utils->QueryWidget(WidgetID(table.fModel->GetControlViewClassID())));
    InterfacePtr<ICounterControlData> counter(bar, IID_ICOUNTERCONTROLDATA);
    if (counter) {
        // The value goes to 0 before the maximum does, so it does not lie above the new limit. A
        // missing scroll bar is passed over.
        counter->SetValue(0, kTrue, kTrue);
        counter->SetLimits(counter->GetMinimum(), 0, kTrue);
    }
    table.fModel->Create(columns, 0);
    table.fModel->SelectColumn(-1, kFalse);
    table.fModel->SelectRow(-1, kFalse);
    table.fModel->SetStatusFlag(0);
    table.fModel->SetSelectionMode(1);
    table.fModel->SetVScrollPosition(0);
    table.fModel->SetHScrollPosition(0);
    table.fModel->SetFlagValue(15);
    table.fModel->SetHeaderHeight(0);
}

void ExtDlgRedraw(const ExtDlgTable& table)
{
    table.fController->UpdateScrollBars();
    table.fController->ForceRedraw(nullptr, kTrue);
}
