// Fields opened under a record in a data source panel of a File data source: the field's
// rows of cells or its pictures become component rows under the record, drawn by the table
// control view over those rows and read back from the window's draw.

#include "DrawLines.h"
#include "FileSource.h"
#include "ITBDSV.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBTableComponent.h"
#include "ITBTableController.h"
#include "ITBTabularData.h"
#include "ITBUIInterfaceColors.h"
#include "ITBUITableController.h"
#include "OpenPanel.h"
#include "TBComponentRow.h"
#include "TBUIFieldExpansion.h"
#include "UIHostTest.h"
#include "commands/CmdUtils.h"
#include "drawing/IDisplayList.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IPanelControlData.h"
#include "ui/ScriptedPointerUser.h"
#include "ui/UIDumper.h"
#include "user/HeadlessUser.h"
#include "user/PointerStep.h"

#include <algorithm>
#include <sstream>

namespace {

// Opens fields under the records of a small file data source and checks the result in two places:
// the model's rows and the drawing commands of the table's last draw. SetUp builds the project,
// view and panel and paints once; a test then calls Toggle, changes cells, widths or scrolling,
// and lets Dump redraw before DrawLines splits the output for comparison. The expected coordinates
// share one layout: a row header 40 wide, columns 100 wide, rows 20 high and a header band that
// ends at y 44.
PMString Text(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// A stroked line from `from` to `to`.
bool HasLine(const std::vector<std::string>& lines, const std::string& from, const std::string& to)
{
    // Writing the bound as i + 1 < size keeps an empty list out of the loop, where size() - 1
    // would wrap round. Only two lines directly after each other count, as a move and its line
    // belong together.
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i] == from && lines[i + 1] == to) return true;
    return false;
}

// The colour last set before `fill`.
std::string FillBefore(const std::vector<std::string>& lines, const std::string& fill)
{
    const auto at = std::find(lines.begin(), lines.end(), fill);
    // The iterator steps back before it is read, so the end is never dereferenced and the first
    // line is still looked at. The nearest "rgb " line above the fill is the colour in force when
    // it was painted.
    for (auto it = at; it != lines.begin();)
        if ((--it)->rfind("rgb ", 0) == 0) return *it;
    return at == lines.end() ? "no " + fill : "no colour";
}

// Formats a palette colour with the display list's own number text, so it can be compared with a
// drawn line as a string, without rounding differences.
std::string Rgb(const RealAGMColor& colour)
{
    return "rgb " + DisplayListNumber(colour.red.GetValue()) + " " + DisplayListNumber(colour.green.GetValue()) + " " +
           DisplayListNumber(colour.blue.GetValue());
}

