// Host tables filled from tabular data: sections grow to the data's, each cell's content
// stands between field markers, spans merge, and one undo step takes a population back.

#include "FailingCommand.h"
#include "ModelHostTest.h"
#include "SizesTable.h"

#include "../../host/base/ImageFiles.h"
#include "../project/TBTestProjects.h"
#include "ITBClassFactory.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBTableAttributeUtils.h"
#include "ITBTablePopulationData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBUtils.h"
#include "TBCellFormattingOptions.h"
#include "TBError.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "TBGraphicUtils.h"
#include "TBHTMLTable.h"
#include "TBPictureOptions.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "TBTableUtils.h"
#include "TBTabularData.h"
#include "TBTextCommandPostProcess.h"
#include "TBTextUtils.h"

#include <boost/make_shared.hpp>
#include <set>

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CmdUtils.h"
#include "commands/CommandProcessor.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommandInterceptor.h"
#include "commands/ICommand.h"
#include "compose/TextMetric.h"
#include "layout/IHierarchy.h"
#include "layout/ISwatch.h"
#include "layout/ISwatchList.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "tables/ITableCellAttributes.h"
#include "tables/ITableColumnWidths.h"
#include "tables/ITableModel.h"
#include "tables/TableAnchorUtils.h"
#include "tables/ITableSpans.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableStyleUtils.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/AttributeBossList.h"
#include "text/FormattingAttrIDs.h"
#include "text/IAttributeStrand.h"
#include "text/IItemStrand.h"
#include "text/IStyleGroupManager.h"
#include "text/IStyleInfo.h"
#include "text/ITextAttrInt16.h"
#include "text/ITextModel.h"
#include "text/StyleUtils.h"
#include "text/TextIDs.h"
#include "user/HeadlessUser.h"
#include "user/UserEvent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using TabularPopulationICell = ITBTabularData::ICell;

// The literals stand for data and names, so they are marked as not to be translated: otherwise a
// text such as "Size" could be looked up as a string key.
PMString PopulationText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// Returns the raw pointer with the reference CreateObject gave it. Callers put it straight into an
// InterfacePtr, which takes that reference over, so nobody adds or releases one by hand.
ITBTablePopulationData* NewPopulationData()
{
    return static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA));
}

}  // namespace

// Fixture with one project "Shop", its record P1 with the field Sizes, and a document whose single
// story hosts the tables. A test first gives fData its cells (Fill or Ingest), then makes a
// template with Table, then populates it. Undo and dumps work on fDocument, so a test that checks
// undo takes its "before" dump after the template is complete.
class TBTabularPopulationTest : public ModelHostTest {
protected:
    TBTabularPopulationTest() : ModelHostTest("tabpop") {}

    void SetUp() override
    {
        // A fatal failure inside the base SetUp leaves only that function, so this check is what
        // stops the lines below from running on a half-built fixture.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        // The name "Shop" comes back in the tests as the data source that markers and stored
        // population data refer to.
        fProject = InterfacePtr<ITBProject>(OpenTestProject("Shop"), IID_ITBPROJECT);
        fRecord = new TBRecord(PopulationText("P1"));
        fSizes = new TBField(PopulationText("Sizes"), PopulationText(""));
        fRecord->AddField(fSizes);
        // AddRecord is reached on the implementing class, as fProject is held through its
        // interface. The field is already on the record by then.
        dynamic_cast<TBProject*>(fProject.get())->AddRecord(fRecord);
        DocumentBuilder builder;
        // The story starts as the word "Sizes" and its paragraph end. The test that deletes a
        // whole table compares the story with exactly that text.
        fDocument = builder.TextFrame(0, PMRect(36, 36, 576, 756), "Sizes").Build();
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        fData = new TBTabularData;
        // This reference is the fixture's own and is given back in TearDown.
        fData->AddRef();
        // Project, record and field tie the data to its source. Data without them is refused by
        // PopulateTable, which DataWithoutBodyRowsOrFieldIsRefused checks with an object that
        // skips these calls.
        fData->SetProject(fProject.get());
        fData->SetRecord(fRecord);
        fData->SetField(fSizes);
    }
    // The paragraph alignment override on the cell's text, -1 when it has none.
    static int32 CellAlignment(ITableModel* table, const GridAddress& cell)
    {
        int32 start = 0, length = 0;
        InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table));
        // A cell whose text range cannot be found gives -2, so a failed lookup is not mistaken for
        // -1, the answer for a cell without an override.
        if (!story || !TBTextUtils::GetTableCellStartLength(cell, table, start, length)) return -2;
        InterfacePtr<IAttributeStrand> runs(
            static_cast<IAttributeStrand*>(story->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        // The attributes are read at the cell's first character, and just the local overrides: an
        // alignment that comes from a paragraph style does not show here.
        const auto list = runs ? runs->GetLocalOverrides(start) : nullptr;
        InterfacePtr<ITextAttrInt16> value(
            list ? static_cast<ITextAttrInt16*>(list->QueryByClassID(kTextAttrAlignmentBoss, IID_ITEXTATTRALIGNMENT))
                 : nullptr);
        return value ? value->Get() : -1;
    }
    void TearDown() override
    {
        // The data, story and project are let go before the base class tears down, so the fixture
        // holds no interface on the document or project while that runs.
        fData->Release();
        fStory.reset();
        fProject.reset();
        ModelHostTest::TearDown();
    }

    // Rows of texts; the first `header` rows are header rows, the last `footer` footer rows.
    void Fill(const std::vector<std::vector<const char*>>& rows, int32 header, int32 footer)
    {
        // Short form for the fixture's own data; the longer one also serves tables made by
        // NewData.
        Fill(fData, rows, header, footer);
    }
    // Writes the texts and marks header and footer rows by position. With five rows, one header
    // and one footer, row 0 is header, row 4 (5 - 1) is footer and rows 1 to 3 are body. It sets
    // states and clears none, so filling the same data a second time suits only the same
    // arrangement of rows.
    void Fill(TBTabularData* data, const std::vector<std::vector<const char*>>& rows, int32 header, int32 footer)
    {
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                // kDynamic asks for a cell the data does not hold yet, which is how freshly made
                // data gets its shape from these loops.
                TabularPopulationICell* cell = data->GetCell(static_cast<int32>(r), static_cast<int32>(c), TabularPopulationICell::kDynamic);
                cell->SetData(PopulationText(rows[r][c]));
                if (static_cast<int32>(r) < header) cell->AddState(ITBTabularData::kCellHeader);
                // Both sides are signed so that they compare as plain numbers. With a footer of 0
                // the limit equals the row count, and no row is marked.
                if (static_cast<int32>(r) >= static_cast<int32>(rows.size()) - footer)
                    cell->AddState(ITBTabularData::kCellFooter);
            }
        }
        // Comes after the loops, when the texts and states of all cells are in place, and ties the
        // cells to the project and record.
        data->InitializeCellInternals(fProject.get(), fRecord, 0);
    }

    // Another table of the same field, one reference for the caller.
    TBTabularData* NewData()
    {
        auto* data = new TBTabularData;
        // The reference handed to the caller. A caller wraps the result in a TBRefCountedPtr with
        // kFalse, which takes this reference over; kTrue, used on objects fresh from new, adds
        // one.
        data->AddRef();
        data->SetProject(fProject.get());
        data->SetRecord(fRecord);
        data->SetField(fSizes);
        return data;
    }

    // Makes a template table in the fixture's story. `rows` is the total, sections included:
    // Table(3, 2, 1, 1) has one header, one body and one footer row. A second call adds another
    // table to the same story, so dumps taken later show both.
    InterfacePtr<ITableModel> Table(int32 rows, int32 cols, int32 header, int32 footer)
    {
        const UIDRef table = TableUtils::CreateTable(::GetUIDRef(fStory.get()), rows, cols);
        InterfacePtr<ICommand> sections(TableCommandUtils::CreateSetTableSectionsCmd(table, header, footer));
        // An EXPECT, since the ASSERT macros return without a value and so do not compile in a
        // function that returns something.
        EXPECT_EQ(CmdUtils::ProcessCommand(sections), kSuccess);
        return InterfacePtr<ITableModel>(table, IID_ITABLEMODEL);
    }

    // The cell's text with the markers shown as "|".
    std::string CellText(ITableModel* table, int32 row, int32 col)
    {
        int32 start = 0;
        // The cell's text is a thread of the story, found by the table's UID and the cell's grid
        // ID. Its position is asked for at each call, because text inserted anywhere before it
        // moves it.
        const int32 span =
            fStory->GetOwnedThreadSpan(::GetUIDRef(table).GetUID(), table->GetGridID(GridAddress(row, col)), &start);
        // The thread's last character is the cell's own end and is left out: "|S|" is read from a
        // thread of four characters.
        const WideString text = fStory->GetText(start, span - 1);
        std::string out;
        // U+FEFF stands for field markers and also for the attribute character that carries row,
        // column or cell options, so a cell with options reads "||S|". Other characters are cut to
        // one byte, which holds for the ASCII texts used here.
        for (char16_t c : text.Units()) out += c == 0xFEFF ? '|' : static_cast<char>(c);
        return out;
    }

    InterfacePtr<ITBProject> fProject;
    // Plain pointers to objects handed over in SetUp, the record to the project and the field to
    // the record. The fixture does not release them.
    TBRecord* fRecord = nullptr;
    TBField* fSizes = nullptr;
    UIDRef fDocument;
    InterfacePtr<ITextModel> fStory;
    // Holds the one reference taken in SetUp until TearDown.
    TBTabularData* fData = nullptr;
};

// The template has one row per section and the data one header, three body and one footer row, so
// the body has to grow from one row to three and push the footer down.
TEST_F(TBTabularPopulationTest, SectionsGrowToTheDataAndOneUndoTakesThePopulationBack)
{
    Fill({{"Size", "Price"}, {"S", "10"}, {"M", "12"}, {"L", "14"}, {"Total", "36"}}, 1, 1);
    InterfacePtr<ITableModel> table = Table(3, 2, 1, 1);
    const std::string before = DocumentDumper::Dump(fDocument);

    int32 populated = 0;
    // A command sequence makes the population's many commands a single undo step. The result is
    // checked inside it, and EndCommandSequence must follow before Undo is called.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    // The null stands for no population data, and the 1 asks for the cells' old content to be
    // deleted; tests that keep the template's text pass 0. The count of filled cells comes back in
    // `populated`.
    ASSERT_EQ(fData->PopulateTable(table.get(), nullptr, 1, populated), 0);
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_EQ(table->GetHeaderRows(), RowRange(0, 1));
    EXPECT_EQ(table->GetBodyRows(), RowRange(1, 3));
    // RowRange takes a first row and a count: the footer, row 2 in the template, now stands at row
    // 4.
    EXPECT_EQ(table->GetFooterRows(), RowRange(4, 1));
    // Five rows of two columns.
    EXPECT_EQ(populated, 10);
    const std::vector<std::vector<std::string>> expected{
        {"|Size|", "|Price|"}, {"|S|", "|10|"}, {"|M|", "|12|"}, {"|L|", "|14|"}, {"|Total|", "|36|"}};
    for (int32 r = 0; r < 5; ++r)
        for (int32 c = 0; c < 2; ++c) EXPECT_EQ(CellText(table.get(), r, c), expected[r][c]) << r << "," << c;
    EXPECT_EQ(fSizes->GetPlacedCount(), 10) << "every cell placed counts";

    // The same data again replaces the text instead of adding to it.
    ICommandSequence* again = CmdUtils::BeginCommandSequence();
    // Had the old content stayed, the cell checked below would read "|12||12|".
    ASSERT_EQ(fData->PopulateTable(table.get(), nullptr, 1, populated), 0);
    CmdUtils::EndCommandSequence(again);
    EXPECT_EQ(CellText(table.get(), 2, 1), "|12|");

    IDataBase* db = fDocument.GetDataBase();
    // Two sequences were run, so it takes two undos to reach the dump made before the first
    // population.
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    // The placed count follows the undo as well: from 10 cells back to none.
    EXPECT_EQ(fSizes->GetPlacedCount(), 0);
}

