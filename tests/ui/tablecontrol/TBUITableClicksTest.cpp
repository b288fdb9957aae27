// The panel table's expand controls, cell components, double, triple and right clicks as the
// user makes them through the scripted pointer.

#include "ClicksPanelFixture.h"
#include "ITBPreferences.h"
#include "ITBTableAttrSuite.h"
#include "TBComponentRow.h"
#include "TBTwistableTableRow.h"
#include "TBUIFieldExpansion.h"
#include "TableTestPlugIn.h"
#include "actions/ActionsIDs.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "layout/DocumentManager.h"
#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

namespace {

// Plays pointer gestures on the panel's table and reads back what they changed: row types,
// selection, column widths, undo steps, recorded alerts and menus, or a document's text. A test
// calls Open first and stops if it fails. Clicks go through Click or Do at positions built from
// ColumnLeft, RowY and HeaderY, while a few tests hand a HostEvent straight to the cell event
// handler to see its return value too. Opening a field inserts rows below its record, so a row
// index is good only until the next toggle, and helpers look rows up again.
class TBUITableClicksTest : public ClicksPanelTest {
protected:
    std::vector<PlugIn*> ExtraPlugIns() const override { return {TableTestPlugIn()}; }
};

TEST_F(TBUITableClicksTest, TheExpandControlOpensAndClosesAFieldsRowsWithinItsFirstTwentyOneUnits)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const int32 photo = ColumnLeft(Column("Photo"));
    const int32 sizes = ColumnLeft(Column("Sizes"));
    fModel->SelectRow(0, kFalse);
    // The control takes the offsets 0 to 20 from the column's left edge, so 21 is the first one
    // outside it. The pair of clicks pins that boundary from both sides, and the miss comes first,
    // while the rows are still plain.
    Click(photo + 21, RowY(0));
    EXPECT_EQ(RowTypes(), "2222") << "21 units in: the marquee, no control";
    Click(photo + 20, RowY(0));
    // One digit stands for each row: 2 is a record's plain row, 4 a component row. Only the ends
    // are compared, "24" for the opened record and "222" for the three records below it, so the
    // height of the picture does not matter here.
    EXPECT_EQ(RowTypes().substr(0, 2), "24");
    EXPECT_EQ(RowTypes().substr(RowTypes().size() - 3), "222");
    EXPECT_TRUE(IsOpen(0, "Photo"));

    // A second field keeps the first's rows.
    Click(sizes, RowY(0));
    EXPECT_TRUE(IsOpen(0, "Photo") && IsOpen(0, "Sizes"));
    EXPECT_EQ(RowTypes().substr(0, 1), "2");
    // Six rows or more: the four records and at least two component rows, as the first record has
    // two sizes.
    EXPECT_GT(fModel->GetNumberOfRows(), 5);

    // Closing the last gives a plain row, its selection kept.
    fModel->SelectRow(0, kFalse);
    // Rows are shared by the fields opened under one record, so closing the photo must leave those
    // the sizes still need. Only the second close, of the last open field, may bring the row back
    // to plain.
    Click(photo + 5, RowY(0));
    EXPECT_FALSE(IsOpen(0, "Photo"));
    EXPECT_TRUE(IsOpen(0, "Sizes"));
    Click(sizes + 5, RowY(0));
    EXPECT_EQ(RowTypes(), "2222");
    EXPECT_TRUE(fModel->GetRow(0)->IsSelected());

