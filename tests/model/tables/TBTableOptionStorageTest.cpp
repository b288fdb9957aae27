// Row, column and cell options on host tables: defaults, the attribute characters of text
// cells, the option XML of graphic cells, copying options, and documents whose options were
// kept as table labels before.

#include "ModelHostTest.h"

#include "ITBTableAttributeUtils.h"
#include "TBID.h"
#include "TBTableAttributeUtils.h"
#include "TBTableUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/IIntData.h"
#include "layout/DocumentManager.h"
#include "layout/FrameUtils.h"
#include "layout/IHierarchy.h"
#include "layout/PageItemUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "tables/CellContentUtils.h"
#include "tables/ITableModel.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/IAttributeStrand.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Marks the text as not for translation, so that label keys and values are stored and compared
// exactly as written.
PMString TableOptionStorageText(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

}  // namespace

// Every test starts from a fresh table of three rows and five columns, all text cells. Tests turn
// single cells into graphic ones with MakeGraphic, then compare what is stored in the cells, by
// AttributeChars and Label, with what the getters of fUtils answer.
class TBTableOptionStorageTest : public ModelHostTest {
protected:
    TBTableOptionStorageTest() : ModelHostTest("optionstore") {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fDocument = fBuilder.TextFrame(0, PMRect(36, 36, 576, 756), "").Build();
        InterfacePtr<ITextModel> story(fBuilder.GetStory(0), IID_ITEXTMODEL);
        fTableRef = TableUtils::CreateTable(::GetUIDRef(story.get()), 3, 5);
        fTable = InterfacePtr<ITableModel>(fTableRef, IID_ITABLEMODEL);
        ASSERT_TRUE(fTable);
        fStory = InterfacePtr<ITextModel>(TBTableUtils::QueryTextModel(fTable.get()));
        // The tests need the concrete class, not just the interface: ApplyRowOptionToCell is a
        // member template, which cannot be virtual. Should the boss supply another implementation,
        // the cast gives null and the assertion stops the test.
        fUtils = dynamic_cast<TBTableAttributeUtils*>(Utils<ITBTableAttributeUtils>().get());
        ASSERT_TRUE(fUtils);
    }
    void TearDown() override
    {
        // The interfaces on the document are let go before the base class tears down.
        fStory.reset();
        fTable.reset();
        ModelHostTest::TearDown();
    }

    std::u16string CellText(const GridAddress& cell)
    {
        int32 start = 0, length = 0;
        EXPECT_TRUE(TBTableUtils::GetCellTextModelStartAndLength(fTable.get(), cell, start, length));
        // Drops the cell's closing character but keeps an attribute character, so a cell holding
        // "x" with options reads as U+FEFF followed by "x".
        return std::u16string(fStory->GetText(start, length - 1).Units());
    }
    // Adds to the cell's text and does not replace it. The insert goes just before the closing
    // character, so an attribute character already at the front stays there.
    void SetCellText(const GridAddress& cell, const std::u16string& text)
    {
        int32 start = 0, length = 0;
        ASSERT_TRUE(TBTableUtils::GetCellTextModelStartAndLength(fTable.get(), cell, start, length));
        InterfacePtr<ITextModelCmds> commands(fStory, IID_ITEXTMODELCMDS);
        InterfacePtr<ICommand> insert(commands->InsertCmd(start + length - 1, boost::make_shared<WideString>(WideString(text))));
        ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
    }
    // The offsets in the cell of its attribute characters.
    std::vector<int32> AttributeChars(const GridAddress& cell)
    {
        int32 start = 0, length = 0;
        EXPECT_TRUE(TBTableUtils::GetCellTextModelStartAndLength(fTable.get(), cell, start, length));
        std::vector<int32> found;
        // Offsets count from the cell's start, so a single character in its usual place gives {0}.
        for (int32 i = 0; i < length; ++i)
            if (fUtils->IsTableAttributeChar(fStory.get(), start + i)) found.push_back(i);
        return found;
    }
    // A graphic cell, holding a new frame when `withItem`.
    void MakeGraphic(const GridAddress& cell, bool withItem = false)
    {
        // The null reference asks for a graphic cell that holds nothing.
        UIDRef item = UIDRef::gNull;
        if (withItem) {
            // Finds a parent for the new frame by climbing from the first text frame to its root
            // and taking the first child of that root's first child as the page.
            InterfacePtr<IHierarchy> textFrame(fBuilder.GetFrame(0), IID_IHIERARCHY);
            InterfacePtr<IHierarchy> spread(textFrame->QueryRoot());
            InterfacePtr<IHierarchy> pages(spread->QueryChild(0));
            const UIDRef page(fDocument.GetDataBase(), pages->GetChildUID(0));
            item = FrameUtils::CreateSpline(PageItemUtils::GetPageItemParent(page), PMRect(400, 400, 420, 410));
        }
        InterfacePtr<ICommand> convert(CellContentUtils::CreateConvertToGraphicCellCmd(fTableRef, cell, item));
        ASSERT_EQ(CmdUtils::ProcessCommand(convert), kSuccess);
    }
    // Each graphic cell keeps up to three records, under the keys TBRow, TBColumn and TBCell.
    PMString Label(const GridAddress& cell, const char* key)
    {
        return TBTableUtils::GetCellScriptLabel(fTable.get(), cell, TableOptionStorageText(key));
    }
    // xmllint's verdict on the text.
    bool WellFormed(const PMString& xml)
    {
        const auto file = fSandbox / "label.xml";
        // The stream is a temporary, destroyed at the end of the statement. The file is thus
        // flushed and closed before xmllint opens it.
        std::ofstream(file) << xml.GetUTF8String();
        // Only exit status 0 counts as well formed. A machine without xmllint therefore fails
        // these checks too, and the reason is not shown because stderr is discarded.
        return std::system(("xmllint --noout " + file.string() + " 2>/dev/null").c_str()) == 0;
    }

