// The panel's products as a new table at a caret, sized to its frame, or filled into an
// existing table; long runs only after the user agreed to lose undo.

#include "SelectionSuiteFixture.h"

#include "commands/ICommandMgr.h"
#include "tables/ITableColumnWidths.h"
#include "tables/TableCommandUtils.h"

namespace {

class TBProductTablesTest : public TBSelectionSuiteTest {
protected:
    // A document whose one text frame, `width` points wide, holds `text`; the caret at its end.
    void BuildFrame(double width, const std::u16string& text, double height = 300)
    {
        DocumentBuilder builder;
        fDocument = builder.Pages(1).TextFrame(0, PMRect(36, 36, 36 + width, 36 + height), WideString(text)).Build();
        fStory = builder.GetStory(0);
        InterfacePtr<ITextModel> story(fStory, IID_ITEXTMODEL);
        ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, story->TotalLength() - 1, 0));
        ASSERT_TRUE(Suite());
    }

    // The story's one table (one reference), or null.
    ITableModel* QueryTable() const
    {
        IDataBase* db = fDocument.GetDataBase();
        for (UID uid : db->GetUIDs())
            if (db->GetClass(uid) == kTableModelBoss) return InterfacePtr<ITableModel>(db, uid, IID_ITABLEMODEL).forget();
        return nullptr;
    }

    static std::vector<double> Widths(ITableModel* table)
    {
        InterfacePtr<ITableColumnWidths> widths(table, IID_ITABLECOLUMNWIDTHS);
        std::vector<double> result;
        for (int32 c = 0; c < table->GetTotalCols().count; ++c) result.push_back(::ToDouble(widths->GetColumnWidth(c)));
        return result;
    }

    static std::vector<std::string> Row(ITableModel* table, int32 row)
    {
        std::vector<std::string> texts;
        for (int32 c = 0; c < table->GetTotalCols().count; ++c) texts.push_back(CellText(table, row, c));
        return texts;
    }

    int32 UndoSteps() const
    {
        return InterfacePtr<ICommandHistory>(GetExecutionContextSession(), IID_ICOMMANDHISTORY)
            ->CountUndoSteps(fDocument);
    }
};

// Three products of three fields in a 400 pt frame, panel widths 100, 50, 50: columns of
// 200, 100 and 100 pt, a body row per product, each cell a field; headings on request.
TEST_F(TBProductTablesTest, ANewTableSharesTheFrameInThePanelsProportions)
{
    BuildFrame(400, u"Products: ");
    const auto wrapper =
        Wrapper({"TB-100", "TB-200", "TB-300"}, {kNameIndex, kPriceIndex, kCategoryIndex}, {100, 50, 50});
    ASSERT_TRUE(fSuite->CanInsertTable());
    PMString errorText;
    ASSERT_EQ(fSuite->InsertTable(wrapper.get(), 0, errorText), kSuccess) << errorText.GetUTF8String();
    InterfacePtr<ITableModel> table(QueryTable());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetTotalRows().count, 3);
    EXPECT_EQ(table->GetHeaderRows().count, 0);
    EXPECT_EQ(Widths(table), (std::vector<double>{200, 100, 100}));
    EXPECT_EQ(Row(table, 0), (std::vector<std::string>{"|Lamp|", "|9.00|", "|Lights|"}));
    EXPECT_EQ(Row(table, 2), (std::vector<std::string>{"|Kettle|", "|0|", "|Kitchen|"}));
    EXPECT_EQ(Field("TB-200", "Price")->GetPlacedCount(), 1);
    Undo();
    EXPECT_EQ(InterfacePtr<ITableModel>(QueryTable()), nullptr) << "one undo step";
    EXPECT_EQ(Field("TB-200", "Price")->GetPlacedCount(), 0);

    ASSERT_TRUE(Suite());
    ASSERT_EQ(fSuite->InsertTable(wrapper.get(), 1, errorText), kSuccess);
    table = InterfacePtr<ITableModel>(QueryTable());
    EXPECT_EQ(table->GetTotalRows().count, 4);
    EXPECT_EQ(table->GetHeaderRows().count, 1);
    EXPECT_EQ(Row(table, 0), (std::vector<std::string>{"Name", "Price", "Category"}));
    EXPECT_EQ(Row(table, 1), (std::vector<std::string>{"|Lamp|", "|9.00|", "|Lights|"}));
}

