// The table model observer: options follow rows and columns that host commands insert, split
// cells, cells merged away, unmerged cells and tables turned into text; the observer switch;
// the post-insert-rows command.

#include "ModelHostTest.h"

#include "ITBCommands.h"
#include "ITBTableAttributeUtils.h"
#include "TBDocObserver.h"
#include "TBID.h"
#include "TBTableAttrTextCommandPreProcess.h"
#include "TBTableColumnOptions.h"
#include "TBTableModelObserverEnabler.h"
#include "TBTableUtils.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IObserver.h"
#include "session/ISubject.h"
#include "tables/ITableModel.h"
#include "tables/TablesIDs.h"
#include "text/TextIDs.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include <stdexcept>
#include <string>

// Every test starts from a fresh table of eight rows and three columns, rows 0 to 7, with no
// options set. Most tests set an option through fAttributes, run a host command on fTableRef and
// count the attribute characters afterwards, so the observer is exercised only through the
// commands it reacts to.
class TBTableModelObserverTest : public ModelHostTest {
protected:
    TBTableModelObserverTest() : ModelHostTest("tableobserver") {}

    void SetUp() override
    {
        // A fatal failure inside the base SetUp would only return from that function. The wrapper
        // makes this one return too, so nothing below runs on a host that did not start.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fDocument = fBuilder.TextFrame(0, PMRect(36, 36, 576, 756), "").Build();
        InterfacePtr<ITextModel> story(fBuilder.GetStory(0), IID_ITEXTMODEL);
        fTableRef = TableUtils::CreateTable(::GetUIDRef(story.get()), 8, 3);
        fTable = InterfacePtr<ITableModel>(fTableRef, IID_ITABLEMODEL);
        ASSERT_TRUE(fTable);
        fStory = InterfacePtr<ITextModel>(TBTableUtils::QueryTextModel(fTable.get()));
        // The utility boss outlives the test.
        fAttributes = Utils<ITBTableAttributeUtils>().get();
        ASSERT_TRUE(fAttributes);
    }
    void TearDown() override
    {
        // The interfaces on the document are released before the base class takes the host state
        // down.
        fStory.reset();
        fTable.reset();
        ModelHostTest::TearDown();
    }

    // How many attribute characters carrying table options the cell's text holds.
    int32 AttributeChars(const GridAddress& cell)
    {
        int32 start = 0, length = 0;
        // EXPECT is used because the function returns a value, and gtest's ASSERT macros compile
        // only in functions returning void. A failed lookup is reported and the count goes on with
        // whatever range it has.
        EXPECT_TRUE(TBTableUtils::GetCellTextModelStartAndLength(fTable.get(), cell, start, length));
        int32 found = 0;
        for (int32 i = 0; i < length; ++i)
            if (fAttributes->IsTableAttributeChar(fStory.get(), start + i)) ++found;
        return found;
    }
    // Takes over the command it is given, so callers can pass a factory's result straight in. A
    // null command comes back as kFailure and shows up as a failed assertion in the test instead
    // of a crash.
    ErrorCode Process(ICommand* created)
    {
        InterfacePtr<ICommand> command(created);
        return command ? CmdUtils::ProcessCommand(command) : kFailure;
    }

    DocumentBuilder fBuilder;
    UIDRef fDocument;
    // Commands are created from this reference, while the option calls take the interface in
    // fTable; both name the same table.
    UIDRef fTableRef;
    InterfacePtr<ITableModel> fTable;
    InterfacePtr<ITextModel> fStory;
    // Not owned, so TearDown leaves it alone.
    ITBTableAttributeUtils* fAttributes = nullptr;
};