// Each cell's pair of markers names its record and field, the start marker carrying the
// cell's command; a deleted record's markers carry the error as well.
TEST_F(TBTabularPopulationTest, EachCellsMarkersNameItsCellAndADeletedRecordsCarryTheError)
{
    // Both passes work in the same story, each with a table of its own, so the second pass also
    // shows that markers are found by their cell and not by their place in the story.
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted record" : "record");
        Fill({{"Size", "Price"}, {"S", "10"}, {"M", "12"}}, 1, 0);
        // Set before the population, because the markers receive their error value while they are
        // written.
        fRecord->SetSynchroniseStatus(deleted ? ITBRecord::kDeleted : ITBRecord::kUnchanged);
        InterfacePtr<ITableModel> table = Table(2, 2, 1, 0);
        int32 populated = 0;
        ASSERT_EQ(fData->PopulateTable(table.get(), nullptr, 1, populated), 0);
        Utils<ITBTextMarkers> markers;
        std::set<std::string> commands;
        // Three rows, though the template was made with two: the body grew by one for the second
        // size.
        for (int32 r = 0; r < 3; ++r)
            for (int32 c = 0; c < 2; ++c) {
                int32 start = 0;
                fStory->GetOwnedThreadSpan(::GetUIDRef(table.get()).GetUID(), table->GetGridID(GridAddress(r, c)),
                                           &start);
                InterfacePtr<ITBTagBoundsAttrData> first(markers->QueryMarkerDataAt(fStory.get(), start));
                // Position of the closing marker. "|Size|" has six characters, so the end is start
                // + 1 + 6 - 2, which is start + 5, the last character before the cell's end.
                const int32 end = start + 1 + static_cast<int32>(CellText(table.get(), r, c).size()) - 2;
                InterfacePtr<ITBTagBoundsAttrData> last(markers->QueryMarkerDataAt(fStory.get(), end));
                ASSERT_TRUE(first && last) << r << "," << c;
                EXPECT_EQ(first->GetType(), ITBTagBoundsAttrData::eFieldStart);
                EXPECT_EQ(last->GetType(), ITBTagBoundsAttrData::eFieldEnd);
                EXPECT_EQ(first->GetError(), deleted ? 1 : 0);
                EXPECT_EQ(last->GetError(), deleted ? 1 : 0);
                EXPECT_EQ(first->GetFieldName(), fSizes->GetName());
                // The shared identifier is what makes a start and an end marker a pair.
                EXPECT_EQ(last->GetUniqueIdentifier(), first->GetUniqueIdentifier());
                PMString recordID, fieldID, command;
                // Reads the IDs and the command from the start marker; the call would fail if that
                // marker carried no tabular data.
                EXPECT_TRUE(markers->GetTabularFieldIDs(fStory.get(), start, recordID, fieldID, command));
                commands.insert(command.GetUTF8String());
                EXPECT_TRUE(markers->GetAdditionalMarkerData(fStory.get(), end).IsEmpty()) << "the end carries none";
            }
        // A set drops repeated values, so six entries for three rows of two cells prove that no
        // two cells share a command.
        EXPECT_EQ(commands.size(), 6u) << "a command of its own for every cell";
    }
}

// The markup in the cell becomes character formatting and its tags vanish from the text, while the
// field's placed count stays untouched because the tracking is suspended during the population.
TEST_F(TBTabularPopulationTest, CellMarkupIsFormattedAndSuspendedTrackingCountsNothing)
{
    Fill({{"Size"}, {"<B>XL</B>"}}, 1, 0);
    InterfacePtr<ITableModel> table = Table(2, 1, 1, 0);
    int32 populated = 0;
    TBTextCommandPostProcess::Suspend();
    const int32 result = fData->PopulateTable(table.get(), nullptr, 1, populated);
    // Resumed before the result is asserted: a failing ASSERT leaves the test at once, and
    // tracking suspended through this static call would stay off for the tests that follow.
    TBTextCommandPostProcess::Resume();
    ASSERT_EQ(result, 0);
    EXPECT_EQ(CellText(table.get(), 1, 0), "|XL|");
    EXPECT_NE(DocumentDumper::Dump(fDocument).find("font style Bold"), std::string::npos);
    EXPECT_EQ(fSizes->GetPlacedCount(), 0) << "whoever suspended the hooks counts";
}

// The data cell 0,0 spans two columns, so the data cell beside it has no table cell of its own and
// its text "hidden" must not turn up.
TEST_F(TBTabularPopulationTest, SpansMergeOnceAndSkipTheCoveredColumn)
{
    Fill({{"wide", "hidden", "c"}, {"a", "b", "c2"}}, 0, 0);
    // Set after Fill, since the cell has to exist first. The span belongs to the data; the table
    // is made without merged cells and gets the merge from the population.
    fData->GetCell(0, 0)->SetColSpan(2);
    InterfacePtr<ITableModel> table = Table(2, 3, 0, 0);
    int32 populated = 0;
    ASSERT_EQ(fData->PopulateTable(table.get(), nullptr, 1, populated), 0);
    EXPECT_EQ(CellText(table.get(), 0, 0), "|wide|");
    EXPECT_EQ(CellText(table.get(), 0, 1), "") << "covered by the merge";
    EXPECT_EQ(CellText(table.get(), 0, 2), "|c|");
    // Six data cells less the covered one.
    EXPECT_EQ(populated, 5);
    EXPECT_NE(DocumentDumper::Dump(fDocument).find("cell 0,0 spans 1x2"), std::string::npos);
}

// A large population with a merged cell is followed by a small one on the same table. The merge
// has to be split before rows go, and the single undo has to bring back merge, rows and text.
TEST_F(TBTabularPopulationTest, FewerRowsShrinkTheSectionsAndOldMergesAreSplitFirst)
{
    Fill({{"Size", "Price"}, {"S", "10"}, {"M", "12"}, {"L", "14"}, {"Total", "36"}}, 1, 1);
    // The row "M" becomes a merged cell over both columns, so its price is not placed.
    fData->GetCell(2, 0)->SetColSpan(2);
    InterfacePtr<ITableModel> table = Table(3, 2, 1, 1);
    int32 populated = 0;
    ASSERT_EQ(fData->PopulateTable(table.get(), nullptr, 1, populated), 0);
    ASSERT_EQ(table->GetTotalRows().count, 5);
    ASSERT_NE(DocumentDumper::Dump(fDocument).find("cell 2,0 spans 1x2"), std::string::npos);
    // The state after the first population, which is what the later undo must restore. The empty
    // template is not the reference here.
    const std::string full = DocumentDumper::Dump(fDocument);

    TBRefCountedPtr<TBTabularData> fewer(NewData(), kFalse);
    // One body row and neither header nor footer, so two sections must vanish and the body must
    // shrink from three rows to one.
    Fill(fewer.get(), {{"XL", "20"}}, 0, 0);
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    // Only this second population runs inside a sequence, which makes it the step that the one
    // Undo below takes back.
    ASSERT_EQ(fewer->PopulateTable(table.get(), nullptr, 1, populated), 0);
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_EQ(table->GetHeaderRows().count, 0);
    EXPECT_EQ(table->GetBodyRows(), RowRange(0, 1));
    EXPECT_EQ(table->GetFooterRows().count, 0);
    EXPECT_EQ(CellText(table.get(), 0, 0), "|XL|");
    EXPECT_EQ(CellText(table.get(), 0, 1), "|20|");
    const std::string dump = DocumentDumper::Dump(fDocument);
    // The story holds this one table, so a search of the whole dump is enough to show that no
    // merge is left.
    EXPECT_EQ(dump.find("spans"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("Total"), std::string::npos) << "the deleted rows took their text along";

    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), full);
}

// Body rows that their delete option collapses once their fields came out empty; the
// option of the template's body row goes to every row the body grows by.
TEST_F(TBTabularPopulationTest, RowsWhoseFieldsCameOutEmptyCollapse)
{
    // The third row holds an empty text and a single space. Both count as empty, so that row is
    // the one to go.
    Fill({{"Size", "Price"}, {"S", "10"}, {"", " "}, {"M", "12"}}, 1, 0);
    InterfacePtr<ITableModel> table = Table(2, 2, 1, 0);
    Utils<ITBTableAttributeUtils> attributes;
    // Row 1 is the template's one body row. The second and third body rows are added during the
    // population and take the option over from it.
    ASSERT_EQ(attributes->SetDeleteRowOption(table.get(), 1, TBTableRowOptions::kDeleteRowIfFieldsEmpty),
              kSuccess);
    int32 populated = 0;
    ASSERT_EQ(fData->PopulateTable(table.get(), nullptr, 1, populated), 0);
    // Three body rows were filled and the blank one was removed, which leaves two, starting below
    // the header.
    EXPECT_EQ(table->GetBodyRows(), RowRange(1, 2));
    // Each cell of the rows that take the option carries it on its attribute character.
    EXPECT_EQ(CellText(table.get(), 1, 0), "||S|");
    // Row 2 is now the size M, which stood in row 3 until the blank row above it was deleted.
    EXPECT_EQ(CellText(table.get(), 2, 1), "||12|");
    EXPECT_EQ(attributes->GetDeleteRowOption(table.get(), 2), TBTableRowOptions::kDeleteRowIfFieldsEmpty)
        << "the option stays with the row's cells when the row above goes";
}

