#pragma once
// A data source panel over a File data source of records TB-100, TB-101, ... whose Sizes
// field is tabular and whose Photo field shows pictures, with helpers to click its table
// through the scripted pointer and read what the clicks left.

#include "FileSource.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBTableController.h"
#include "ITBTableControllerAccess.h"
#include "ITBTableRowUtils.h"
#include "ITBUIRightMouseMenuContext.h"
#include "ITBUITableController.h"
#include "OpenPanel.h"
#include "TBTableRow.h"
#include "TBUITableCellEventHandler.h"
#include "UIHostTest.h"
#include "commands/CmdUtils.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IEvent.h"
#include "ui/ScriptedPointerUser.h"
#include "user/HeadlessUser.h"
#include "user/ModifierKeys.h"
#include "user/PointerStep.h"
#include "user/UserEvent.h"

#include <fstream>
#include <string>
#include <vector>

inline constexpr uint32 kClicksRange = ModifierKeys::kShift;
inline constexpr uint32 kClicksAlternate = ModifierKeys::kOptionAlt;

inline PMString ClicksText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

class ClicksPanelTest : public UIHostTest {
protected:
    // `records` records TB-100, TB-101, ...: the first has two sizes, the fourth none, the
    // others one; the third has no photo.
    void Open(int32 records = 4, const char* groupBy = nullptr)
    {
        auto sizesOf = [](int32 r) { return r == 0 ? "S;10|M;12" : r == 3 ? "" : "S;1"; };
        std::string csv = "Code,Name,Sizes,Photo\n";
        for (int32 r = 0; r < records; ++r)
            csv += "TB-" + std::to_string(100 + r) + ",Name" + std::to_string(r) + "," + sizesOf(r) + "," +
                   (r == 2 ? "" : "a.png") + "\n";
        fProject = MakeFileSource(fSandbox, "Items", csv);
        ASSERT_TRUE(fProject.GetDataBase());
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        ITBFieldDefinition* sizes = definitions->GetByName(ClicksText("Sizes"));
        ASSERT_TRUE(sizes);
        sizes->SetType(ITBFieldDefinition::kTabular);
        sizes->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
        sizes->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
        sizes->SetTabularRow(ClicksText("|"));
        sizes->SetTabularColumn(ClicksText(";"));
        ASSERT_NO_FATAL_FAILURE(ShowPictures("Photo"));
        fView = MakeView(fProject, "Items", true);
        ASSERT_TRUE(fView.GetDataBase());
        if (groupBy) {
            ASSERT_NO_FATAL_FAILURE(GroupBy(groupBy, "Name"));
        }
        ASSERT_NO_FATAL_FAILURE(StartTable());
        if (fModel->GetLeftOffset() == 0) fModel->SetLeftOffset(40);
        fController->UpdateScrollBars();
        HeadlessUser::Get().ClearRecord();
    }
    // The project's `field` shows the pictures of the sandbox folder.
    void ShowPictures(const char* field)
    {
        const auto file = fSandbox / "fields.xml";
        std::ofstream(file) << "<tabrova major=\"17\" minor=\"0\"><fielddefinitions><field name=\"" << field
                            << "\" imagepath=\"" << fSandbox.string()
                            << "\" locationtype=\"folder\"/></fielddefinitions></tabrova>\n";
        int32 count = 0;
        ASSERT_TRUE(
            InterfacePtr<ITBProjectUtils>(fProject, IID_ITBPROJECTUTILS)->LoadFieldDefinitions(IDFile(file), count));
    }
    // The view grouped by one field, its groups shown by `display`.
    void GroupBy(const char* field, const char* display)
    {
        InterfacePtr<ITBDSVGroupOptions> groups(fView, IID_ITBDSVGROUPOPTIONS);
        InterfacePtr<ITBDSVUtils> utils(fView, IID_ITBDSVUTILS);
        ASSERT_TRUE(groups && utils);
        ITBDSVGroupOptions::GroupCriteria criterion;
        criterion.fField = ClicksText(field);
        criterion.fDisplay = ClicksText(display);
        groups->SetCriteriaList(K2Vector<ITBDSVGroupOptions::GroupCriteria>{criterion});
        utils->ApplySort();
    }
    // The view's panel started, its columns 100 wide, painted and fitted to its frame.
    void StartTable()
    {
        fTable = StartPanelTable(fView, fPanel);
        ASSERT_TRUE(fTable);
        InterfacePtr<ITBTableControllerAccess> access(fTable, IID_ITBTABLECONTROLLERACCESS);
        fModel.reset(access ? access->QueryTableController() : nullptr);
        fController = InterfacePtr<ITBUITableController>(fTable, IID_ITBUITABLECONTROLLER);
        ASSERT_TRUE(fModel && fController);
        for (int32 c = 0; c < fModel->GetNumberOfColumns(); ++c) fModel->ResizeColumn(c, 100);
        fTable->ForceRedraw(nullptr, kTrue);
        fController->FitToFrame();
    }
    void TearDown() override
    {
        TBUITableCellEventHandler::fClickInProgress = 0;
        TBUITableCellEventHandler::fFlushingEvents = 0;
        if (fPanel) fPanel.Close();
        fPanel.reset();
        fModel.reset();
        fController.reset();
        UIHostTest::TearDown();
    }

