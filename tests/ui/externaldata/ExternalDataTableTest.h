#pragma once
// A dialog of a test plug-in holding one of the combined data source dialogs' tables, opened
// with the dialogs' table settings (no header, rows 20 high, one wide column), the clicks the
// table tells, its rows drawn, the pointer over it and the rows it has selected.

#include "ExternalDataTableDrawing.h"
#include "ITBTableController.h"
#include "ITBUITableController.h"
#include "TBUIID.h"
#include "TableClickLog.h"
#include "TestPlugIns.h"
#include "UIHostTest.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IPanelControlData.h"
#include "ui/ScriptedPointerUser.h"
#include "user/PointerStep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ExternalDataTableTest : public UIHostTest {
protected:
    void OpenTable(PluginID plugin, RsrcID resource, WidgetID table, WidgetID scrollBar)
    {
        fDialog = OpenModelessDialog(plugin, resource);
        ASSERT_TRUE(fDialog);
        InterfacePtr<IPanelControlData> panel(fDialog->GetDialogPanel(), IID_IPANELCONTROLDATA);
        fTable = panel->FindWidget(table);
        fModel = InterfacePtr<ITBTableController>(fTable, IID_ITBTABLECONTROLLER);
        fController = InterfacePtr<ITBUITableController>(fTable, IID_ITBUITABLECONTROLLER);
        ASSERT_TRUE(fModel && fController);
        fModel->Create(1, 0);
        fModel->SetColumn(PMString(), 1000, 0);
        fModel->SetCellHeight(20);
        fModel->SetHeaderHeight(0);
        fModel->SetClassIDs(0, 0, scrollBar.Get());
        fSubject = InterfacePtr<ISubject>(fTable, IID_ISUBJECT);
        ASSERT_TRUE(fSubject);
        fSubject->AttachObserver(&fLog, IID_ITBUITABLECLICK);
    }
    void TearDown() override
    {
        if (fSubject) fSubject->DetachObserver(&fLog, IID_ITBUITABLECLICK);
        fSubject.reset();
        if (fDialog) fDialog->Close();
        UIHostTest::TearDown();
    }

    // The drawing of the row at `index` in the rectangle from (x, y), 300 wide and 20 high.
    std::vector<std::string> Draw(int32 index, double x, double y) const
    {
        return externaldatadrawing::DrawRow(fTable, fModel, fModel->GetRow(index), PMRect(x, y, x + 300, y + 20));
    }
    // One pointer step at (50, y); a drag goes 40 down.
    void Do(PointerStep::Kind kind, double y, uint32 modifiers = 0, PMPoint wheel = PMPoint())
    {
        PointerStep step;
        step.fKind = kind;
        step.fWhere = PMPoint(50, y);
        step.fTo = PMPoint(50, y + 40);
        step.fModifiers = modifiers;
        step.fWheel = wheel;
        step.fPrecise = true;
        ScriptedPointerUser::Run(fTable, {step});
    }
    std::vector<int32> Selected() const
    {
        std::vector<int32> rows;
        for (int32 i = 0; TBTableRow* row = fModel->GetRow(i); ++i)
            if (row->IsSelected()) rows.push_back(i);
        return rows;
    }

    IDialog* fDialog = nullptr;
    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fModel;
    InterfacePtr<ITBUITableController> fController;
    InterfacePtr<ISubject> fSubject;
    TableClickLog fLog;
};