// With no body row left the table itself is deleted. The population reports this with a code of
// its own, so a caller knows that its table is gone, and undo restores table and text.
TEST_F(TBTabularPopulationTest, AFullyCollapsedBodyDeletesTheTable)
{
    Fill({{"Size", "Price"}, {"", ""}, {"", ""}}, 1, 0);
    InterfacePtr<ITableModel> table = Table(2, 2, 1, 0);
    Utils<ITBTableAttributeUtils> attributes;
    ASSERT_EQ(attributes->SetDeleteRowOption(table.get(), 1, TBTableRowOptions::kDeleteRowIfCellsEmpty), kSuccess);
    // The UIDRef outlives the table's interfaces and lets the test ask the database later whether
    // the table still exists.
    const UIDRef tableRef = ::GetUIDRef(table.get());
    const std::string before = DocumentDumper::Dump(fDocument);
    // The first interface is dropped and the table queried again by its UIDRef, so that `placed`
    // is the test's one hold on a table about to be deleted.
    table.reset();
    InterfacePtr<ITableModel> placed(tableRef, IID_ITABLEMODEL);

    int32 populated = 0;
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    // An EXPECT and not an ASSERT: the sequence opened above must be ended even when the code is a
    // different one.
    EXPECT_EQ(fData->PopulateTable(placed.get(), nullptr, 1, populated), 0x535E7);
    // Dropped before the sequence ends, so that no interface on the deleted table is held beyond
    // it.
    placed.reset();
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_FALSE(fDocument.GetDataBase()->IsValidUID(tableRef.GetUID()));
    EXPECT_EQ(fStory->GetText(0, fStory->TotalLength()), WideString("Sizes\r")) << "the cells' text went along";

    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

// Which rows collapse: a row of each case below a header row, its option and cell texts.
TEST_F(TBTabularPopulationTest, RowsCollapseByTheirOptionAndContent)
{
    // One row to test: its option, its two cell texts and whether it should go.
    struct Case {
        const char* name;
        TBTableRowOptions::eDeleteRowOption option;
        std::vector<const char*> cells;  // "[x]" is a field holding x
        bool collapses;
    };
    // The two options look at different things. For cells, any visible character keeps the row,
    // while spaces and tabs do not. For fields, plain text is ignored: "[ ]" beside "note"
    // collapses although the note is there, and a row without any field stays even when it is
    // blank.
    const std::vector<Case> cases{
        {"never", TBTableRowOptions::kDeleteRowNever, {"", ""}, false},
        {"empty cells", TBTableRowOptions::kDeleteRowIfCellsEmpty, {" \t", ""}, true},
        {"a character", TBTableRowOptions::kDeleteRowIfCellsEmpty, {" ", "x"}, false},
        {"empty fields", TBTableRowOptions::kDeleteRowIfFieldsEmpty, {"[ ]", "note"}, true},
        {"a filled field", TBTableRowOptions::kDeleteRowIfFieldsEmpty, {"[ ]", "[y]"}, false},
        {"no field at all", TBTableRowOptions::kDeleteRowIfFieldsEmpty, {"", ""}, false},
    };
    Utils<ITBTableAttributeUtils> attributes;
    for (const Case& c : cases) {
        InterfacePtr<ITableModel> table = Table(2, 2, 1, 0);
        // The cell's start is looked up anew for each column, since the text just written may have
        // moved the other cell.
        for (int32 col = 1; col >= 0; --col) {
            std::string text = c.cells[static_cast<size_t>(col)];
            const bool field = !text.empty() && text.front() == '[';
            int32 start = 0;
            fStory->GetOwnedThreadSpan(::GetUIDRef(table.get()).GetUID(), table->GetGridID(GridAddress(1, col)),
                                       &start);
            // The brackets are swapped for the UTF-8 form of U+FEFF, the marker character: "[y]"
            // becomes marker, y, marker, three characters once it is a WideString.
            if (field) text = "\xEF\xBB\xBF" + text.substr(1, text.size() - 2) + "\xEF\xBB\xBF";
            const WideString wide(text.c_str());
            ASSERT_TRUE(TBTextUtils::InsertText(fStory.get(), boost::make_shared<WideString>(wide), start));
            // Plain text is complete at this point; the rest of the loop turns the two marker
            // characters into a field.
            if (!field) continue;
            // The markers are attributes on characters that already stand in the text, so the
            // insertion has to come first. The start goes on the first character.
            ASSERT_TRUE(Utils<ITBTextMarkers>()->ApplyCharAttribute(
                fStory.get(), start, ITBTagBoundsAttrData::eFieldStart, PopulationText("Shop"), PopulationText("P1"),
                PopulationText("Sizes"), 0, 1));
            // The end marker goes on the last character: for "[y]" that is start + 3 - 1.
            ASSERT_TRUE(Utils<ITBTextMarkers>()->ApplyCharAttribute(
                fStory.get(), start + wide.Length() - 1, ITBTagBoundsAttrData::eFieldEnd, PopulationText("Shop"),
                PopulationText("P1"), PopulationText("Sizes"), 0, 1));
        }
        // Set after the texts are in. The option lives on a character at the cell's start, and the
        // loop above inserts at that same position.
        ASSERT_EQ(attributes->SetDeleteRowOption(table.get(), 1, c.option), kSuccess);
        // Asks for the decision alone and deletes nothing; the collapsing itself is covered by the
        // tests that populate.
        EXPECT_EQ(attributes->ShouldCollapseRow(fStory.get(), table.get(), 1), c.collapses ? kTrue : kFalse) << c.name;
        EXPECT_FALSE(attributes->ShouldCollapseRow(fStory.get(), table.get(), 0)) << c.name << ": the header row";
    }
}

// Columns collapse after rows, by their option and their body cells: an emptied column
// goes, a merged cell starting in it moves right with its text, and the only column takes
// the table along.
TEST_F(TBTabularPopulationTest, ColumnsCollapseByTheirOptionAndBodyCells)
{
    Utils<ITBTableAttributeUtils> attributes;
    // Writes text at the start of a cell, looking the position up each time because earlier
    // insertions shift the cells behind them.
    const auto setText = [this](ITableModel* table, int32 row, int32 col, const char* text) {
        int32 start = 0;
        fStory->GetOwnedThreadSpan(::GetUIDRef(table).GetUID(), table->GetGridID(GridAddress(row, col)), &start);
        return TBTextUtils::InsertText(fStory.get(), boost::make_shared<WideString>(WideString(text)), start);
    };

    Fill({{"Size", "Note", "Price"}, {"S", "", "10"}, {"M", " ", "12"}}, 1, 0);
    InterfacePtr<ITableModel> populated = Table(2, 3, 1, 0);
    // The Note and Price columns get different options. Only Note qualifies, as its body fields
    // are empty and blank.
    ASSERT_EQ(attributes->SetDeleteOption(populated.get(), 1, TBTableColumnOptions::eColumnDeleteIfFieldsEmpty),
              kSuccess);
    ASSERT_EQ(attributes->SetDeleteOption(populated.get(), 2, TBTableColumnOptions::eColumnDeleteIfCellsEmpty),
              kSuccess);
    int32 cells = 0;
    ASSERT_EQ(fData->PopulateTable(populated.get(), nullptr, 1, cells), 0);
    // The header text "Note" did not save the column: the body cells decide.
    ASSERT_EQ(populated->GetTotalCols().count, 2) << "the notes came out empty";
    // The row added for the second size carries the column's options like the first row.
    EXPECT_EQ(CellText(populated.get(), 1, 1), "||10|");
    // Price was column 2 and moved to column 1 when the notes went.
    EXPECT_EQ(CellText(populated.get(), 2, 1), "||12|");

    InterfacePtr<ITableModel> merged = Table(2, 3, 1, 0);
    ASSERT_TRUE(setText(merged.get(), 0, 0, "Title"));
    ASSERT_TRUE(setText(merged.get(), 1, 1, "a"));
    // The title is written before the merge and then spans all three columns, starting in column
    // 0, which is the one that will collapse.
    InterfacePtr<ICommand> merge(
        TableCommandUtils::CreateMergeCellsCmd(::GetUIDRef(merged.get()), GridArea(0, 0, 1, 3)));
    ASSERT_EQ(CmdUtils::ProcessCommand(merge), kSuccess);
    ASSERT_EQ(attributes->SetDeleteOption(merged.get(), 0, TBTableColumnOptions::eColumnDeleteIfCellsEmpty),
              kSuccess);
    // Column 1 has the same option as column 0 but holds "a" in its body, so it stays; column 2
    // has no option and stays too.
    ASSERT_EQ(attributes->SetDeleteOption(merged.get(), 1, TBTableColumnOptions::eColumnDeleteIfCellsEmpty),
              kSuccess);
    // Called directly, without a population. False means the table is still there; the
    // single-column case below returns true because the table is deleted with its last column.
    EXPECT_FALSE(attributes->HandleCollapsing(merged.get()));
    // Of three columns only the first goes, and the title's merge shrinks from 1x3 to 1x2 with its
    // text kept.
    ASSERT_EQ(merged->GetTotalCols().count, 2);
    const std::string dump = DocumentDumper::Dump(fDocument);
    // The anchor's attribute character comes along with its text.
    EXPECT_NE(dump.find("  cell 0,0 spans 1x2 \"<FEFF>Title\"\n  cell 1,0 \"<FEFF>a\"\n"), std::string::npos) << dump;

    InterfacePtr<ITableModel> single = Table(2, 1, 1, 0);
    const UIDRef singleRef = ::GetUIDRef(single.get());
    ASSERT_EQ(attributes->SetDeleteOption(single.get(), 0, TBTableColumnOptions::eColumnDeleteIfCellsEmpty),
              kSuccess);
    // The one column is empty below the header, so removing it removes the table.
    EXPECT_TRUE(attributes->HandleCollapsing(single.get()));
    single.reset();
    EXPECT_FALSE(fDocument.GetDataBase()->IsValidUID(singleRef.GetUID()));
}

// A merged cell that cannot be moved off a collapsing column ends the population with the
// host's code, the collapse taken back: the column and the merge stay.
TEST_F(TBTabularPopulationTest, AMergedCellThatCannotMoveStopsTheCollapse)
{
    // The body cell of the first column is empty, which makes that column collapse, while the
    // title starts there and spans three columns. The title therefore has to move right before the
    // column can be deleted.
    Fill({{"Title", "", "", "x"}, {"", "a", "b", "c"}}, 1, 0);
    fData->GetCell(0, 0)->SetColSpan(3);
    InterfacePtr<ITableModel> table = Table(2, 4, 1, 0);
    Utils<ITBTableAttributeUtils> attributes;
    ASSERT_EQ(attributes->SetDeleteOption(table.get(), 0, TBTableColumnOptions::eColumnDeleteIfCellsEmpty), kSuccess);
    int32 populated = 0;
    {
        // The population's own merge of the span comes first, the collapse's second.
        FailingCommand refused(kMergeCellsCmdBoss, 2);
        EXPECT_EQ(fData->PopulateTable(table.get(), nullptr, 1, populated), kFailure);
    }
    // The failure is reported by the return value alone. A global error code left behind would
    // disturb the commands that run next.
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    EXPECT_EQ(table->GetTotalCols().count, 4);
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    // Asked for a cell inside the merge, the table still answers with the whole area, which starts
    // at 0,0 and covers three columns.
    EXPECT_EQ(spans->GetCellArea(GridAddress(0, 1)), GridArea(0, 0, 1, 3));
}

// The data's column options go to the table's columns, but for columns nobody gave options,
// which keep what the template says.
TEST_F(TBTabularPopulationTest, ColumnOptionsGoToTheTableColumns)
{
    // This data comes from an HTML table through Ingest instead of Fill, as that is where the
    // column options are carried.
    TBRefCountedPtr<TBHTMLTable> html(new TBHTMLTable, kTrue);
    const char* texts[2][2] = {{"Size", "Price"}, {"S", "10"}};
    // TBHTMLTable takes the column first and the row second, the other way round from the tabular
    // data's GetCell.
    for (int32 row = 0; row < 2; ++row)
        for (int32 col = 0; col < 2; ++col) html->GetCell(col, row).fText = PopulationText(texts[row][col]);
    // The first entry stays as constructed and counts as a column without options. The second asks
    // for a variable width between 20 and 60.
    K2Vector<TBTableColumnOptions> columns(2);
    columns[1].SetWidthOption(TBTableColumnOptions::eColumnWidthVariable);
    columns[1].SetMinimumWidth(PMReal(20));
    columns[1].SetMaximumWidth(PMReal(60));
    html->SetColumnOptions(columns);
    fData->Ingest(html.get());

    InterfacePtr<ITableModel> table = Table(2, 2, 0, 0);
    Utils<ITBTableAttributeUtils> attributes;
    // An option designed into the template. It must survive, as the data says nothing about column
    // 0.
    ASSERT_EQ(attributes->SetWidthOption(table.get(), 0, TBTableColumnOptions::eColumnWidthFitToText), kSuccess);
    int32 populated = 0;
    ASSERT_EQ(fData->PopulateTable(table.get(), nullptr, 1, populated), 0);
    // The getter returns the option as a number: 3 is the fit-to-text set on the template, and the
    // 2 below is the variable width from the data.
    EXPECT_EQ(attributes->GetWidthOption(table.get(), 0), 3) << "the template's own";
    EXPECT_EQ(attributes->GetWidthOption(table.get(), 1), 2);
    EXPECT_EQ(attributes->GetMinWidthOption(table.get(), 1), PMReal(20));
    EXPECT_EQ(attributes->GetMaxWidthOption(table.get(), 1), PMReal(60));
}

// Sized at the end of the population: a fit-to-text column takes its widest text (the header
// included), a variable column what the table then lacks of the width it had before, and a
// column without a width option keeps the template's width.
TEST_F(TBTabularPopulationTest, PopulatedColumnsAreSizedByTheirWidthOptions)
{
    // Three columns, one for each rule: the first fits its text, the second is variable and the
    // third has no width option.
    TBRefCountedPtr<TBHTMLTable> html(new TBHTMLTable, kTrue);
    const char* texts[3][3] = {{"Size", "Price", "Note"}, {"Medium", "10", "x"}, {"S", "8", "y"}};
    for (int32 row = 0; row < 3; ++row)
        for (int32 col = 0; col < 3; ++col) {
            html->GetCell(col, row).fText = PopulationText(texts[row][col]);
            // Marks the first row as header, so that the data matches the template's one header
            // row.
            html->GetCell(col, row).fHeader = row == 0;
        }
    K2Vector<TBTableColumnOptions> columns(3);
    columns[0].SetWidthOption(TBTableColumnOptions::eColumnWidthFitToText);
    columns[0].SetMinimumWidth(PMReal(10));
    columns[0].SetMaximumWidth(PMReal(200));
    columns[1].SetWidthOption(TBTableColumnOptions::eColumnWidthVariable);
    html->SetColumnOptions(columns);
    fData->Ingest(html.get());
    InterfacePtr<ITableModel> table = Table(2, 3, 1, 0);
    // All three columns start at 90, which gives the table the width of 270 that the variable
    // column later fills up to.
    ASSERT_EQ(TBTableUtils::ApplyColumnWidth(table.get(), 0, 3, 90), kSuccess);
    const std::string before = DocumentDumper::Dump(fDocument);

    int32 populated = 0;
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(fData->PopulateTable(table.get(), nullptr, 1, populated), 0);
    CmdUtils::EndCommandSequence(sequence);
    InterfacePtr<ITableColumnWidths> widths(table, IID_ITABLECOLUMNWIDTHS);
    double medium = 0.0;
    // Adds up the character widths of "Medium", the widest text of the first column, with the same
    // metric and size the test expects the table to use.
    for (char16_t c : std::u16string(u"Medium")) medium += TextMetric::CharWidth(c, TextMetric::kDefaultPointSize);
    EXPECT_NEAR(ToDouble(widths->GetColumnWidth(0)), medium, 1e-6);
    // The variable column takes the remainder. If "Medium" measured 40, column 0 would be 40,
    // column 2 would keep its 90 and this one would get 270 - 40 - 90 = 140.
    EXPECT_NEAR(ToDouble(widths->GetColumnWidth(1)), 270.0 - medium - 90.0, 1e-6);
    EXPECT_NEAR(ToDouble(widths->GetColumnWidth(2)), 90.0, 1e-6);

    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

// A cell's formatting options give its table cell a fill, a label, its row's height and its
// columns' widths; unset heights and widths (-1, or 0) leave the table's alone.
TEST_F(TBTabularPopulationTest, CellFormattingGoesToTheTableCell)
{
    Fill({{"wide", "hidden", "c"}, {"a", "b", "c2"}}, 0, 0);
    TabularPopulationICell* wide = fData->GetCell(0, 0);
    // Two columns, so that the test also shows how a cell's width is shared among the columns it
    // covers.
    wide->SetColSpan(2);
    TBRefCountedPtr<TBCellFormattingOptions> spanned(new TBCellFormattingOptions, kTrue);
    spanned->SetCellColor(PopulationText("Paper"));
    spanned->SetFill(PopulationText("Red"));  // the scripts' fill comes last and wins
    spanned->SetCellWidth(PMReal(120));
    spanned->SetCellHeight(PMReal(25));
    spanned->SetScriptLabel(PopulationText("headline"));
    wide->SetFormattingOptions(spanned.get());
    TBRefCountedPtr<TBCellFormattingOptions> unset(new TBCellFormattingOptions, kTrue);
    // A height of 0 counts as not set. Cell 1,2 has options all the same, which shows that options
    // without a value change nothing.
    unset->SetCellHeight(PMReal(0));
    fData->GetCell(1, 2)->SetFormattingOptions(unset.get());

    InterfacePtr<ITableModel> table = Table(2, 3, 0, 0);
    const std::string before = DocumentDumper::Dump(fDocument);
    int32 populated = 0;
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(fData->PopulateTable(table.get(), nullptr, 1, populated), 0);
    CmdUtils::EndCommandSequence(sequence);
    const std::string dump = DocumentDumper::Dump(fDocument);
    // The width of 120 is split over the two covered columns, 60 each. The fill is Red and not
    // Paper, and height and label land on the merged cell.
    EXPECT_NE(dump.find("  row 0 height 25\n  col 0 width 60\n  col 1 width 60\n"
                        "  cell 0,0 spans 1x2 \"<FEFF>wide<FEFF>\" fill \"Red\" label \"headline\"\n"),
              std::string::npos)
        << dump;
    // Row 1 had the height 0, so the table gets no height entry for it.
    EXPECT_EQ(dump.find("row 1 height"), std::string::npos) << dump;
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

// Strokes per edge key, vertical justification, the row's minimum height and keep-with-next
// go to the table cell; weights under the panels' colour keys (5 to 7), an exact height of 0
// and an unset minimum do not, while a minimum of 0 does.
TEST_F(TBTabularPopulationTest, StrokesJustificationAndRowOptionsGoToTheTableCell)
{
    // All options sit on cell 0,1, and its neighbour 0,0 serves as the control that must stay
    // plain.
    Fill({{"a", "b"}, {"c", "d"}}, 0, 0);
    TBRefCountedPtr<TBCellFormattingOptions> options(new TBCellFormattingOptions, kTrue);
    options->SetStrokeWeight(ITBCellFormattingOptions::kLeftEdge, PMReal(1));
    options->SetStrokeWeight(ITBCellFormattingOptions::kLeftEdge, PMReal(3));  // a key set again keeps one entry
    // Kept among the options but not passed to the table: the expected dump has the left edge's
    // weight and no other.
    options->SetStrokeWeight(5, PMReal(0.5));
    // One setting for all edges becomes four stroke colours on the table cell, while weight and
    // tint stay on the edge they name.
    options->SetStrokeSwatch(ITBCellFormattingOptions::kAllEdges, PopulationText("Blue"));
    options->SetStrokeTint(ITBCellFormattingOptions::kBottomEdge, PMReal(40));
    options->SetVerticalJustification(ITableCellAttributes::kVJBottom);
    options->SetMinimumHeight(PMReal(0));
    // An exact height of 0 is ignored, whereas the minimum of 0 set above is a real value and
    // shows up as "minimum 0".
    options->SetCellHeight(PMReal(0));
    options->SetRowFlags(ITBCellFormattingOptions::kKeepWithNextRow);
    options->SetParagraphAlignment(2);
    fData->GetCell(0, 1)->SetFormattingOptions(options.get());
    // Two entries remain, the left edge and key 5: setting the left edge a second time replaced
    // its 1 with 3.
    EXPECT_EQ(options->GetStrokeWeightCount(), 2);

    InterfacePtr<ITableModel> table = Table(2, 2, 0, 0);
    // A stroke colour names one of the document's swatches.
    InterfacePtr<ICommand> blue(
        SwatchUtils::CreateNewSwatchCmd(fDocument.GetDataBase(), PopulationText("Blue"), ISwatch::Color{}));
    // The swatch is made before the "before" dump, so the undo of the population is not expected
    // to remove it.
    ASSERT_EQ(CmdUtils::ProcessCommand(blue), kSuccess);
    const std::string before = DocumentDumper::Dump(fDocument);
    int32 populated = 0;
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(fData->PopulateTable(table.get(), nullptr, 1, populated), 0);
    CmdUtils::EndCommandSequence(sequence);
    const std::string dump = DocumentDumper::Dump(fDocument);
    EXPECT_NE(dump.find("  row 0 minimum 0 keep-with-next\n  cell 0,0 \"<FEFF>a<FEFF>\"\n"
                        "  cell 0,1 \"<FEFF>b<FEFF>\" vertical-justification \"2\" left-stroke \"3\" "
                        "left-stroke-colour \"Blue\" right-stroke-colour \"Blue\" top-stroke-colour \"Blue\" "
                        "bottom-stroke-colour \"Blue\" bottom-stroke-tint \"40\"\n"),
              std::string::npos)
        << dump;
    // The dump calls a minimum height "minimum", so the word "height" would mean that an exact
    // height was set.
    EXPECT_EQ(dump.find("height"), std::string::npos) << dump;
    EXPECT_EQ(CellAlignment(table.get(), GridAddress(0, 1)), 2);
    EXPECT_EQ(CellAlignment(table.get(), GridAddress(0, 0)), -1) << "only the formatted cell";
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

// Cells whose merge option asks for it merge with the matching cells beside and below them
// once the table is filled; a run ends at the first cell that differs.
TEST_F(TBTabularPopulationTest, MergeOptionsMergeMatchingCells)
{
    Fill({{"Size", "Price"}, {"A", "10"}, {"A", "10"}, {"B", "12"}, {"x", "x"}}, 1, 0);
    // Builds separate options for each call, so that no two cells share one object, and sets a
    // single direction on them.
    const auto option = [this](int32 row, int32 col, bool vertical, TBTableCellOptions::eMergeOption merge) {
        TBRefCountedPtr<TBCellFormattingOptions> options(new TBCellFormattingOptions, kTrue);
        (vertical ? options->GetCellOptions().SetVerticalMergeOption(merge)
                  : options->GetCellOptions().SetHorizontalMergeOption(merge));
        fData->GetCell(row, col)->SetFormattingOptions(options.get());
    };
    // Sizes in rows 1 to 3 may merge downwards: A and A match, B ends the run. The equal prices 10
    // and 10 beside them stay apart, because those cells have no merge option.
    for (int32 row = 1; row <= 3; ++row) option(row, 0, true, TBTableCellOptions::eIfContentMatches);
    // The two cells of the last row carry different merge options, and the match between their
    // texts is still found.
    option(4, 0, false, TBTableCellOptions::eMergeIfPopulatedContentMatches);
    option(4, 1, false, TBTableCellOptions::eIfContentMatches);

    InterfacePtr<ITableModel> table = Table(2, 2, 1, 0);
    int32 populated = 0;
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(fData->PopulateTable(table.get(), nullptr, 1, populated), 0);
    CmdUtils::EndCommandSequence(sequence);
    Utils<ITBTableAttributeUtils> attributes;
    // The option is also written to the table cell, where it can be read after the data is gone.
    EXPECT_EQ(attributes->GetVertMergeOption(table.get(), GridAddress(1, 0)), TBTableCellOptions::eIfContentMatches);
    const std::string dump = DocumentDumper::Dump(fDocument);
    // Cells with a merge option carry it on an attribute character of their own.
    EXPECT_NE(dump.find("  cell 1,0 spans 2x1 \"<FEFF><FEFF>A<FEFF>\"\n  cell 1,1 \"<FEFF>10<FEFF>\"\n"
                        "  cell 2,1 \"<FEFF>10<FEFF>\"\n  cell 3,0 \"<FEFF><FEFF>B<FEFF>\"\n  cell 3,1 \"<FEFF>12<FEFF>\"\n"
                        "  cell 4,0 spans 1x2 \"<FEFF><FEFF>x<FEFF>\"\n"),
              std::string::npos)
        << dump;
}

// Two kinds of data that cannot be placed both give 1: data made up of header rows alone, and data
// that was never bound to a project, record and field.
TEST_F(TBTabularPopulationTest, DataWithoutBodyRowsOrFieldIsRefused)
{
    Fill({{"Size"}}, 1, 0);
    InterfacePtr<ITableModel> table = Table(1, 1, 1, 0);
    int32 populated = 0;
    EXPECT_EQ(fData->PopulateTable(table.get(), nullptr, 1, populated), 1);
    TBRefCountedPtr<TBTabularData> unbound(new TBTabularData, kTrue);
    EXPECT_EQ(unbound->PopulateTable(table.get(), nullptr, 1, populated), 1);
}

// Across, a data row becomes a table column: the price 10 at data row 0, column 1 lands in table
// row 1, column 0. The second pass must replace the first one's text and not add to it.
TEST_F(TBTabularPopulationTest, HorizontalRepopulationLeavesEachTextOnce)
{
    Fill({{"S", "10"}, {"M", "12"}}, 0, 0);
    InterfacePtr<ITableModel> table = Table(2, 2, 0, 0);
    for (int pass = 0; pass < 2; ++pass) ASSERT_EQ(fData->PopulateTableHorizontally(table.get(), nullptr, 1), 0);
    EXPECT_EQ(CellText(table.get(), 0, 0), "|S|");
    EXPECT_EQ(CellText(table.get(), 1, 0), "|10|");
    EXPECT_EQ(CellText(table.get(), 0, 1), "|M|");
    EXPECT_EQ(CellText(table.get(), 1, 1), "|12|");
}

// Two data rows need two table columns and the template has one, so a column is added. Its width
// and the undo are checked along with the texts.
TEST_F(TBTabularPopulationTest, HorizontalPopulationAddsColumnsAsCopiesOfTheTemplate)
{
    Fill({{"S", "10", "a", "b", "c"}, {"M", "12", "d", "e", "f"}}, 0, 0);
    InterfacePtr<ITableModel> table = Table(5, 1, 0, 0);
    // A width set by hand tells a copied column from a newly made one with a default width.
    ASSERT_EQ(TBTableUtils::ApplyColumnWidth(table.get(), 0, 1, PMReal(40)), kSuccess);
    const std::string before = DocumentDumper::Dump(fDocument);
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(fData->PopulateTableHorizontally(table.get(), nullptr, 1), 0);
    CmdUtils::EndCommandSequence(sequence);
    ASSERT_EQ(table->GetTotalCols().count, 2);
    const std::vector<std::vector<std::string>> expected{
        {"|S|", "|M|"}, {"|10|", "|12|"}, {"|a|", "|d|"}, {"|b|", "|e|"}, {"|c|", "|f|"}};
    for (int32 r = 0; r < 5; ++r)
        for (int32 c = 0; c < 2; ++c) EXPECT_EQ(CellText(table.get(), r, c), expected[r][c]) << r << "," << c;
    EXPECT_NE(DocumentDumper::Dump(fDocument).find("  col 0 width 40\n  col 1 width 40\n"), std::string::npos)
        << "the copy takes the template column's width";
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

// Three data rows meet a one-column template, so two columns have to be added and the second
// insertion is refused. A table filled in part must not be reported as a success.
TEST_F(TBTabularPopulationTest, HorizontalPopulationFailsWhenTheTableRefusesItsExtraColumns)
{
    Fill({{"S", "10"}, {"M", "12"}, {"L", "14"}}, 0, 0);
    InterfacePtr<ITableModel> table = Table(2, 1, 0, 0);
    // Stays in force until the test ends, so it is also alive while the error code is checked.
    const FailingCommand refused(kInsertColsCmdBoss, 2);
    EXPECT_NE(fData->PopulateTableHorizontally(table.get(), nullptr, 1), 0)
        << "three data rows do not fit two columns: no success";
    // The refused command leaves no global error behind; the caller learns of it from the return
    // value.
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

// The last argument is 0, so the template's content is kept. Both the designed cell and the blank
// cells come out as they were.
TEST_F(TBTabularPopulationTest, HorizontalPopulationWithoutDeletionKeepsTheTemplatesText)
{
    Fill({{"S", "10"}, {"M", "12"}}, 0, 0);
    InterfacePtr<ITableModel> table = Table(2, 2, 0, 0);
    int32 start = 0;
    fStory->GetOwnedThreadSpan(::GetUIDRef(table.get()).GetUID(), table->GetGridID(GridAddress(1, 1)), &start);
    ASSERT_TRUE(TBTextUtils::InsertText(fStory.get(), PopulationText("designed"), start));
    ASSERT_EQ(fData->PopulateTableHorizontally(table.get(), nullptr, 0), 0);
    EXPECT_EQ(CellText(table.get(), 1, 1), "designed") << "a template cell's text stays when nothing is deleted";
    EXPECT_EQ(CellText(table.get(), 0, 0), "") << "and no data is written over it";
}

// QueryNewTable builds a table in the story from the data alone. Its sections are one header, one
// body and one footer row, just as Fill marked them.
TEST_F(TBTabularPopulationTest, NewTablesTakeTheDataShape)
{
    Fill({{"Size", "Price"}, {"S", "10"}, {"Total", "10"}}, 1, 1);
    // The result comes with a reference, which the InterfacePtr takes over.
    InterfacePtr<ITableModel> table(fData->QueryNewTable(fStory.get(), 0));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetTotalCols().count, 2);
    EXPECT_EQ(table->GetHeaderRows(), RowRange(0, 1));
    EXPECT_EQ(table->GetBodyRows(), RowRange(1, 1));
    EXPECT_EQ(table->GetFooterRows(), RowRange(2, 1));
}

// Population data decides two things here: whether the template's header rows are kept, and
// whether data rows run down or across.
TEST_F(TBTabularPopulationTest, DesignRowsStayAndSettingsChooseTheDirection)
{
    Fill({{"Size", "Price"}, {"S", "10"}, {"M", "12"}}, 1, 0);
    fData->SetScriptLabel(PopulationText("sizes"));
    // Two designed header rows above one body row.
    InterfacePtr<ITableModel> table = Table(3, 2, 2, 0);
    int32 start = 0;
    fStory->GetOwnedThreadSpan(::GetUIDRef(table.get()).GetUID(), table->GetGridID(GridAddress(0, 0)), &start);
    ASSERT_TRUE(TBTextUtils::InsertText(fStory.get(), PopulationText("Sizes and prices"), start));

    // Freshly created population data keeps the designed header, as the checks below show. The
    // data's own header row "Size", "Price" is then not written, and the sizes start at row 2.
    InterfacePtr<ITBTablePopulationData> population(NewPopulationData());
    int32 populated = 0;
    ASSERT_EQ(fData->PopulateTable(table.get(), population.get(), 1, populated), 0);
    EXPECT_EQ(table->GetHeaderRows(), RowRange(0, 2)) << "the design header stays";
    EXPECT_EQ(table->GetBodyRows(), RowRange(2, 2));
    EXPECT_EQ(CellText(table.get(), 0, 0), "Sizes and prices");
    EXPECT_EQ(CellText(table.get(), 2, 0), "|S|");
    EXPECT_EQ(CellText(table.get(), 3, 1), "|12|");
    // The script label set on the data has been handed on to the table.
    EXPECT_NE(DocumentDumper::Dump(fDocument).find("label label = \"sizes\""), std::string::npos);

    // "vertical" off: data rows become table columns.
    InterfacePtr<ITableModel> across = Table(2, 3, 0, 0);
    // The same population data is used again with one setting changed, on a second table with a
    // column for each of the three data rows.
    population->GetTabularFieldSettings().fVertical = kFalse;
    ASSERT_EQ(fData->PopulateTable(across.get(), population.get(), 1, populated), 0);
    // Data row 1 is table column 1, so S stands at 0,1 and its price below it; the price of M,
    // from data row 2, stands at 1,2.
    EXPECT_EQ(CellText(across.get(), 0, 1), "|S|");
    EXPECT_EQ(CellText(across.get(), 1, 2), "|12|");
}

// Keeping the content still means filling it in: a specifier in the designed header is replaced by
// the record's value, while the text "kept" blocks the data meant for its cell.
TEST_F(TBTabularPopulationTest, WithoutDeletingContentTemplateTextStaysAndItsSpecifiersAreFilled)
{
    // The product's name, for a specifier in the designed header.
    auto* definition = new TBFieldDefinition;
    // The test holds its own reference on the definition and releases it in the last line.
    definition->AddRef();
    definition->SetName(PopulationText("Name"));
    auto* name = new TBField(PopulationText("Name"), PopulationText("Lamp"));
    name->SetFieldDefinition(definition);
    fRecord->AddField(name);
    Fill({{"Size", "Price"}, {"S", "10"}, {"M", "12"}}, 1, 0);
    InterfacePtr<ITableModel> table = Table(3, 2, 2, 0);
    // The start is computed on each call and not stored, as each insertion below moves the cells
    // after it.
    const auto cellStart = [&](int32 row, int32 col) {
        int32 start = 0;
        fStory->GetOwnedThreadSpan(::GetUIDRef(table.get()).GetUID(), table->GetGridID(GridAddress(row, col)), &start);
        return start;
    };
    ASSERT_TRUE(TBTextUtils::InsertText(fStory.get(), PopulationText("Sizes of "), cellStart(0, 0)));
    Utils<ITBTextMarkers> markers;
    // Nine characters is the length of "Sizes of ", so the specifier is placed right behind it.
    const int32 at = cellStart(0, 0) + 9;
    ASSERT_TRUE(markers->InsertFieldMarker(fStory.get(), at, ITBTagBoundsAttrData::eSpecifierStart, PopulationText("Name")));
    // Start and end marker are inserted next to each other with nothing between them; the
    // population puts the product's name there.
    ASSERT_TRUE(markers->InsertFieldMarker(fStory.get(), at + 1, ITBTagBoundsAttrData::eSpecifierEnd, PopulationText("Name")));
    ASSERT_TRUE(TBTextUtils::InsertText(fStory.get(), PopulationText("kept"), cellStart(2, 1)));

    InterfacePtr<ITBTablePopulationData> population(NewPopulationData());
    int32 populated = 0;
    ASSERT_EQ(fData->PopulateTable(table.get(), population.get(), 0, populated), 0);
    EXPECT_EQ(CellText(table.get(), 0, 0), "Sizes of |Lamp|");
    EXPECT_EQ(CellText(table.get(), 2, 1), "kept");
    definition->Release();
}

// The replacement is a different table object at the same place in the text, and it carries the
// population data that describes how it was made. One undo brings back the former table.
TEST_F(TBTabularPopulationTest, ReplacedTableStandsWhereTheOldOneWasAndKeepsItsPopulationData)
{
    Fill({{"Size", "Price"}, {"S", "10"}, {"M", "12"}}, 1, 0);
    int32 anchor = -1;
    UID old = kInvalidUID;
    InterfacePtr<ITBTablePopulationData> population(NewPopulationData());
    population->SetType(ITBTablePopulationData::kTabularField);
    population->GetTabularFieldSettings().fFieldName = PopulationText("Sizes");
    // Without the designed header, the data's header row is written, which gives the three rows
    // counted below.
    population->GetTabularFieldSettings().fUseDesignHeader = kFalse;
    // A lambda called on the spot, so that the interface on the old table is released before the
    // test goes on to look at the new one. It returns the dump taken before the replacement.
    const std::string before = [&] {
        InterfacePtr<ITableModel> table(TableAnchorUtils::CreateAnchoredTable(::GetUIDRef(fStory.get()), 0, 1, 1),
                                        IID_ITABLEMODEL);
        // The anchor is the table's place in the story, noted while the old table still exists.
        anchor = TBTableUtils::GetAnchorIndex(table.get());
        old = ::GetUID(table.get());
        const std::string dump = DocumentDumper::Dump(fDocument);
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        // An EXPECT, since the lambda returns a string and an ASSERT would need a void function.
        // The sequence is also ended in either case.
        EXPECT_TRUE(population->ReplaceTableWithNewTabularField(table.get(), fData));
        CmdUtils::EndCommandSequence(sequence);
        return dump;
    }();
    ASSERT_GE(anchor, 0);

    UIDRef replaced;
    // Looks at the one character where the old anchor stood and gets the table that is anchored
    // there now.
    ASSERT_TRUE(TBTextUtils::RangeContainsTable(fStory.get(), anchor, 1, replaced));
    EXPECT_NE(replaced.GetUID(), old);
    {
        InterfacePtr<ITableModel> table(replaced, IID_ITABLEMODEL);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->GetTotalRows().count, 3);
        EXPECT_EQ(CellText(table.get(), 2, 1), "|12|");
        // Read back from the table itself, so this is the stored copy of the settings and not the
        // object the test holds.
        InterfacePtr<ITBTablePopulationData> stored(
            Utils<ITBTableAttributeUtils>()->QueryTablePopulationData(table.get()));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->GetType(), ITBTablePopulationData::kTabularField);
        EXPECT_EQ(stored->GetTabularFieldSettings().fFieldName, PopulationText("Sizes"));
    }
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before) << "one undo step brings the old table back";
}

// Fixture for prototype tables, whose fields say by their markers which data column they show. The
// rows of such a template are repeated for the data, whereas a plain population fills cells by
// position.
class TBPrototypePopulationTest : public TBTabularPopulationTest {
protected:
    // The field's own table, built from delimited content: "Size,Price" as the header row,
    // then one row per size; cells are named by their column and their row's first cell.
    // One reference for the caller.
    ITBTabularData* QuerySizesTable(const char* content = "Size,Price\nS,10\nM,12\nL,14\n")
    {
        // The leading colons pick the helper function outside the class; without them the name
        // would find this member first.
        return ::QuerySizesTable(fSizes, fDefinition.get(), fProject.get(), fRecord, content);
    }

    // A field of Sizes in the cell, its start marker naming the tabular column `fieldID`.
    void PlaceSizesField(ITableModel* table, int32 row, int32 col, const char* fieldID)
    {
        int32 start = 0;
        fStory->GetOwnedThreadSpan(::GetUIDRef(table).GetUID(), table->GetGridID(GridAddress(row, col)), &start);
        // A field with the placeholder text x between its markers. The population replaces the
        // placeholder with the data cell's text.
        const std::u16string text{0xFEFF, u'x', 0xFEFF};
        PMString command;
        ASSERT_TRUE(TBTextUtils::InsertText(fStory.get(), boost::make_shared<WideString>(text), start));
        ASSERT_TRUE(Utils<ITBTextMarkers>()->ApplyCharAttribute(fStory.get(), start, ITBTagBoundsAttrData::eFieldStart,
                                                                PopulationText("Shop"), PopulationText("P1"),
                                                                PopulationText("Sizes"), 0, 1));
        ASSERT_TRUE(Utils<ITBTextMarkers>()->ApplyCharAttribute(fStory.get(), start + 2,
                                                                ITBTagBoundsAttrData::eFieldEnd, PopulationText("Shop"),
                                                                PopulationText("P1"), PopulationText("Sizes"), 0, 1));
        // Has to follow ApplyCharAttribute, because the IDs are stored with the start marker. The
        // record is given as "?", since a template does not stand for a particular data row; the
        // population puts the row's own ID there.
        ASSERT_TRUE(Utils<ITBTextMarkers>()->SetTabularFieldIDs(fStory.get(), start, PopulationText("?"),
                                                                PopulationText(fieldID), command));
    }

    // Text without markers. It belongs to the template's design and is copied along with its row.
    void PlainText(ITableModel* table, int32 row, int32 col, const char* text)
    {
        int32 start = 0;
        fStory->GetOwnedThreadSpan(::GetUIDRef(table).GetUID(), table->GetGridID(GridAddress(row, col)), &start);
        ASSERT_TRUE(TBTextUtils::InsertText(fStory.get(), PopulationText(text), start));
    }

    // Created with each test's fixture and used by QuerySizesTable. Settings that the data should
    // see, such as the picture options, are put on it before that call.
    TBRefCountedPtr<TBFieldDefinition> fDefinition{new TBFieldDefinition, kTrue};
};

// The template is a block of two body rows, one with fields and one with a plain note. The whole
// block is repeated per size, so the notes alternate with the sizes.
TEST_F(TBPrototypePopulationTest, TemplateRowsRepeatOncePerDataBodyRow)
{
    TBRefCountedPtr<ITBTabularData> sizes(QuerySizesTable(), kFalse);
    ASSERT_TRUE(sizes);
    // One header row and a template of two rows: the size and price, then a note.
    InterfacePtr<ITableModel> table = Table(3, 2, 1, 0);
    // The header cell names column 0 and therefore shows "Size", the text of that column in the
    // data's header row.
    PlaceSizesField(table.get(), 0, 0, "0");
    PlaceSizesField(table.get(), 1, 0, "0");
    PlaceSizesField(table.get(), 1, 1, "1");
    PlainText(table.get(), 2, 0, "note");
    const std::string before = DocumentDumper::Dump(fDocument);

    InterfacePtr<ITBTablePopulationData> population(NewPopulationData());
    PMString message;
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(sizes->PopulateTableProtoype(table.get(), population.get(), message), 0) << message.GetUTF8String();
    CmdUtils::EndCommandSequence(sequence);

    // One header row and three sizes of two rows each: 1 + 3 * 2.
    EXPECT_EQ(table->GetTotalRows().count, 7) << "the header and three copies of the two template rows";
    const std::vector<std::vector<std::string>> expected{{"|Size|", ""}, {"|S|", "|10|"}, {"note", ""}, {"|M|", "|12|"},
                                                         {"note", ""},   {"|L|", "|14|"}, {"note", ""}};
    for (int32 r = 0; r < 7; ++r)
        for (int32 c = 0; c < 2; ++c) EXPECT_EQ(CellText(table.get(), r, c), expected[r][c]) << r << "," << c;
    // The markers now name the tabular cells they show.
    int32 start = 0;
    // Row 5 is the first row of the third block (1 + 2 * 2), the row of the size L, and column 1
    // is its price.
    fStory->GetOwnedThreadSpan(::GetUIDRef(table.get()).GetUID(), table->GetGridID(GridAddress(5, 1)), &start);
    PMString recordID, fieldID, command;
    EXPECT_TRUE(Utils<ITBTextMarkers>()->GetTabularFieldIDs(fStory.get(), start, recordID, fieldID, command));
    // The "?" of the template has been replaced by the ID of the data row, which is the text of
    // that row's first cell.
    EXPECT_EQ(recordID, PopulationText("L"));
    EXPECT_EQ(fieldID, PopulationText("1"));

    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before) << "one undo step takes the population back";
}

// The template's columns are kept and copied once per body row of the data, while the number of
// rows stays the same.
TEST_F(TBPrototypePopulationTest, APrototypeLaidOutAcrossRepeatsItsColumnsForEachBodyRow)
{
    TBRefCountedPtr<ITBTabularData> sizes(QuerySizesTable(), kFalse);
    ASSERT_TRUE(sizes);
    InterfacePtr<ITableModel> table = Table(2, 2, 0, 0);
    PlainText(table.get(), 0, 0, "size");
    InterfacePtr<ITBTablePopulationData> population(NewPopulationData());
    population->SetType(ITBTablePopulationData::kTabularField);
    ITBTablePopulationData::TabularFieldSettings& settings = population->GetTabularFieldSettings();
    settings.fFieldName = PopulationText("Sizes");
    settings.fUpdateStrategy = 4;
    settings.fVertical = kFalse;
    PMString message;
    ASSERT_EQ(sizes->PopulateTableProtoypeByColumn(table.get(), population.get(), message), 0)
        << message.GetUTF8String();
    // Two template columns and three copies of them: 2 + 3 * 2.
    EXPECT_EQ(table->GetTotalCols().count, 8) << "the column set and a copy for each of the three sizes";
    EXPECT_EQ(table->GetTotalRows().count, 2);
    // Column 2 is the first column of the first copy, and it repeats the plain text of column 0.
    EXPECT_EQ(CellText(table.get(), 0, 2), "size") << "the copies are the template's";
    EXPECT_EQ(sizes->PopulateTableProtoypeByColumn(table.get(), nullptr, message), 1) << "no population data";
}

// Four refusals: no table, no population data, a template whose body rows all show groups, and
// data without body rows. The last two share a code that differs from the 1 given for missing
// arguments.
TEST_F(TBPrototypePopulationTest, DataAndTableThatDoNotFitAreRefused)
{
    TBRefCountedPtr<ITBTabularData> sizes(QuerySizesTable(), kFalse);
    ASSERT_TRUE(sizes);
    InterfacePtr<ITBTablePopulationData> population(NewPopulationData());
    PMString message;
    EXPECT_EQ(sizes->PopulateTableProtoype(nullptr, population.get(), message), 1);
    InterfacePtr<ITableModel> table = Table(3, 2, 1, 0);
    EXPECT_EQ(sizes->PopulateTableProtoype(table.get(), nullptr, message), 1) << "no population data";

    // Every body row shows a group: no template rows are left.
    Utils<ITBTableAttributeUtils> attributes;
    // Rows populated with a group do not count as template rows. With both body rows marked this
    // way there is nothing left to repeat.
    ASSERT_EQ(attributes->SetPopulateWith(table.get(), 1, TBTableRowOptions::kPopulateWithGroup), kSuccess);
    ASSERT_EQ(attributes->SetPopulateWith(table.get(), 2, TBTableRowOptions::kPopulateWithGroup), kSuccess);
    EXPECT_EQ(sizes->PopulateTableProtoype(table.get(), population.get(), message), 0x5359D);
    EXPECT_EQ(table->GetTotalRows().count, 3) << "the table is left as it was";

    // Data of header rows only has no body row to repeat the template for.
    Fill({{"Size", "Price"}}, 1, 0);
    InterfacePtr<ITableModel> other = Table(2, 2, 1, 0);
    EXPECT_EQ(fData->PopulateTableProtoype(other.get(), population.get(), message), 0x5359D);
}

// Cell-style texts: names of cell styles or lists of formatting codes, applied to a cell's
// whole area and remembered in the cell when they hold codes.
class TBCellStyleTest : public TBTabularPopulationTest {
protected:
    void SetUp() override
    {
        // Runs the parent's SetUp first, as the swatch and the styles below are created in the
        // document it makes.
        ASSERT_NO_FATAL_FAILURE(TBTabularPopulationTest::SetUp());
        IDataBase* db = fDocument.GetDataBase();
        // White, as paper is: a colour value of another colour is a swatch of its own.
        InterfacePtr<ICommand> paper(SwatchUtils::CreateNewSwatchCmd(
            db, PopulationText("Paper"), ISwatch::Color{ISwatch::kRGB, {1.0, 1.0, 1.0, 0.0}}));
        ASSERT_EQ(CmdUtils::ProcessCommand(paper), kSuccess);
        using A = ITableCellAttributes;
        // The style refers to the swatch "Paper" by name, so the swatch is created first.
        ASSERT_TRUE(TableStyleUtils::CreateCellStyle(
                        db, PopulationText("Header"),
                        {{A::kFill, PopulationText("Paper")}, {A::kFillTint, PopulationText("90")}})
                        .IsValid());
        // A style name with a comma in it, the character that also separates the entries of a
        // cell-style text. It shows that the whole text is tried as a name before it is split.
        ASSERT_TRUE(TableStyleUtils::CreateCellStyle(db, PopulationText("Price, special"),
                                                     {{A::kFillTint, PopulationText("50")}})
                        .IsValid());
    }

    // What the cell shows of its style, as "style attribute=value ...".
    static std::string Look(ITableModel* table, const GridAddress& cell)
    {
        // Puts the style name and the attributes in force into one line, in the fixed order of
        // NthAttribute, so that a single comparison covers the whole look: "Header fill=Paper
        // fill-tint=90". A cell without a style starts with "-".
        std::string look;
        const UID style = TableStyleUtils::GetCellStyle(table, cell);
        InterfacePtr<IStyleInfo> info(::GetDataBase(table), style, IID_ISTYLEINFO);
        look += info ? info->GetName().GetUTF8String() : std::string("-");
        InterfacePtr<ITableCellAttributes> attributes(table, IID_ITABLECELLATTRIBUTES);
        for (int32 n = 0; n < ITableCellAttributes::kAttributeCount; ++n) {
            const auto attribute = ITableCellAttributes::NthAttribute(n);
            // Values are read for the cell as it shows, so an attribute that comes from the table
            // style is listed too. Empty ones are skipped.
            const PMString value = attributes->Get(table->GetGridID(cell), attribute);
            if (!value.IsEmpty())
                look += std::string(" ") + ITableCellAttributes::GetName(attribute) + "=" + value.GetUTF8String();
        }
        return look;
    }

    static PMString Remembered(ITableModel* table, const GridAddress& cell)
    {
        // The text is kept as a script label of the cell, and an empty string means that nothing
        // was remembered.
        return TBTableUtils::GetCellScriptLabel(table, cell, PopulationText("TBCELLSTYLE"));
    }
};

TEST_F(TBCellStyleTest, TextsApplyStyleNamesAndCodesAndRememberCodes)
{
    // Each case gives a text, whether names and codes are allowed in it, the expected result, the
    // resulting look, and whether the text is remembered.
    const struct {
        const char* fText;
        bool16 fNames, fCodes;
        ErrorCode fResult;
        const char* fLook;
        bool fRemembered;
    } cases[] = {
        {"", kTrue, kTrue, kSuccess, "-", false},
        {"Header", kTrue, kTrue, kSuccess, "Header fill=Paper fill-tint=90", false},
        {"Price, special", kTrue, kTrue, kSuccess, "Price, special fill-tint=50", false},
        {"TINT:30,SWATCH:Paper", kTrue, kTrue, kSuccess, "- fill=Paper fill-tint=30", true},
        {"TINT:30,Header", kTrue, kTrue, kSuccess, "Header fill=Paper fill-tint=90", true},
        {"TINT:30,Header", kFalse, kTrue, kSuccess, "- fill-tint=30", true},
        {"Header,TINT:30", kTrue, kFalse, kSuccess, "Header fill=Paper fill-tint=90", true},
        {"TINT:30,", kTrue, kTrue, kSuccess, "- fill-tint=30", false},
        {"TINT:30,", kFalse, kTrue, kSuccess, "- fill-tint=30", true},
        {"TOPSTROKE:0.5,BOTTOMSWATCH:#000000", kTrue, kTrue, kSuccess, "- top-stroke=0.5 bottom-stroke-colour=#000000",
         true},
        {"SWATCH:#FF0000", kTrue, kTrue, kSuccess, "- fill=#FF0000", true},
        {"SWATCH:#FF00", kTrue, kTrue, kSuccess, "-", true},
        {"tint:20", kTrue, kTrue, kTBCellStyleNotFoundErr, "-", false},
        {"TINT:10,Missing,SWATCH:Paper", kTrue, kTrue, kTBCellStyleNotFoundErr, "- fill-tint=10", false},
    };
    Utils<ITBTableAttributeUtils> attributes;
    // Entries work from left to right. "TINT:30,Header" ends at 90, since the style comes last and
    // replaces the tint, and at 30 when names are off. Codes are case-sensitive: "tint:20" is
    // taken for a style name and not found. In "TINT:10,Missing,SWATCH:Paper" the unknown name
    // stops the work, so the tint stays and the swatch is not applied.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fText);
        // A table of its own for each case, so no style or label carries over from the one before.
        InterfacePtr<ITableModel> table = Table(1, 1, 0, 0);
        bool16 remembered = kFalse;
        PMString error;
        EXPECT_EQ(attributes->ApplyCellStyle(table.get(), GridAddress(0, 0), PopulationText(c.fText), kFalse, &error,
                                             &remembered, c.fNames, c.fCodes),
                  c.fResult)
            << error.GetUTF8String();
        EXPECT_EQ(Look(table.get(), GridAddress(0, 0)), c.fLook);
        EXPECT_EQ(remembered, c.fRemembered ? kTrue : kFalse);
        // A text that failed is not remembered, even if its first codes already took effect.
        EXPECT_EQ(Remembered(table.get(), GridAddress(0, 0)), c.fRemembered ? PopulationText(c.fText) : PMString());
    }
    // The error names the style and the cell, column first.
    InterfacePtr<ITableModel> table = Table(1, 3, 0, 0);
    PMString error;
    EXPECT_EQ(attributes->ApplyCellStyle(table.get(), GridAddress(0, 2), PopulationText("Missing"), kFalse, &error,
                                         nullptr, kTrue, kTrue),
              kTBCellStyleNotFoundErr);
    EXPECT_EQ(error, PopulationText("The cell style \"Missing\" of the cell (2, 0) does not exist."));
}