// Two rows are inserted next to row 4. After it they become rows 5 and 6, before it rows 4 and 5,
// and both ways the table grows from 8 to 10. Column 1 has the option and column 0 has none, so
// the new cells must differ by column.
TEST_F(TBTableModelObserverTest, InsertedRowsTakeTheirColumnsOptions)
{
    struct Case {
        const char* name;
        Tables::ERelativePosition position;
        // Index of the first of the two new rows once the insert is done.
        int32 firstNew;
    };
    for (const Case& c : {Case{"after row 4", Tables::eAfter, 5}, Case{"before row 4", Tables::eBefore, 4}}) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(fAttributes->SetWidthOption(fTable.get(), 1, TBTableColumnOptions::eColumnWidthFitToText), kSuccess);
        // Taken after the option is set, so a single undo has to lead back to this state. It also
        // returns the table to eight rows for the second case.
        const std::string before = DocumentDumper::Dump(fDocument);
        ASSERT_EQ(Process(TableCommandUtils::CreateInsertRowsCmd(fTableRef, 4, 2, c.position)), kSuccess);
        ASSERT_EQ(fTable->GetTotalRows().count, 10);
        for (int32 row = c.firstNew; row < c.firstNew + 2; ++row) {
            EXPECT_EQ(AttributeChars(GridAddress(row, 1)), 1) << "row " << row;
            EXPECT_EQ(AttributeChars(GridAddress(row, 0)), 0) << "row " << row;
            // The character count alone would not show what the character carries, so the column
            // is also asked for its option.
            EXPECT_EQ(fAttributes->GetWidthOption(fTable.get(), 1), TBTableColumnOptions::eColumnWidthFitToText);
        }
        // The insert and the options it brought undo as one step.
        ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
        EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    }
}

// The new column lands at index 1. Row 2 has a group name and row 3 has nothing, so only the new
// cell in row 2 may get a character.
TEST_F(TBTableModelObserverTest, InsertedColumnsTakeTheirRowsOptions)
{
    ASSERT_EQ(fAttributes->SetGroupName(fTable.get(), 2, PMString("G")), kSuccess);
    ASSERT_EQ(Process(TableCommandUtils::CreateInsertColsCmd(fTableRef, 0, 1, Tables::eAfter)), kSuccess);
    EXPECT_EQ(AttributeChars(GridAddress(2, 1)), 1);
    EXPECT_EQ(AttributeChars(GridAddress(3, 1)), 0);
    EXPECT_EQ(fAttributes->GetGroupName(fTable.get(), 2), PMString("G"));
}

// A cell cut across gets a new row whose cell under it takes the column's options; one cut
// down gets a new column whose cell beside it takes the row's options; each undoes as one step.
TEST_F(TBTableModelObserverTest, TheNewPartOfASplitCellTakesItsColumnsOrRowsOptions)
{
    ASSERT_EQ(fAttributes->SetWidthOption(fTable.get(), 1, TBTableColumnOptions::eColumnWidthFitToText), kSuccess);
    ASSERT_EQ(fAttributes->SetGroupName(fTable.get(), 2, PMString("G")), kSuccess);
    const std::string before = DocumentDumper::Dump(fDocument);
    // Cutting cell (4, 1) across adds a row at index 5, making nine. The new lower half is (5, 1),
    // in column 1, which has the width option.
    ASSERT_EQ(Process(TableCommandUtils::CreateSplitCellCmd(fTableRef, GridAddress(4, 1),
                                                            TableCommandUtils::kSplitHorizontally)),
              kSuccess);
    ASSERT_EQ(fTable->GetTotalRows().count, 9);
    EXPECT_EQ(AttributeChars(GridAddress(5, 1)), 1);
    EXPECT_EQ(fAttributes->GetWidthOption(fTable.get(), 1), TBTableColumnOptions::eColumnWidthFitToText);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);

    // Starts again from the state in `before`, since the first split was undone. Cutting (2, 0)
    // down adds a column at index 1, making four, and the new half (2, 1) belongs to row 2 with
    // its group name.
    ASSERT_EQ(Process(TableCommandUtils::CreateSplitCellCmd(fTableRef, GridAddress(2, 0),
                                                            TableCommandUtils::kSplitVertically)),
              kSuccess);
    ASSERT_EQ(fTable->GetTotalCols().count, 4);
    EXPECT_EQ(AttributeChars(GridAddress(2, 1)), 1);
    EXPECT_EQ(AttributeChars(GridAddress(3, 1)), 0) << "covered by the cell beside it";
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

