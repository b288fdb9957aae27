// Placed counts of fields held in table cells when rows, columns or the table go: by the
// host's own delete commands and by a collapse. After each the counts kept are the counts a
// recount of the document gives, and undo brings the placements and the counts back.

#include "../tagging/PlacedFieldFixture.h"

#include "ITBProjectManager.h"
#include "ITBTableAttributeUtils.h"
#include "TBTableRowOptions.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "tables/ITableModel.h"
#include "tables/TableCommandUtils.h"
#include "tables/TableAnchorUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const char* const kKeys[] = {"K1", "K2", "K3"};
const char* const kNames[] = {"Name", "Price"};

class TBTableDeletedCellsCountTest : public PlacedFieldFixture {
protected:
    TBTableDeletedCellsCountTest() : PlacedFieldFixture("tabledeletecounts") {}

    // K3's fields are empty: a row holding only them collapses.
    std::vector<Row> Rows() const override { return {{"K1", "Lamp", "10"}, {"K2", "Desk", "99"}, {"K3", "", ""}}; }

    // A 3 x 2 table: row r holds record r's Name in column 0 and its Price in column 1.
    void HostStarted() override
    {
        PlacedFieldFixture::HostStarted();
        fTable = InterfacePtr<ITableModel>(TableAnchorUtils::CreateAnchoredTable(::GetUIDRef(fStory.get()), 2, 3, 2), IID_ITABLEMODEL);
        ASSERT_TRUE(fTable);
        for (int32 row = 2; row >= 0; --row)
            for (int32 col = 1; col >= 0; --col) {
                int32 start = 0, length = 0;
                ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(row, col), fTable.get(), start, length));
                ASSERT_EQ(PlaceField(row, kNames[col], start), kSuccess);
            }
    }
    void TearDown() override
    {
        fTable = InterfacePtr<ITableModel>();
        PlacedFieldFixture::TearDown();
    }

    // Every field's count, as "K1/Name=1 ...", the fields at 0 left out.
    std::string Counts() const
    {
        std::string out;
        for (int32 record = 0; record < 3; ++record)
            for (const char* name : kNames)
                if (const int32 count = Placed(record, name); count != 0)
                    out += std::string(kKeys[record]) + "/" + name + "=" + std::to_string(count) + " ";
        return out;
    }
    std::string Recounted() const
    {
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        manager->RefreshProductPlacedStatuses(fDocument);
        return Counts();
    }
    ErrorCode Process(ICommand* made)
    {
        InterfacePtr<ICommand> command(made);
        return command ? CmdUtils::ProcessCommand(command) : kFailure;
    }

    InterfacePtr<ITableModel> fTable;
};

}  // namespace

TEST_F(TBTableDeletedCellsCountTest, HostDeletesOfRowsColumnsAndTheTableCountTheirFieldsDown)
{
    const std::string all = "K1/Name=1 K1/Price=1 K2/Name=1 K2/Price=1 K3/Name=1 K3/Price=1 ";
    ASSERT_EQ(Counts(), all);
    ASSERT_EQ(Recounted(), all);
    const UIDRef table = ::GetUIDRef(fTable.get());
    const struct {
        const char* fWhat;
        std::function<ICommand*()> fCommand;
        std::string fLeft;
    } cases[] = {
        {"row 1", [&] { return TableCommandUtils::CreateDeleteRowsCmd(table, 1, 1); },
         "K1/Name=1 K1/Price=1 K3/Name=1 K3/Price=1 "},
        {"rows 0-1", [&] { return TableCommandUtils::CreateDeleteRowsCmd(table, 0, 2); }, "K3/Name=1 K3/Price=1 "},
        {"rows 0 and 2 at once",
         [&] { return TableCommandUtils::CreateDeleteRowsCmd(table, std::vector<RowRange>{{0, 1}, {2, 1}}); },
         "K2/Name=1 K2/Price=1 "},
        {"column 1", [&] { return TableCommandUtils::CreateDeleteColsCmd(table, 1, 1); },
         "K1/Name=1 K2/Name=1 K3/Name=1 "},
        {"the table", [&] { return TableCommandUtils::CreateDeleteTableCmd(table); }, ""},
    };
    for (const auto& c : cases) {
        const std::string before = Dump();
        ASSERT_EQ(Process(c.fCommand()), kSuccess) << c.fWhat;
        EXPECT_EQ(Counts(), c.fLeft) << c.fWhat;
        EXPECT_EQ(Recounted(), c.fLeft) << c.fWhat;
        ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess) << c.fWhat;
        EXPECT_EQ(Dump(), before) << c.fWhat;
        EXPECT_EQ(Counts(), all) << c.fWhat;
        EXPECT_EQ(Recounted(), all) << c.fWhat;
    }

    // A delete the host refuses (every row) counts nothing down.
    EXPECT_NE(Process(TableCommandUtils::CreateDeleteRowsCmd(table, 0, 3)), kSuccess);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_NE(Process(TableCommandUtils::CreateDeleteRowsCmd(table, std::vector<RowRange>{{0, 1}, {1, 2}})), kSuccess);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(Counts(), all);
}