// A merged cell is styled through its anchor, the cell at its top left. Remembered texts are then
// put to use after other styles have overwritten the look.
TEST_F(TBCellStyleTest, MergedCellsTakeCodesWholeAndRememberedStylesComeBackUnderTheirCodes)
{
    InterfacePtr<ITableModel> table = Table(2, 3, 0, 0);
    InterfacePtr<ICommand> merge(
        TableCommandUtils::CreateMergeCellsCmd(::GetUIDRef(table.get()), GridArea(0, 0, 1, 3)));
    ASSERT_EQ(CmdUtils::ProcessCommand(merge), kSuccess);
    Utils<ITBTableAttributeUtils> attributes;
    bool16 remembered = kFalse;
    // Cell 0,1 lies inside the merged area, so it is refused, and the next check shows that the
    // merged cell was not touched.
    EXPECT_EQ(attributes->ApplyCellStyle(table.get(), GridAddress(0, 1), PopulationText("TINT:20"), kFalse, nullptr,
                                         &remembered, kTrue, kTrue),
              kFailure)
        << "inside a merged cell, not its anchor";
    EXPECT_EQ(Look(table.get(), GridAddress(0, 0)), "-");
    ASSERT_EQ(attributes->ApplyCellStyle(table.get(), GridAddress(0, 0), PopulationText("Header,TINT:20"), kFalse,
                                         nullptr, &remembered, kTrue, kTrue),
              kSuccess);
    ASSERT_EQ(attributes->ApplyCellStyle(table.get(), GridAddress(1, 1), PopulationText("Header,TINT:20"), kFalse,
                                         nullptr, &remembered, kTrue, kTrue),
              kSuccess);
    // An address alone colours the one cell at it.
    ASSERT_EQ(attributes->ApplyCellColor(table.get(), GridAddress(1, 2), PopulationText("Paper")), kSuccess);

    // Styles applied anew take the tints away; the remembered texts bring them back.
    using A = ITableCellAttributes;
    // A style with a tint of 0, which makes it visible whether a cell was changed back afterwards.
    const UID plain = TableStyleUtils::CreateCellStyle(fDocument.GetDataBase(), PopulationText("Plain"),
                                                       {{A::kFillTint, PopulationText("0")}});
    InterfacePtr<ICommand> restyle(TableStyleUtils::CreateApplyCellStyleCmd(
        ::GetUIDRef(table.get()), table->GetTotalArea(), UIDRef(fDocument.GetDataBase(), plain), kTrue));
    ASSERT_EQ(CmdUtils::ProcessCommand(restyle), kSuccess);
    // Goes through the table and applies the texts stored in its cells again, here
    // "Header,TINT:20" in two of them.
    EXPECT_EQ(attributes->ApplyRememberedStyles(table.get()), kSuccess);
    // The whole text is replayed in order: Header sets the tint to 90 and the code then lowers it
    // to 20.
    EXPECT_EQ(Look(table.get(), GridAddress(0, 0)), "Header fill=Paper fill-tint=20");
    EXPECT_EQ(Look(table.get(), GridAddress(1, 1)), "Header fill=Paper fill-tint=20");
    // The colour given by ApplyCellColor left no text behind, so this cell keeps the plain style.
    EXPECT_EQ(Look(table.get(), GridAddress(1, 2)), "Plain fill-tint=0") << "nothing remembered";
}