TEST_F(TBTableModelObserverTest, MergedAwayCellsLoseTheirOptionsAndUnmergedCellsGetThemBack)
{
    // Both columns of the area to be merged get an option, so all four cells carry a character and
    // three of them have to go.
    for (int32 column = 0; column < 2; ++column)
        ASSERT_EQ(fAttributes->SetDeleteOption(fTable.get(), column, TBTableColumnOptions::eColumnDeleteIfCellsEmpty),
                  kSuccess);
    const std::string unmerged = DocumentDumper::Dump(fDocument);
    ASSERT_EQ(Process(TableCommandUtils::CreateMergeCellsCmd(fTableRef, GridArea(0, 0, 2, 2))), kSuccess);
    // The characters taken out before the merge come back with one undo of it.
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), unmerged);
    ASSERT_EQ(Process(TableCommandUtils::CreateMergeCellsCmd(fTableRef, GridArea(0, 0, 2, 2))), kSuccess);
    int32 left = 0;
    // The area's end row and column are exclusive, so (0, 0, 2, 2) covers these four cells. A sum
    // of 1, together with the 1 found in the anchor below, means the covered cells count nothing.
    for (const GridAddress cell : {GridAddress(0, 0), GridAddress(0, 1), GridAddress(1, 0), GridAddress(1, 1)})
        left += AttributeChars(cell);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(AttributeChars(GridAddress(0, 0)), 1);
    // The suspend counter must be balanced again after the merge, the undo and the second merge. A
    // value left over would change how the guard treats later edits.
    EXPECT_EQ(TBTableAttrTextCommandPreProcess::fSuspend, 0);

    ASSERT_EQ(Process(TableCommandUtils::CreateUnmergeCellsCmd(fTableRef, GridAddress(0, 0))), kSuccess);
    EXPECT_EQ(AttributeChars(GridAddress(1, 0)), 1);
    // The column of the unmerged anchor is written again; its neighbour waits for its own.
    EXPECT_EQ(AttributeChars(GridAddress(1, 1)), 0);
}

// The counterpart of the unmerge in the test before: the same command gives (1, 0) its character
// back there, and must not while the conversion counter is raised.
TEST_F(TBTableModelObserverTest, UnmergingDuringATableToTextConversionWritesNothing)
{
    ASSERT_EQ(fAttributes->SetDeleteOption(fTable.get(), 0, TBTableColumnOptions::eColumnDeleteIfCellsEmpty), kSuccess);
    ASSERT_EQ(Process(TableCommandUtils::CreateMergeCellsCmd(fTableRef, GridArea(0, 0, 2, 1))), kSuccess);
    TBDocObserver::fInTableToText = 1;
    // The result is kept and the counter lowered before anything is asserted. The counter is
    // static, and a failing ASSERT returns at once, which would leave it at 1 for the tests that
    // follow.
    const ErrorCode unmerged = Process(TableCommandUtils::CreateUnmergeCellsCmd(fTableRef, GridAddress(0, 0)));
    TBDocObserver::fInTableToText = 0;
    ASSERT_EQ(unmerged, kSuccess);
    EXPECT_EQ(AttributeChars(GridAddress(1, 0)), 0);
}