// Each test starts from three records, "1" to "3", of which the first has three sizes, the second
// one and the third none. Nothing is open and the event record is empty.
class TBUITableComponentsTest : public UIHostTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(UIHostTest::SetUp());
        fProject = MakeFileSource(
            fSandbox, "Items",
            "Code,Name,Sizes,Notes,Photo\n1,Chair,S;10|M;12|L;14,soft,a.png\n2,Table,XL;16,,\n3,Lamp,,,\n");
        ASSERT_TRUE(fProject.GetDataBase());
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        ITBFieldDefinition* sizes = definitions->GetByName(Text("Sizes"));
        ASSERT_TRUE(sizes);
        // With these separators "S;10|M;12|L;14" is read as three rows of two cells: S and 10, M
        // and 12, L and 14. Every test that opens the sizes of record "1" counts on this shape.
        sizes->SetType(ITBFieldDefinition::kTabular);
        sizes->SetTabularSourceType(ITBFieldDefinition::kTabularSourceContent);
        sizes->SetTabularSourceFormat(ITBFieldDefinition::kTabularFormatDelimited);
        sizes->SetTabularRow(Text("|"));
        sizes->SetTabularColumn(Text(";"));
        // Pictures from a folder of the sandbox; none is there, so each shows its placeholder.
        const auto file = fSandbox / "fields.xml";
        // The stream is a temporary, so the file is closed, and its content written out, at the
        // end of this statement, before LoadFieldDefinitions opens it.
        std::ofstream(file) << "<tabrova major=\"17\" minor=\"0\"><fielddefinitions><field name=\"Photo\" imagepath=\""
                            << fSandbox.string() << "\" locationtype=\"folder\"/></fielddefinitions></tabrova>\n";
        int32 count = 0;
        ASSERT_TRUE(
            InterfacePtr<ITBProjectUtils>(fProject, IID_ITBPROJECTUTILS)->LoadFieldDefinitions(IDFile(file), count));
        // The image path in the definitions is what turns Photo into a picture field; without it
        // the strip tests would have nothing to open.
        ASSERT_EQ(definitions->GetByName(Text("Photo"))->GetDisplayType(), ITBFieldDefinition::kDisplayImage);
        fView = MakeView(fProject, "Items", true);
        ASSERT_TRUE(fView.GetDataBase());
        fTable = StartPanelTable(fView, fPanel);
        ASSERT_TRUE(fTable);
        // The table model is an interface of the view, while the hit tests ask the controller of
        // the table control.
        fModel = InterfacePtr<ITBTableController>(fView, IID_ITBTABLECONTROLLER);
        ASSERT_TRUE(fModel);
        // The first paint fills the table; the view utilities give it the row header.
        Dump();
        fModel->SetLeftOffset(40);
        // Events of the set-up are dropped, so a test that counts alerts starts from zero.
        HeadlessUser::Get().ClearRecord();
    }
    void TearDown() override
    {
        // SetUp may have stopped before there was a panel, hence the check. The panel is closed
        // and let go first, then the model, and the base class takes down the rest last.
        if (fPanel) fPanel.Close();
        fPanel.reset();
        fModel = InterfacePtr<ITBTableController>();
        UIHostTest::TearDown();
    }

    std::string Dump() const
    {
        // Redrawn on each call, so a change to the model or a cell shows in the very next dump.
        // Only the part from "last draw" on is returned; that text has to be present, as substr
        // throws for a position that was not found.
        fTable->ForceRedraw(nullptr, kTrue);
        const std::string dump = UIDumper::DumpWindows();
        return dump.substr(dump.find("last draw"));
    }

    std::string RowTypes() const
    {
        std::string types;
        // For example "244422" is record 1 with three component rows under it, followed by the
        // plain rows of records 2 and 3.
        for (int32 i = 0; i < fModel->GetNumberOfRows(); ++i) types += std::to_string(fModel->GetRow(i)->GetRowType());
        return types;
    }
    // The first component of the component row at `index`.
    ITBTableComponent* Component(int32 index) const
    {
        auto* row = static_cast<TBComponentRow*>(fModel->GetRow(index));
        // Gives null for a row of another type. The component belongs to the opened field as a
        // whole, so Component(1) and Component(2) reach the same tabular data, with all its rows.
        return row && row->GetRowType() == TBTableRow::kUncountedRow ? row->GetCells()[0]->GetComponent() : nullptr;
    }

    // The row of the record with this key.
    TBTableRow* RowOf(const char* key) const
    {
        // The first match is returned, which is the record's own row, since its component rows
        // come after it.
        for (int32 i = 0; i < fModel->GetNumberOfRows(); ++i) {
            TBTableRow* row = fModel->GetRow(i);
            if (row->GetRowRecord() && row->GetRowRecord()->GetUniqueIdentifier() == Text(key)) return row;
        }
        return nullptr;
    }
    bool16 Toggle(const char* key, const char* field, bool16 expand)
    {
        TBTableRow* row = RowOf(key);
        // EXPECT and a separate return are used because ASSERT can only leave a function that
        // returns void. The row is looked up by key on each call, so rows opened earlier do not
        // disturb it.
        EXPECT_TRUE(row) << key;
        if (!row) return kFalse;
        InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
        return TBUIFieldExpansion::ToggleFieldExpansion(
            project, fModel.get(), row, row->GetRowRecord()->GetFieldByName(Text(field)), expand, nullptr);
    }

    UIDRef fProject;
    UIDRef fView;
    ViewPanel fPanel;
    // A plain pointer to the control inside the panel that fPanel holds, not to be used once the
    // panel is closed.
    IControlView* fTable = nullptr;
    InterfacePtr<ITBTableController> fModel;
};

