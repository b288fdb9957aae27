#pragma once
// A data source panel open over a File data source of three records, Code, Name and
// Pictures, with points of its table given in the table's own coordinates.

#include "FileSource.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBPreferences.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUITableController.h"
#include "OpenPanel.h"
#include "UIHostTest.h"
#include "objectmodel/InterfacePtr.h"
#include "ui/IControlView.h"

class PanelTableTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fProject =
            MakeFileSource(fSandbox, "Items", "Code,Name,Pictures\n1,Chair,a.png\n2,Table,b.png\n3,Lamp,c.png\n");
        fView = MakeView(fProject, "Items", true);
        ASSERT_TRUE(fView.GetDataBase());
        fTable = StartPanelTable(fView, fPanel);
        ASSERT_TRUE(fTable);
        InterfacePtr<ITBTableControllerAccess> access(fTable, IID_ITBTABLECONTROLLERACCESS);
        fModel.reset(access ? access->QueryTableController() : nullptr);
        fController = InterfacePtr<ITBUITableController>(fTable, IID_ITBUITABLECONTROLLER);
        ASSERT_TRUE(fModel && fController);
        Paint();
    }
    void TearDown() override
    {
        if (fPanel) fPanel.Close();
        fPanel.reset();
        fModel.reset();
        fController.reset();
        UIHostTest::TearDown();
    }

    void Paint() const { fTable->ForceRedraw(nullptr, kTrue); }
    static InterfacePtr<ITBPreferences> Preferences()
    {
        return InterfacePtr<ITBPreferences>(QuerySessionPreferences<ITBPreferences>());
    }
    ITBFieldDefinition* Definition(const char* name) const
    {
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        return definitions ? definitions->GetByName(PMString(name)) : nullptr;
    }
    ITBRecord* Record(const char* key) const
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        return records ? records->GetByUniqueIdentifier(PMString(key)) : nullptr;
    }
    // The left edge of a column, from the table's left.
    int32 ColumnLeft(int32 column) const
    {
        int32 x = 0;
        int32 width = 0;
        fModel->ColumnInfoFromColumnNumber(column, &x, &width);
        return x;
    }
    int32 ColumnRight(int32 column) const
    {
        int32 x = 0;
        int32 width = 0;
        fModel->ColumnInfoFromColumnNumber(column, &x, &width);
        return x + width;
    }
    // A point of the table as its window has it (where tips are asked), or on the screen.
    PMPoint InWindow(double x, double y) const
    {
        const PMRect box = fTable->GetBBox();
        return PMPoint(box.Left() + x, box.Top() + y);
    }
    PMPoint OnScreen(double x, double y) const { return fTable->ViewToGlobal(PMPoint(x, y)); }
    // The middle of a row's cell in a column.
    PMPoint Cell(int32 row, int32 column) const
    {
        return PMPoint((ColumnLeft(column) + ColumnRight(column)) / 2,
                       fModel->GetHeaderHeight() + row * fModel->GetCellHeight() + fModel->GetCellHeight() / 2);
    }

    UIDRef fProject;
    UIDRef fView;
    ViewPanel fPanel;
    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fModel;
    InterfacePtr<ITBUITableController> fController;
};