    // A picture field without content opens nothing.
    Click(photo + 5, RowY(2));
    // Four plain rows as before, and no alert: a field with nothing to show is passed over
    // silently.
    EXPECT_EQ(RowTypes(), "2222");
    EXPECT_TRUE(Alerts().empty());
    // A tabular one is opened whatever its content.
    Click(sizes + 5, RowY(3));
    // The fourth record has no sizes, so opening adds no component row and the types look
    // untouched. The open state therefore has to be asked for separately, since the row count
    // cannot tell this case from a click that missed.
    EXPECT_EQ(RowTypes(), "2222");
    EXPECT_TRUE(IsOpen(3, "Sizes"));
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(TBUITableClicksTest, ARangeClickOpensEveryRowUnderABarAndACancelKeepsTheRowsBefore)
{
    ASSERT_NO_FATAL_FAILURE(Open(1000));
    const int32 sizes = ColumnLeft(Column("Sizes"));
    // Queued before the click because the progress bar runs inside it and Click returns only when
    // the whole run is over.
    HeadlessUser::Get().QueueProgressCancel(300);
    Click(sizes + 5, RowY(0), kClicksRange);
    int32 open = 0;
    int32 firstClosed = -1;
    int32 record = 0;
    for (int32 i = 0; i < fModel->GetNumberOfRows(); ++i) {
        // Component rows lie between the records by now, so i counts table rows and cannot number
        // the records. Skipping what is not plain lets record run from 0 to 999 whatever has been
        // inserted.
        if (fModel->GetRow(i)->GetRowType() != TBTableRow::kPlainRow) continue;
        if (IsOpen(i, "Sizes"))
            ++open;
        else if (firstClosed < 0)
            firstClosed = record;
        ++record;
    }
    EXPECT_EQ(open, 300) << "rows 0 to 299 of the bar's positions";
    // Together with the count this proves that the open records are one unbroken run: 300 are open
    // and the first closed one is number 300, so none of 0 to 299 was left out.
    EXPECT_EQ(firstClosed, 300);
    EXPECT_EQ(record, 1000);

    // Again from an open row: the run closes; without a cancel it goes to the end.
    Click(sizes + 5, RowY(0), kClicksRange);
    EXPECT_EQ(fModel->GetNumberOfRows(), 1000) << "every row plain again";
    Click(sizes + 5, RowY(0), kClicksRange);
    // Worked out: 998 records add one row each, the first adds 2 and the fourth 0, which makes 998
    // + 2 + 0 = 1000 component rows on top of the 1000 plain ones.
    EXPECT_EQ(fModel->GetNumberOfRows(), 1000 + 1000)
        << "each record's one size, two for the first, none for the fourth";
}

// Every row as type, record key, cells of a component row and where its group row stands.
std::string RowsDump(ITBTableController* model)
{
    // The rows are written as text without any address, so two states compare equal even when the
    // row objects were made anew in between. A plain row of TB-101 with no group row gives "2
    // TB-101 in -1".
    std::string dump;
    for (int32 i = 0; i < model->GetNumberOfRows(); ++i) {
        TBTableRow* row = model->GetRow(i);
        dump += std::to_string(row->GetRowType());
        if (ITBRecord* record = row->GetRowType() == TBTableRow::kPlainRow ? row->GetRowRecord() : nullptr)
            dump += " " + PMString(record->GetUniqueIdentifier()).GetUTF8String();
        // The row type is what makes the cast to TBComponentRow valid, so the test has to stand
        // before it.
        if (row->GetRowType() == TBTableRow::kUncountedRow)
            dump += " cells " + std::to_string(static_cast<TBComponentRow*>(row)->GetCells().Length());
        // The parent is given by its present index, which moves as rows are inserted above it. Two
        // dumps thus agree only if the rows before the group row agree in number as well.
        dump += " in " + std::to_string(row->GetParent() ? model->IndexOfRow(row->GetParent()) : -1) + "\n";
    }
    return dump;
}

TEST_F(TBUITableClicksTest, ARangeClickLeavesTheRowsAsOpeningOrClosingEachRecordAloneDoes)
{
    ASSERT_NO_FATAL_FAILURE(Open(6, "Photo"));
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    // Gathered afresh on each call, because opening a field under one record pushes down the rows
    // of the records after it. A list kept from before would point at component rows.
    const auto plainRows = [&] {
        std::vector<int32> rows;
        for (int32 i = 0; i < fModel->GetNumberOfRows(); ++i)
            if (fModel->GetRow(i)->GetRowType() == TBTableRow::kPlainRow) rows.push_back(i);
        return rows;
    };
    // Group rows are expanded from the bottom up: the rows that appear lie below the one expanded,
    // so the indexes still to be visited do not move. Going down would need the growing row count
    // to be followed.
    for (int32 i = fModel->GetNumberOfRows(); i-- > 0;)
        if (fModel->GetRow(i)->GetRowType() == TBTableRow::kTwistableRow) fModel->Expand(i, 1);
    // The later loops index plainRows() from 0 to 5 without a check, so the test must not go on
    // with fewer.
    ASSERT_EQ(plainRows().size(), 6u);
    const auto toggle = [&](int32 index, const char* field) {
        TBTableRow* row = fModel->GetRow(index);
        return TBUIFieldExpansion::ToggleFieldExpansion(project, fModel.get(), row,
                                                        row->GetRowRecord()->GetFieldByName(ClicksText(field)),
                                                        kTrue, nullptr);
    };
    // One record shows its photo already: its sizes join those component rows.
    ASSERT_TRUE(toggle(plainRows()[1], "Photo"));
    // Taken with one photo open and no sizes, this is the state that closing the sizes everywhere
    // has to restore, the photo's own component rows included.
    const std::string before = RowsDump(fModel.get());
    for (size_t n = 0; n < 6; ++n) ASSERT_TRUE(toggle(plainRows()[n], "Sizes"));
    const std::string oneByOne = RowsDump(fModel.get());
    // Without a difference between the two dumps the comparisons after the range clicks would hold
    // even if the clicks did nothing.
    ASSERT_NE(oneByOne, before);

    const int32 sizes = ColumnLeft(Column("Sizes"));
    // The first record's sizes are open, so this range click closes and the next one, starting
    // from a closed row, opens. RowY takes a place in the view, which equals the row index while
    // the view is not scrolled.
    Click(sizes + 5, RowY(plainRows()[0]), kClicksRange);
    EXPECT_EQ(RowsDump(fModel.get()), before) << "closed again under every record";
    Click(sizes + 5, RowY(plainRows()[0]), kClicksRange);
    EXPECT_EQ(RowsDump(fModel.get()), oneByOne);
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(TBUITableClicksTest, ARangeClickOverAFieldOpenUnderSomeRecordsAndTheLastKeepsSelectionAndScrollPosition)
{
    ASSERT_NO_FATAL_FAILURE(Open(8));
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    const auto rowOf = [&](int32 record) {
        // The counter n moves only on plain rows, as && skips n++ for the others. For record 2 the
        // third plain row is returned wherever it lies, and -1 if there are too few.
        for (int32 i = 0, n = 0; i < fModel->GetNumberOfRows(); ++i)
            if (fModel->GetRow(i)->GetRowType() == TBTableRow::kPlainRow && n++ == record) return i;
        return -1;
    };
    const auto open = [&](int32 record) {
        TBTableRow* row = fModel->GetRow(rowOf(record));
        return TBUIFieldExpansion::ToggleFieldExpansion(project, fModel.get(), row,
                                                        row->GetRowRecord()->GetFieldByName(ClicksText("Sizes")),
                                                        kTrue, nullptr);
    };
    // The selection is kept as record keys, not indexes, since the range click changes how many
    // rows lie above a selected one. Each selected row is asked for its record without a null
    // check, so only rows that have one may be selected here.
    const auto selected = [&] {
        std::string keys;
        for (int32 i = 0; i < fModel->GetNumberOfRows(); ++i)
            if (fModel->GetRow(i)->IsSelected())
                keys += PMString(fModel->GetRow(i)->GetRowRecord()->GetUniqueIdentifier()).GetUTF8String() + " ";
        return keys;
    };
    const std::string closed = RowsDump(fModel.get());
    for (int32 record = 0; record < 8; ++record) ASSERT_TRUE(open(record));
    const std::string everyOpen = RowsDump(fModel.get());
    // The results of the toggles are not looked at; the comparison with the first dump below shows
    // whether closing undid the opening in full. Both reference dumps thus come from the same
    // starting rows.
    for (int32 record = 8; record-- > 0;) {
        TBTableRow* row = fModel->GetRow(rowOf(record));
        TBUIFieldExpansion::ToggleFieldExpansion(
            project, fModel.get(), row, row->GetRowRecord()->GetFieldByName(ClicksText("Sizes")), kFalse, nullptr);
    }
    ASSERT_EQ(RowsDump(fModel.get()), closed);

    // Open under the third record and the last only, records 2 and 8 selected, the view
    // scrolled down a row.
    ASSERT_TRUE(open(2));
    ASSERT_TRUE(open(7));
    // kFalse replaces the selection, kTrue adds to it, so the order of these two calls matters.
    fModel->SelectRow(rowOf(1), kFalse);
    fModel->SelectRow(rowOf(7), kTrue);
    const std::string keys = selected();
    ASSERT_FALSE(keys.empty());
    fModel->SetViewTopRow(1);
    // Read back instead of assumed, so the clicks below are computed from the position the model
    // really took.
    const int32 top = fModel->GetViewTopRow();
    const int32 sizes = ColumnLeft(Column("Sizes"));

    // RowY counts from the top of the view. Records 0 and 1 are closed, so the third record is row
    // 2, and with the top at 1 the click goes to place 1.
    Click(sizes + 5, RowY(rowOf(2) - top), kClicksRange);
    EXPECT_EQ(RowsDump(fModel.get()), closed) << "closed under both, the last record's rows gone too";
    EXPECT_EQ(selected(), keys);
    EXPECT_EQ(fModel->GetViewTopRow(), top);

    // The third record is closed now, so the same click opens. It must also open the six records
    // that had been closed before the first click, which is why the dump is held against
    // everyOpen.
    Click(sizes + 5, RowY(rowOf(2) - top), kClicksRange);
    EXPECT_EQ(RowsDump(fModel.get()), everyOpen) << "opened under every record, as one by one";
    EXPECT_EQ(selected(), keys);
    EXPECT_EQ(fModel->GetViewTopRow(), top);
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(TBUITableClicksTest, DoubleClicksFitColumnsAndOpenTheFieldOptionsWithTheColumnMarked)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    InterfacePtr<ITBDSVFieldViewList> views(fView, IID_ITBDSVFIELDVIEWLIST);
    const int32 name = Column("Name");
    const int32 steps = CmdUtils::GetUndoStepCount(fView.GetDataBase());
    // The right edge of the header cell is the place that fits the column; 30 units in from the
    // left edge, as used below, is inside a column 100 wide and away from both borders.
    Do(PointerStep::Kind::kDoubleClick, ColumnRight(name), HeaderY());
    const int32 fitted = views->GetNthVisible(static_cast<uint32>(name))->GetWidth();
    // The fitted width depends on the text measured, so the test asks only that it left 100 and
    // that a single undo brings 100 back.
    EXPECT_NE(fitted, 100);
    EXPECT_EQ(CmdUtils::GetUndoStepCount(fView.GetDataBase()), steps + 1);
    ASSERT_EQ(CmdUtils::Undo(fView.GetDataBase()), kSuccess);
    EXPECT_EQ(views->GetNthVisible(static_cast<uint32>(name))->GetWidth(), 100);

    // A plain double click on a header cell does nothing.
    fModel->SetSelectedColumns(K2Vector<int32>{0});
    Do(PointerStep::Kind::kDoubleClick, ColumnLeft(name) + 30, HeaderY());
    EXPECT_TRUE(Alerts().empty());

    // With the range modifier: the column is marked for the dialog, the other marked column
    // is offered the options, and both are unmarked after it.
    fModel->SetColumnEnabled(Column("Code"), kFalse);
    // The alert comes up inside the double click, so its answer has to be waiting already.
    HeadlessUser::Get().QueueAlertAnswer(2);
    Do(PointerStep::Kind::kDoubleClick, ColumnLeft(name) + 30, HeaderY(), kClicksRange);
    // The count leaves out the clicked column: Name and Code are both marked at this moment, yet
    // the text says 1.
    EXPECT_EQ(Alerts(), (std::vector<std::string>{"Give the options of \"Name\" to the 1 other marked fields too?"}));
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
    // The last two arguments are the modifier keys and the click count. The handler is called
    // directly because its result matters too: it reports the event as handled although nothing is
    // placed.
    HostEvent twice =
        HostEvent::Mouse(IEvent::kButtonDblClk, fTable->ViewToGlobal(PMPoint(ColumnLeft(1) + 30, RowY(1))), 0, 2);
    EXPECT_TRUE(handler.ButtonDblClk(&twice));
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(TBUITableClicksTest, DoubleClicksPlaceTheSelectedFieldRevealItThenAndInsertAHeadersSpecifier)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1).TextFrame(0, PMRect(36, 36, 336, 136), "x y").Build();
    DocumentManager::Get().SetFrontDocument(document);
    const UIDRef storyRef = builder.GetStory(0);
    InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
    // Characters from 0x80 up are dropped, so what is left can be searched and compared as plain
    // text even when a placed field brings other characters with it. The story is read again on
    // each call.
    auto text = [&] {
        std::u16string shown = story->GetText(0, story->TotalLength()).Units();
        std::string plain;
        for (char16_t c : shown)
            if (c < 0x80) plain += static_cast<char>(c);
        return plain;
    };
    // An empty range at index 2 is a caret between "x " and "y"; the placed text goes in there.
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(storyRef, 2, 0));
    const int32 name = Column("Name");

