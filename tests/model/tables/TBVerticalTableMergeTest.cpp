// Vertical merges of planned areas: areas moving for deleted rows, refused areas left alone,
// group columns limiting the areas to their right, merges kept within text frames, and the
// table label's group columns.

#include "TableDocumentTest.h"

#include "ITBDebugUtils.h"
#include "ITBPreferences.h"
#include "ITBTableAttributeUtils.h"
#include "ITBVerticalTableMerge.h"
#include "TBTableCellOptions.h"
#include "TBID.h"
#include "TBTableUtils.h"
#include "TBTextUtils.h"
#include "TBVerticalTableMerge.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/CommandProcessor.h"
#include "commands/ICommand.h"
#include "commands/ICommandInterceptor.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "session/ISession.h"
#include "tables/ITableLayout.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableUtils.h"
#include "tables/TablesIDs.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Copies into a standard vector so that a whole result can be compared with a braced list in one
// EXPECT_EQ, which checks the order and number of the areas too.
std::vector<GridArea> Areas(const K2Vector<GridArea>& areas)
{
    return std::vector<GridArea>(areas.begin(), areas.end());
}

// Builds an area one column wide. The bottom row is exclusive, as in GridArea itself: Rows(2, 5)
// covers rows 2, 3 and 4 of column 0, and Rows(3, 4) is a single row.
GridArea Rows(int32 top, int32 bottom, int32 column = 0)
{
    return GridArea(top, column, bottom, column + 1);
}

// Takes every merge of cells for a host whose layout never settles: a row is added to the
// table instead and the emptied second cell gets its text back, so each round of a
// page-constrained merge finds the body changed and the same area to merge again.
class GrowingInsteadOfMerging : public ICommandInterceptor {
public:
    // The object is registered exactly as long as it lives, so a test that returns early from a
    // failed ASSERT still takes it out of the processor.
    GrowingInsteadOfMerging() { CommandProcessor::Get().InstallInterceptor(this); }
    ~GrowingInsteadOfMerging() override { CommandProcessor::Get().RemoveInterceptor(this); }
    IPMUnknown* QueryInterface(PMIID) const override { return nullptr; }
    // Counting references does nothing because the object lives on the test's stack; its scope
    // alone ends it.
    void AddRef() const override {}
    void Release() const override {}
    InterceptResult InterceptProcessCommand(ICommand* command) override
    {
        // Only merge commands are taken, and only once a table is set. The insert command issued
        // below has another class, so it is not caught here in turn.
        if (::GetClass(command) != kMergeCellsCmdBoss || !fTable) return kCmdNotHandled;
        ++fMerges;
        // The row goes after the last one, with 3 rows after row 2, so the addresses of the rows
        // above do not shift and row 1 is still the second "A".
        InterfacePtr<ICommand> grow(TableCommandUtils::CreateInsertRowsCmd(
            ::GetUIDRef(fTable), fTable->GetTotalRows().count - 1, 1, Tables::eAfter));
        CmdUtils::ProcessCommand(grow);
        TableCellTexts::Set(fTable, GridAddress(1, 0), "A");
        // Reporting the command as handled keeps the processor from carrying it out, so the cells
        // stay unmerged although the caller sees no refusal.
        return kCmdHandled;
    }
    // The remaining hooks decline, which leaves scheduled, dynamic and immediate commands and
    // their undo and redo to the host.
    InterceptResult InterceptScheduleCommand(ICommand*) override { return kCmdNotHandled; }
    InterceptResult InterceptExecuteDynamic(ICommand*) override { return kCmdNotHandled; }
    void InstallSelf() override {}
    void DeinstallSelf() override {}
    InterceptResult InterceptExecuteImmediate(ICommand*) override { return kCmdNotHandled; }
    InterceptResult InterceptUndoDynamic(ICommand*) override { return kCmdNotHandled; }
    InterceptResult InterceptRedoDynamic(ICommand*) override { return kCmdNotHandled; }
    InterceptResult InterceptUndoImmediate(ICommand*) override { return kCmdNotHandled; }
    InterceptResult InterceptRedoImmediate(ICommand*) override { return kCmdNotHandled; }

