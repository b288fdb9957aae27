// The panel table's expand controls, cell components, double, triple and right clicks as the
// user makes them through the scripted pointer, over a File data source whose Sizes field
// is tabular and whose Photo field shows pictures.

#include "FileSource.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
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
#include "TableTestPlugIn.h"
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

namespace {

constexpr uint32 kRange = ModifierKeys::kShift;
constexpr uint32 kAlternate = ModifierKeys::kOptionAlt;

PMString Text(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

class TBUITableClicksTest : public UIHostTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {TableTestPlugIn()}; }

    // `records` records TB-100, TB-101, ...: the first has two sizes, the others one; the
    // third has no photo.
    void Open(int32 records = 4)
    {
        std::string csv = "Code,Name,Sizes,Photo\n";
        for (int32 r = 0; r < records; ++r)
            csv += "TB-" + std::to_string(100 + r) + ",Name" + std::to_string(r) + "," +
                   (r == 0 ? "S;10|M;12" : "S;1") + "," + (r == 2 ? "" : "a.png") + "\n";
        fProject = MakeFileSource(fSandbox, "Items", csv);
        ASSERT_TRUE(fProject.GetDataBase());
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        ITBFieldDefinition* sizes = definitions->GetByName(Text("Sizes"));
        ASSERT_TRUE(sizes);
        sizes->SetType(ITBFieldDefinition::kTabular);
        sizes->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
        sizes->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
        sizes->SetTabularRow(Text("|"));
        sizes->SetTabularColumn(Text(";"));
        const auto file = fSandbox / "fields.xml";
        std::ofstream(file) << "<tabrova major=\"17\" minor=\"0\"><fielddefinitions><field name=\"Photo\" imagepath=\""
                            << fSandbox.string() << "\" locationtype=\"folder\"/></fielddefinitions></tabrova>\n";
        int32 count = 0;
        ASSERT_TRUE(
            InterfacePtr<ITBProjectUtils>(fProject, IID_ITBPROJECTUTILS)->LoadFieldDefinitions(IDFile(file), count));
        fView = MakeView(fProject, "Items");
        ASSERT_TRUE(fView.GetDataBase());
        fTable = OpenPanelTable(fView, "Items", fPanel);
        ASSERT_TRUE(fTable);
        InterfacePtr<ITBTableControllerAccess> access(fTable, IID_ITBTABLECONTROLLERACCESS);
        fModel.reset(access ? access->QueryTableController() : nullptr);
        fController = InterfacePtr<ITBUITableController>(fTable, IID_ITBUITABLECONTROLLER);
        ASSERT_TRUE(fModel && fController);
        for (int32 c = 0; c < fModel->GetNumberOfColumns(); ++c) fModel->ResizeColumn(c, 100);
        fTable->ForceRedraw(nullptr, kTrue);
        fController->FitToFrame();
        if (fModel->GetLeftOffset() == 0) fModel->SetLeftOffset(40);
        fController->UpdateScrollBars();
        HeadlessUser::Get().ClearRecord();
    }
    void TearDown() override
    {
        TBUITableCellEventHandler::fClickInProgress = 0;
        TBUITableCellEventHandler::fFlushingEvents = 0;
        if (fPanel) fPanel->Close();
        fPanel.reset();
        fModel.reset();
        fController.reset();
        UIHostTest::TearDown();
    }

    int32 Column(const char* name) const { return fModel->GetColumnIndex(Text(name)); }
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
        return rows && rows->IsFieldOpen(fModel->GetRow(row), Text(field));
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
    InterfacePtr<IDialog> fPanel;
    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fModel;
    InterfacePtr<ITBUITableController> fController;
};