// The panel as the user has it before opening a field: painted once, with the row header.
// Record "1"'s "Sizes" opens into three component rows of two 50-pixel cells from x 240
// (the column's left edge 200 past the 40 of the row header), the first at y 64.
TEST_F(TBUITableComponentsTest, AnOpenedTableIsDrawnOverItsComponentRowsAndGoesWhenClosed)
{
    ASSERT_TRUE(Toggle("1", "Sizes", kTrue));
    ASSERT_EQ(fModel->GetNumberOfRows(), 6);
    EXPECT_EQ(RowTypes(), "244422");
    auto lines = DrawLines(Dump());
    // Text starts 4 units into its cell and its baseline lies 14 below the row's top: the first
    // cell at 240 gives 244, the second at 290 gives 294, and rows at 64, 84 and 104 give 78, 98
    // and 118.
    for (const char* text : {"text 244 78 \"S\"", "text 294 78 \"10\"", "text 244 98 \"M\"", "text 294 118 \"14\""})
        EXPECT_TRUE(Has(lines, text)) << text;
    EXPECT_TRUE(Has(lines, "dash [2] 3")) << "the cells' dotted grid";
    EXPECT_FALSE(Has(lines, "text 4 78 \"TBUITableRenderer::DrawRow of this row type is not available yet\""));
    // Each component row has its row header strip; only the last, where the table ends,
    // gets the line across.
    for (const char* strip : {"fillrect 0 65 40 20", "fillrect 0 85 40 20", "fillrect 0 105 40 20"})
        EXPECT_TRUE(Has(lines, strip)) << strip;
    // The table ends at 64 + 3 * 20 = 124. The heights 84 and 104 are borders between rows of the
    // same opened table, so a line across them would cut it up.
    EXPECT_TRUE(HasLine(lines, "M 0 124", "L 584 124"));
    EXPECT_FALSE(HasLine(lines, "M 0 84", "L 584 84"));
    EXPECT_FALSE(HasLine(lines, "M 0 104", "L 584 104"));

    ASSERT_TRUE(Toggle("1", "Sizes", kFalse));
    EXPECT_EQ(RowTypes(), "222");
    EXPECT_FALSE(Has(DrawLines(Dump()), "text 244 78 \"S\""));
}

TEST_F(TBUITableComponentsTest, DraggingACellsBorderInAnOpenedTableResizesItsColumnAsOneUndoStep)
{
    ASSERT_TRUE(Toggle("1", "Sizes", kTrue));
    Dump();
    // The right border of a cell of the first component row, found as the pointer finds it.
    const int32 y = fModel->GetHeaderHeight() + fModel->GetCellHeight() + fModel->GetCellHeight() / 2;
    InterfacePtr<ITBUITableController> controller(fTable, IID_ITBUITABLECONTROLLER);
    int32 x = -1;
    int32 column = -1;
    // The scan stops at the first border found from the left, and the hit test also tells which
    // column a drag from there resizes.
    for (int32 at = 0; at < 584 && x < 0; ++at)
        if (controller->HitTestGlobal(fTable->ViewToGlobal(PMPoint(at, y)),
                                      ITBUITableController::kTBUIHitComponentResize, &column))
            x = at;
    ASSERT_GE(x, 0) << "no cell border in the component row";
    ASSERT_GE(column, 0);
    const int32 before = fModel->GetColumnWidth(column);
    InterfacePtr<ITBDSVFieldViewList> views(fView, IID_ITBDSVFIELDVIEWLIST);
    const int32 steps = CmdUtils::GetUndoStepCount(fView.GetDataBase());

    PointerStep press;
    press.fKind = PointerStep::Kind::kPress;
    press.fWhere = PMPoint(x, y);
    PointerStep move = press;
    move.fKind = PointerStep::Kind::kMove;
    move.fWhere = PMPoint(x + 15, y);
    // The release is given no position: the width is settled by the last move, 15 units to the
    // right of the press.
    PointerStep release;
    release.fKind = PointerStep::Kind::kRelease;
    ScriptedPointerUser::Run(fTable, {press, move, release});
    EXPECT_EQ(fModel->GetColumnWidth(column), before + 15);
    // The width must arrive both in the table model and in the view's field, and the whole gesture
    // must count as one undo step however many moves it has.
    EXPECT_EQ(views->GetNthVisible(column)->GetWidth(), before + 15);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fView.GetDataBase()), steps + 1);
}

