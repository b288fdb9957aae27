// Column widths of populated tables: the widest text of a column as the host sets it, and
// fit-to-text and variable columns sized within their bounds and the table's limits.

#include "ModelHostTest.h"

#include "ITBClassFactory.h"
#include "ITBProductGroupWrapper.h"
#include "ITBTableAttributeUtils.h"
#include "TBError.h"
#include "TBField.h"
#include "TBID.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "TBTableColumnOptions.h"
#include "ITBTableUtils.h"
#include "TBTableUtils.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "compose/TextMetric.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "scripting/IScriptLabel.h"
#include "tables/ITableCellAttributes.h"
#include "tables/ITableColumnWidths.h"
#include "tables/ITableModel.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <string>

namespace {

// Measures and sets the column widths of a 3 by 3 host table that the fixture builds afresh for
// every test with columns of 100 points. Text goes into the cells through the story's insert
// command, column options through ITBTableAttributeUtils and the table's limits through its script
// label. These must be in place before a test measures a column or calls Apply, after which the
// host's own widths are read back. Dumps of the document taken before and after show that
// measuring changes nothing and that one undo takes back a whole Apply.
PMString ColumnWidthsText(const char* text)
{
    // Labels, field names and measurements are literal data, so the string is marked to keep it
    // from being looked up as a translation key.
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// The width of one line of `text` at the default size, as the host's metric gives it.
double LineWidth(const std::u16string& text)
{
    // Adds up one width per UTF-16 unit without kerning. That suits the plain Latin text used
    // here; a surrogate pair would be counted as two characters.
    double width = 0.0;
    for (char16_t c : text) width += TextMetric::CharWidth(c, TextMetric::kDefaultPointSize);
    return width;
}

}  // namespace

// The helpers that assert return void, as gtest's ASSERT macros require. A failed assertion inside
// one ends only that helper, and the calling test runs on unless it is wrapped in
// ASSERT_NO_FATAL_FAILURE.
class TBColumnWidthsTest : public ModelHostTest {
protected:
    TBColumnWidthsTest() : ModelHostTest("colwidths") {}

    void SetUp() override
    {
        // A fatal failure in the base SetUp returns only from that call, so it must be checked
        // here before the document is built on top of it.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        DocumentBuilder builder;
        // The frame is 576 - 36 = 540 points wide, so the three columns of 100 fit in it with room
        // to spare.
        fDocument = builder.TextFrame(0, PMRect(36, 36, 576, 756), "").Build();
        InterfacePtr<ITextModel> story(builder.GetStory(0), IID_ITEXTMODEL);
        fTable = InterfacePtr<ITableModel>(TableUtils::CreateTable(::GetUIDRef(story.get()), 3, 3), IID_ITABLEMODEL);
        ASSERT_TRUE(fTable);
        fStory = InterfacePtr<ITextModel>(TBTableUtils::QueryTextModel(fTable.get()));
        ASSERT_TRUE(fStory);
        // The arguments are first column, number of columns and width. The later checks that
        // expect 100 for an untouched column rest on this call.
        ASSERT_EQ(TBTableUtils::ApplyColumnWidth(fTable.get(), 0, 3, 100), kSuccess);
    }
    void TearDown() override
    {
        // The fixture lets go of its references into the document before the base class tears
        // down.
        fStory.reset();
        fTable.reset();
        ModelHostTest::TearDown();
    }