    // Not owned. While it is null every command passes through; the table's own InterfacePtr has
    // to outlive this object.
    ITableModel* fTable = nullptr;
    // Counts the merges taken, which the test reads as the number of rounds.
    int32 fMerges = 0;
};

}  // namespace

class TBVerticalTableMergeTest : public TableDocumentTest {
protected:
    TBVerticalTableMergeTest() : TableDocumentTest("vmerge") {}

    // Writes rows[r][c] into cell (r, c). Rows may differ in length, and cells without an entry
    // are left as they are. It is called before cells are merged, while every address still has a
    // cell of its own.
    void Fill(ITableModel* table, const std::vector<std::vector<const char*>>& rows)
    {
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                TableCellTexts::Set(table, GridAddress(static_cast<int32>(r), static_cast<int32>(c)), rows[r][c]);
    }
    // Any address inside a merged cell gives the area of the whole cell: after rows 0 and 1 merge,
    // asking for row 1 gives Rows(0, 2). The tests therefore ask for a lower row, and a result one
    // row high means that it was not merged.
    static GridArea CellArea(ITableModel* table, int32 row, int32 column)
    {
        InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
        return spans->GetCellArea(GridAddress(row, column));
    }
    // The service on the utility boss of the running host.
    static ITBVerticalTableMerge* Merge()
    {
        Utils<ITBVerticalTableMerge> merge;
        // An EXPECT is used because a fatal ASSERT can only stand in a function that returns void.
        EXPECT_TRUE(merge);
        return merge.get();
    }
};

TEST_F(TBVerticalTableMergeTest, AreasMoveForTheRowsEarlierMergesDeleted)
{
    K2Vector<GridArea> areas{Rows(2, 5), Rows(6, 10), Rows(11, 13)};
    // The areas are changed in place. Each bound drops by the number of deleted rows before it:
    // for Rows(6, 10), row 5 lies before 6 and rows 5 and 7 before 10, giving Rows(5, 8). Rows(2,
    // 5) stays, since its exclusive bottom 5 does not include the deleted row 5.
    TBVerticalTableMerge::AdjustRowRangesBasedOnDeletedRows({5, 7}, areas.data(), areas.data() + areas.size());
    EXPECT_EQ(Areas(areas), (std::vector<GridArea>{Rows(2, 5), Rows(5, 8), Rows(9, 11)}));

    // An area over every column leaves its lower rows without cells of their own.
    InterfacePtr<ITableModel> table = NewTable(4, 2);
    K2Vector<int32> deleted;
    // The area takes rows 1 and 2 in both columns of the table. Row 1 holds the merged cell and
    // remains, so only row 2 is reported.
    TBVerticalTableMerge::DetermineRowsThatWillBeDeletedByMerge(table.get(), GridArea(1, 0, 3, 2), deleted);
    EXPECT_EQ(std::vector<int32>(deleted.begin(), deleted.end()), (std::vector<int32>{2}));
    // The list still holds row 2 from the first call, which would spoil the check for an empty
    // one.
    deleted.clear();
    TBVerticalTableMerge::DetermineRowsThatWillBeDeletedByMerge(table.get(), Rows(1, 3), deleted);
    EXPECT_TRUE(deleted.empty()) << "column 1 keeps the rows";
}