// The switch goes 1, 0, 1, 0 on the way in. Locals are destroyed in reverse order, so the inner
// block ends back at 0 and the outer one at 1.
TEST_F(TBTableModelObserverTest, TheSwitchTurnsTheObserverOffAndScopesRestoreInReverse)
{
    ASSERT_EQ(fAttributes->SetWidthOption(fTable.get(), 1, TBTableColumnOptions::eColumnWidthFitToText), kSuccess);
    {
        TBTableModelObserverEnabler off(kFalse);
        // Row 7 is the last one, so the new row is row 8, and with the observer off its cell in
        // column 1 stays without a character.
        ASSERT_EQ(Process(TableCommandUtils::CreateInsertRowsCmd(fTableRef, 7, 1, Tables::eAfter)), kSuccess);
        EXPECT_EQ(AttributeChars(GridAddress(8, 1)), 0);
        {
            TBTableModelObserverEnabler on(kTrue);
            EXPECT_EQ(TBTableModelObserverEnabler::IsEnabled(), 1);
            TBTableModelObserverEnabler offAgain(kFalse);
            EXPECT_EQ(TBTableModelObserverEnabler::IsEnabled(), 0);
        }
        EXPECT_EQ(TBTableModelObserverEnabler::IsEnabled(), 0);
    }
    EXPECT_EQ(TBTableModelObserverEnabler::IsEnabled(), 1);
    // Unwinding has to restore both the switch and the suspend counter, so an edit that throws
    // does not leave the observer off or the guard suspended.
    try {
        TBTableModelObserverEnabler off(kFalse);
        TBTableAttrTextCommandPreProcess::Suspend suspended;
        throw std::runtime_error("inside a suspended edit");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(TBTableModelObserverEnabler::IsEnabled(), 1);
    EXPECT_EQ(TBTableAttrTextCommandPreProcess::fSuspend, 0);
    // Row 8, next to the insert, has no character in column 1, yet the new row 9 gets one. The
    // option is therefore found from the column as a whole and not copied from the neighbouring
    // cell.
    ASSERT_EQ(Process(TableCommandUtils::CreateInsertRowsCmd(fTableRef, 8, 1, Tables::eAfter)), kSuccess);
    EXPECT_EQ(AttributeChars(GridAddress(9, 1)), 1);
}

TEST_F(TBTableModelObserverTest, ANewObserverLeavesTheTableToTextCounterAlone)
{
    TBDocObserver::fInTableToText = 1;
    InterfacePtr<ITextModel> story(fBuilder.GetStory(0), IID_ITEXTMODEL);
    const UIDRef second = TableUtils::CreateTable(::GetUIDRef(story.get()), 2, 2);
    InterfacePtr<IPMUnknown> observer(second, IID_ITBTABLEMODELOBSERVER);
    // Read while the second table's observer is alive, then reset before the assertions, since an
    // early return would leave the static counter raised.
    const int32 counted = TBDocObserver::fInTableToText;
    TBDocObserver::fInTableToText = 0;
    ASSERT_TRUE(observer);
    EXPECT_EQ(counted, 1);
}

TEST_F(TBTableModelObserverTest, APostInsertRowsCommandWithoutItsTableChangesNothing)
{
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> post(
        commands->QueryTBPostInsertRowsCmd(fTableRef, RowRange(4, 2), Tables::eAfter, PMReal(0)));
    ASSERT_TRUE(post);
    // Replaces the command's item list with an empty one, so the table it was created for is no
    // longer among its items.
    post->SetItemList(UIDList(fDocument.GetDataBase()));
    const std::string before = DocumentDumper::Dump(fDocument);
    EXPECT_EQ(CmdUtils::ProcessCommand(post), kFailure);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kFailure);
    // The global error code outlives the command. It is cleared here so that the failure expected
    // above does not carry over into the next steps.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);

    // Rows past the table's end are refused the same way.
    InterfacePtr<ICommand> past(commands->QueryTBPostInsertRowsCmd(fTableRef, RowRange(20, 2), Tables::eAfter, PMReal(0)));
    // The range starts at row 20 and counts two rows, while the table ends at row 7.
    EXPECT_EQ(CmdUtils::ProcessCommand(past), kFailure);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

TEST_F(TBTableModelObserverTest, ATableTurnedIntoTextLeavesNoAttributeCharacter)
{
    InterfacePtr<ITextModel> story(fBuilder.GetStory(0), IID_ITEXTMODEL);
    // This test makes its own 2 by 2 table, anchored at the start of the story, because the
    // converted cells are read back from that story's text.
    const UIDRef anchored = TableAnchorUtils::CreateAnchoredTable(::GetUIDRef(story.get()), 0, 2, 2);
    InterfacePtr<ITableModel> table(anchored, IID_ITABLEMODEL);
    ASSERT_TRUE(table);
    for (int32 column = 0; column < 2; ++column)
        ASSERT_EQ(fAttributes->SetDeleteOption(table.get(), column, TBTableColumnOptions::eColumnDeleteIfCellsEmpty),
                  kSuccess);
    InterfacePtr<ITextModel> cells(TBTableUtils::QueryTextModel(table.get()));
    int32 start = 0, length = 0;
    ASSERT_TRUE(TBTableUtils::GetCellTextModelStartAndLength(table.get(), GridAddress(1, 1), start, length));
    // The cell's length includes its closing character, so start + length - 1 is just before it.
    // The "d" therefore goes in behind the attribute character that the column option put there.
    ASSERT_TRUE(TBTextUtils::InsertText(cells.get(), boost::make_shared<WideString>(WideString(PMString("d"))), start + length - 1));
    const std::string before = DocumentDumper::Dump(fDocument);
    // The conversion deletes the table, so the interfaces on it are let go first.
    table.reset();
    cells.reset();

    ASSERT_EQ(Process(TableCommandUtils::CreateTableToTextCmd(anchored)), kSuccess);
    EXPECT_FALSE(fDocument.GetDataBase()->IsValidUID(anchored.GetUID()));
    const WideString text = story->GetText(0, story->GetPrimaryStoryThreadSpan());
    // The first row is two empty cells, a tab and a return; the second is an empty cell, a tab,
    // "d" and a return.
    EXPECT_EQ(PMString(text).GetUTF8String(), "\t\r\td\r") << "the cells, by tabs and returns";
    // Searched in the raw UTF-16 units as well, so the check does not depend on how PMString
    // converts U+FEFF.
    EXPECT_EQ(std::u16string(text.Units()).find(u'\uFEFF'), std::u16string::npos);
    EXPECT_EQ(TBTableAttrTextCommandPreProcess::fSuspend, 0);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

// The notifications are sent by hand to follow the counter step by step: the before-message takes
// it from 0 to -1, and the matching after-message takes it back to 0.
TEST_F(TBTableModelObserverTest, TheGuardIsLoweredAroundCommand0xB670OnlyForACommandSeenBeginning)
{
    InterfacePtr<ISubject> subject(fTableRef, IID_ISUBJECT);
    InterfacePtr<IObserver> observer(fTable, IID_ITBTABLEMODELOBSERVER);
    ASSERT_TRUE(subject && observer);
    observer->AutoAttach();
    // Any command stands for the host's 0xB670 here: the observer goes by the change's ID.
    InterfacePtr<ICommand> command(TableCommandUtils::CreateResizeRowsCmd(fTableRef, 0, 1, PMReal(20)));
    ASSERT_TRUE(command);
    subject->Change(kTBBeforeTableCommandMessage, IID_ITABLEMODEL, command.get());
    EXPECT_EQ(TBTableAttrTextCommandPreProcess::fSuspend, -1) << "the guard acts while the command runs";
    ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);  // now done
    subject->Change(MessageID(0xB670), IID_ITABLEMODEL, command.get());
    EXPECT_EQ(TBTableAttrTextCommandPreProcess::fSuspend, 0);
    // The first after-message used up the record of the beginning, so this one finds no match.
    // Without that pairing the counter would climb to 1.
    subject->Change(MessageID(0xB670), IID_ITABLEMODEL, command.get());
    EXPECT_EQ(TBTableAttrTextCommandPreProcess::fSuspend, 0) << "a second after-notification raises nothing";
    // Another protocol, or a change the observer does not know, changes nothing.
    subject->Change(kTBBeforeTableCommandMessage, IID_ITEXTMODEL, command.get());
    subject->Change(MessageID(0xB699), IID_ITABLEMODEL, command.get());
    // One check covers both changes above: a before-message taken in under the wrong protocol
    // would have left -1.
    EXPECT_EQ(TBTableAttrTextCommandPreProcess::fSuspend, 0);
}