    // TB-101's Name is placed nowhere: the double click on its cell places it at the caret.
    Do(PointerStep::Kind::kDoubleClick, ColumnLeft(name) + 30, RowY(1));
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{1}));
    EXPECT_NE(text().find("Name1"), std::string::npos) << text();
    EXPECT_TRUE(Alerts().empty());

    // Now it is placed: the next double click selects it in the document.
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(storyRef, 0, 0));
    Do(PointerStep::Kind::kDoubleClick, ColumnLeft(name) + 30, RowY(1));
    InterfacePtr<ISelectionManager> selection(Utils<ISelectionUtils>()->QueryActiveSelection());
    ASSERT_TRUE(selection);
    const RangeData shown = selection->GetTextRange();
    EXPECT_GT(shown.Length(), 0) << "the placed field is selected";
    const std::u16string selected = story->GetText(shown.Start(), shown.Length()).Units();
    EXPECT_NE(selected.find(u"Name1"), std::u16string::npos);

    // Alt on a header: the column's field specifier at the selection, one undoable step.
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(storyRef, 0, 0));
    const std::string placed = text();
    Do(PointerStep::Kind::kDoubleClick, ColumnLeft(Column("Code")) + 30, HeaderY(), kClicksAlternate);
    EXPECT_NE(text(), placed) << "a specifier went in";
    // The undo runs on the document's database, not the view's as in the column width test,
    // because the specifier was inserted into the story.
    ASSERT_EQ(CmdUtils::Undo(document.GetDataBase()), kSuccess);
    EXPECT_EQ(text(), placed);
    DocumentManager::Get().CloseDocument(document);
}