// The host refuses an area that cuts a merged cell: it is skipped and keeps its texts; an
// area of one row is never merged.
TEST_F(TBVerticalTableMergeTest, TheNormalMergeSkipsWhatTheHostRefuses)
{
    InterfacePtr<ITableModel> table = NewTable(4, 2);
    Fill(table.get(), {{"a", "x"}, {"a", "y"}, {"b", "y"}, {"b", "z"}});
    // Joins row 2 across both columns, so that an area in column 1 alone reaching into row 2 cuts
    // through this cell.
    InterfacePtr<ICommand> span(TableCommandUtils::CreateMergeCellsCmd(::GetUIDRef(table.get()), GridArea(2, 0, 3, 2)));
    ASSERT_EQ(CmdUtils::ProcessCommand(span), kSuccess);
    // One area for each outcome: the first can merge, the second takes only half of the cell
    // joined above, and the third is a single row.
    K2Vector<GridArea> areas{Rows(0, 2), Rows(1, 3, 1), Rows(3, 4, 1)};
    PMString error;
    // The refused area does not count as an error: the result is 0 and the other areas are still
    // dealt with.
    ASSERT_EQ(Merge()->NormalVerticalMerge(table.get(), areas, &error), 0) << error.GetUTF8String();
    EXPECT_EQ(CellArea(table.get(), 1, 0), Rows(0, 2));
    // Both cells held "a", and the merged one must hold it once, not the two texts joined.
    EXPECT_EQ(TableCellTexts::Get(table.get(), GridAddress(0, 0)), "a");
    EXPECT_EQ(CellArea(table.get(), 1, 1), Rows(1, 2, 1)) << "refused";
    EXPECT_EQ(TableCellTexts::Get(table.get(), GridAddress(1, 1)), "y");
    EXPECT_EQ(CellArea(table.get(), 3, 1), Rows(3, 4, 1));
}

TEST_F(TBVerticalTableMergeTest, GroupColumnsAloneLimitTheAreasToTheirRight)
{
    const K2Vector<GridArea> areas{Rows(0, 8, 0), Rows(0, 3, 1), Rows(5, 9, 2), Rows(0, 10, 3)};
    // Returns only the pieces of the column 3 area, the rightmost one, which all the other areas
    // could limit.
    const auto cut = [&](const K2Vector<int32>& groups) {
        K2Vector<GridArea> output;
        TBVerticalTableMerge::MergesToTheRightCantBeDeeperThanThoseToTheLeft(areas, output, groups);
        std::vector<GridArea> column3;
        for (const GridArea& area : output)
            if (area.Left() == 3) column3.push_back(area);
        return column3;
    };
    // Only the bottoms of areas in the group columns cut: 8 from column 0 and 9 from column 2. The
    // bottom 3 of column 1 is ignored, and so is the top 5 of column 2.
    EXPECT_EQ(cut({0, 2}), (std::vector<GridArea>{Rows(0, 8, 3), Rows(8, 9, 3), Rows(9, 10, 3)}));
    // An empty list of groups does not switch the limit off but lets every column to the left cut,
    // so the bottom 3 of column 1 now counts as well.
    EXPECT_EQ(cut({}), (std::vector<GridArea>{Rows(0, 3, 3), Rows(3, 8, 3), Rows(8, 9, 3), Rows(9, 10, 3)}));

    K2Vector<GridArea> output;
    // The areas are given right column first, yet column 0 still limits column 1, and the output
    // runs from left to right. Rows(2, 10, 1) is cut at 6, the bottom of the column 0 area.
    TBVerticalTableMerge::MergesToTheRightCantBeDeeperThanThoseToTheLeft({Rows(2, 10, 1), Rows(0, 6, 0)}, output, {});
    EXPECT_EQ(Areas(output), (std::vector<GridArea>{Rows(0, 6, 0), Rows(2, 6, 1), Rows(6, 10, 1)}));
}