TEST_F(TBTableDeletedCellsCountTest, CollapsedRowsAndATableCollapsedWholeCountTheirFieldsDown)
{
    Utils<ITBTableAttributeUtils> attributes;
    for (int32 row = 0; row < 3; ++row)
        ASSERT_EQ(attributes->SetDeleteRowOption(fTable.get(), row, TBTableRowOptions::kDeleteRowIfFieldsEmpty),
                  kSuccess);
    const std::string before = Dump();
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    EXPECT_FALSE(attributes->HandleCollapsing(fTable.get()));
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_EQ(fTable->GetTotalRows().count, 2);
    const std::string left = "K1/Name=1 K1/Price=1 K2/Name=1 K2/Price=1 ";
    EXPECT_EQ(Counts(), left);
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Counts(), "K1/Name=1 K1/Price=1 K2/Name=1 K2/Price=1 K3/Name=1 K3/Price=1 ");
    ASSERT_EQ(CmdUtils::Redo(DB()), kSuccess);
    EXPECT_EQ(Counts(), left);
    EXPECT_EQ(Recounted(), left);

    // Only empty rows: the table itself goes, and every count with it.
    fTable = InterfacePtr<ITableModel>(TableAnchorUtils::CreateAnchoredTable(::GetUIDRef(fStory.get()), 0, 1, 1), IID_ITABLEMODEL);
    int32 start = 0, length = 0;
    ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(0, 0), fTable.get(), start, length));
    ASSERT_EQ(PlaceField(2, "Name", start), kSuccess);
    ASSERT_EQ(attributes->SetDeleteRowOption(fTable.get(), 0, TBTableRowOptions::kDeleteRowIfFieldsEmpty), kSuccess);
    ASSERT_EQ(Placed(2, "Name"), 1);
    EXPECT_TRUE(attributes->HandleCollapsing(fTable.get()));
    EXPECT_EQ(Placed(2, "Name"), 0);
    EXPECT_EQ(Recounted(), left);
}

// A run of empty rows goes at once, the rows around it stay; a body emptied whole, with a
// footer left, takes the table with it, and its counts.
TEST_F(TBTableDeletedCellsCountTest, RunsOfEmptyRowsCollapseAndAnEmptiedBodyTakesTheTable)
{
    Utils<ITBTableAttributeUtils> attributes;
    const UIDRef table = ::GetUIDRef(fTable.get());
    // Rows: K1, K2, K3 (empty); two more empty K3 rows before the last, and a footer of K1.
    for (int32 copy = 0; copy < 3; ++copy)
        ASSERT_EQ(Process(TableCommandUtils::CreateInsertRowsCmd(table, 2 + copy, 1, Tables::eAfter)), kSuccess);
    ASSERT_EQ(fTable->GetTotalRows().count, 6);
    for (int32 row = 3; row < 6; ++row)
        for (int32 col = 1; col >= 0; --col) {
            int32 start = 0, length = 0;
            ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(row, col), fTable.get(), start, length));
            ASSERT_EQ(PlaceField(row == 5 ? 0 : 2, kNames[col], start), kSuccess);
        }
    ASSERT_EQ(Process(TableCommandUtils::CreateSetTableSectionsCmd(table, 0, 1)), kSuccess);
    for (int32 row = 0; row < 6; ++row)
        ASSERT_EQ(attributes->SetDeleteRowOption(fTable.get(), row, TBTableRowOptions::kDeleteRowIfFieldsEmpty),
                  kSuccess);
    const std::string before = Dump();
    const std::string all = "K1/Name=2 K1/Price=2 K2/Name=1 K2/Price=1 K3/Name=3 K3/Price=3 ";
    ASSERT_EQ(Counts(), all);
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    EXPECT_FALSE(attributes->HandleCollapsing(fTable.get()));
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_EQ(fTable->GetTotalRows().count, 3);
    EXPECT_EQ(fTable->GetBodyRows(), RowRange(0, 2));
    EXPECT_EQ(Counts(), "K1/Name=2 K1/Price=2 K2/Name=1 K2/Price=1 ");
    ASSERT_EQ(CmdUtils::Undo(DB()), kSuccess);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Counts(), all);

    // A body of empty rows under a footer: the table goes, with the counts of all its cells.
    fTable = InterfacePtr<ITableModel>(TableAnchorUtils::CreateAnchoredTable(::GetUIDRef(fStory.get()), 0, 3, 1),
                                       IID_ITABLEMODEL);
    for (int32 row = 2; row >= 0; --row) {
        int32 start = 0, length = 0;
        ASSERT_TRUE(TBTextUtils::GetTableCellStartLength(GridAddress(row, 0), fTable.get(), start, length));
        ASSERT_EQ(PlaceField(row == 2 ? 0 : 2, "Name", start), kSuccess);
        ASSERT_EQ(attributes->SetDeleteRowOption(fTable.get(), row, TBTableRowOptions::kDeleteRowIfFieldsEmpty),
                  kSuccess);
    }
    ASSERT_EQ(Process(TableCommandUtils::CreateSetTableSectionsCmd(::GetUIDRef(fTable.get()), 0, 1)), kSuccess);
    ASSERT_EQ(Counts(), "K1/Name=3 K1/Price=2 K2/Name=1 K2/Price=1 K3/Name=5 K3/Price=3 ");
    EXPECT_TRUE(attributes->HandleCollapsing(fTable.get()));
    EXPECT_EQ(Counts(), all);
    EXPECT_EQ(Recounted(), all);
}