TEST_F(TBUITableClicksTest, TheExpandControlOpensAndClosesAFieldsRowsWithinItsFirstTwentyOneUnits)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const int32 photo = ColumnLeft(Column("Photo"));
    const int32 sizes = ColumnLeft(Column("Sizes"));
    fModel->SelectRow(0, kFalse);
    Click(photo + 21, RowY(0));
    EXPECT_EQ(RowTypes(), "2222") << "21 units in: the marquee, no control";
    Click(photo + 20, RowY(0));
    EXPECT_EQ(RowTypes().substr(0, 2), "24");
    EXPECT_EQ(RowTypes().substr(RowTypes().size() - 3), "222");
    EXPECT_TRUE(IsOpen(0, "Photo"));

    // A second field keeps the first's rows.
    Click(sizes, RowY(0));
    EXPECT_TRUE(IsOpen(0, "Photo") && IsOpen(0, "Sizes"));
    EXPECT_EQ(RowTypes().substr(0, 1), "2");
    EXPECT_GT(fModel->GetNumberOfRows(), 5);

    // Closing the last gives a plain row, its selection kept.
    fModel->SelectRow(0, kFalse);
    Click(photo + 5, RowY(0));
    EXPECT_FALSE(IsOpen(0, "Photo"));
    EXPECT_TRUE(IsOpen(0, "Sizes"));
    Click(sizes + 5, RowY(0));
    EXPECT_EQ(RowTypes(), "2222");
    EXPECT_TRUE(fModel->GetRow(0)->IsSelected());

    // A picture field without content opens nothing.
    Click(photo + 5, RowY(2));
    EXPECT_EQ(RowTypes(), "2222");
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(TBUITableClicksTest, ARangeClickOpensEveryRowUnderABarAndACancelKeepsTheRowsBefore)
{
    ASSERT_NO_FATAL_FAILURE(Open(1000));
    const int32 sizes = ColumnLeft(Column("Sizes"));
    HeadlessUser::Get().QueueProgressCancel(300);
    Click(sizes + 5, RowY(0), kRange);
    int32 open = 0;
    int32 firstClosed = -1;
    int32 record = 0;
    for (int32 i = 0; i < fModel->GetNumberOfRows(); ++i) {
        if (fModel->GetRow(i)->GetRowType() != TBTableRow::kPlainRow) continue;
        if (IsOpen(i, "Sizes"))
            ++open;
        else if (firstClosed < 0)
            firstClosed = record;
        ++record;
    }
    EXPECT_EQ(open, 300) << "rows 0 to 299 of the bar's positions";
    EXPECT_EQ(firstClosed, 300);
    EXPECT_EQ(record, 1000);

    // Again from an open row: the run closes; without a cancel it goes to the end.
    Click(sizes + 5, RowY(0), kRange);
    EXPECT_EQ(fModel->GetNumberOfRows(), 1000) << "every row plain again";
    Click(sizes + 5, RowY(0), kRange);
    EXPECT_EQ(fModel->GetNumberOfRows(), 1000 + 1001) << "each record's one size, two for the first";
}

TEST_F(TBUITableClicksTest, DoubleClicksFitColumnsAndOpenTheFieldOptionsWithTheColumnMarked)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    InterfacePtr<ITBDSVFieldViewList> views(fView, IID_ITBDSVFIELDVIEWLIST);
    const int32 name = Column("Name");
    const int32 steps = CmdUtils::GetUndoStepCount(fView.GetDataBase());
    Do(PointerStep::Kind::kDoubleClick, ColumnRight(name), HeaderY());
    const int32 fitted = views->GetNthVisible(static_cast<uint32>(name))->GetWidth();
    EXPECT_NE(fitted, 100);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fView.GetDataBase()), steps + 1);
    ASSERT_EQ(CmdUtils::Undo(fView.GetDataBase()), kSuccess);
    EXPECT_EQ(views->GetNthVisible(static_cast<uint32>(name))->GetWidth(), 100);

    // A plain double click on a header cell does nothing.
    fModel->SetSelectedColumns(K2Vector<int32>{0});
    Do(PointerStep::Kind::kDoubleClick, ColumnLeft(name) + 30, HeaderY());
    EXPECT_TRUE(Alerts().empty());

    // With the range modifier: the column is marked for the dialog, and unmarked after it,
    // though it failed.
    fModel->SetColumnEnabled(Column("Code"), kFalse);
    Do(PointerStep::Kind::kDoubleClick, ColumnLeft(name) + 30, HeaderY(), kRange);
    EXPECT_EQ(Alerts(), (std::vector<std::string>{"ITBUIDialogs::ShowFieldOptionsDialog is not available yet"}));
    EXPECT_TRUE(MarkedColumns().empty());
}

TEST_F(TBUITableClicksTest, ADoubleClickOnACellNeedsOneSelectedCellAndADocument)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // Two rows selected: nothing, whatever the document.
    fModel->SelectRow(0, kFalse);
    fModel->SelectRow(1, kTrue);
    fModel->SetSelectedColumns(K2Vector<int32>{1});
    Do(PointerStep::Kind::kDoubleClick, ColumnLeft(1) + 30, RowY(3));
    EXPECT_TRUE(Alerts().empty());
    // One cell and no document: nothing either.
    fModel->SelectRow(1, kFalse);
    fModel->SetSelectedColumns(K2Vector<int32>{1});
    TBUITableCellEventHandler handler(fTable);
    HostEvent twice = HostEvent::Mouse(IEvent::kButtonDblClk, fTable->ViewToGlobal(PMPoint(ColumnLeft(1) + 30, RowY(1))), 0, 2);
    EXPECT_TRUE(handler.ButtonDblClk(&twice));
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(TBUITableClicksTest, ATripleClickSelectsTheWholeTableUnlessModifiedOrOnTheHeader)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    fModel->SelectRow(2, kFalse);
    fModel->SetSelectedColumns(K2Vector<int32>{2});
    TBUITableCellEventHandler handler(fTable);
    auto triple = [&](double x, double y, uint32 keys) {
        HostEvent event = HostEvent::Mouse(IEvent::kButtonTrplClk, fTable->ViewToGlobal(PMPoint(x, y)), keys, 3);
        return handler.ButtonTrplClk(&event);
    };
    for (uint32 keys : {ModifierKeys::kShift, ModifierKeys::kCommand}) {
        EXPECT_TRUE(triple(ColumnLeft(1) + 30, RowY(1), keys));
        EXPECT_EQ(SelectedRows(), (std::vector<int32>{2}));
    }
    EXPECT_TRUE(triple(ColumnLeft(1) + 30, HeaderY(), 0));
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{2})) << "on the header";
    EXPECT_TRUE(triple(ColumnLeft(1) + 30, RowY(10), 0));
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{2})) << "below the rows";

    Do(PointerStep::Kind::kTripleClick, ColumnLeft(1) + 30, RowY(1));
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{0, 1, 2, 3}));
    EXPECT_EQ(SelectedColumns(), (std::vector<int32>{0, 1, 2, 3}));
}