// A cell can name a field of the record, and that field's content names the style. No field name
// is a success without effect, but a name the record does not have is an error.
TEST_F(TBCellStyleTest, RecordsStyleCellsThroughTheirStyleField)
{
    fRecord->AddField(new TBField(PopulationText("Look"), PopulationText("Header")));
    fRecord->GetFieldByName(PopulationText("Look"))->SetFormattedContentAsOK(PopulationText("Header"));
    InterfacePtr<ITableModel> table = Table(2, 1, 0, 0);
    Utils<ITBTableAttributeUtils> attributes;
    EXPECT_EQ(attributes->ReapplyCellStyle(table.get(), GridAddress(0, 0), fRecord, nullptr, nullptr), kSuccess)
        << "a cell without a style field is left alone";
    ASSERT_EQ(attributes->SetCellStyleFieldName(table.get(), GridAddress(0, 0), PopulationText("Look")), kSuccess);
    // The record has no field "Colour", so the second cell serves the error cases.
    ASSERT_EQ(attributes->SetCellStyleFieldName(table.get(), GridAddress(1, 0), PopulationText("Colour")), kSuccess);
    EXPECT_EQ(attributes->GetCellStyleFieldName(table.get(), GridAddress(0, 0)), PopulationText("Look"));

    EXPECT_EQ(attributes->ReapplyCellStyle(table.get(), GridAddress(0, 0), fRecord, nullptr, nullptr), kSuccess);
    EXPECT_EQ(Look(table.get(), GridAddress(0, 0)), "Header fill=Paper fill-tint=90");
    PMString error;
    EXPECT_EQ(attributes->ReapplyCellStyle(table.get(), GridAddress(1, 0), fRecord, &error, nullptr),
              kTBCellStyleFieldMissingErr);
    // The cell is given column first: row 1, column 0 reads (0, 1).
    EXPECT_EQ(error, PopulationText("The cell style field \"Colour\" of the cell (0, 1) does not exist."));
    // The cast chooses between the overloads for a record and a product wrapper, which a bare
    // nullptr would leave open. A missing record is reported as an error code and does not crash.
    EXPECT_EQ(attributes->ReapplyCellStyle(table.get(), GridAddress(1, 0), static_cast<ITBRecord*>(nullptr), &error, nullptr),
              kTBUnhandledExceptionErr);
    // A product wrapper's field styles the cell as its record's does.
    TBRefCountedPtr<ITBProductGroupWrapper> product(
        Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), fRecord, 0), kTrue);
    EXPECT_EQ(attributes->ReapplyCellStyle(table.get(), GridAddress(0, 0), product.get(), nullptr, nullptr), kSuccess);
    EXPECT_EQ(attributes->ReapplyCellStyle(table.get(), GridAddress(1, 0), product.get(), &error, nullptr),
              kTBCellStyleFieldMissingErr);
    EXPECT_EQ(error, PopulationText("The cell style field \"Colour\" of the cell (0, 1) does not exist."));
}

