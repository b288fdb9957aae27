// The other vendor's catalogue utilities: its attributes taken off text, keys found in other
// cells of a link's table, and what composition draws for its attributes.

#include "WWCatalogFixture.h"

#include "DataTag.h"
#include "FieldIterator.h"
#include "IWWCatalogTextUtils.h"
#include "IWWCatalogUtils.h"

#include "compose/IComposeScanner.h"
#include "tables/TableCommandUtils.h"
#include "text/IAttrReport.h"
#include "text/IAttributeStrand.h"

namespace {

class WWCatalogUtilsTest : public TBWWCatalogTest {
protected:
    InterfacePtr<ITextModel> Story() const { return InterfacePtr<ITextModel>(fStory, IID_ITEXTMODEL); }
    bool HasLink(int32 at) const
    {
        InterfacePtr<IAttributeStrand> strand(
            static_cast<IAttributeStrand*>(Story()->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        return InterfacePtr<IPMUnknown>(
                   strand->QueryAttributeByClass(at, 1, kWWCatalogTextLinkAttrBoss, IID_IWWCATALOGLINKDATA)) != nullptr;
    }
    // Cell text lives in the same story as the body text, so the result is a story index that
    // ApplyLink and FieldIterator take directly. EXPECT is used because ASSERT cannot return from
    // a function with a result; on failure the index stays 0.
    int32 CellStart(ITableModel* table, int32 row, int32 column) const
    {
        int32 start = 0, length = 0;
        EXPECT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(row, column), table, start, length));
        return start;
    }
};

TEST_F(WWCatalogUtilsTest, ClearingKeepsThePrimaryThreadsFinalCharacterAndUndoes)
{
    BuildDocument(u"Lamp");
    const UIDRef table = TableUtils::CreateTable(fStory, 1, 1);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    Fill(model, {{"ab"}});
    const int32 primary = Story()->GetPrimaryStoryThreadSpan();
    const int32 cell = CellStart(model, 0, 0);
    // This link covers the primary thread with its final character. The next one covers three
    // characters of the cell: "ab" and the cell's end character.
    ApplyLink(fStory, 0, primary, Link(u"K1", u"Name"));
    ApplyLink(fStory, cell, 3, Link(u"K1", u"Name"));
    const std::string before = DocumentDumper::Dump(fDocument);

    Utils<IWWCatalogTextUtils> utils;
    ASSERT_TRUE(utils);
    EXPECT_EQ(utils->ClearCharacterAttribute(nullptr, 0, 1, kWWCatalogTextLinkAttrBoss), kFailure);
    // The range starts at 1 and its length of 100 reaches far past the primary thread. Character 0
    // must keep its link because it lies before the range, and the thread's last character
    // although it lies inside.
    ASSERT_EQ(utils->ClearCharacterAttribute(Story(), 1, 100, kWWCatalogTextLinkAttrBoss), kSuccess);
    EXPECT_TRUE(HasLink(0));
    EXPECT_FALSE(HasLink(1));
    EXPECT_FALSE(HasLink(primary - 2));
    EXPECT_TRUE(HasLink(primary - 1)) << "the primary thread's final character";
    ASSERT_EQ(utils->ClearCharacterAttribute(Story(), cell, 3, kWWCatalogTextLinkAttrBoss), kSuccess);
    EXPECT_FALSE(HasLink(cell + 2)) << "a cell's end character is not spared";

    // There is one undo for each clearing that succeeded. The refused call on a null model must
    // leave nothing to undo, or two steps would not lead back to the first dump.
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    ASSERT_EQ(CmdUtils::Undo(fDocument.GetDataBase()), kSuccess);
    EXPECT_EQ(DocumentDumper::Dump(fDocument), before);
}

TEST_F(WWCatalogUtilsTest, ALinkWithoutAKeyTakesItFromTheCellItsRecordNames)
{
    BuildDocument(u"Lamp");
    const UIDRef table = TableUtils::CreateTable(fStory, 3, 5);
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    Fill(model, {{" K7  ",
                  "\xEF\xBB\xBF"
                  "K8"
                  "\xEF\xBB\xBF",
                  "", "x", "y"},
                 {"link", "m1", "m2", "m3", "m4"},
                 {"K9", "", "C2 ", "z", "w"}});
    // The key cell (0, 1) holds a link of its own; (1, 3)-(1, 4) is one merged cell.
    const int32 linked = CellStart(model, 0, 1);
    // The four characters are U+FEFF, "K8" and U+FEFF, so the link covers the cell's markers as
    // well as its key.
    ApplyLink(fStory, linked, 4, Link(u"K8", u"Name"));
    // The area's end row and column are exclusive: rows 1 to 2 and columns 3 to 5 mean the cells
    // (1, 3) and (1, 4).
    InterfacePtr<ICommand> merge(TableCommandUtils::CreateMergeCellsCmd(table, GridArea(1, 3, 2, 5)));
    ASSERT_EQ(CmdUtils::ProcessCommand(merge), kSuccess);

    // keyCell packs two numbers counted from 1: the low half names a row in the link's own column,
    // the high half a column in its own row. For the link in cell (1, 0), 3 means row 2 of column
    // 0, "K9", and 0x00030000 means column 2 of row 1, "m2". Zero names no cell.
    struct Case {
        const char* what;
        int32 keyCell;
        const char16_t* key;
    };
    const int32 link = CellStart(model, 1, 0);
    for (const Case& c : {Case{"row 0 of the column, trailing spaces go", 1, u" K7"},
                          Case{"column 2 of the row", 0x00030000, u"m2"}, Case{"row 2 of the column", 3, u"K9"},
                          Case{"a cell covered by a merge", 0x00050000, u""}, Case{"a row outside the table", 9, u""},
                          Case{"a column outside the table", 0x00090000, u""}, Case{"no cell", 0, u""}}) {
        SCOPED_TRACE(c.what);
        WWLinkData record = Link(u"", u"Price");
        record.fKeyCell = c.keyCell;
        // Each case applies its link over the same four characters, so the record read back is the
        // one of this case and not of the case before.
        ApplyLink(fStory, link, 4, record);
        FieldIterator walk(Story(), link, link + 4, AttributeIterator::kBackward, 1);
        ASSERT_FALSE(walk.IsDone());
        // The key is looked up by two routes, the tag the iterator builds and the utility over the
        // same range, and they must agree.
        EXPECT_EQ(walk.GetDataTag()->GetTableKey(), W(c.key));
        EXPECT_EQ(Utils<IWWCatalogUtils>()->GetTableKey(fStory, link, link + 4), W(c.key));
    }
    // A key cell holding a link of its own gives the text inside it.
    WWLinkData record = Link(u"", u"Price");
    // From cell (1, 1) the value 1 means row 0 of column 1, which is the linked cell. Its opening
    // U+FEFF is dropped and the closing one stays in the key.
    record.fKeyCell = 1;
    const int32 below = CellStart(model, 1, 1);
    ApplyLink(fStory, below, 2, record);
    EXPECT_EQ(Utils<IWWCatalogUtils>()->GetTableKey(fStory, below, below + 2), W(u"K8\uFEFF"));

    Utils<IWWCatalogUtils> utils;
    EXPECT_EQ(utils->GetTableCellText(model, 0, 1), W(u"K8\uFEFF")) << "a linked cell without its opening U+FEFF";
    EXPECT_EQ(utils->GetTableCellText(model, 0, 2), W(u"")) << "an empty cell";
    EXPECT_EQ(utils->GetTableCellText(model, 1, 4), W(u"")) << "a cell covered by a merge";
    EXPECT_EQ(utils->GetTableCellText(nullptr, 0, 0), W(u""));

    // The column comes before the row in this call. Row 1 differs from the starting value 0, so
    // the check fails if the row is not written or the two are swapped.
    int32 column = 0, row = 0;
    InterfacePtr<ITableModel> found(utils->QueryTablePos(Story(), link + 1, column, row));
    EXPECT_TRUE(found && column == 0 && row == 1);
    EXPECT_TRUE(utils->InTableCell(Story(), link));
    EXPECT_FALSE(utils->InTableCell(Story(), 1));

    // Outside a table a link without a key finds none.
    WWLinkData loose = Link(u"", u"Name");
    // The value 1 would name row 0 inside a table; here the link sits on the body text "Lamp", so
    // there is no cell to resolve it against.
    loose.fKeyCell = 1;
    ApplyLink(fStory, 0, 4, loose);
    FieldIterator walk(Story(), 0, 4, AttributeIterator::kBackward, 1);
    ASSERT_FALSE(walk.IsDone());
    EXPECT_FALSE(walk.GetDataTag()->IsTagInTable());
    EXPECT_EQ(walk.GetDataTag()->GetTableKey(), W(u""));
}

TEST_F(WWCatalogUtilsTest, ValidLinksAskForTheLinkAdornmentAndRecordsForNone)
{
    BuildDocument(u"Lamp 9.00 Kettle");
    ApplyLink(fStory, 0, 4, Link(u"K1", u"Name"));
    WWLinkData cellOnly = Link(u"", u"Name");
    // This link differs from the third one in fKeyCell alone. A zero there is enough to make the
    // link valid and drawn, although the lookup finds no key through it.
    cellOnly.fKeyCell = 0;
    ApplyLink(fStory, 5, 4, cellOnly);
    ApplyLink(fStory, 10, 6, Link(u"", u"Name"));  // no key and no cell: not valid
    // The record covers all sixteen characters, so each position asked about below carries one.
    // Position 11 has a record and an invalid link and must yield no request, which shows that
    // neither draws anything.
    ApplyRecord(fStory, 0, 16, WWRecordAttrData{W(u"K1"), W(u"R")});
    InterfacePtr<IComposeScanner> scanner(fStory, IID_ICOMPOSESCANNER);
    ASSERT_TRUE(scanner);
    using Requests = K2Vector<TextAdornmentRequest>;
    const Requests link{{kWWCatalogTextLinkAttrBoss, kWWCatalogTextLinkAdornmentBoss}};
    EXPECT_EQ(scanner->GetTextAdornmentsAt(1), link);
    EXPECT_EQ(scanner->GetTextAdornmentsAt(6), link);
    EXPECT_EQ(scanner->GetTextAdornmentsAt(11), Requests());

    InterfacePtr<ITextModel> story = Story();
    InterfacePtr<IAttributeStrand> strand(
        static_cast<IAttributeStrand*>(story->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    // Character 1 carries both attributes, so both report queries find something. The two differ
    // only in automatic continuation, which holds for the link and not for the record.
    for (ClassID cls : {kWWCatalogTextLinkAttrBoss, kWWCatalogRecordAttrBoss}) {
        InterfacePtr<IAttrReport> report(
            static_cast<IAttrReport*>(strand->QueryAttributeByClass(1, 1, cls, IID_IATTRREPORT)));
        ASSERT_TRUE(report);
        EXPECT_FALSE(report->IsParagraphAttribute());
        EXPECT_TRUE(report->LastsThroughStyleChange());
        EXPECT_EQ(report->AutomaticContinuation(), cls == kWWCatalogTextLinkAttrBoss);
        EXPECT_FALSE(report->CanBeInStyle());
    }
}

}  // namespace