// Too narrow a frame, or none showing the caret: no column below 3 pt.
TEST_F(TBProductTablesTest, ColumnsAreNeverNarrowerThanThreePoints)
{
    const struct {
        const char* name;
        double width;
        std::u16string text;
        std::vector<double> widths;
    } cases[] = {
        {"narrow frame", 6, u"", {3, 3, 3}},
        {"caret overset", 100, u"A long text that runs out of its small frame at once ", {3, 3, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BuildFrame(c.width, c.text, 14);
        PMString errorText;
        ASSERT_EQ(fSuite->InsertTable(Wrapper({"TB-100"}, {kNameIndex, kPriceIndex, kCategoryIndex}, {100, 50, 50}).get(),
                                      0, errorText),
                  kSuccess);
        InterfacePtr<ITableModel> table(QueryTable());
        ASSERT_TRUE(table);
        EXPECT_EQ(Widths(table), c.widths);
    }
}

// 100 products go in without a question; 101 ask first. "No" changes nothing, not even the
// history; "Yes" inserts them, discards the history and leaves undo switched on again.
TEST_F(TBProductTablesTest, MoreThanAHundredProductsAskBeforeUndoIsLost)
{
    std::vector<std::string> keys;
    for (int32 i = 0; i < 98; ++i) {
        keys.push_back("TB-" + std::to_string(1000 + i));
        AddProduct(keys.back(), "Item " + std::to_string(i));
    }
    std::vector<const char*> hundred{"TB-100", "TB-200"};
    for (const std::string& key : keys) hundred.push_back(key.c_str());
    BuildFrame(400, u"Products: ");
    HeadlessUser::Get().ClearRecord();
    PMString errorText;
    ASSERT_EQ(fSuite->InsertTable(Wrapper(hundred, {kNameIndex}).get(), 0, errorText), kSuccess);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(InterfacePtr<ITableModel>(QueryTable())->GetTotalRows().count, 100);
    Undo();
    ICommandSequence* edit = CmdUtils::BeginCommandSequence();
    TBTextUtils::InsertText(InterfacePtr<ITextModel>(fStory, IID_ITEXTMODEL), PMString("All "), 0);
    CmdUtils::EndCommandSequence(edit);

    std::vector<const char*> more(hundred);
    more.push_back("TB-300");
    ASSERT_TRUE(Suite());
    const std::string before = DocumentDumper::Dump(fDocument);
    const int32 steps = UndoSteps();
    ASSERT_GT(steps, 0);
    HeadlessUser::Get().QueueAlertAnswer(2);
    EXPECT_EQ(fSuite->InsertTable(Wrapper(more, {kNameIndex}).get(), 0, errorText), 1);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0], "This operation cannot be undone. Do you want to continue?");
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    EXPECT_EQ(UndoSteps(), steps);
    // The host clears the error of a failed action before the user's next one.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);

    HeadlessUser::Get().QueueAlertAnswer(1);
    ASSERT_EQ(fSuite->InsertTable(Wrapper(more, {kNameIndex}).get(), 0, errorText), kSuccess)
        << errorText.GetUTF8String();
    InterfacePtr<ITableModel> table(QueryTable());
    EXPECT_EQ(table->GetTotalRows().count, 101);
    EXPECT_EQ(CellText(table, 100, 0), "|Kettle|");
    EXPECT_EQ(UndoSteps(), 0) << "the history went with the answer";
    EXPECT_TRUE(InterfacePtr<ICommandMgr>(fDocument, IID_ICOMMANDMGR)->GetUndoSupport());
}

// A column that cannot be resized fails the insertion and takes the deleted selection and
// the new table back with it.
TEST_F(TBProductTablesTest, AFailedResizeLeavesTheTextAsItWas)
{
    BuildFrame(400, u"Products: here");
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fStory, 10, 4));
    ASSERT_TRUE(Suite());
    const std::string before = DocumentDumper::Dump(fDocument);
    PMString errorText;
    {
        // The new table's own sizing is the first resize; the proportional one the second.
        FailingCommand failing(kResizeColumnCmdBoss, 2);
        EXPECT_EQ(fSuite->InsertTable(Wrapper({"TB-100"}, {kNameIndex, kPriceIndex}).get(), 0, errorText), 1);
    }
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
    EXPECT_EQ(Field("TB-100", "Name")->GetPlacedCount(), 0);
}

// Into an existing table: a caret in a body cell fills from there to the end of the body,
// a product past the last row is dropped, an unselected one leaves its row empty; a
// one-row selection takes the products along the row.
TEST_F(TBProductTablesTest, IntoATableFromTheCaretsCellOrAlongOneRow)
{
    BuildDocument(u"Text");
    const UIDRef tableRef = TableUtils::CreateTable(fCellStory, 4, 2);
    InterfacePtr<ICommand> header(TableCommandUtils::CreateSetTableSectionsCmd(tableRef, 1, 0));
    ASSERT_EQ(CmdUtils::ProcessCommand(header), kSuccess);
    InterfacePtr<ITableModel> table(tableRef, IID_ITABLEMODEL);
    ASSERT_NO_FATAL_FAILURE(Fill(table, {{"h", "h"}, {"a", "b"}, {"c", "d"}, {"e", "f"}}));
    int32 start = 0, length = 0;
    ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(2, 1), table, start, length));
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectText(fCellStory, start, 0));
    ASSERT_TRUE(Suite());
    ASSERT_TRUE(fSuite->CanInsertIntoTable());
    const auto wrapper = Wrapper({"TB-100", "TB-200", "TB-300"}, {kNameIndex, kPriceIndex});
    wrapper->GetByIndex(0)->SetSelected(kFalse);
    PMString errorText;
    ASSERT_EQ(fSuite->InsertIntoTable(wrapper.get(), errorText), kSuccess) << errorText.GetUTF8String();
    EXPECT_EQ(Row(table, 1), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Row(table, 2), (std::vector<std::string>{"c", "d"})) << "the unselected product's row";
    EXPECT_EQ(Row(table, 3), (std::vector<std::string>{"e", "|Cushion|"}));
    EXPECT_EQ(Field("TB-300", "Name")->GetPlacedCount(), 0) << "no row left for it";

    const UIDRef rowRef = TableUtils::CreateTable(fCellStory, 1, 4);
    InterfacePtr<ITableModel> row(rowRef, IID_ITABLEMODEL);
    ASSERT_TRUE(Utils<ISelectionUtils>()->SelectCells(rowRef, GridArea(0, 0, 1, 4)));
    ASSERT_TRUE(Suite());
    ASSERT_EQ(fSuite->InsertIntoTable(Wrapper({"TB-100", "TB-300"}, {kNameIndex, kPriceIndex}).get(), errorText),
              kSuccess);
    EXPECT_EQ(Row(row, 0), (std::vector<std::string>{"|Lamp|", "|9.00|", "|Kettle|", "|0|"}));

    LockStory(fCellStory);
    ASSERT_TRUE(Suite());
    EXPECT_FALSE(fSuite->CanInsertIntoTable()) << "the table's story is locked";
}

}  // namespace
