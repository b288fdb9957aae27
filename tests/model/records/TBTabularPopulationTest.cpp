// Host tables filled from tabular data: sections grow to the data's, each cell's content
// stands between field markers, spans merge, and one undo step takes a population back.

#include "ModelHostTest.h"

#include "ITBProject.h"
#include "TBField.h"
#include "TBFieldDefinition.h"
#include "../project/TBTestProjects.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBRefCountedPtr.h"
#include "TBTabularData.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "tables/ITableModel.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ICell = ITBTabularData::ICell;

PMString Text(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

}  // namespace

class TBTabularPopulationTest : public ModelHostTest {
protected:
    TBTabularPopulationTest() : ModelHostTest("tabpop") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fProject = InterfacePtr<ITBProject>(OpenTestProject("Shop"), IID_ITBPROJECT);
        fRecord = new TBRecord(Text("P1"));
        fSizes = new TBField(Text("Sizes"), Text(""));
        fRecord->AddField(fSizes);
        dynamic_cast<TBProject*>(fProject.get())->AddRecord(fRecord);
        DocumentBuilder builder;
        fDocument = builder.TextFrame(0, PMRect(36, 36, 576, 756), "Sizes").Build();
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        fData = new TBTabularData;
        fData->AddRef();
        fData->SetProject(fProject.get());
        fData->SetRecord(fRecord);
        fData->SetField(fSizes);
    }
    void TearDown() override
    {
        fData->Release();
        fStory.reset();
        fProject.reset();
        ModelHostTest::TearDown();
    }

    // Rows of texts; the first `header` rows are header rows, the last `footer` footer rows.
    void Fill(const std::vector<std::vector<const char*>>& rows, int32 header, int32 footer)
    {
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                ICell* cell = fData->GetCell(static_cast<int32>(r), static_cast<int32>(c), ICell::kDynamic);
                cell->SetData(Text(rows[r][c]));
                if (static_cast<int32>(r) < header) cell->AddState(ITBTabularData::kCellHeader);
                if (static_cast<int32>(r) >= static_cast<int32>(rows.size()) - footer)
                    cell->AddState(ITBTabularData::kCellFooter);
            }
        }
        fData->InitializeCellInternals(fProject.get(), fRecord, 0);
    }

    InterfacePtr<ITableModel> Table(int32 rows, int32 cols, int32 header, int32 footer)
    {
        const UIDRef table = TableUtils::CreateTable(::GetUIDRef(fStory.get()), rows, cols);
        InterfacePtr<ICommand> sections(TableCommandUtils::CreateSetTableSectionsCmd(table, header, footer));
        EXPECT_EQ(CmdUtils::ProcessCommand(sections), kSuccess);
        return InterfacePtr<ITableModel>(table, IID_ITABLEMODEL);
    }

    // The cell's text with the markers shown as "|".
    std::string CellText(ITableModel* table, int32 row, int32 col)
    {
        int32 start = 0;
        const int32 span = fStory->GetOwnedThreadSpan(::GetUIDRef(table).GetUID(),
                                                      table->GetGridID(GridAddress(row, col)), &start);
        const WideString text = fStory->GetText(start, span - 1);
        std::string out;
        for (char16_t c : text.Units()) out += c == 0xFEFF ? '|' : static_cast<char>(c);
        return out;
    }

    InterfacePtr<ITBProject> fProject;
    TBRecord* fRecord = nullptr;
    TBField* fSizes = nullptr;
    UIDRef fDocument;
    InterfacePtr<ITextModel> fStory;
    TBTabularData* fData = nullptr;
};

TEST_F(TBTabularPopulationTest, SectionsGrowToTheDataAndOneUndoTakesThePopulationBack)
{
    Fill({{"Size", "Price"}, {"S", "10"}, {"M", "12"}, {"L", "14"}, {"Total", "36"}}, 1, 1);
    InterfacePtr<ITableModel> table = Table(3, 2, 1, 1);
    const std::string before = DocumentDumper::Dump(fDocument);

    int32 populated = 0;
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(fData->PopulateTable(table.get(), nullptr, 1, populated), 0);
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_EQ(table->GetHeaderRows(), RowRange(0, 1));
    EXPECT_EQ(table->GetBodyRows(), RowRange(1, 3));
    EXPECT_EQ(table->GetFooterRows(), RowRange(4, 1));
    EXPECT_EQ(populated, 10);
    const std::vector<std::vector<std::string>> expected{
        {"|Size|", "|Price|"}, {"|S|", "|10|"}, {"|M|", "|12|"}, {"|L|", "|14|"}, {"|Total|", "|36|"}};
    for (int32 r = 0; r < 5; ++r)
        for (int32 c = 0; c < 2; ++c) EXPECT_EQ(CellText(table.get(), r, c), expected[r][c]) << r << "," << c;
    EXPECT_EQ(fSizes->GetPlacedCount(), 10) << "every cell placed counts";

    // The same data again replaces the text instead of adding to it.
    ICommandSequence* again = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(fData->PopulateTable(table.get(), nullptr, 1, populated), 0);
    CmdUtils::EndCommandSequence(again);
    EXPECT_EQ(CellText(table.get(), 2, 1), "|12|");

    IDataBase* db = fDocument.GetDataBase();
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(db), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    EXPECT_EQ(fSizes->GetPlacedCount(), 0);
}

TEST_F(TBTabularPopulationTest, SpansMergeOnceAndSkipTheCoveredColumn)
{
    Fill({{"wide", "hidden", "c"}, {"a", "b", "c2"}}, 0, 0);
    fData->GetCell(0, 0)->SetColSpan(2);
    InterfacePtr<ITableModel> table = Table(2, 3, 0, 0);
    int32 populated = 0;
    ASSERT_EQ(fData->PopulateTable(table.get(), nullptr, 1, populated), 0);
    EXPECT_EQ(CellText(table.get(), 0, 0), "|wide|");
    EXPECT_EQ(CellText(table.get(), 0, 1), "") << "covered by the merge";
    EXPECT_EQ(CellText(table.get(), 0, 2), "|c|");
    EXPECT_EQ(populated, 5);
    EXPECT_NE(DocumentDumper::Dump(fDocument).find("cell 0,0 spans 1x2"), std::string::npos);
}

TEST_F(TBTabularPopulationTest, DataWithoutBodyRowsOrFieldIsRefused)
{
    Fill({{"Size"}}, 1, 0);
    InterfacePtr<ITableModel> table = Table(1, 1, 1, 0);
    int32 populated = 0;
    EXPECT_EQ(fData->PopulateTable(table.get(), nullptr, 1, populated), 1);
    TBRefCountedPtr<TBTabularData> unbound(new TBTabularData, kTrue);
    EXPECT_EQ(unbound->PopulateTable(table.get(), nullptr, 1, populated), 1);
}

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

TEST_F(TBTabularPopulationTest, NewTablesTakeTheDataShape)
{
    Fill({{"Size", "Price"}, {"S", "10"}, {"Total", "10"}}, 1, 1);
    InterfacePtr<ITableModel> table(fData->QueryNewTable(fStory.get(), 0));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetTotalCols().count, 2);
    EXPECT_EQ(table->GetHeaderRows(), RowRange(0, 1));
    EXPECT_EQ(table->GetBodyRows(), RowRange(1, 1));
    EXPECT_EQ(table->GetFooterRows(), RowRange(2, 1));
}