    void SetCellText(int32 row, int32 col, const std::u16string& text)
    {
        int32 start = 0, length = 0;
        // The start is asked for on every call, because text put into one cell moves the starts of
        // the cells after it in the same story.
        ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(row, col), fTable.get(), start, length));
        InterfacePtr<ITextModelCmds> commands(fStory, IID_ITEXTMODELCMDS);
        // Inserts in front of whatever the cell holds and removes nothing, so a second call for
        // the same cell would join the two texts.
        InterfacePtr<ICommand> insert(commands->InsertCmd(start, boost::make_shared<WideString>(WideString(text))));
        ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
    }
    void SetFitToText(int32 col, double min, double max)
    {
        // The bounds count only together with the fit-to-text option, so the three are set as a
        // unit; min and max are in points.
        ITBTableAttributeUtils* utils = Utils<ITBTableAttributeUtils>().get();
        ASSERT_EQ(utils->SetWidthOption(fTable.get(), col, TBTableColumnOptions::eColumnWidthFitToText), kSuccess);
        ASSERT_EQ(utils->SetMinWidthColumnOption(fTable.get(), col, min), kSuccess);
        ASSERT_EQ(utils->SetMaxWidthColumnOption(fTable.get(), col, max), kSuccess);
    }
    void SetLimits(const char* label)
    {
        // The limits are XML kept under the table's default script label key. A second call within
        // a test puts new limits in force, as the proportional case further down needs.
        ASSERT_EQ(TBTableUtils::SetTableScriptLabel(fTable.get(), ColumnWidthsText(label),
                                                    PMString(IScriptLabel::kDefaultScriptLabelKey)),
                  kSuccess);
    }
    double Width(int32 col)
    {
        InterfacePtr<ITableColumnWidths> widths(fTable, IID_ITABLECOLUMNWIDTHS);
        return ToDouble(widths->GetColumnWidth(col));
    }
    bool16 Apply(double tableWidth)
    {
        // One sequence around the whole call makes its width changes a single undo step. The
        // result is kept in a local so that the sequence is ended whether or not the call
        // succeeded.
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        const bool16 applied = Utils<ITBTableAttributeUtils>()->ApplyColumnAttributes(fTable.get(), ITBProductStyle::eTableType(1), tableWidth);
        CmdUtils::EndCommandSequence(sequence);
        return applied;
    }

    UIDRef fDocument;
    InterfacePtr<ITableModel> fTable;
    InterfacePtr<ITextModel> fStory;
};

TEST_F(TBColumnWidthsTest, WidestTextOfAColumnCountsBodyCellsAndStrokesAndChangesNothing)
{
    // Without header rows, row 0 is a body row, so the texts set below are all body text.
    ASSERT_EQ(fTable->GetHeaderRows().count, 0);
    SetCellText(0, 0, u"ABC");
    SetCellText(1, 0, u"A");
    // Wider than the column: set at the column's width it wraps, in a wide frame it does not.
    SetCellText(0, 1, u"wrapping text that runs far past the column edge");
    // The area covers rows 0 to 2 of column 0 only, so columns 1 and 2 get no stroke of their own
    // from this call.
    ASSERT_EQ(TBTableUtils::SetCellStrokeWeight(fTable.get(), 2, GridArea(0, 0, 3, 1), Tables::eAllSides), kSuccess);
    // Taken after the texts and strokes are in, so that the comparison at the end covers the
    // measuring calls alone.
    const std::string before = DocumentDumper::Dump(fDocument);

    PMReal widest, offset;
    int16 hasLines = 0;
    TBTableUtils::GetWidestTextInColumn(fTable.get(), 0, widest, offset, hasLines, 0, 0, 0);
    // Column 0 holds "ABC" and "A"; the wider one counts, not the sum and not the last one met.
    EXPECT_NEAR(ToDouble(widest), LineWidth(u"ABC"), 1e-6);
    EXPECT_EQ(hasLines, 1);
    // The first of the three flags adds the strokes: half of 2 points on the left and half on the
    // right make 1 + 1 = 2 points on top of the text.
    TBTableUtils::GetWidestTextInColumn(fTable.get(), 0, widest, offset, hasLines, 1, 0, 0);
    EXPECT_NEAR(ToDouble(widest), LineWidth(u"ABC") + 2.0, 1e-6) << "half of each side stroke";

    PMReal narrow, wide;
    TBTableUtils::GetWidestTextInColumn(fTable.get(), 1, narrow, offset, hasLines, 0, 0, 0);
    // The last flag measures in a wide frame. Without it the text is set at the column's 100
    // points and its widest wrapped line is the answer; with it the whole text stands on one line.
    TBTableUtils::GetWidestTextInColumn(fTable.get(), 1, wide, offset, hasLines, 0, 0, 1);
    EXPECT_LE(ToDouble(narrow), 100.0);
    EXPECT_NEAR(ToDouble(wide), LineWidth(u"wrapping text that runs far past the column edge"), 1e-6);

    // Even with the three flags on, a column without text measures 0 and not some room around
    // nothing.
    TBTableUtils::GetWidestTextInColumn(fTable.get(), 2, widest, offset, hasLines, 1, 1, 1);
    EXPECT_EQ(ToDouble(widest), 0.0) << "empty cells";

    // One cell's text is as wide as it and its side room together.
    PMReal cell;
    GridAddress first(0, 0);
    EXPECT_EQ(Utils<ITBTableUtils>()->GetCellTextWidth(fTable.get(), first, cell), 0);
    EXPECT_NEAR(ToDouble(cell), LineWidth(u"ABC") + 2.0, 1e-6);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before) << "measuring leaves the document as it was";
}