TEST_F(TBUITableClicksTest, AnAltDoubleClickOnAGroupRowMakesTheSelectedTableRowAGroupHeaderAndInsertsItsField)
{
    ASSERT_NO_FATAL_FAILURE(Open(4, "Sizes"));
    ASSERT_EQ(fModel->GetRow(0)->GetRowType(), TBTableRow::kTwistableRow);
    DocumentBuilder builder;
    const UIDRef document = builder.Pages(1).TextFrame(0, PMRect(36, 36, 336, 236), "x").Build();
    DocumentManager::Get().SetFrontDocument(document);
    const UIDRef table = TableUtils::CreateTable(builder.GetStory(0), 2, 2);
    ASSERT_TRUE(table.GetDataBase());
    // The area covers row 0 and columns 0 and 1, the whole first row of the 2 by 2 table. This
    // selection is what the double click acts on and what the suite is asked about later.
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectCells(table, GridArea(0, 0, 1, 2)));
    const int32 steps = CmdUtils::GetUndoStepCount(document.GetDataBase());

    const int32 name = Column("Name");
    Do(PointerStep::Kind::kDoubleClick, ColumnLeft(name) + 30, RowY(0), kClicksAlternate);
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{0}));
    InterfacePtr<ITBTableAttrSuite> suite(Utils<ISelectionUtils>()->QueryActiveSuite<ITBTableAttrSuite>());
    ASSERT_TRUE(suite && suite->CanGetRowTypeRowOption());
    // Both variables start with values other than the expected ones, so a getter that leaves its
    // argument alone cannot pass.
    ITBTableAttrSuite::eRowType type = TBTableRowOptions::kRowTypeBody;
    ITBTableAttrSuite::ePopulateWith with = TBTableRowOptions::kPopulateWithRecord;
    PMString group;
    suite->GetRowTypeRowOption(type);
    suite->GetPopulateWithRowOption(with);
    suite->GetGroupNameRowOption(group);
    EXPECT_EQ(type, TBTableRowOptions::kRowTypeHeader);
    EXPECT_EQ(with, TBTableRowOptions::kPopulateWithGroup);
    // The group is named after the field the rows are grouped by, not after the Name column that
    // was clicked.
    EXPECT_EQ(group, ClicksText("Sizes"));
    EXPECT_GT(CmdUtils::GetUndoStepCount(document.GetDataBase()), steps) << "undoable";
    DocumentManager::Get().CloseDocument(document);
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
    // The selection {2} is the baseline for all the calls that must do nothing. Each of them
    // returns true all the same, so only the rows can tell them from one that selects.
    for (uint32 keys : {ModifierKeys::kShift, ModifierKeys::kCommand}) {
        EXPECT_TRUE(triple(ColumnLeft(1) + 30, RowY(1), keys));
        EXPECT_EQ(SelectedRows(), (std::vector<int32>{2}));
    }
    EXPECT_TRUE(triple(ColumnLeft(1) + 30, HeaderY(), 0));
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{2})) << "on the header";
    // Place 10 lies far below the four rows, so no row is hit.
    EXPECT_TRUE(triple(ColumnLeft(1) + 30, RowY(10), 0));
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{2})) << "below the rows";

    Do(PointerStep::Kind::kTripleClick, ColumnLeft(1) + 30, RowY(1));
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{0, 1, 2, 3}));
    EXPECT_EQ(SelectedColumns(), (std::vector<int32>{0, 1, 2, 3}));
}