TEST_F(TBUITableComponentsTest, AMarqueeOverAnOpenedTableSelectsItsCellsAndItsFieldsColumn)
{
    ASSERT_TRUE(Toggle("1", "Sizes", kTrue));
    Dump();
    ITBTableComponent* sizes = Component(1);
    ASSERT_TRUE(sizes);
    // Counts over all rows of the tabular data, not only those on screen. Missing data counts as
    // 0, and empty places in a row are skipped.
    auto selectedCells = [&] {
        int32 count = 0;
        ITBTabularData* data = sizes->GetTabularData();
        for (int32 r = 0; data && r < data->RowCount(); ++r)
            for (ITBTabularData::ICell* cell : *data->GetRow(r))
                if (cell && cell->HasState(ITBTabularData::kCellSelected)) ++count;
        return count;
    };
    // From the first cell of the M row (the text "M" at 244) down to the L row's first cell.
    const int32 cell = fModel->GetCellHeight();
    const int32 top = fModel->GetHeaderHeight();
    auto step = [](PointerStep::Kind kind, double x, double y) {
        PointerStep s;
        s.fKind = kind;
        s.fWhere = PMPoint(x, y);
        return s;
    };
    // The press is at y 44 + 40 + 10 = 94, in the M row, and the move ends at 114, in the L row.
    // Both x values lie in the first cell, 240 to 290. The release at 0, 0 must not stretch the
    // band, or S would be selected as well.
    ScriptedPointerUser::Run(fTable, {step(PointerStep::Kind::kPress, 250, top + 2 * cell + cell / 2),
                                      step(PointerStep::Kind::kMove, 255, top + 3 * cell + cell / 2),
                                      step(PointerStep::Kind::kRelease, 0, 0)});
    EXPECT_EQ(selectedCells(), 2) << "M and L, the first column's cells";
    const int32 sizesColumn = fModel->GetColumnIndex(PMString("Sizes"));
    ASSERT_GE(sizesColumn, 0);
    EXPECT_TRUE(fModel->IsColumnSelected(sizesColumn));
    const K2Vector<int32> rows = fModel->GetSelectedRowIndexes();
    // Row 1, which holds S, stays out: the selected rows are those the band touched.
    EXPECT_EQ(std::vector<int32>(rows.begin(), rows.end()), (std::vector<int32>{2, 3}));

    // A band that misses the opened table takes its cells' selection away.
    ScriptedPointerUser::Run(fTable, {step(PointerStep::Kind::kPress, 60, top + 4 * cell + cell / 2),
                                      step(PointerStep::Kind::kMove, 70, top + 5 * cell + cell / 2),
                                      step(PointerStep::Kind::kRelease, 0, 0)});
    EXPECT_EQ(selectedCells(), 2) << "rows the band did not span keep theirs";
    // The same rows as the first band, but at x 60 to 70, left of the cells that begin at 240.
    // Spanning the rows is enough to clear them.
    ScriptedPointerUser::Run(fTable, {step(PointerStep::Kind::kPress, 60, top + 2 * cell + cell / 2),
                                      step(PointerStep::Kind::kMove, 70, top + 3 * cell + cell / 2),
                                      step(PointerStep::Kind::kRelease, 0, 0)});
    EXPECT_EQ(selectedCells(), 0) << "a band over the rows but not the cells clears them";
}

