// Cell merges by content: the vertical runs planned column by column, the table label's
// alternate merge and its restriction to columns named by header text, and the merges made.

#include "ModelHostTest.h"

#include "ITBTableAttributeUtils.h"
#include "ITBTablePopulationData.h"
#include "TBError.h"
#include "TBID.h"
#include "TBTableUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include <string>
#include <vector>

namespace {

// Plans and makes merges of table cells with matching content, steered by each cell's merge option
// and by settings in the table's label. MakeTable comes first in a test, since SetLabel, Plan and
// CellArea all work on the table it leaves in fTable. Plan returns the areas that
// GetMergeVerticalGridAreas finds, MergeCells carries merges out, and CellArea shows the outcome
// in the table itself. A label that names a column outside the table makes MergeCells throw a
// TBError.
PMString TableMergeText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Copied to a std::vector so that a plan can be compared with a written-out list by ==.
std::vector<GridArea> TableMergeAreas(const K2Vector<GridArea>& areas)
{
    return std::vector<GridArea>(areas.begin(), areas.end());
}

}  // namespace

class TBTableMergeTest : public ModelHostTest {
protected:
    TBTableMergeTest() : ModelHostTest("merges") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        DocumentBuilder builder;
        fDocument = builder.TextFrame(0, PMRect(36, 36, 576, 756), "").Build();
        fStoryRef = builder.GetStory(0);
        fUtils = Utils<ITBTableAttributeUtils>().get();
    }
    void TearDown() override
    {
        fTable.reset();
        ModelHostTest::TearDown();
    }

    // A table of one column per text list, each cell with the vertical merge option given.
    void MakeTable(const std::vector<std::vector<std::u16string>>& columns, TBTableCellOptions::eMergeOption option)
    {
        // Column 0 sets the number of rows, so there must be at least one column and no other may
        // be shorter.
        const int32 rows = static_cast<int32>(columns[0].size());
        // A second call makes another table in the same story, and fTable then refers to the new
        // one.
        fTable = InterfacePtr<ITableModel>(TableUtils::CreateTable(fStoryRef, rows, static_cast<int32>(columns.size())),
                                           IID_ITABLEMODEL);
        ASSERT_TRUE(fTable);
        InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(fTable.get()));
        InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
        for (int32 col = 0; col < static_cast<int32>(columns.size()); ++col) {
            for (int32 row = 0; row < rows; ++row) {
                const GridAddress cell(row, col);
                int32 start = 0, length = 0;
                // The start is looked up again for each cell, because text inserted into earlier
                // cells shifts the positions of later ones.
                ASSERT_TRUE(TBTableUtils::GetCellTextModelStartAndLength(fTable.get(), cell, start, length));
                const std::u16string& text = columns[static_cast<size_t>(col)][static_cast<size_t>(row)];
                // An empty text needs no insert command, but its cell still gets the merge option
                // below.
                if (!text.empty()) {
                    InterfacePtr<ICommand> insert(
                        commands->InsertCmd(start, boost::make_shared<WideString>(WideString(text))));
                    ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
                }
                ASSERT_EQ(fUtils->SetVertMergeOption(fTable.get(), cell, option), kSuccess);
            }
        }
    }
    void SetLabel(const char* label)
    {
        // The settings are read from the default label key, so a second call replaces the first
        // label.
        ASSERT_EQ(TBTableUtils::SetTableScriptLabel(fTable.get(), TableMergeText(label), TableMergeText(IScriptLabel::kDefaultScriptLabelKey)),
                  kSuccess);
    }
    std::vector<GridArea> Plan()
    {
        RowRange rows = fTable->GetTotalRows();
        K2Vector<GridArea> areas;
        // A result of 0 means the plan was made. It is an EXPECT because a gtest ASSERT cannot be
        // used in a function that returns a value.
        EXPECT_EQ(fUtils->GetMergeVerticalGridAreas(fTable.get(), rows, areas, nullptr), 0);
        return TableMergeAreas(areas);
    }
    GridArea CellArea(int32 row, int32 col)
    {
        InterfacePtr<ITableSpans> spans(fTable, IID_ITABLESPANS);
        // Any address inside a merged cell gives the whole merged area: once rows 0 and 1 are
        // merged, row 1 gives GridArea(0, 0, 2, 1).
        return spans->GetCellArea(GridAddress(row, col));
    }

    UIDRef fDocument;
    UIDRef fStoryRef;
    InterfacePtr<ITableModel> fTable;
    ITBTableAttributeUtils* fUtils = nullptr;
};