// Population gives the table the data's table style and each cell the style its formatting
// options name; one undo takes both back.
TEST_F(TBCellStyleTest, PopulationAppliesTheTableStyleAndCellStyles)
{
    using A = ITableCellAttributes;
    // The table style sets a tint of 5, far from the 90 of the cell style, so the source of a tint
    // can be told from its value.
    ASSERT_TRUE(TableStyleUtils::CreateTableStyle(fDocument.GetDataBase(), PopulationText("Grid"),
                                                  {{A::kFillTint, PopulationText("5")}})
                    .IsValid());
    Fill({{"Size"}, {"S"}}, 1, 0);
    fData->SetTableStyle(PopulationText("Grid"));
    TBRefCountedPtr<TBCellFormattingOptions> header(new TBCellFormattingOptions, kTrue);
    header->SetCellStyleName(PopulationText("Header"));
    fData->GetCell(0, 0)->SetFormattingOptions(header.get());
    InterfacePtr<ITableModel> table = Table(2, 1, 1, 0);
    const std::string before = DocumentDumper::Dump(fDocument);

    int32 populated = 0;
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(fData->PopulateTable(table.get(), nullptr, 1, populated), 0);
    CmdUtils::EndCommandSequence(sequence);
    // The table's style is compared with the UID found under the name "Grid" among the document's
    // table styles.
    EXPECT_EQ(TableStyleUtils::GetTableStyle(table.get()),
              InterfacePtr<IStyleGroupManager>(
                  StyleUtils::QueryStyleGroupManager(fDocument.GetDataBase(), IStyleInfo::kTableStyle))
                  ->FindByName(PopulationText("Grid")));
    EXPECT_EQ(Look(table.get(), GridAddress(0, 0)), "Header fill=Paper fill-tint=90");
    // This cell has no style of its own and shows the table style's tint. The header above takes
    // its cell style's values instead.
    EXPECT_EQ(Look(table.get(), GridAddress(1, 0)), "- fill-tint=5");
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

// A table filled from the tabular field of a product by its population data: in place for
// strategy 1, the table then recording the field; refused for a product without the field
// and for data without body rows.
using TBTableFromTabularFieldTest = TBPrototypePopulationTest;

TEST_F(TBTableFromTabularFieldTest, FillsByTheStrategyAndRecordsTheField)
{
    TBRefCountedPtr<ITBTabularData> sizes(QuerySizesTable(), kFalse);
    ASSERT_TRUE(sizes);
    // The product wraps the record P1, through which the population finds the project and the
    // tabular field by name.
    TBRefCountedPtr<ITBProductGroupWrapper> product(
        Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), fRecord, 0), kTrue);
    InterfacePtr<ITableModel> table = Table(2, 2, 1, 0);
    InterfacePtr<ITBTablePopulationData> population(NewPopulationData());
    population->SetType(ITBTablePopulationData::kTabularField);
    ITBTablePopulationData::TabularFieldSettings& settings = population->GetTabularFieldSettings();
    settings.fUpdateStrategy = ITBTablePopulationData::kPopulateRows;
    settings.fUseDesignHeader = kFalse;
    PMString error;

    // A wrong field name goes first. It fails with a message before the "before" dump is taken,
    // and the same settings are then corrected and used again.
    settings.fFieldName = PopulationText("Colours");
    EXPECT_EQ(population->PopulateTableFromTabularField(table.get(), product.get(), error), 1);
    EXPECT_EQ(error, PopulationText("The field \"Colours\" was not found."));

    settings.fFieldName = PopulationText("Sizes");
    const std::string before = DocumentDumper::Dump(fDocument);
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(population->PopulateTableFromTabularField(table.get(), product.get(), error), 0) << error.GetUTF8String();
    CmdUtils::EndCommandSequence(sequence);
    // The header and three sizes; the template had two rows.
    EXPECT_EQ(table->GetTotalRows().count, 4);
    EXPECT_EQ(CellText(table.get(), 3, 1), "|14|");
    InterfacePtr<ITBTablePopulationData> stored(Utils<ITBTableAttributeUtils>()->QueryTablePopulationData(table.get()));
    ASSERT_TRUE(stored);
    // The test sets neither the data source nor the record: the population filled them in from the
    // product before it stored the settings with the table.
    EXPECT_EQ(stored->GetTabularFieldSettings().fDataSource, PopulationText("Shop"));
    EXPECT_EQ(stored->GetTabularFieldSettings().fRecord, PopulationText("P1"));
    EXPECT_EQ(stored->GetTabularFieldSettings().fFieldName, PopulationText("Sizes"));
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);

    // A filter that no row passes leaves nothing to show.
    settings.fApplyFilter = kTrue;
    settings.fFilterColumn = 1;
    // No cell of the data holds "XL", so the filter removes all body rows and the population
    // reports a mismatch. By now the undo above has put the table back to its template.
    settings.fFilterValue = PopulationText("XL");
    EXPECT_EQ(population->PopulateTableFromTabularField(table.get(), product.get(), error), kTBTableDataMismatchErr);
}