TEST_F(TBUITableClicksTest, ARightClickOnAHeaderSelectsItsColumnAndMarksItWhileTheMenuShows)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // What holds while the menu shows, read by an item of the test's own in the menu.
    InterfacePtr<IApplication> application(GetExecutionContextSession()->QueryApplication());
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    const ActionID probe(0x79a15);
    actions->AddAction(probe, ClicksText("Probe"), kMenuProbeBoss, ClicksText("Test"), kCustomEnabling);
    menus->AddMenuItem(probe, ClicksText("TBUIRightClickPanelMenu"), 20);
    std::vector<int32> markedWhileShown;
    // The hook writes into a local variable by reference, so it has to be taken out again before
    // this test returns.
    MenuProbeHook() = [&] { markedWhileShown = MarkedColumns(); };
    const int32 name = Column("Name");
    const int32 sizes = Column("Sizes");
    Do(PointerStep::Kind::kRightClick, ColumnLeft(name) + 30, HeaderY());
    auto context = Context();
    ASSERT_TRUE(context);
    // A column is selected as all four rows and that one column, not by a state of its own.
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{0, 1, 2, 3}));
    EXPECT_EQ(SelectedColumns(), (std::vector<int32>{name}));
    ASSERT_TRUE(context->GetFieldDefinition());
    EXPECT_EQ(context->GetFieldDefinition()->GetName(), ClicksText("Name"));
    EXPECT_TRUE(context->GetSelectedFieldDefinitions().empty());
    // The two checks belong together: the marks exist only while the menu is up, so reading them
    // after the click alone could not show that they were ever there.
    EXPECT_EQ(markedWhileShown, (std::vector<int32>{name})) << "marked while the menu showed";
    EXPECT_TRUE(MarkedColumns().empty()) << "gone once the menu closed";
    // The menu showed, its one item disabled.
    bool shown = false;
    for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kMenu))
        if (event.fAction == "show" && event.fText == ClicksText("TBUIRightClickPanelMenu")) shown = true;
    EXPECT_TRUE(shown);

    // A range right click keeps the marks of the one before while its menu shows: mark
    // Name as a series of range clicks would, then range-click Sizes.
    fModel->SetColumnEnabled(name, kFalse);
    Do(PointerStep::Kind::kRightClick, ColumnLeft(sizes) + 30, HeaderY(), kClicksRange);
    EXPECT_EQ(context->GetFieldDefinition()->GetName(), ClicksText("Sizes"));
    // The clicked field is given by GetFieldDefinition and the other marked ones by this list, so
    // Sizes is not in it although it is marked as well.
    ASSERT_EQ(context->GetSelectedFieldDefinitions().size(), 1u);
    EXPECT_EQ(context->GetSelectedFieldDefinitions()[0]->GetName(), ClicksText("Name"));
    EXPECT_EQ(markedWhileShown, (std::vector<int32>{name, sizes}));
    // A plain one on an unmarked header starts afresh.
    fModel->SetColumnEnabled(name, kFalse);
    Do(PointerStep::Kind::kRightClick, ColumnLeft(sizes) + 30, HeaderY());
    EXPECT_TRUE(context->GetSelectedFieldDefinitions().empty());
    EXPECT_EQ(markedWhileShown, (std::vector<int32>{sizes}));
    EXPECT_TRUE(MarkedColumns().empty());
    MenuProbeHook() = nullptr;
    // The probe sits in the application's managers, not in the panel, so closing the panel would
    // not take it away. The menu item goes before the action it refers to.
    menus->RemoveMenuItem(probe);
    actions->RemoveAction(probe);
}