    DocumentBuilder fBuilder;
    UIDRef fDocument;
    UIDRef fTableRef;
    InterfacePtr<ITableModel> fTable;
    InterfacePtr<ITextModel> fStory;
    // Not owned, and still usable after a test closes and reopens the document.
    TBTableAttributeUtils* fUtils = nullptr;
};

TEST_F(TBTableOptionStorageTest, ATableWithoutOptionsReadsTheDefaults)
{
    ITableModel* table = fTable.get();
    // With (0, 1) graphic, the cell options below are read from a text cell for n = 0 and from a
    // graphic cell for n = 1.
    MakeGraphic(GridAddress(0, 1));
    // The same n serves as row, as column and as the column of a cell in row 0.
    for (int32 n : {0, 1}) {
        EXPECT_EQ(fUtils->GetRowType(table, n), TBTableRowOptions::kRowTypeBody);
        EXPECT_EQ(fUtils->GetPopulateWith(table, n), TBTableRowOptions::kPopulateWithRecord);
        EXPECT_EQ(fUtils->GetDeleteRowOption(table, n), TBTableRowOptions::kDeleteRowNever);
        EXPECT_EQ(fUtils->GetAllowSingleInstances(table, n), kTrue);
        EXPECT_EQ(fUtils->GetGroupName(table, n), PMString());
        EXPECT_EQ(fUtils->GetWidthOption(table, n), TBTableColumnOptions::eColumnWidthFixed);
        EXPECT_EQ(fUtils->GetDeleteOption(table, n), TBTableColumnOptions::eColumnDeleteFixed);
        EXPECT_EQ(fUtils->GetAlignOption(table, n), TBTableColumnOptions::eColumnNoAlign);
        EXPECT_EQ(fUtils->GetMinWidthOption(table, n), PMReal(0));
        EXPECT_EQ(fUtils->GetMaxWidthOption(table, n), PMReal(0));
        EXPECT_EQ(fUtils->GetFieldSpecifiedWidthFieldNameColumnOption(table, n), PMString());
        const GridAddress cell(0, n);
        EXPECT_EQ(fUtils->GetVertMergeOption(table, cell), TBTableCellOptions::eDontMerge);
        EXPECT_EQ(fUtils->GetHorizMergeOption(table, cell), TBTableCellOptions::eDontMerge);
        EXPECT_EQ(fUtils->GetCellStyleFieldName(table, cell), PMString());
    }
    // Reading writes nothing.
    EXPECT_EQ(AttributeChars(GridAddress(0, 0)).size(), 0u);
}

