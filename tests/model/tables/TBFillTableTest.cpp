// Filling a table's body from template rows of field specifiers, by a wrapper's children or
// by the key each row carries.

#include "../FailingCommand.h"
#include "../tagging/PlacedFieldFixture.h"

#include "ITBClassFactory.h"
#include "ITBProductGroupWrapper.h"
#include "TBFillTable.h"
#include "TBTableUtils.h"

#include "objectmodel/Boss.h"
#include "tables/ITableLayout.h"
#include "tables/ITableModel.h"
#include "tables/TableUtils.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>

// Fills template rows down a host table, either once per child of a group with FillDown or by the
// key in each row with SKUFillDown, and checks every cell that matters afterwards. Rows supplies
// the records, NewTable makes the table, Text and Specifier put content into its cells, and Cells
// turns a row into a short string to compare. The cells share the text of one story, so inserting
// into one moves the starts of those after it, and a start must be looked up again after each
// change. The last test forces a paste to fail to see how that is reported.
class TBFillTableTest : public PlacedFieldFixture {
protected:
    TBFillTableTest() : PlacedFieldFixture("filltable") {}

    std::vector<Row> Rows() const override
    {
        // The values are SKU, Name and Price. Tests pick a record by its position from 0, so
        // record 2 is K3, the Sofa.
        return {{"K1", "Lamp", "10"}, {"K2", "Desk", "99"}, {"K3", "Sofa", "5"}};
    }
    void TearDown() override
    {
        fTable = InterfacePtr<ITableModel>();
        PlacedFieldFixture::TearDown();
    }
    void NewTable(int32 rows, int32 cols)
    {
        // Replaces only the pointer; a table made earlier in the same test is not removed from the
        // story.
        fTable = InterfacePtr<ITableModel>(TableUtils::CreateTable(::GetUIDRef(fStory.get()), rows, cols),
                                           IID_ITABLEMODEL);
        ASSERT_TRUE(fTable);
    }
    int32 CellStart(int32 row, int32 col) const
    {
        int32 start = 0, length = 0;
        // A method that returns a value cannot use ASSERT, so a failed lookup is recorded and the
        // test goes on.
        EXPECT_TRUE(TBTableUtils::GetCellTextModelStartAndLength(fTable.get(), GridAddress(row, col), start, length));
        return start;
    }
    void Text(int32 row, int32 col, const char* text)
    {
        InterfacePtr<ICommand> insert(Commands()->InsertCmd(
            CellStart(row, col), boost::shared_ptr<WideString>(new WideString(WideString(PMString(text).Units())))));
        // forget() gives up the pointer's reference, so that the command is handed over to Run.
        ASSERT_EQ(Run(insert.forget()), kSuccess);
    }
    void Specifier(int32 row, int32 col, const char* field)
    {
        Utils<ITBTextMarkers> markers;
        const int32 at = CellStart(row, col);
        ASSERT_TRUE(markers->InsertFieldMarker(fStory.get(), at, ITBTagBoundsAttrData::eSpecifierStart, PMString(field)));
        // The start marker takes up one character of the text, so the end marker goes right behind
        // it: with a cell starting at 5 they stand at 5 and 6, with nothing between them until the
        // fill.
        ASSERT_TRUE(markers->InsertFieldMarker(fStory.get(), at + 1, ITBTagBoundsAttrData::eSpecifierEnd, PMString(field)));
    }
    // The row's cells as "a|b", markers as "[" and "]".
    std::string Cells(int32 row) const
    {
        std::string out;
        for (int32 col = 0; col < fTable->GetTotalCols().count; ++col) {
            int32 start = 0, length = 0;
            TBTableUtils::GetCellTextModelStartAndLength(fTable.get(), GridAddress(row, col), start, length);
            if (col) out += "|";
            // The last character of a cell's range is its closing one, so it is left out and an
            // empty cell gives an empty string.
            const WideString text = fStory->GetText(start, length - 1);
            for (int32 i = 0; i < text.Length(); ++i) {
                // A marker is a character of the text itself, so each position is first asked for
                // marker data and is taken as text only if there is none. The cast to char below
                // limits this to plain ASCII.
                InterfacePtr<ITBTagBoundsAttrData> marker(
                    Utils<ITBTextMarkers>()->QueryMarkerDataAt(fStory.get(), start + i));
                if (marker)
                    out += marker->IsStartMarker() ? "[" : "]";
                else
                    out += static_cast<char>(text.Units()[static_cast<size_t>(i)]);
            }
        }
        return out;
    }
    // A group whose children are the first `count` records (new wrappers start unreferenced).
    InterfacePtr<ITBProductGroupWrapper> Group(int32 count) const
    {
        ITBProductGroupWrapper* group = Utils<ITBClassFactory>()->NewGroupWrapper(0);
        // The reference taken here is the one the returned InterfacePtr holds and releases.
        group->AddRef();
        for (int32 i = 0; i < count; ++i)
            group->Append(Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), Record(i), 0));
        return InterfacePtr<ITBProductGroupWrapper>(group);
    }

    InterfacePtr<ITableModel> fTable;
};

