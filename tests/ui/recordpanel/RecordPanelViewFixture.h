/*
 * Fills the record panel's table model directly, so a test decides which rows are there without
 * going through a search. SetUp makes the data source, shows the panel and ties the two together
 * by writing the source's name into the panel's string data. It then keeps the table widget and
 * its model, on which the row, paint and pointer helpers work. A test adds rows, calls Paint or
 * sends pointer steps with Do, and takes its coordinates from RowTop and Left. The name column's
 * width is a global that outlives a test, so it is set to 120 both before and after.
 */
#pragma once
// The record panel shown in a running host over a File data source, with rows the test
// puts into its table as the panel's population would, and the window's draw of them.

#include "DrawLines.h"
#include "FileSource.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBUIPanelUtilities.h"
#include "TBUIID.h"
#include "TBUIRecordPanelFieldRow.h"
#include "TBUIRecordPanelImageRow.h"
#include "TBUIRecordPanelLayout.h"
#include "UIHostTest.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/ScriptedPointerUser.h"
#include "ui/UIDumper.h"
#include "user/PointerStep.h"

#include <string>
#include <vector>

class RecordPanelViewFixture : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        gRecordPanelNameWidth = 120;
        // The header line gives the names that Field and Definition look up; the two lines after
        // it become records 0 (TB-100) and 1 (TB-200).
        fProjectRef = MakeFileSource(fSandbox, "Catalogue",
                                     "SKU,Name,Price,Notes\n"
                                     "TB-100,Oak Desk Lamp,49.90,Brass\n"
                                     "TB-200,Walnut Shelf,120.00,Pine\n");
        fProject = InterfacePtr<ITBProject>(fProjectRef, IID_ITBPROJECT);
        ASSERT_TRUE(fProject);
        Utils<ITBUIPanelUtilities> panels;
        InterfacePtr<IPanelMgr> manager(panels ? panels->QueryPanelManager() : nullptr);
        ASSERT_TRUE(manager);
        ASSERT_EQ(manager->ShowPanelByWidgetID(kTBUIRecordPanelWidgetID, kTrue), kSuccess);
        fPanel = manager->GetPanelFromWidgetID(kTBUIRecordPanelWidgetID);
        ASSERT_TRUE(fPanel);
        InterfacePtr<IStringData> name(fPanel, IID_ISTRINGDATA);
        ASSERT_TRUE(name);
        // The panel finds its data source by this name, so it has to equal the one given to
        // MakeFileSource.
        name->Set(PMString("Catalogue"));
        InterfacePtr<IPanelControlData> widgets(fPanel, IID_IPANELCONTROLDATA);
        fTable = widgets->FindWidget(kTBUIRecordPanelTableWidgetID);
        ASSERT_TRUE(fTable);
        InterfacePtr<ITBTableControllerAccess> access(fTable, IID_ITBTABLECONTROLLERACCESS);
        fModel.reset(access ? access->QueryTableController() : nullptr);
        ASSERT_TRUE(fModel);
        // RowTop relies on both settings: rows of kRowHeight, and no header above row 0.
        fModel->SetCellHeight(TBUIRecordPanelLayout::kRowHeight);
        fModel->SetHeaderHeight(0);
    }
    void TearDown() override
    {
        gRecordPanelNameWidth = 120;
        // The interfaces are let go before the base class takes the host down.
        fModel.reset();
        fProject.reset();
        UIHostTest::TearDown();
    }

    ITBRecord* Record(int32 index) const
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        return records->GetAt(index);
    }
    // The record has to exist, since its pointer is used unchecked; an index of 0 or 1 fits the
    // CSV above.
    ITBField* Field(int32 record, const char* name) const { return Record(record)->GetFieldByName(PMString(name)); }
    ITBFieldDefinition* Definition(const char* name) const
    {
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        return definitions->GetByName(PMString(name));
    }

    // Deletes from the end, so no remaining row changes its index: four rows go as 3, 2, 1, 0.
    void ClearRows() const
    {
        while (fModel->GetNumberOfRows() > 0) fModel->Delete(fModel->GetNumberOfRows() - 1);
    }
    // One field row of the record's field, as the population makes it.
    void AddFieldRow(int32 record, const char* name, int32 hitStart = -1, int32 hitLength = -1, int32 last = 0) const
    {
        ITBField* field = Field(record, name);
        // Append hands the row to the model; nothing here deletes it. The default hit start of -1
        // stands for no hit.
        auto* row = new TBUIRecordPanelFieldRow(fProject, Record(record), field, field->GetFieldDefinition(), 0, last,
                                                hitStart, hitLength);
        fModel->Append(row);
    }
    // The record's fields in the data source's order, the last marked.
    void ShowRecord(int32 record) const
    {
        // Rows from an earlier call would otherwise stay above the new ones.
        ClearRows();
        // This order fixes the row indices tests use: SKU is row 0, Name 1, Price 2 and Notes 3.
        const char* names[] = {"SKU", "Name", "Price", "Notes"};
        for (int32 i = 0; i < 4; ++i) AddFieldRow(record, names[i], -1, -1, i == 3 ? 1 : 0);
    }

    std::vector<std::string> Paint() const
    {
        // Redrawn before the dump, so the lines show the rows and selection as they are now.
        fTable->ForceRedraw(nullptr, kTrue);
        return DrawLines(UIDumper::DumpWindows());
    }
    // The y of the row's top in the window.
    int32 RowTop(int32 row) const
    {
        // With the table's top at 40, row 2 starts at 40 + 2 * kRowHeight. Scrolling is not
        // counted in.
        return static_cast<int32>(ToDouble(fTable->GetBBox().Top())) + TBUIRecordPanelLayout::kRowHeight * row;
    }
    int32 Left() const { return static_cast<int32>(ToDouble(fTable->GetBBox().Left())); }

    static PointerStep Step(PointerStep::Kind kind, double x, double y)
    {
        PointerStep step;
        step.fKind = kind;
        step.fWhere = PMPoint(x, y);
        return step;
    }
    // Runs a single step, so a press, a move and a release take three calls.
    void Do(PointerStep::Kind kind, double x, double y) const { ScriptedPointerUser::Run(fTable, {Step(kind, x, y)}); }

    UIDRef fProjectRef;
    InterfacePtr<ITBProject> fProject;
    // Plain pointers that own nothing; they are good only while the panel exists.
    IControlView* fPanel = nullptr;
    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fModel;
};