TEST_F(TBTableMergeTest, EachCellJoinsTheRunAboveWhileItsContentMatches)
{
    MakeTable({{u"A", u"A", u"B"}}, TBTableCellOptions::eIfContentMatches);
    // The arguments are top, left, bottom and right, the last two exclusive. Rows 0 and 1 hold A
    // and form one area; B in row 2 matches nothing above it and is listed as an area of one row.
    EXPECT_EQ(Plan(), (std::vector<GridArea>{GridArea(0, 0, 2, 1), GridArea(2, 0, 3, 1)}));
    RowRange rows = fTable->GetTotalRows();
    fUtils->MergeCells(fTable.get(), rows);
    EXPECT_EQ(CellArea(1, 0), GridArea(0, 0, 2, 1));
    EXPECT_EQ(CellArea(2, 0), GridArea(2, 0, 3, 1));
}

TEST_F(TBTableMergeTest, EmptyCellsMergeOnlyWhenAnyContentMatches)
{
    for (const auto option : {TBTableCellOptions::eIfContentMatches, TBTableCellOptions::eMergeIfPopulatedContentMatches}) {
        MakeTable({{u"", u""}}, option);
        const std::vector<GridArea> planned = Plan();
        // Stops here on an empty plan, as front() of an empty vector is undefined.
        ASSERT_FALSE(planned.empty());
        // Two empty cells count as equal under eIfContentMatches and give one area of two rows.
        // Under the other option they stay apart, so the first area is one row high.
        EXPECT_EQ(planned.front().GetRowCount(), option == TBTableCellOptions::eIfContentMatches ? 2 : 1) << option;
    }
}

TEST_F(TBTableMergeTest, AlternateMergeMakesTwoCellsOfEachRunOfPairs)
{
    // The cells' own option forbids merging, so the areas planned below come from the label alone.
    MakeTable({{u"X", u"P", u"X", u"P", u"X", u"P", u"Y", u"Q"}}, TBTableCellOptions::eDontMerge);
    SetLabel("<tbscript><alternatemerge column=\"1\"/></tbscript>");
    // The pair X, P fills rows 0 to 5 three times over. Those six rows are split in half, rows 0
    // to 2 for the first content and rows 3 to 5 for the second. The pair Y, Q in rows 6 and 7
    // occurs once and gives no area.
    EXPECT_EQ(Plan(), (std::vector<GridArea>{GridArea(0, 0, 3, 1), GridArea(3, 0, 6, 1)}));
    // The lower cell shows the pair's second content.
    int32 start = 0, length = 0;
    InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(fTable.get()));
    ASSERT_TRUE(TBTableUtils::GetCellTextModelStartAndLength(fTable.get(), GridAddress(3, 0), start, length));
    // The length counts the cell's closing character, which the minus 1 leaves out. U+FEFF stands
    // before the P although MakeTable inserted the letter alone, so a comparison with plain "P"
    // would fail.
    EXPECT_EQ(std::u16string(story->GetText(start, length - 1).Units()), u"\uFEFFP");
    // That label, holding merge settings only, is no population data that fails to read.
    InterfacePtr<ITBTablePopulationData> data(fUtils->QueryTablePopulationData(fTable.get()));
    EXPECT_TRUE(data);
}

TEST_F(TBTableMergeTest, LabelSettingsOutsideTheTableStopBeforeAnyMerge)
{
    MakeTable({{u"A", u"A"}}, TBTableCellOptions::eIfContentMatches);
    // Columns in the label count from 1, so in a table of one column both 0 and 2 lie outside.
    for (const char* label : {"<tbscript><alternatemerge column=\"0\"/></tbscript>",
                              "<tbscript><alternatemerge column=\"2\"/></tbscript>"}) {
        SetLabel(label);
        // Dumped after the label is set, so the label itself makes no difference in the
        // comparison.
        const std::string labelled = DocumentDumper::Dump(fDocument);
        RowRange rows = fTable->GetTotalRows();
        // Starting from kSuccess makes the check below fail as well when nothing is thrown.
        ErrorCode thrown = kSuccess;
        try {
            // The two cells both hold A and may merge, so an unchanged dump shows that the error
            // came before the ordinary merge too.
            fUtils->MergeCells(fTable.get(), rows);
        } catch (const TBError& error) {
            thrown = error.GetErrorCode();
        }
        EXPECT_EQ(thrown, kTBAlternateMergeColumnErr) << label;
        EXPECT_EQ(DocumentDumper::Dump(fDocument), labelled) << label;
    }
    // A header no header cell holds leaves every column out of the ordinary merge.
    SetLabel("<tbscript><verticalmergewhen header=\"Size\"/></tbscript>");
    // No cell holds "Size". Without this label the two A cells would give an area of two rows;
    // here not even single-cell areas are listed.
    EXPECT_TRUE(Plan().empty());
}