TEST_F(TBUITableClicksTest, ARightClickOnAHeaderSelectsItsColumnAndMarksItWhileTheMenuShows)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const int32 name = Column("Name");
    const int32 sizes = Column("Sizes");
    Do(PointerStep::Kind::kRightClick, ColumnLeft(name) + 30, HeaderY());
    auto context = Context();
    ASSERT_TRUE(context);
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{0, 1, 2, 3}));
    EXPECT_EQ(SelectedColumns(), (std::vector<int32>{name}));
    ASSERT_TRUE(context->GetFieldDefinition());
    EXPECT_EQ(context->GetFieldDefinition()->GetName(), Text("Name"));
    EXPECT_TRUE(context->GetOtherFieldDefinitions().empty());
    EXPECT_TRUE(MarkedColumns().empty()) << "gone once the menu closed";
    // The menu showed, its one item disabled.
    bool shown = false;
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kMenu))
        if (event.fAction == "show" && event.fText == Text("TBUIRightClickPanelMenu")) shown = true;
    EXPECT_TRUE(shown);

    // A range right click keeps the marks of the one before while its menu shows: mark
    // Name as a series of range clicks would, then range-click Sizes.
    fModel->SetColumnEnabled(name, kFalse);
    Do(PointerStep::Kind::kRightClick, ColumnLeft(sizes) + 30, HeaderY(), kRange);
    EXPECT_EQ(context->GetFieldDefinition()->GetName(), Text("Sizes"));
    ASSERT_EQ(context->GetOtherFieldDefinitions().size(), 1u);
    EXPECT_EQ(context->GetOtherFieldDefinitions()[0]->GetName(), Text("Name"));
    // A plain one on an unmarked header starts afresh.
    fModel->SetColumnEnabled(name, kFalse);
    Do(PointerStep::Kind::kRightClick, ColumnLeft(sizes) + 30, HeaderY());
    EXPECT_TRUE(context->GetOtherFieldDefinitions().empty());
    EXPECT_TRUE(MarkedColumns().empty());
}

TEST_F(TBUITableClicksTest, ARightClickOnACellSelectsItUnlessInsideTheSelectionAndNamesItsRecordAndField)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const int32 name = Column("Name");
    auto context = Context();
    ASSERT_TRUE(context);
    fModel->SelectRow(0, kFalse);
    fModel->SelectRow(1, kTrue);
    fModel->SetSelectedColumns(K2Vector<int32>{name});
    Do(PointerStep::Kind::kRightClick, ColumnLeft(name) + 30, RowY(1));
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{0, 1})) << "inside the selection it stays";
    ASSERT_TRUE(context->GetRecord() && context->GetField());
    EXPECT_EQ(context->GetRecord()->GetUniqueIdentifier(), Text("TB-101"));
    EXPECT_EQ(context->GetField()->GetName(), Text("Name"));

    Do(PointerStep::Kind::kRightClick, ColumnLeft(name) + 30, RowY(3));
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{3})) << "outside: the cell is selected first";
    EXPECT_EQ(context->GetRecord()->GetUniqueIdentifier(), Text("TB-103"));

    // The panel and its project go: the context holds its own references until its table
    // goes, never a freed object.
    fPanel->Close();
    fPanel.reset();
    fModel.reset();
    fController.reset();
}

TEST_F(TBUITableClicksTest, ARightClickInADialogTableIsACellClickWithoutAMenu)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TableUnderTest table(false, 300, 220);
    ASSERT_TRUE(table.fModel);
    table.Fill(5, 2, 100, 20);
    TBUITableCellEventHandler handler(table.fView);
    HostEvent right = HostEvent::Mouse(IEvent::kRButtonDn, table.fView->ViewToGlobal(PMPoint(150, 20 + 2 * 20 + 5)), 0, 1);
    EXPECT_TRUE(handler.RButtonDn(&right));
    EXPECT_TRUE(table.fModel->GetRow(2)->IsSelected());
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kMenu).empty());
}

}  // namespace