TEST_F(TBUITableClicksTest, ARightClickOnAHeaderButtonNamesItInTheContext)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    InterfacePtr<ITBProject> project(fProject, IID_ITBPROJECT);
    PMString error;
    ASSERT_EQ(project->SaveViewPreset(ClicksText("Summer"), fView, error, 0x1), kSuccess) << error.GetUTF8String();
    InterfacePtr<ITBPreferences>(QuerySessionPreferences<ITBPreferences>())->SetConfigurationTabSettings(1);
    fTable->ForceRedraw(nullptr, kTrue);
    int32 x = -1;
    // The button's place depends on how the header is laid out, so it is searched at height 10
    // across the width of 584. The first hit with the right name ends the loop, and the click goes
    // 2 units further in, clear of the edge.
    for (int32 i = 0; i < 584 && x < 0; ++i) {
        int32 index = -1;
        PMString name;
        if (fController->HitTestGlobal(fTable->ViewToGlobal(PMPoint(i, 10)),
                                       ITBUITableController::kTBUIHitConfigurationTab, &index) &&
            fController->GetConfigurationTabName(index, name) && name == ClicksText("Summer"))
            x = i + 2;
    }
    ASSERT_GE(x, 0) << "no Summer button";
    Do(PointerStep::Kind::kRightClick, x, 10);
    auto context = Context();
    EXPECT_EQ(context->GetMenuKind(), ITBUIRightMouseMenuContext::kHeaderButton);
    EXPECT_EQ(context->GetMenuText(), ClicksText("Summer"));
    EXPECT_FALSE(context->GetFieldDefinition());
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
    // Row 1 is one of the two selected rows, so the selection stays, yet the context must name the
    // record under the pointer, TB-101, and not the first selected one.
    Do(PointerStep::Kind::kRightClick, ColumnLeft(name) + 30, RowY(1));
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{0, 1})) << "inside the selection it stays";
    ASSERT_TRUE(context->GetRecord() && context->GetField());
    EXPECT_EQ(context->GetRecord()->GetUniqueIdentifier(), ClicksText("TB-101"));
    EXPECT_EQ(context->GetField()->GetName(), ClicksText("Name"));

    Do(PointerStep::Kind::kRightClick, ColumnLeft(name) + 30, RowY(3));
    EXPECT_EQ(SelectedRows(), (std::vector<int32>{3})) << "outside: the cell is selected first";
    // The same context object is filled again by the second click; row 3 belongs to TB-103.
    EXPECT_EQ(context->GetRecord()->GetUniqueIdentifier(), ClicksText("TB-103"));

    // The panel and its project go: the context holds its own references until its table
    // goes, never a freed object.
    fPanel.Close();
    fPanel.reset();
    fModel.reset();
    fController.reset();
}