// Rows 1-2 are the template (Name, Price specifiers in column 0); column 1 is never filled.
TEST_F(TBFillTableTest, FillDownCopiesTheTemplateOncePerChildWhileRowsRemain)
{
    // The template is two rows high, so the room is counted in pairs. With 5 rows, rows 1-2 and
    // 3-4 hold two blocks and the third child is left out; with 3 rows only the template itself is
    // filled.
    struct Case {
        const char* name;
        int32 rows;
        int32 children;
        std::vector<std::string> expected;  // rows 1 on
        int32 filled;                       // rows 1 on, each laid out before its pictures are filled
    } cases[] = {
        {"three children, room for two", 5, 3, {"[Lamp]|", "[10]|", "[Desk]|x", "[99]|"}, 4},
        {"room to spare", 7, 2, {"[Lamp]|", "[10]|", "[Desk]|x", "[99]|", "keep|", "keep|"}, 4},
        {"template at the bottom", 3, 3, {"[Lamp]|", "[10]|"}, 2},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(NewTable(c.rows, 2));
        Specifier(2, 0, "Price");
        Specifier(1, 0, "Name");
        // Rows 3 and 4 may be overwritten, and their "old" must be gone if they are; rows from 5
        // on lie past the last block and must keep their text.
        for (int32 row = 3; row < c.rows; ++row) Text(row, 0, row < 5 ? "old" : "keep");
        // Column 1 is outside the filled range, so this text must survive in a row whose first
        // cell is replaced.
        if (c.rows > 3) Text(3, 1, "x");
        InterfacePtr<ITBProductGroupWrapper> group(Group(c.children));
        // Both ranges are a start and a count: rows 1 and 2, and column 0 alone.
        EXPECT_EQ(TBFillTable(fTable.get(), RowRange(1, 2), ColRange(0, 1)).FillDown(group.get()), kSuccess) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(Cells(static_cast<int32>(i) + 1), c.expected[i]) << c.name << " row " << i + 1;
        K2Vector<int32> filled;
        for (int32 row = 1; row <= c.filled; ++row) filled.push_back(row);
        // Comparing the whole list means that each filled row is recomposed once and in order, and
        // no other row is.
        EXPECT_EQ(InterfacePtr<ITableLayout>(fTable, IID_ITABLELAYOUT)->GetRecomposedRows(), filled) << c.name;
    }
    EXPECT_EQ(Placed(2, "Name"), 0);  // no case has room for a third block
    // Without a table there is nothing to fill, and the call answers with failure.
    EXPECT_EQ(TBFillTable(nullptr, RowRange(0, 1), ColRange(0, 1)).FillDown(nullptr), kFailure);
}

TEST_F(TBFillTableTest, SKUFillDownFillsEachRowFromTheRecordOfItsKey)
{
    ASSERT_NO_FATAL_FAILURE(NewTable(5, 2));
    // From the last cell back, so that earlier cells keep their starts.
    ASSERT_EQ(PlaceField(2, "SKU", CellStart(4, 0)), kSuccess);
    ASSERT_EQ(PlaceField(2, "SKU", CellStart(3, 0)), kSuccess);
    ASSERT_EQ(PlaceField(1, "SKU", CellStart(2, 1)), kSuccess);
    ASSERT_EQ(PlaceField(0, "SKU", CellStart(2, 0)), kSuccess);  // two keys: no SKU, row 3 skipped
    ASSERT_EQ(PlaceField(1, "SKU", CellStart(1, 0)), kSuccess);
    // Row 0 is the template: a Name specifier in column 1, beside the key that goes in below.
    Specifier(0, 1, "Name");
    ASSERT_EQ(PlaceField(0, "SKU", CellStart(0, 0)), kSuccess);
    TBFillTable fill(fTable.get(), RowRange(0, 1), ColRange(0, 2));
    EXPECT_TRUE(fill.AnyRowsContainSKUs());
    PMString key;
    // Row 2 carries both K1 and K2, so no single key can be named for it.
    EXPECT_EQ(fill.FindKeyField(2, key), kFailure);

    EXPECT_EQ(fill.SKUFillDown(fProject.get()), kSuccess);
    EXPECT_EQ(Cells(0), "[K1]|[Lamp]");
    EXPECT_EQ(Cells(1), "[K2]|[Desk]");
    EXPECT_EQ(Cells(2), "[K1]|[K2]");
    // Row 3 has one key yet stays unfilled, because it comes right after the row with two; filling
    // picks up again at row 4.
    EXPECT_EQ(Cells(3), "[K3]|");
    EXPECT_EQ(Cells(4), "[K3]|[Sofa]");

    // Only the first row holds a key, and that row is never asked.
    ASSERT_NO_FATAL_FAILURE(NewTable(2, 1));
    ASSERT_EQ(PlaceField(0, "SKU", CellStart(0, 0)), kSuccess);
    EXPECT_FALSE(TBFillTable(fTable.get(), RowRange(0, 1), ColRange(0, 1)).AnyRowsContainSKUs());
}

// A block whose copy fails is not reported as filled: the answer is failure with the count.
TEST_F(TBFillTableTest, AFailedCopyMakesFillDownFailWithTheRowsThatFailed)
{
    ASSERT_NO_FATAL_FAILURE(NewTable(3, 1));
    Specifier(0, 0, "Name");
    InterfacePtr<ITBProductGroupWrapper> group(Group(3));
    TBFillTable fill(fTable.get(), RowRange(0, 1), ColRange(0, 1));
    {
        // Makes one paste fail, the one for row 1, while the next goes through. The block ends
        // this before the table is read.
        FailingCommand paste(kPasteTextCmdBoss, 1);
        EXPECT_EQ(fill.FillDown(group.get()), kFailure);
    }
    EXPECT_EQ(fill.FailedRows(), 1);
    EXPECT_EQ(Cells(0), "[Lamp]");
    EXPECT_EQ(Cells(1), "");
    // The failed block keeps its place: the third child still lands in row 2 and does not move up
    // into the empty row.
    EXPECT_EQ(Cells(2), "[Sofa]");
}