TEST_F(TBColumnWidthsTest, FitToTextColumnTakesItsWidestTextWithinItsBoundsAndUndoRestores)
{
    // Limits wide enough that only the columns' own bounds count.
    SetLimits("<tbscript><table isfixedwidth=\"no\" tableminwidth=\"1\" tablemaxwidth=\"10000\"/></tbscript>");
    const std::u16string medium = u"Medium";
    SetCellText(0, 0, u"Hi");
    // The wider text stands in the last row, below a shorter one and an empty cell, so a
    // measurement that stopped early would give the width of "Hi".
    SetCellText(2, 0, medium);
    SetCellText(1, 1, u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");  // one word far wider than 80 points
    SetFitToText(0, 20, 200);
    SetFitToText(1, 20, 80);
    SetFitToText(2, 20, 200);  // empty
    // The dump already holds the options and texts, so the undo below must bring back the widths
    // of 100 and leave the options alone.
    const std::string before = DocumentDumper::Dump(fDocument);

    ASSERT_TRUE(Apply(300));
    EXPECT_NEAR(Width(0), LineWidth(medium), 1e-6);
    // Measured at its maximum, the word breaks at that edge: the column stays at most that wide.
    EXPECT_LE(Width(1), 80.0 + 1e-6);
    // Less than one more letter may be left free at the edge. Were a W 11 points wide, seven would
    // fit into 80 and give 77, which is above 80 - 11 = 69.
    EXPECT_GT(Width(1), 80.0 - LineWidth(u"W"));
    // No text measures 0, which the column's minimum raises to 20.
    EXPECT_NEAR(Width(2), 20.0, 1e-6);

    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

TEST_F(TBColumnWidthsTest, VariableColumnsShareWhatTheTableMustGainOrLose)
{
    // The steps below run on one table, and each starts from the widths and options the step
    // before it left.
    ITBTableAttributeUtils* utils = Utils<ITBTableAttributeUtils>().get();
    const std::string untouched = DocumentDumper::Dump(fDocument);
    // The columns add up to 300 and 500 is asked for, but with no variable column nothing can take
    // up the difference. The call still answers true.
    EXPECT_TRUE(Apply(500)) << "all fixed";
    EXPECT_EQ(DocumentDumper::Dump(fDocument), untouched);

    // One fixed column of 100: the two variable ones share the rest of a fixed-width table evenly.
    ASSERT_EQ(utils->SetWidthOption(fTable.get(), 1, TBTableColumnOptions::eColumnWidthVariable), kSuccess);
    ASSERT_EQ(utils->SetWidthOption(fTable.get(), 2, TBTableColumnOptions::eColumnWidthVariable), kSuccess);
    ASSERT_TRUE(Apply(300));
    EXPECT_NEAR(Width(0), 100.0, 1e-6);
    EXPECT_NEAR(Width(1), 100.0, 1e-6);
    EXPECT_NEAR(Width(2), 100.0, 1e-6);
    // 150 less the fixed 100 leaves 50, so each variable column goes from 100 down to 25.
    ASSERT_TRUE(Apply(150));
    EXPECT_NEAR(Width(1), 25.0, 1e-6);
    EXPECT_NEAR(Width(2), 25.0, 1e-6);
    // A variable column stops at 3 points; the table then stays wider than asked.
    ASSERT_TRUE(Apply(102));
    EXPECT_NEAR(Width(1), 3.0, 1e-6);
    EXPECT_NEAR(Width(2), 3.0, 1e-6);

    // Limits of 300 to 400 points and 250 fixed: one variable column of 10 points grows to 50.
    ASSERT_EQ(TBTableUtils::ApplyColumnWidth(fTable.get(), 0, 1, 150), kSuccess);
    ASSERT_EQ(TBTableUtils::ApplyColumnWidth(fTable.get(), 1, 1, 10), kSuccess);
    ASSERT_EQ(TBTableUtils::ApplyColumnWidth(fTable.get(), 2, 1, 100), kSuccess);
    ASSERT_EQ(utils->SetWidthOption(fTable.get(), 2, TBTableColumnOptions::eColumnWidthFixed), kSuccess);
    SetLimits("<tbscript><table isfixedwidth=\"no\" tableminwidth=\"300\" tablemaxwidth=\"400\"/></tbscript>");
    // The columns now add up to 150 + 10 + 100 = 260, which is brought up to the lower limit of
    // 300 and no further. The width of 0 passed in has no say here, since the label turns the
    // fixed width off.
    ASSERT_TRUE(Apply(0));
    EXPECT_NEAR(Width(1), 50.0, 1e-6);
    EXPECT_NEAR(Width(2), 100.0, 1e-6);
    ASSERT_EQ(utils->SetWidthOption(fTable.get(), 2, TBTableColumnOptions::eColumnWidthVariable), kSuccess);
    ASSERT_EQ(TBTableUtils::ApplyColumnWidth(fTable.get(), 0, 1, 100), kSuccess);

    // Proportional: shares follow the measured texts.
    ASSERT_EQ(TBTableUtils::ApplyColumnWidth(fTable.get(), 1, 2, 100), kSuccess);
    SetCellText(0, 1, u"WWWW");
    SetCellText(0, 2, u"W");
    SetLimits("<tbscript><table isfixedwidth=\"no\" tableminwidth=\"200\" tablemaxwidth=\"280\" "
              "tablespaceallocation=\"proportionally\"/></tbscript>");
    ASSERT_TRUE(Apply(0));
    EXPECT_NEAR(Width(1) + Width(2), 180.0, 1e-6);
    // The 20 points to lose are split 4 to 1, as the widths of "WWWW" and "W" are: 16 and 4. The
    // columns end at 84 and 96, and 16 / 4 is 4.
    EXPECT_NEAR((100.0 - Width(1)) / (100.0 - Width(2)), 4.0, 1e-6);
}

// A field-specified column takes the width its field holds, in any unit of measure; 0 deletes
// it; a text that is no measurement, or a field the record lacks, stops before any change.
TEST_F(TBColumnWidthsTest, FieldSpecifiedColumnsTakeTheirFieldsWidth)
{
    TBRefCountedPtr<ITBRecord> record(new TBRecord(ColumnWidthsText("K1")), kTrue);
    for (const auto& [name, content] : {std::pair{"Metric", "10mm"}, std::pair{"Gone", "0"}, std::pair{"Word", "abc"}}) {
        auto* field = new TBField(ColumnWidthsText(name), ColumnWidthsText(content));
        field->SetFormattedContentAsOK(ColumnWidthsText(content));
        record->AddField(field);
    }
    // The wrapper is made without a project; the width fields are found in the record it wraps.
    TBRefCountedPtr<ITBProductGroupWrapper> product(
        Utils<ITBClassFactory>()->NewProductWrapper(nullptr, record.get(), 0), kTrue);
    ITBTableAttributeUtils* utils = Utils<ITBTableAttributeUtils>().get();
    // The option and the field's name are both needed, so they are set together. Calling this
    // again for a column replaces the field it names, which the loop over the failing fields
    // relies on.
    const auto specify = [&](int32 col, const char* field) {
        ASSERT_EQ(utils->SetWidthOption(fTable.get(), col, TBTableColumnOptions::eColumnWidthFieldSpecified), kSuccess);
        ASSERT_EQ(utils->SetFieldSpecifiedWidthFieldNameColumnOption(fTable.get(), col, ColumnWidthsText(field)), kSuccess);
    };
    const struct {
        const char* fField;
        // "Word" is in the record but holds no measurement, while "Missing" was left out of the
        // record above, so the two failures have different codes.
        ErrorCode fError;  // kSuccess: applied
    } failing[] = {{"Word", kTBColumnWidthUnreadableErr}, {"Missing", kTBColumnWidthFieldMissingErr}};
    for (const auto& c : failing) {
        specify(2, c.fField);
        // Starts as kSuccess, so a call that throws nothing shows up as a mismatch with the
        // expected code instead of passing unseen.
        ErrorCode thrown = kSuccess;
        try {
            utils->ApplyFieldSpecifiedColumnWidthsToColumn(fTable.get(), 2, product.get());
        } catch (const TBError& error) {
            thrown = error.GetErrorCode();
        }
        EXPECT_EQ(thrown, c.fError) << c.fField;
        EXPECT_NEAR(Width(2), 100.0, 1e-6) << "unchanged";
    }

    // Column 2 still names the field "Missing", which would stop the call for the whole table
    // below, so it goes back to fixed first.
    utils->SetWidthOption(fTable.get(), 2, TBTableColumnOptions::eColumnWidthFixed);
    specify(0, "Metric");
    specify(1, "Gone");
    EXPECT_TRUE(utils->ApplyFieldSpecifiedColumnWidths(fTable.get(), product.get()));
    // The field "Gone" holds 0, so column 1 is deleted and the former column 2 moves to index 1.
    ASSERT_EQ(fTable->GetTotalCols().count, 2);
    // 10 mm is 10 * 72 / 25.4 = 28.346 points, within the tolerance of 28.35.
    EXPECT_NEAR(Width(0), 28.35, 0.01);
    EXPECT_NEAR(Width(1), 100.0, 1e-6) << "the fixed column, now second";
}