// Image cells: the cell's content names an image, looked for through the field's picture
// settings, that stands in the cell as an inline frame keeping the cell's command.
class TBImageCellPopulationTest : public TBPrototypePopulationTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBPrototypePopulationTest::SetUp());
        const std::filesystem::path images = fSandbox / "Images";
        std::filesystem::create_directories(images);
        fImage = images / "s.png";
        // A small but real picture file, since it is actually placed in the document.
        ImageFiles::Write(fImage, ImageFiles::PNG(10, 10));
        TBPictureOptions options;
        // The options name a folder, so a cell content such as "s.png" is completed to a path
        // inside it. Any other file name in a test stands for a missing image.
        options.SetLocationType(TBPictureOptions::kLocationFolder);
        options.SetImagePath(PMString(images.string()));
        // Set on the definition before a test builds its table from it.
        fDefinition->SetPictureOptions(options);
    }

    // The inline frame standing in the cell's text, or null.
    UIDRef CellInline(ITableModel* table, int32 row, int32 col)
    {
        int32 start = 0, length = 0;
        if (!TBTextUtils::GetTableCellStartLength(GridAddress(row, col), table, start, length)) return UIDRef::gNull;
        InterfacePtr<IItemStrand> strand(
            static_cast<IItemStrand*>(fStory->QueryStrand(kOwnedItemStrandBoss, IID_IITEMSTRAND)));
        OwnedItemDataList items;
        // Just the items anchored between the cell's start and end are gathered, which keeps other
        // cells' inlines out.
        if (strand) strand->CollectOwnedItems(start, length, &items);
        if (items.size() != 1) return UIDRef::gNull;
        InterfacePtr<IHierarchy> anchor(fDocument.GetDataBase(), items[0].fUID, IID_IHIERARCHY);
        if (!anchor || anchor->GetChildCount() != 1) return UIDRef::gNull;
        return UIDRef(fDocument.GetDataBase(), anchor->GetChildUID(0));
    }

    std::filesystem::path fImage;
};