TEST_F(TBVerticalTableMergeTest, TheLabelNamesTheGroupColumns)
{
    InterfacePtr<ITableModel> table = NewTable(2, 3);
    // A failed ASSERT here leaves only the lambda, and the test goes on to its next check.
    const auto label = [&](const char* text) {
        ASSERT_EQ(TBTableUtils::SetTableScriptLabel(table.get(), Str(text), Str(IScriptLabel::kDefaultScriptLabelKey)),
                  kSuccess);
    };
    // Column numbers in the label count from one and may come in any order; the result counts from
    // zero and is ascending, so 3 and 1 become 0 and 2.
    label("<tbscript><grouping><column number=\"3\"/><column number=\"1\"/></grouping></tbscript>");
    K2Vector<int32> columns;
    TBVerticalTableMerge::GetSpecialMergeGroupColumns(table.get(), columns);
    EXPECT_EQ(std::vector<int32>(columns.begin(), columns.end()), (std::vector<int32>{0, 2}));
    label("<tbscript version=\"2\"><grouping><column number=\"1\"/></grouping></tbscript>");
    // Columns 0 and 2 from the first label must go, or an empty result could not be told from an
    // old one.
    columns.clear();
    TBVerticalTableMerge::GetSpecialMergeGroupColumns(table.get(), columns);
    EXPECT_TRUE(columns.empty()) << "an opening tag with attributes";

    // The tags are left unclosed, so the label cannot be parsed. The merge must then fail with a
    // message before it touches a cell, although Rows(0, 2) could be merged.
    label("<tbscript><grouping>");
    PMString error;
    EXPECT_EQ(Merge()->SpecialVerticalTableMerge(table.get(), {Rows(0, 2)}, kTrue, &error), kTBTableLabelParseErr);
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(CellArea(table.get(), 0, 0), Rows(0, 1)) << "nothing merged";
}

// An area running from one frame into the next merges per frame, the continuation starting
// with the area's content; a column headed "keepmergedcellstogether" merges whole.
TEST_F(TBVerticalTableMergeTest, TheSpecialMergeKeepsMergesWithinFrames)
{
    DocumentBuilder threaded;
    // The first frame is only 59 points high and the second 570, so a table at the start of the
    // story has to run on into the second.
    ASSERT_NE(threaded.TextFrame(0, PMRect(36, 36, 300, 95), "").ThreadedFrame(0, PMRect(36, 130, 300, 700)).Build(),
              UIDRef::gNull);
    InterfacePtr<ITextModel> story(threaded.GetStory(0), IID_ITEXTMODEL);
    InterfacePtr<ITableModel> table(TableAnchorUtils::CreateAnchoredTable(::GetUIDRef(story.get()), 0, 6, 2),
                                    IID_ITABLEMODEL);
    ASSERT_TRUE(table);
    InterfacePtr<ITableLayout> layout(table, IID_ITABLELAYOUT);
    ASSERT_EQ(layout->GetParts().size(), 2u);
    // The areas expected below rest on this break between rows 2 and 3. Should the rows come out
    // at another height, the test stops here instead of failing later as if the merge were wrong.
    ASSERT_EQ(layout->GetParts()[0].fRows.count, 3);
    // Row 0 holds the headings, which decide how each column is merged; the planned areas start at
    // row 1 to leave them out.
    Fill(table.get(), {{"head", "keepmergedcellstogether"}, {"A", "k"}, {"A", "k"}, {"A", "k"}, {"A", "k"}, {"A", "k"}});

    PMString error;
    ASSERT_EQ(Merge()->SpecialVerticalTableMerge(table.get(), {Rows(1, 6, 0), Rows(1, 6, 1)}, kFalse, &error), 0)
        << error.GetUTF8String();
    // Rows 1 to 5 are split at row 3, where the second frame begins, into Rows(1, 3) and Rows(3,
    // 6).
    EXPECT_EQ(CellArea(table.get(), 1, 0), Rows(1, 3));
    EXPECT_EQ(CellArea(table.get(), 3, 0), Rows(3, 6));
    EXPECT_EQ(TableCellTexts::Get(table.get(), GridAddress(1, 0)), "A");
    EXPECT_EQ(TableCellTexts::Get(table.get(), GridAddress(3, 0)), "A") << "repeated in the next frame";
    // The heading lets this cell cross the frames, and the cut made at row 3 in the column to its
    // left does not divide it either.
    EXPECT_EQ(CellArea(table.get(), 1, 1), Rows(1, 6, 1));
    EXPECT_EQ(TableCellTexts::Get(table.get(), GridAddress(1, 1)), "k");
}