TEST_F(TBUITableClicksTest, ARightClickOnAGroupRowsCellNamesTheColumnsFieldButNoRecord)
{
    ASSERT_NO_FATAL_FAILURE(Open(4, "Sizes"));
    ASSERT_EQ(fModel->GetRow(0)->GetRowType(), TBTableRow::kTwistableRow);
    const int32 name = Column("Name");
    Do(PointerStep::Kind::kRightClick, ColumnLeft(name) + 30, RowY(0));
    auto context = Context();
    ASSERT_TRUE(context && context->GetFieldDefinition());
    EXPECT_EQ(context->GetFieldDefinition()->GetName(), ClicksText("Name"));
    // A group row stands for no single record, so there is no field content to name, only the
    // definition that the column itself supplies.
    EXPECT_FALSE(context->GetRecord());
    EXPECT_FALSE(context->GetField());
}

TEST_F(TBUITableClicksTest, ARightClickInADialogTableIsACellClickWithoutAMenu)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    TableUnderTest table(false, 300, 220);
    ASSERT_TRUE(table.fModel);
    table.Fill(5, 2, 100, 20);
    TBUITableCellEventHandler handler(table.fView);
    // The height is 20 for the header, 2 * 20 for rows 0 and 1, and 5 more: 65, a quarter of the
    // way into row 2.
    HostEvent right =
        HostEvent::Mouse(IEvent::kRButtonDn, table.fView->ViewToGlobal(PMPoint(150, 20 + 2 * 20 + 5)), 0, 1);
    EXPECT_TRUE(handler.RButtonDn(&right));
    EXPECT_TRUE(table.fModel->GetRow(2)->IsSelected());
    EXPECT_TRUE(HeadlessUser::Get().GetRecord(UserEventKind::kMenu).empty());
}

}  // namespace