// One file exists and one does not. The population succeeds in both cases, places the first as an
// inline frame, leaves the other cell empty and raises a single alert for it.
TEST_F(TBImageCellPopulationTest, ImageCellsHoldTheirImageInlineAndAMissingOneIsReported)
{
    TBRefCountedPtr<ITBTabularData> sizes(QuerySizesTable("Size,Picture\nS,s.png\nM,gone.png\n"), kFalse);
    ASSERT_TRUE(sizes);
    // Marks the picture column in the two body rows. The header cell "Picture" stays text.
    for (int32 row = 1; row < 3; ++row) sizes->GetCell(row, 1)->AddState(ITBTabularData::kCellImage);
    InterfacePtr<ITableModel> table = Table(2, 2, 1, 0);
    const std::string before = DocumentDumper::Dump(fDocument);
    // Empties the record of user events, so that the alerts counted at the end come from this
    // population.
    HeadlessUser::Get().ClearRecord();

    int32 populated = 0;
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(sizes->PopulateTable(table.get(), nullptr, 1, populated), 0);
    CmdUtils::EndCommandSequence(sequence);

    EXPECT_EQ(CellText(table.get(), 1, 0), "|S|");
    const UIDRef frame = CellInline(table.get(), 1, 1);
    ASSERT_NE(frame, UIDRef::gNull) << "the found image stands inline in its cell";
    PMString path;
    ASSERT_TRUE(TBGraphicUtils::GetGraphicPath(frame, path));
    // Compared as paths and not as plain strings, because the same file can be written in more
    // than one way.
    EXPECT_TRUE(TBGraphicUtils::ArePathsEqual(path, FileUtils::SysFileToPMString(IDFile(fImage))))
        << path.GetUTF8String();
    PMString command;
    // An image has no text markers around it, so its command is read from the frame and must equal
    // the one the data gives for that cell.
    ASSERT_TRUE(Utils<ITBUtils>()->GetComputedFieldCommand(frame, command));
    EXPECT_EQ(command, sizes->GetComputedFieldCommand(sizes->GetCell(1, 1)));

    // The missing image leaves its cell empty and says so.
    EXPECT_EQ(CellText(table.get(), 2, 1), "");
    EXPECT_EQ(CellInline(table.get(), 2, 1), UIDRef::gNull);
    const std::vector<UserEvent> alerts = HeadlessUser::Get().GetRecord(UserEventKind::kAlert);
    ASSERT_EQ(alerts.size(), 1u);
    // This string is a key, unlike those made by PopulationText: Translate turns it into the text
    // the user sees, which is what the alert recorded.
    PMString shown("0x53500kTBFailedToInsertInlineErrorKey");
    shown.Translate();
    EXPECT_EQ(alerts[0].fText, shown);

    // The undo must also remove the placed frame, as the dump has to match the one made before the
    // population.
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}
