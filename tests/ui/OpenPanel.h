#pragma once
// The data source panel of a view, opened as the user opens it, and its table.

#include "ITBDSV.h"
#include "TBUIDataSourcePanel.h"
#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IPanelControlData.h"

// The view started and its panel opened by the view's name, the dialog in `panel`; the
// panel's table, or nil when either could not be had.
inline IControlView* OpenPanelTable(const UIDRef& view, const char* name, InterfacePtr<IDialog>& panel)
{
    InterfacePtr<ITBDSV> dsv(view, IID_ITBDSV);
    if (!dsv) return nullptr;
    dsv->Initialise(kFalse);
    panel.reset(TBUIDataSourcePanel::Open(PMString(name)));
    InterfacePtr<IPanelControlData> widgets(panel ? panel->GetDialogPanel() : nullptr, IID_IPANELCONTROLDATA);
    return widgets ? widgets->FindWidget(WidgetID(0x8cc02)) : nullptr;
}