TEST_F(TBUITableComponentsTest, AComponentStartingAboveTheTopRowLinesUpWithTheRowsShown)
{
    ASSERT_TRUE(Toggle("1", "Sizes", kTrue));
    // Row 2 is the second component row, so the component begins one row above the visible part
    // and has to be drawn from there.
    fModel->SetViewTopRow(2);
    const auto lines = DrawLines(Dump());
    // The second component row is the top row: its cells lie right under the header.
    EXPECT_TRUE(Has(lines, "text 244 58 \"M\"")) << Dump();
    EXPECT_TRUE(Has(lines, "text 244 78 \"L\""));
    EXPECT_FALSE(Has(lines, "text 244 38 \"S\"")) << "the first row would lie in the header band";
    // The rectangle starts at the place of the component's first row, 44 - 20 = 24, although that
    // row is not shown. Measured from it, M falls at 44 and its baseline at 58.
    EXPECT_EQ(Component(2)->GetDrawRect(), PMRect(0, 24, 584, 44));
}

TEST_F(TBUITableComponentsTest, ACellsStateChoosesItsFillMarkerDimmingAndFrame)
{
    ASSERT_TRUE(Toggle("1", "Sizes", kTrue));
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    ASSERT_TRUE(palette);
    // One run of the first cell: the state bits it gets, whether its row is selected, the palette
    // index expected for its fill, and the lines that must and must not be drawn.
    struct Case {
        const char* fName;
        int32 fState;
        bool fRowSelected;
        int32 fFill;
        std::vector<std::string> fWith;
        std::vector<std::string> fWithout;
    };
    const std::string text = "text 244 78 \"S\"";
    // A selected cell gets colour 1 only if its row is selected too; with the cell's bit alone it
    // keeps the plain colour 0. An image cell moves its text right, from 244 to 259, to make room
    // for a marker 10 wide, so the text at the usual place must be gone.
    const Case cases[] = {
        {"plain", 0, false, 0, {text}, {"opacity 0.8", "rgb 0 0 1"}},
        {"header", ITBTabularData::kCellHeader, false, 10, {text}, {}},
        {"selected, row not", ITBTabularData::kCellSelected, false, 0, {text}, {}},
        {"selected in a selected row", ITBTabularData::kCellSelected, true, 1, {text}, {}},
        {"hidden", ITBTabularData::kCellHidden, false, 0, {"opacity 0.8", "fillrect 241 65 49.5 19.5"}, {}},
        {"updated by the user",
         ITBTabularData::kCellUpdatedByUser,
         false,
         0,
         {"dash [3] 3", "rgb 0 0 1", "linewidth 2", "rectpath 242 66 47 17"},
         {}},
        {"image", ITBTabularData::kCellImage, false, 0, {"rectpath 244 69 10 10", "text 259 78 \"S\""}, {text}},
    };
    ITBTabularData::ICell* cell = Component(1)->GetTabularData()->GetCell(0, 0);
    ASSERT_TRUE(cell);
    for (const Case& c : cases) {
        // All bits are cleared first, otherwise the states of the earlier cases would add up in
        // the same cell.
        cell->ClearState(~0);
        cell->AddState(c.fState);
        fModel->GetRow(1)->SetSelected(c.fRowSelected ? 1 : 0);
        const auto lines = DrawLines(Dump());
        // The fill starts half a unit in from the column's edge and is 49.5 wide, so it ends at
        // 290, where the next cell begins.
        EXPECT_EQ(FillBefore(lines, "fillrect 240.5 64 49.5 20"), Rgb(palette->GetColor(c.fFill))) << c.fName;
        for (const std::string& line : c.fWith) EXPECT_TRUE(Has(lines, line)) << c.fName << ": " << line;
        for (const std::string& line : c.fWithout) EXPECT_FALSE(Has(lines, line)) << c.fName << ": " << line;
    }

    // An image cell too narrow for text keeps its marker.
    InterfacePtr<ITBDSVFieldViewList> views(fView, IID_ITBDSVFIELDVIEWLIST);
    // The cell still has the image state from the last case, so that case must stay last. Its text
    // would start 19 units into the cell (259 - 240), for which a two-column table 40 wide has
    // hardly any room.
    views->GetByName(Text("Sizes"))->SetWidth(40);
    const auto narrow = DrawLines(Dump());
    EXPECT_TRUE(Has(narrow, "rectpath 244 69 10 10"));
    EXPECT_FALSE(Has(narrow, "text 259 78 \"S\""));
}