// A story's tables merge their planned runs per frame; a range without tables is no error.
TEST_F(TBVerticalTableMergeTest, AStorysTablesMergeWithinTheirFrames)
{
    DocumentBuilder threaded;
    ASSERT_NE(threaded.TextFrame(0, PMRect(36, 36, 300, 95), "").ThreadedFrame(0, PMRect(36, 130, 300, 700)).Build(),
              UIDRef::gNull);
    InterfacePtr<ITextModel> story(threaded.GetStory(0), IID_ITEXTMODEL);
    const UIDRef storyRef = ::GetUIDRef(story.get());
    // The story has no table yet, so this call covers the range without tables.
    EXPECT_EQ(Merge()->DoPageContrainedVerticalTableMergeForStory(storyRef, RangeData(0, story->TotalLength()))
                  .GetErrorCode(),
              0);
    InterfacePtr<ITableModel> table(TableAnchorUtils::CreateAnchoredTable(storyRef, 0, 6, 1), IID_ITABLEMODEL);
    ASSERT_TRUE(table);
    Fill(table.get(), {{"A"}, {"A"}, {"A"}, {"A"}, {"A"}, {"B"}});
    // The merge for a story plans its own areas from this option and the texts: the five equal
    // cells in rows 0 to 4 form one run, and "B" in row 5 stays alone.
    for (int32 row = 0; row < 6; ++row)
        ASSERT_EQ(Utils<ITBTableAttributeUtils>()->SetVertMergeOption(table.get(), GridAddress(row, 0),
                                                                      TBTableCellOptions::eIfContentMatches),
                  kSuccess);
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    // The log is written to the project home, so that has to point at the sandbox before logging
    // is switched on.
    preferences->SetProjectHome(FileUtils::SysFileToPMString(IDFile(fSandbox)));
    Utils<ITBDebugUtils> log;
    log->SetLogging(kTrue);
    // The length is read again because the table has added its text to the story since the first
    // call.
    const TBError result = Merge()->DoPageContrainedVerticalTableMergeForStory(storyRef, RangeData(0, story->TotalLength()));
    // Switched off before the result is asserted, so that a failure does not leave logging on for
    // the tests that follow.
    log->SetLogging(kFalse);
    ASSERT_EQ(result.GetErrorCode(), 0) << result.GetErrorText().GetUTF8String();
    // The run Rows(0, 5) is divided at row 3, where the first frame ends.
    EXPECT_EQ(CellArea(table.get(), 0, 0), Rows(0, 3)) << "the first frame's part";
    EXPECT_EQ(CellArea(table.get(), 3, 0), Rows(3, 5)) << "the next frame's part";
    EXPECT_EQ(CellArea(table.get(), 5, 0), Rows(5, 6));
    std::ostringstream text;
    text << std::ifstream(fSandbox / "Tabrova Zodi Log.txt").rdbuf();
    const std::string logged = text.str();
    // Each entry is the fixed beginning of a message, cut off before values that depend on the
    // layout; the two areas merged are given in full. Only their presence is checked, not their
    // order.
    for (const char* line : {"DoPageContrainedVerticalTableMergeForStory in - text range (0, ",
                             "DoPageContrainedVerticalTableMergeForStory rowRange = start:0, count:",
                             "TBVerticalTableMerge::SpecialVerticalTableMerge merging2 (0,3)",
                             "TBVerticalTableMerge::SpecialVerticalTableMerge merging2 (3,5)",
                             "TBVerticalTableMerge::SpecialVerticalTableMerge RecomposeThruModelRow(",
                             "DoPageContrainedVerticalTableMergeForStory needToDoItAgain == kFalse",
                             "DoPageContrainedVerticalTableMergeForStory out"})
        EXPECT_NE(logged.find(line), std::string::npos) << line << "\n" << logged;
}