TEST_F(TBTableOptionStorageTest, ARowOptionGoesOntoTheAttributeCharacterOfEachTextCell)
{
    for (int32 col = 0; col < 5; ++col) SetCellText(GridAddress(1, col), u"x");
    const std::string before = DocumentDumper::Dump(fDocument);

    // Setting a row option writes to five cells. The sequence makes those writes one undo step,
    // which the count of undos at the end relies on.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(fUtils->SetRowType(fTable.get(), 1, TBTableRowOptions::kRowTypeHeader), kSuccess);
    CmdUtils::EndCommandSequence(sequence);
    for (int32 col = 0; col < 5; ++col) {
        // The character goes in front of the existing text, at offset 0, and each cell gets just
        // one.
        EXPECT_EQ(CellText(GridAddress(1, col)), u"\uFEFFx") << col;
        EXPECT_EQ(AttributeChars(GridAddress(1, col)), std::vector<int32>{0}) << col;
    }
    EXPECT_EQ(fUtils->GetRowType(fTable.get(), 1), TBTableRowOptions::kRowTypeHeader);
    EXPECT_EQ(fUtils->GetRowType(fTable.get(), 0), TBTableRowOptions::kRowTypeBody) << "other rows keep theirs";

    // Any cell that still carries it answers for the row.
    fUtils->RemoveAllTableAttributes(fTable.get(), GridAddress(1, 0));
    // Columns 2 to 4 still carry the option after this, so the row must answer from one of them
    // though its first two cells are bare.
    fUtils->RemoveAllTableAttributes(fTable.get(), GridAddress(1, 1));
    EXPECT_EQ(CellText(GridAddress(1, 0)), u"x");
    EXPECT_EQ(fUtils->GetRowType(fTable.get(), 1), TBTableRowOptions::kRowTypeHeader);

    // Three steps: one for each of the two removals and one for the whole sequence.
    for (int32 undo = 0; undo < 3; ++undo) ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

TEST_F(TBTableOptionStorageTest, AGraphicCellKeepsEachRecordAsXMLInItsLabel)
{
    const GridAddress graphic(0, 0);
    MakeGraphic(graphic);
    // Only the group name is set, but the record is written whole, so the other four options
    // appear in it with their default values.
    ASSERT_EQ(fUtils->SetGroupName(fTable.get(), 0, TableOptionStorageText("A")), kSuccess);
    const PMString row = Label(graphic, "TBRow");
    EXPECT_TRUE(WellFormed(row)) << row.GetUTF8String();
    for (const char* shown : {"<tabrova ", "<RowAttributes", "groupname=\"A\"", "rowtype=\"body\"",
                              "populatewith=\"record\"", "delete=\"never\"", "allowsingle=\"true\""})
        EXPECT_NE(row.GetUTF8String().find(shown), std::string::npos) << shown << " in " << row.GetUTF8String();
    // The text cells of the row take it on their attribute characters.
    EXPECT_EQ(AttributeChars(GridAddress(0, 1)), std::vector<int32>{0});

    // A second option rewrites the whole record, the group name kept.
    ASSERT_EQ(fUtils->SetPopulateWith(fTable.get(), 0, TBTableRowOptions::kPopulateWithGroup), kSuccess);
    EXPECT_NE(Label(graphic, "TBRow").GetUTF8String().find("groupname=\"A\""), std::string::npos);
    EXPECT_NE(Label(graphic, "TBRow").GetUTF8String().find("populatewith=\"group\""), std::string::npos);
    TBTableRowOptions record;
    // Reads the record of this one cell, where the row getters look across the row.
    ASSERT_TRUE(fUtils->GetNewRowAttributes(fTable.get(), graphic, record));
    EXPECT_EQ(record.GetGroupName(), TableOptionStorageText("A"));
    EXPECT_EQ(record.GetPopulateWith(), TBTableRowOptions::kPopulateWithGroup);

    // A cell option goes into the cell record, read back through it.
    ASSERT_EQ(fUtils->SetVertMergeOption(fTable.get(), graphic, TBTableCellOptions::eIfContentMatches), kSuccess);
    EXPECT_TRUE(WellFormed(Label(graphic, "TBCell")));
    EXPECT_EQ(fUtils->GetVertMergeOption(fTable.get(), graphic), TBTableCellOptions::eIfContentMatches);
    EXPECT_EQ(fUtils->GetHorizMergeOption(fTable.get(), graphic), TBTableCellOptions::eDontMerge);
}

// Two kinds of odd label are tried: a valid record with separators typed between its elements,
// which must be read, and foreign XML, which must be neither used nor overwritten.
TEST_F(TBTableOptionStorageTest, OptionXMLThatIsNoOptionDocumentStopsTheRead)
{
    const GridAddress graphic(2, 0), other(2, 1);
    MakeGraphic(graphic);
    MakeGraphic(other);
    // Separators typed in the label field read as returns between elements.
    const PMString typed(u"<?xml version=\"1.0\"?>\u2029<tabrova>\u2028<RowAttributes rowtype=\"footer\"/>\u2029</tabrova>");
    // U+2028 and U+2029 are not white space in XML 1.0, and one of them stands here before the
    // root element, where a parser accepts no text. They have to be replaced before the label is
    // parsed.
    ASSERT_EQ(TBTableUtils::SetCellScriptLabel(fTable.get(), graphic, TableOptionStorageText("TBRow"), typed), kSuccess);
    EXPECT_EQ(fUtils->GetRowType(fTable.get(), 2), TBTableRowOptions::kRowTypeFooter);

    // Other well-formed XML: the read fails and an apply leaves the label alone.
    const PMString foreign = TableOptionStorageText("<other rowtype=\"header\"/>");
    ASSERT_EQ(TBTableUtils::SetCellScriptLabel(fTable.get(), graphic, TableOptionStorageText("TBRow"), foreign), kSuccess);
    TBTableRowOptions record;
    EXPECT_FALSE(fUtils->GetNewRowAttributes(fTable.get(), graphic, record));
    // An unreadable record is not an error to the caller: the result is kSuccess although nothing
    // was written. Code that needs to know has to read the option back.
    EXPECT_EQ(fUtils->ApplyRowOptionToCell<IIntData>(fTable.get(), graphic, kTBRowTypeAttrBoss,
                                                     TBTableRowOptions::kRowTypeHeader),
              kSuccess);
    EXPECT_EQ(Label(graphic, "TBRow"), foreign);
    // The same for a cell record: success, nothing written.
    ASSERT_EQ(TBTableUtils::SetCellScriptLabel(fTable.get(), other, TableOptionStorageText("TBCell"), foreign), kSuccess);
    EXPECT_EQ(fUtils->SetHorizMergeOption(fTable.get(), other, TBTableCellOptions::eIfContentMatches), kSuccess);
    EXPECT_EQ(Label(other, "TBCell"), foreign);
}

TEST_F(TBTableOptionStorageTest, AnAttributeCharacterOutweighsAGraphicCellsXML)
{
    MakeGraphic(GridAddress(1, 0));
    TBTableRowOptions header;
    header.SetRowType(TBTableRowOptions::kRowTypeHeader);
    // Writes the record onto this cell alone, without touching the text cells of the row. The
    // header read next can therefore come only from the XML.
    fUtils->SetNewRowAttributes(fTable.get(), GridAddress(1, 0), header);
    EXPECT_EQ(fUtils->GetRowType(fTable.get(), 1), TBTableRowOptions::kRowTypeHeader);
    // Sets the option on one text cell and not on the row, so (1, 0) says header while (1, 1) says
    // footer. The footer wins although the graphic cell comes first in the row.
    ASSERT_EQ(fUtils->ApplyRowOptionToCell<IIntData>(fTable.get(), GridAddress(1, 1), kTBRowTypeAttrBoss,
                                                     TBTableRowOptions::kRowTypeFooter),
              kSuccess);
    EXPECT_EQ(fUtils->GetRowType(fTable.get(), 1), TBTableRowOptions::kRowTypeFooter);
}

TEST_F(TBTableOptionStorageTest, CopiedOptionsReachTextAndGraphicCellsAlike)
{
    ITableModel* table = fTable.get();
    // The source column differs from the defaults in two options, the fit to text and the maximum
    // width of 60. The other four stay at their defaults.
    ASSERT_EQ(fUtils->SetWidthOption(table, 4, TBTableColumnOptions::eColumnWidthFitToText), kSuccess);
    ASSERT_EQ(fUtils->SetMaxWidthColumnOption(table, 4, PMReal(60)), kSuccess);
    MakeGraphic(GridAddress(1, 1));
    // Four cells, one of them graphic: every text cell takes all six options, defaults included.
    fUtils->CopyColumnOptions(table, 4, GridArea(0, 1, 2, 3));
    // The area covers rows 0 and 1 and columns 1 and 2, its end row and column being exclusive.
    // These are its text cells; the fourth, (1, 1), is graphic and is checked through its record
    // below.
    for (const GridAddress& cell : {GridAddress(0, 1), GridAddress(0, 2), GridAddress(1, 2)}) {
        int32 start = 0, length = 0;
        ASSERT_TRUE(TBTableUtils::GetCellTextModelStartAndLength(table, cell, start, length));
        InterfacePtr<IAttributeStrand> strand(
            static_cast<IAttributeStrand*>(fStory->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        // The overrides are read at the cell's first position, where its attribute character sits.
        const auto overrides = strand->GetLocalOverrides(start);
        ASSERT_TRUE(overrides) << cell.Row() << "," << cell.Col();
        // Looking for the attributes themselves is the point here: a getter would give the same
        // answer for a default that was written and one that was left out.
        for (ClassID option : {kTBColumnWidthAttrBoss, kTBColumnWidthFieldNameAttrBoss, kTBColumnDeleteAttrBoss,
                               kTBColumnAlignAttrBoss, kTBColumnMinWidthAttrBoss, kTBColumnMaxWidthAttrBoss})
            EXPECT_TRUE(overrides->ContainsAttribute(option)) << option.Get();
    }
    TBTableColumnOptions record;
    ASSERT_TRUE(fUtils->GetNewColumnAttributes(table, GridAddress(1, 1), record));
    TBTableColumnOptions source;
    fUtils->GetAllColumnOptions(table, 4, source);
    // Compares whole records, so an option dropped on the way to the XML or back would show.
    EXPECT_TRUE(record == source);
    EXPECT_EQ(record.GetWidthOption(), TBTableColumnOptions::eColumnWidthFitToText);
    EXPECT_TRUE(WellFormed(Label(GridAddress(1, 1), "TBColumn")));

    // A source of defaults only copies nothing: the target keeps its group name.
    ASSERT_EQ(fUtils->SetGroupName(table, 2, TableOptionStorageText("Sizes")), kSuccess);
    // Row 0 has nothing but defaults, so the copy is skipped altogether. Had its empty group name
    // been written, "Sizes" would be gone from row 2. Defaults travel only along with an option
    // that differs, as in the column copy above.
    fUtils->CopyRowOptions(table, 0, 2);
    EXPECT_EQ(fUtils->GetGroupName(table, 2), TableOptionStorageText("Sizes"));
    fUtils->CopyRowOptions(table, 2, 0);
    EXPECT_EQ(fUtils->GetGroupName(table, 0), TableOptionStorageText("Sizes"));
    EXPECT_FALSE(fUtils->ReapplyColumnAttributes(nullptr, 0));
}

// Before the stores, each cell's copy of an option was a table label under the option's name
// and the cell's grid ID; such documents open with their options, and a write moves them.
TEST_F(TBTableOptionStorageTest, OptionsOfOlderDocumentsAreReadAndMovedOnTheNextWrite)
{
    // Writes a label the old way and returns its key, such as "TBColumnWidth/" followed by the
    // cell's grid ID, so that the test can look it up later.
    const auto interim = [this](const char* name, const GridAddress& cell, const char* value) {
        PMString key = TableOptionStorageText(name);
        key.Append(TableOptionStorageText("/"));
        key.AppendNumber(fTable->GetGridID(cell));
        // The value comes before the key here, while SetCellScriptLabel takes the key first. Both
        // are PMStrings, so swapped arguments would compile.
        EXPECT_EQ(TBTableUtils::SetTableScriptLabel(fTable.get(), TableOptionStorageText(value), key), kSuccess);
        return key;
    };
    // All five cells of row 1 hold the option, but in the labels below a single cell of the column
    // is enough for the column to answer.
    for (int32 col = 0; col < 5; ++col) interim("TBRowDelete", GridAddress(1, col), "3");
    const PMString width = interim("TBColumnWidth", GridAddress(0, 2), "0");
    interim("TBColumnMinWidth", GridAddress(0, 3), "20");
    const PMString merge = interim("TBCellVertMerge", GridAddress(2, 2), "2");

    const IDFile file(fSandbox / "interim.tzd");
    DocumentManager& manager = DocumentManager::Get();
    // The reopened document has another database, so fTableRef no longer serves. The UID is saved
    // with the document and finds the table again.
    const UID tableUID = fTableRef.GetUID();
    // No interface on the document may be held while it is closed; both are fetched again from the
    // reopened one.
    fStory.reset();
    fTable.reset();
    ASSERT_EQ(manager.SaveDocumentAs(fDocument, file), kSuccess);
    ASSERT_EQ(manager.CloseDocument(fDocument), kSuccess);
    UIDRef reopened;
    ASSERT_EQ(manager.OpenDocument(file, &reopened), kSuccess);
    fTable = InterfacePtr<ITableModel>(UIDRef(reopened.GetDataBase(), tableUID), IID_ITABLEMODEL);
    ASSERT_TRUE(fTable);
    fStory = InterfacePtr<ITextModel>(TBTableUtils::QueryTextModel(fTable.get()));

    // The label values are numbers in text form: "3" reads as the delete option, "20" as a width
    // of 20 and "2" as the merge option, while "0" leaves the column at its default.
    EXPECT_EQ(fUtils->GetDeleteRowOption(fTable.get(), 1), TBTableRowOptions::kDeleteRowIfCellsEmpty);
    EXPECT_EQ(fUtils->GetWidthOption(fTable.get(), 2), TBTableColumnOptions::eColumnWidthFixed) << "0 is unset";
    EXPECT_EQ(fUtils->GetMinWidthOption(fTable.get(), 3), PMReal(20));
    EXPECT_EQ(fUtils->GetVertMergeOption(fTable.get(), GridAddress(2, 2)),
              TBTableCellOptions::eMergeIfPopulatedContentMatches);

    ASSERT_EQ(fUtils->SetVertMergeOption(fTable.get(), GridAddress(2, 2), TBTableCellOptions::eIfContentMatches),
              kSuccess);
    // The write empties the old label, so the cell has one source for the option and the former
    // value cannot come back. The new value is on the attribute character, checked below.
    EXPECT_EQ(TBTableUtils::GetTableScriptLabel(fTable.get(), merge), PMString());
    EXPECT_EQ(fUtils->GetVertMergeOption(fTable.get(), GridAddress(2, 2)), TBTableCellOptions::eIfContentMatches);
    EXPECT_EQ(AttributeChars(GridAddress(2, 2)), std::vector<int32>{0});
    // A write to the whole column also has to clear the label that one of its cells, (0, 2), still
    // held.
    ASSERT_EQ(fUtils->SetWidthOption(fTable.get(), 2, TBTableColumnOptions::eColumnWidthVariable), kSuccess);
    EXPECT_EQ(TBTableUtils::GetTableScriptLabel(fTable.get(), width), PMString());
    EXPECT_EQ(fUtils->GetWidthOption(fTable.get(), 2), TBTableColumnOptions::eColumnWidthVariable);
}

// A row of empty cells collapses whatever its graphic cells say, unless one holds an item;
// the graphic cells' own row options ask for it as the text cells' do.
TEST_F(TBTableOptionStorageTest, GraphicCellsKeepTheirRowOnlyWhenTheyHoldAnItem)
{
    MakeGraphic(GridAddress(0, 0));
    // The only difference from row 0 is the frame in this cell, and it alone must keep row 1.
    MakeGraphic(GridAddress(1, 0), true);
    // This puts attribute characters into the text cells of all three rows, so none of them is
    // strictly empty any more. The collapse test has to look past those characters.
    for (int32 row : {0, 1, 2})
        ASSERT_EQ(fUtils->SetDeleteRowOption(fTable.get(), row, TBTableRowOptions::kDeleteRowIfCellsEmpty), kSuccess);
    // A space, a tab and a line separator still count as empty, so row 2 is to collapse as well.
    SetCellText(GridAddress(2, 3), u" \t\u2028");
    EXPECT_TRUE(fUtils->ShouldCollapseRow(fStory.get(), fTable.get(), 0));
    EXPECT_FALSE(fUtils->ShouldCollapseRow(fStory.get(), fTable.get(), 1));
    EXPECT_TRUE(fUtils->ShouldCollapseRow(fStory.get(), fTable.get(), 2));
    // The result is false even though rows are deleted, so it does not tell whether any row went.
    // The row count does: rows 0 and 2 go, and one of three is left.
    EXPECT_FALSE(fUtils->HandleCollapsing(fTable.get()));
    EXPECT_EQ(fTable->GetTotalRows().count, 1);
    // The row that was row 1 is now row 0, and its graphic cell still holds its item.
    EXPECT_TRUE(CellContentUtils::GetPageItem(fTable.get(), GridAddress(0, 0)).GetDataBase());
}