TEST_F(TBUITableComponentsTest, ACellCoveredByItsLeftNeighbourLeavesThatNeighbourDrawn)
{
    ASSERT_TRUE(Toggle("1", "Sizes", kTrue));
    ITBTabularData* data = Component(1)->GetTabularData();
    // The left cell spans both columns, and a span of 0 says that the cell beside it is covered.
    // The covered one must draw nothing at all, or its fill would paint over the merged cell.
    data->GetCell(0, 0)->SetColSpan(2);
    data->GetCell(0, 1)->SetColSpan(0);
    const auto lines = DrawLines(Dump());
    // From 240.5 the width 99.5 reaches 340, the right edge of the whole column.
    EXPECT_TRUE(Has(lines, "fillrect 240.5 64 99.5 20")) << "the merged cell over both columns";
    EXPECT_TRUE(Has(lines, "text 244 78 \"S\""));
    EXPECT_FALSE(Has(lines, "text 294 78 \"10\""));
    EXPECT_TRUE(Has(lines, "text 294 98 \"12\"")) << "the next row as it was";
}

TEST_F(TBUITableComponentsTest, PlacementAndLocalUpdatesOfTheProjectOverrideTheCellsOwnState)
{
    ASSERT_TRUE(Toggle("1", "Sizes", kTrue));
    InterfacePtr<ITBUIInterfaceColors> palette(GetExecutionContextSession(), IID_ITBUIINTERFACECOLORS);
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    ITBTableComponent* component = Component(1);
    ITBTabularData::ICell* cell = component->GetTabularData()->GetCell(0, 0);
    // The command is the key under which the project keeps placement and local updates for this
    // one cell, so every call below passes it with the record and the field.
    const PMString command = cell->GetCommand();

    project->AdjustTabularFieldPlacedStatus(component->GetRecord(), component->GetField(), command, 1, 0);
    auto lines = DrawLines(Dump());
    EXPECT_EQ(FillBefore(lines, "fillrect 240.5 64 49.5 20"), Rgb(palette->GetColor(6))) << "placed";
    EXPECT_FALSE(Has(lines, "fillrect 242.5 66 45.5 16"));
    // The placed colour already fills the cell, so selection cannot use the same rectangle. It is
    // drawn as a second fill 2 units further in, with colour 1, and again needs both the cell and
    // its row selected.
    cell->AddState(ITBTabularData::kCellSelected);
    fModel->GetRow(1)->SetSelected(1);
    lines = DrawLines(Dump());
    EXPECT_EQ(FillBefore(lines, "fillrect 242.5 66 45.5 16"), Rgb(palette->GetColor(1))) << "the inner frame";
    // Only the outer fill changes, from colour 6 to 7, while the cell remains selected.
    project->SetTabularFieldStatus(component->GetRecord(), component->GetField(), command, 1);
    EXPECT_EQ(FillBefore(DrawLines(Dump()), "fillrect 240.5 64 49.5 20"), Rgb(palette->GetColor(7)))
        << "placed, content differs";

    // A local update shows its text; it is a user's change until it was removed.
    project->RegisterTabularLocalUpdate(component->GetRecord(), component->GetField(), command, Text("XS"));
    lines = DrawLines(Dump());
    EXPECT_TRUE(Has(lines, "text 244 78 \"XS\""));
    EXPECT_TRUE(Has(lines, "rgb 0 0 1"));
    // The cell's own bit is set so that the blue frame would have a second reason to appear. The
    // removed update still supplies the text "XS", but it overrides the bit and the frame goes.
    cell->AddState(ITBTabularData::kCellUpdatedByUser);
    project->RemoveTabularLocalUpdate(component->GetRecord(), component->GetField(), command);
    lines = DrawLines(Dump());
    EXPECT_TRUE(Has(lines, "text 244 78 \"XS\""));
    EXPECT_FALSE(Has(lines, "rgb 0 0 1")) << "a removed update clears the cell's own mark";
}