// An area the host refuses (it cuts a merged cell) is not emptied for a merge that never
// comes: its cells keep their texts while the area beside it merges.
TEST_F(TBVerticalTableMergeTest, TheSpecialMergeLeavesTheTextsOfRefusedAreas)
{
    InterfacePtr<ITableModel> table = NewTable(4, 2);
    Fill(table.get(), {{"a", "x"}, {"a", "y"}, {"b", "w"}, {"c", "z"}});
    InterfacePtr<ICommand> span(TableCommandUtils::CreateMergeCellsCmd(::GetUIDRef(table.get()), GridArea(2, 0, 3, 2)));
    ASSERT_EQ(CmdUtils::ProcessCommand(span), kSuccess);
    // The joined text is recorded rather than spelled out, since how the host combines "b" and "w"
    // does not matter here, only that it stays the same.
    const std::string spanned = TableCellTexts::Get(table.get(), GridAddress(2, 0));

    PMString error;
    // With kFalse the column 1 area is not cut at row 2, the bottom of the area to its left. It
    // goes to the host whole, reaches into the joined row 2 and is refused; cut there, rows 0 and
    // 1 would have merged.
    ASSERT_EQ(Merge()->SpecialVerticalTableMerge(table.get(), {Rows(0, 2), Rows(0, 3, 1)}, kFalse, &error), 0)
        << error.GetUTF8String();
    EXPECT_EQ(CellArea(table.get(), 1, 0), Rows(0, 2));
    EXPECT_EQ(TableCellTexts::Get(table.get(), GridAddress(0, 0)), "a");
    EXPECT_EQ(CellArea(table.get(), 1, 1), Rows(1, 2, 1)) << "refused";
    EXPECT_EQ(TableCellTexts::Get(table.get(), GridAddress(0, 1)), "x");
    EXPECT_EQ(TableCellTexts::Get(table.get(), GridAddress(1, 1)), "y");
    EXPECT_EQ(TableCellTexts::Get(table.get(), GridAddress(2, 0)), spanned);
    EXPECT_EQ(TableCellTexts::Get(table.get(), GridAddress(3, 1)), "z");
}

// A layout that changes with every round is given up after 64 rounds, and said so, rather
// than merged for ever.
TEST_F(TBVerticalTableMergeTest, APageConstrainedMergeThatNeverSettlesStopsAndFails)
{
    InterfacePtr<ITextModel> story(fStoryRef, IID_ITEXTMODEL);
    InterfacePtr<ITableModel> table(TableAnchorUtils::CreateAnchoredTable(fStoryRef, 0, 3, 1), IID_ITABLEMODEL);
    ASSERT_TRUE(table);
    // The two equal cells in rows 0 and 1 give the one area that comes up again in each round.
    Fill(table.get(), {{"A"}, {"A"}, {"B"}});
    for (int32 row = 0; row < 3; ++row)
        ASSERT_EQ(Utils<ITBTableAttributeUtils>()->SetVertMergeOption(table.get(), GridAddress(row, 0),
                                                                      TBTableCellOptions::eIfContentMatches),
                  kSuccess);
    // Declared after the table, so it is destroyed and removed first and never holds a pointer to
    // a released table.
    GrowingInsteadOfMerging host;
    host.fTable = table.get();
    const TBError result =
        Merge()->DoPageContrainedVerticalTableMergeForStory(fStoryRef, RangeData(0, story->TotalLength()));
    EXPECT_NE(result.GetErrorCode(), 0);
    EXPECT_FALSE(result.GetErrorText().IsEmpty());
    // The count fixes the limit itself: fewer would mean giving up early, more a longer loop. With
    // one row added each time, the table has grown from 3 to 67 rows.
    EXPECT_EQ(host.fMerges, 64) << "one merge a round";
}