    int32 Column(const char* name) const { return fModel->GetColumnIndex(ClicksText(name)); }
    int32 ColumnLeft(int32 column) const
    {
        int32 x = 0;
        int32 width = 0;
        fController->ColumnInfoFromColumnNumber(column, &x, &width);
        return x;
    }
    int32 ColumnRight(int32 column) const
    {
        int32 x = 0;
        int32 width = 0;
        fController->ColumnInfoFromColumnNumber(column, &x, &width);
        return x + width;
    }
    int32 RowY(int32 row) const
    {
        return fModel->GetHeaderHeight() + row * fModel->GetCellHeight() + fModel->GetCellHeight() / 2;
    }
    int32 HeaderY() const { return fModel->GetHeaderHeight() - 10; }

    static PointerStep Step(PointerStep::Kind kind, double x, double y, uint32 modifiers = 0)
    {
        PointerStep step;
        step.fKind = kind;
        step.fWhere = PMPoint(x, y);
        step.fModifiers = modifiers;
        return step;
    }
    void Do(PointerStep::Kind kind, double x, double y, uint32 modifiers = 0) const
    {
        ScriptedPointerUser::Run(fTable, {Step(kind, x, y, modifiers)});
    }
    void Click(double x, double y, uint32 modifiers = 0) const { Do(PointerStep::Kind::kClick, x, y, modifiers); }

    std::string RowTypes() const
    {
        std::string types;
        for (int32 i = 0; i < fModel->GetNumberOfRows(); ++i) types += std::to_string(fModel->GetRow(i)->GetRowType());
        return types;
    }
    bool IsOpen(int32 row, const char* field) const
    {
        Utils<ITBTableRowUtils> rows;
        return rows && rows->IsFieldOpen(fModel->GetRow(row), ClicksText(field));
    }
    std::vector<int32> SelectedRows() const
    {
        const K2Vector<int32> rows = fModel->GetSelectedRowIndexes();
        return std::vector<int32>(rows.begin(), rows.end());
    }
    std::vector<int32> SelectedColumns() const
    {
        const K2Vector<int32>& columns = fModel->GetSelectedColumns();
        return std::vector<int32>(columns.begin(), columns.end());
    }
    std::vector<std::string> Alerts() const
    {
        std::vector<std::string> texts;
        for (const UserEvent& alert : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(alert.fText.GetUTF8String());
        return texts;
    }
    std::vector<int32> MarkedColumns() const
    {
        std::vector<int32> marked;
        for (int32 c = 0; c < fModel->GetNumberOfColumns(); ++c)
            if (!fModel->GetColumnEnabled(c)) marked.push_back(c);
        return marked;
    }
    InterfacePtr<ITBUIRightMouseMenuContext> Context() const
    {
        return InterfacePtr<ITBUIRightMouseMenuContext>(fTable, IID_ITBUIRIGHTMOUSEMENUCONTEXT);
    }

    UIDRef fProject;
    UIDRef fView;
    ViewPanel fPanel;
    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fModel;
    InterfacePtr<ITBUITableController> fController;
};