// "Photo" lies from x 440; its three 80-pixel previews span four component rows from y 64.
TEST_F(TBUITableComponentsTest, AnImageStripFadesAtTheRightOnlyWhenItsPicturesDoNotFit)
{
    InterfacePtr<ITBRecord> record(InterfacePtr<ITBProject>(fProject, IID_ITBPROJECT)->QueryRecord(Text("1")));
    // The content names one picture a line, three in all, which is what makes the strip 3 * 80 =
    // 240 wide.
    record->GetFieldByName(Text("Photo"))
        ->SetContent(Text("a.png\n{b.png}\nc.png"), ITBField::kContentSourceDefault, record);
    ASSERT_TRUE(Toggle("1", "Photo", kTrue));
    // Four component rows because a preview 80 high takes 80 / 20 rows.
    EXPECT_EQ(RowTypes(), "2444422");
    InterfacePtr<ITBDSVFieldViewList> views(fView, IID_ITBDSVFIELDVIEWLIST);
    struct Case {
        int32 fWidth;
        bool fFades;
    };
    // At 240 the three pictures fit exactly and nothing fades; 200 and 100 are too narrow. The
    // last width, 100, is also the one the clip check after the loop relies on.
    for (const Case c : {Case{200, true}, Case{240, false}, Case{100, true}}) {
        views->GetByName(Text("Photo"))->SetWidth(c.fWidth);
        const auto lines = DrawLines(Dump());
        const int32 right = 440 + c.fWidth;
        const std::string edge = "M " + std::to_string(right - 9) + " 65";
        EXPECT_EQ(Has(lines, edge) && Has(lines, "opacity 0.1"), c.fFades) << c.fWidth;
        EXPECT_TRUE(HasLine(lines, "M " + std::to_string(right) + " 64", "L " + std::to_string(right) + " 144"))
            << c.fWidth << ": the strip's right border";
        EXPECT_TRUE(HasLine(lines, "M 440 63", "L 440 144")) << c.fWidth;
    }
    // Each picture's placeholder is clipped to the strip, below the header band.
    EXPECT_TRUE(Has(DrawLines(Dump()), "rectpath 439 65 101 79"));
}

TEST_F(TBUITableComponentsTest, ComponentsOfFixedHeaderColumnsAreDrawnAfterTheOthers)
{
    InterfacePtr<ITBRecord> record(InterfacePtr<ITBProject>(fProject, IID_ITBPROJECT)->QueryRecord(Text("1")));
    record->GetFieldByName(Text("Photo"))->SetContent(Text("a.png"), ITBField::kContentSourceDefault, record);
    ASSERT_TRUE(Toggle("1", "Sizes", kTrue));
    ASSERT_TRUE(Toggle("1", "Photo", kTrue));
    // Compares where two typical lines stand in the draw: the text "S" for the table of sizes, and
    // the start of the left border at 440 for the picture strip. The earlier one was drawn first.
    auto order = [&] {
        const auto lines = DrawLines(Dump());
        const auto cell = std::find(lines.begin(), lines.end(), "text 244 78 \"S\"");
        const auto strip = std::find(lines.begin(), lines.end(), "M 440 63");
        return cell < strip ? std::string("table first") : std::string("strip first");
    };
    EXPECT_EQ(order(), "table first") << "in the order they were opened";
    InterfacePtr<ITBDSVFieldViewList> views(fView, IID_ITBDSVFIELDVIEWLIST);
    // The first three columns, Code, Name and Sizes, become fixed and Photo does not. The order
    // therefore turns round although the fields were opened as before.
    views->SetHeaderCount(3);
    EXPECT_EQ(order(), "strip first") << "Sizes is a fixed header column now";
}

TEST_F(TBUITableComponentsTest, AFieldThatCannotOpenIsNamedInAnAlertAndTheTableStays)
{
    // "Notes" is text: it has no table to show.
    EXPECT_FALSE(Toggle("1", "Notes", kTrue));
    const auto alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u) << HeadlessUser::Get().Dump();
    EXPECT_EQ(alerts[0].fText.GetUTF8String(), "Not a tabular field");
    EXPECT_EQ(RowTypes(), "222");
    // An empty text field is passed over; so is a row of another kind.
    EXPECT_TRUE(Toggle("3", "Notes", kTrue));
    EXPECT_EQ(HeadlessUser::Get().GetRecord(UserEventKind::kAlert).size(), 1u);
    EXPECT_EQ(RowTypes(), "222");
}

}  // namespace
