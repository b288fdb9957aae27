// The panel table model: the cell table's rows and columns, the table controller's
// expansion, selection, geometry and scrolling, and the rows with their row cache.

#include "ITBClassFactory.h"
#include "ITBProductGroupWrapper.h"
#include "ITBTableController.h"
#include "ProviderRow.h"
#include "TBCellTable.h"
#include "TBGroupRow.h"
#include "TBRecordRow.h"
#include "TBTableRow.h"
#include "TBTwistableTableRow.h"
#include "records/RecordFixture.h"

#include "ModelHostTest.h"

#include "ITBDSVGroupOptions.h"

#include "base/PMPoint.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A plain row with a name, to read tables back as text.
class NamedRow : public TBTableRow {
public:
    explicit NamedRow(std::string name) : fName(std::move(name)) {}
    std::string fName;
};

class NamedGroup : public TBTwistableTableRow {
public:
    explicit NamedGroup(std::string name) : fName(std::move(name)) {}
    std::string fName;
};

// Turns a row into short text for the comparisons below. A nil slot reads "nil", a TBGroupRow
// shows its value in brackets such as "[DE]", a record row without a record reads "-", and a row
// of some other type reads "?", so an unexpected row shows up in the text instead of crashing the
// test.
std::string NameOf(const TBTableRow* row)
{
    if (!row) return "nil";
    if (auto* plain = dynamic_cast<const NamedRow*>(row)) return plain->fName;
    if (auto* group = dynamic_cast<const NamedGroup*>(row)) return group->fName;
    if (auto* group = dynamic_cast<const TBGroupRow*>(row)) return "[" + group->GetGroupValue().GetUTF8String() + "]";
    if (auto* record = dynamic_cast<const TBRecordRow*>(row))
        return record->GetRecord() ? record->GetRecord()->GetUniqueIdentifier().GetUTF8String() : "-";
    return "?";
}

// Joins the names with single spaces and puts * after a selected row, so two rows with the second
// selected read "a b*". Nil rows are allowed, which is why the selection is asked for after the
// null check.
std::string Rows(const K2Vector<TBTableRow*>& rows)
{
    std::string out;
    for (const TBTableRow* row : rows)
        out += (out.empty() ? "" : " ") + NameOf(row) + (row && row->IsSelected() ? "*" : "");
    return out;
}

TEST(CellTableTest, NewTablesHaveNilRowsAndDefaultColumns)
{
    TBCellTable table(3, 5);
    EXPECT_EQ(table.GetNumberOfRows(), 5);
    // The loop runs to 5 inclusive on purpose: index 5 is one past the last row and must answer
    // nil just like the empty rows 0 to 4.
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(table.GetRow(i), nullptr);
    ASSERT_EQ(table.GetNumberOfColumns(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(table.GetColumnWidth(i), 64);
        EXPECT_EQ(table.GetColumnMaximumWidth(i), 2000);
        EXPECT_EQ(table.GetColumnMinimumWidth(i), 40);
        EXPECT_EQ(table.GetColumnEnabled(i), 1);
        EXPECT_EQ(table.GetKey(i) + table.GetCustom(i) + table.GetDrawFlags(i), 0);
        EXPECT_TRUE(table.GetHeaderString(i).IsEmpty());
    }
    // Out of range: the answers a missing column gives.
    EXPECT_EQ(table.GetColumnEnabled(3), 1);
    // The fallbacks for a missing column differ from the defaults of a real one: key and custom
    // answer 1 here but 0 for a new column, and the widths answer 0 instead of 64, 2000 and 40.
    EXPECT_EQ(table.GetKey(-1), 1);
    EXPECT_EQ(table.GetCustom(3), 1);
    EXPECT_EQ(table.GetColumnWidth(3) + table.GetColumnMaximumWidth(3) + table.GetColumnMinimumWidth(3), 0);
    // With three columns the highest index is 2, so setting column 3 is refused and reported by
    // the return value; the table does not grow.
    EXPECT_FALSE(table.SetColumn("X", 10, 3));
}

TEST(CellTableTest, ColumnsResetOnlyWhenTheirCountChanges)
{
    TBCellTable table(2, 0);
    table.SetColumnName(0, "Name");
    table.SetColumnWidth(1, 5);  // unclamped: only a resize through the controller clamps
    EXPECT_EQ(table.GetColumnWidth(1), 5);
    // The count is already 2, so the name set above survives. Going to 3 rebuilds the whole set:
    // the name of column 0 is lost and column 1 returns from 5 to 64.
    table.SetNoOfColumns(2);
    EXPECT_EQ(table.GetHeaderString(0).GetUTF8String(), "Name");
    table.SetNoOfColumns(3);
    EXPECT_TRUE(table.GetHeaderString(0).IsEmpty());
    EXPECT_EQ(table.GetColumnWidth(1), 64);

    // A copy shares the columns and has no rows.
    table.Append(new NamedRow("a"));
    // The copy takes over the column set but none of the rows. A change through either table is
    // therefore visible in the other, and RemoveAll clears rows without touching the columns.
    TBCellTable copy(table);
    EXPECT_EQ(copy.GetNumberOfRows(), 0);
    copy.SetColumnName(2, "Shared");
    EXPECT_EQ(table.GetHeaderString(2).GetUTF8String(), "Shared");
    table.RemoveAll();
    EXPECT_EQ(table.GetHeaderString(2).GetUTF8String(), "Shared");
}

TEST(CellTableTest, RowsAreFoundByFirstOccurrenceAndDeletedFromTheirParents)
{
    TBCellTable table(1, 0);
    auto* group = new NamedGroup("G");
    auto* child = new NamedRow("c");
    auto* other = new NamedRow("x");
    // The test keeps its own reference to this row because it passes the row to the table before
    // and after it is a member, and gives it back at the end.
    other->AddRef();
    table.Append(group);
    group->AddChild(child);
    table.Append(child);
    auto* never = new NamedRow("never");
    // A new row starts with no references, so this AddRef and the Release after the refused insert
    // destroy it. If the table had taken the row, it would appear in the text checked below.
    never->AddRef();
    table.InsertAfter(other, never);  // `other` is not in the table
    never->Release();
    // Removing a row the table does not hold changes nothing, so G and c stay.
    table.Remove(other);
    EXPECT_EQ(Rows(table), "G c");
    table.InsertAfter(group, other);
    // A list goes in directly after the anchor in its own order. With G x c in the table,
    // inserting y and z after G pushes x back and gives G y z x c.
    table.InsertAfter(group, K2Vector<TBTableRow*>{new NamedRow("y"), new NamedRow("z")});
    EXPECT_EQ(Rows(table), "G y z x c");

    // Remove keeps the parent's child list; Delete takes the row out of it.
    child->AddRef();
    // The row leaves the table but is still the group's child, so the two lists can differ. Code
    // that wants a row gone from the tree as well has to use Delete.
    table.Remove(table.IndexOf(child));
    EXPECT_EQ(group->CountChildren(), 1);
    table.Append(child);
    child->Release();
    // The test gave up its own reference just above, so those of the table and the group are the
    // last ones. Delete drops both, and `child` must not be used afterwards.
    table.Delete(table.IndexOf(child));
    EXPECT_EQ(group->CountChildren(), 0);
    EXPECT_EQ(Rows(table), "G y z x");
    other->Release();
}

// Replacing a row that has a parent lets go of the table's own reference: the parent's
// reference alone keeps it, and nothing leaks.
TEST(CellTableTest, SetRowReleasesTheReplacedRowWhateverItsParent)
{
    TBCellTable table(1, 2);
    auto* group = new NamedGroup("G");
    auto* child = new NamedRow("c");
    table.SetRow(0, group);
    group->AddChild(child);
    table.SetRow(1, child);
    // One reference comes from the group's child list and one from the table slot. Replacing the
    // slot must give back exactly one of them, which leaves 1.
    EXPECT_EQ(child->GetRefCount(), 2);
    table.SetRow(1, new NamedRow("n"));
    EXPECT_EQ(child->GetRefCount(), 1);
    EXPECT_EQ(Rows(table), "G n");
}

// Creates a table controller through the object model for each test. The rows are raw pointers
// whose lifetime hangs on the table and on their parent groups.
class TableControllerTest : public ModelHostTest {
protected:
    TableControllerTest() : ModelHostTest("table") {}
    void SetUp() override
    {
        // A fatal failure in the base SetUp would return from that function alone. The macro ends
        // this one too, so no object is created on a host that did not start.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fTable = InterfacePtr<ITBTableController>(
            static_cast<ITBTableController*>(CreateObject(kTBDSVBoss, IID_ITBTABLECONTROLLER)));
        ASSERT_TRUE(fTable);
    }
    void TearDown() override
    {
        // The controller is a member and would otherwise live until the fixture is destroyed,
        // which is after the host has been torn down. It has to be released before the base
        // TearDown runs.
        fTable = InterfacePtr<ITBTableController>();
        ModelHostTest::TearDown();
    }

    // G1 (a, G2 (b, c), d), e — all collapsed, only the top level in the table.
    void BuildTree()
    {
        // Two columns and no rows. Only G1 and e are appended; a, G2, b, c and d hang below G1 and
        // enter the table when their groups are expanded.
        fTable->Create(2, 0);
        fG1 = new NamedGroup("G1");
        fG2 = new NamedGroup("G2");
        fG1->AddChild(new NamedRow("a"));
        fG1->AddChild(fG2);
        fG2->AddChild(new NamedRow("b"));
        fG2->AddChild(new NamedRow("c"));
        fG1->AddChild(new NamedRow("d"));
        fTable->Append(fG1);
        fTable->Append(new NamedRow("e"));
    }

    InterfacePtr<ITBTableController> fTable;
    // Borrowed pointers: the table holds G1 and G1 holds G2. They are set by BuildTree and stay
    // nil in tests that do not call it.
    NamedGroup* fG1 = nullptr;
    NamedGroup* fG2 = nullptr;
};

TEST_F(TableControllerTest, NewAndCreatedTablesHaveTheirGeometry)
{
    EXPECT_EQ(fTable->GetNumberOfColumns(), 0);
    // The height is a fixed 20 plus 20 for each row: 20 with no rows, and 20 + 5 * 20 = 120 after
    // Create(3, 5).
    EXPECT_EQ(fTable->GetTableHeight(), 20);
    EXPECT_EQ(fTable->GetSelectionMode(), 0);
    fTable->Create(3, 5);
    EXPECT_EQ(fTable->GetNumberOfRows(), 5);
    EXPECT_EQ(fTable->GetRow(4), nullptr);
    EXPECT_EQ(fTable->CountSelectedRows(), 0);
    EXPECT_EQ(fTable->HasSelectedRows(), 0);
    EXPECT_EQ(fTable->GetTableHeight(), 120);
    EXPECT_EQ(fTable->GetColumnWidth(2), 64);
    // Resizing through the controller returns the width it really set, held between the column's
    // minimum of 40 and maximum of 2000.
    EXPECT_EQ(fTable->ResizeColumn(0, 5), 40);
    EXPECT_EQ(fTable->ResizeColumn(0, 5000), 2000);

    // Heights snap to the fixed 20 plus whole rows, with at least one row: 75 becomes 20 + 3 * 20
    // = 80, and 5 becomes 20 + 20 = 40.
    EXPECT_EQ(fTable->ConstrainDimensions(PMPoint(10, 75)).Y().GetValue(), 80);
    EXPECT_EQ(fTable->ConstrainDimensions(PMPoint(10, 5)).Y().GetValue(), 40);

    // A zero cell height answers instead of dividing by zero; all rows fitting gives no
    // units per row and the top row 0.
    fTable->SetVScrollMaximum(100);
    fTable->SetVScrollPosition(40);
    EXPECT_EQ(fTable->GetViewTopRow(), 0);
    // The scroll position is kept as given even though it moves nothing while all five rows fit,
    // so it must not be read as a row number.
    EXPECT_EQ(fTable->GetVScrollPosition(), 40);
    EXPECT_EQ(fTable->GetVScrollUnitsPerRow(), 0);
    fTable->SetCellHeight(0);
    EXPECT_EQ(fTable->GetNumberOfExposedRows(), 0);
    EXPECT_EQ(fTable->ConstrainDimensions(PMPoint(10, 75)).Y().GetValue(), 20);
}

TEST_F(TableControllerTest, ColumnPositionsFollowOffsetAndScroll)
{
    fTable->Create(3, 0);
    // The columns start at x = 10 and are 64 wide each, so they begin at 10, 74 and 138.
    fTable->SetLeftOffset(10);
    int32 column = 0;
    int32 left = 0;
    EXPECT_EQ(fTable->ColumnInfoFromXPosition(10, &column, &left), 0);
    EXPECT_EQ(column, 3);  // at the offset: past the columns, not before them
    fTable->ColumnInfoFromXPosition(5, &column, &left);
    EXPECT_EQ(column, -1);
    // The answer is the distance into the column: 80 - 10 = 70, which is 6 past the start of
    // column 1. The left edge comes back as 64, without the offset.
    EXPECT_EQ(fTable->ColumnInfoFromXPosition(80, &column, &left), 6);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(left, 64);
    int32 x = 0;
    int32 width = 0;
    EXPECT_EQ(fTable->ColumnInfoFromColumnNumber(2, &x, &width), 1);
    // In this direction the offset is included: 10 + 2 * 64 = 138. The return value tells whether
    // the column exists, so 3 gives 0.
    EXPECT_EQ(x, 138);
    EXPECT_EQ(fTable->ColumnInfoFromColumnNumber(3, &x, &width), 0);
}

TEST_F(TableControllerTest, CollapsingKeepsOrClearsHiddenExpansion)
{
    BuildTree();
    // A literal 0 picks the overload that takes a row index, while nullptr further down picks the
    // one that takes a row and stands for the whole table. The second argument decides whether
    // nested groups are affected too.
    fTable->Expand(0, 0);
    EXPECT_EQ(Rows(fTable->GetRows()), "G1 a G2 d e");
    fTable->Expand(fTable->IndexOfRow(fG2), 0);
    EXPECT_EQ(Rows(fTable->GetRows()), "G1 a G2 b c d e");
    // Row 3 is b, inside G2. Collapsing G1 hides it and must also deselect it, or an invisible row
    // would stay part of the selection.
    fTable->SelectRow(3, 0);
    fTable->Collapse(0, 0);
    EXPECT_EQ(Rows(fTable->GetRows()), "G1 e");
    EXPECT_EQ(fG2->GetChild(0)->IsSelected(), 0);
    // The hidden sub-group kept its expansion.
    fTable->Expand(0, 0);
    EXPECT_EQ(Rows(fTable->GetRows()), "G1 a G2 b c d e");
    // With 1 the collapse also reaches G2 and clears its expansion, so opening G1 again shows G2
    // closed.
    fTable->Collapse(0, 1);
    fTable->Expand(0, 0);
    EXPECT_EQ(Rows(fTable->GetRows()), "G1 a G2 d e");
    fTable->Collapse(nullptr, 1);
    // For the whole table, 0 as the second argument opens nothing and returns 0; with 1 all groups
    // open and the answer is 1.
    EXPECT_EQ(fTable->Expand(nullptr, 0), 0);
    EXPECT_EQ(Rows(fTable->GetRows()), "G1 e");
    EXPECT_EQ(fTable->Expand(nullptr, 1), 1);
    EXPECT_EQ(Rows(fTable->GetRows()), "G1 a G2 b c d e");
    // The count goes through open sub-groups: a, G2, b, c and d make 5, although G1 has three
    // direct children.
    EXPECT_EQ(fTable->CountExposedChildren(fG1), 5);
}

TEST_F(TableControllerTest, SelectionsOfRowsAndColumns)
{
    BuildTree();
    fTable->Expand(nullptr, 1);
    // The second argument is 0 to replace the selection and 1 to add to it. The result says
    // whether anything was newly selected, so selecting row 3 again gives 0.
    EXPECT_EQ(fTable->SelectRow(1, 0), 1);
    EXPECT_EQ(fTable->SelectRow(3, 1), 1);
    EXPECT_EQ(fTable->SelectRow(3, 1), 0);
    TBRefCountedList<TBTableRow> rows;
    int32 first = 0;
    int32 last = 0;
    // Rows 1 and 3 are selected with row 2 between them, yet this call with 1 as its last argument
    // answers row 1 alone. GetSelectedRowIndexes reports both.
    fTable->GetSelectedRows(rows, &first, &last, 1);
    EXPECT_EQ(rows.Length(), 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(fTable->GetSelectedRowIndexes(), (K2Vector<int32>{1, 3}));
    // Index -1 without adding clears the selection and returns 0, since no row was selected by it.
    EXPECT_EQ(fTable->SelectRow(-1, 0), 0);
    EXPECT_EQ(fTable->CountSelectedRows(), 0);

    // A list selects exactly its rows and lets go of the others; the whole table as the list
    // selects every row.
    fTable->SelectRow(0, 0);
    K2Vector<TBTableRow*> wanted;
    // The rows are given as 4 then 2, but the indexes come back in table order as 2 and 4. Row 0,
    // selected just before, is let go.
    wanted.Append(fTable->GetRow(4));
    wanted.Append(fTable->GetRow(2));
    fTable->SetSelectedRows(wanted);
    EXPECT_EQ(fTable->GetSelectedRowIndexes(), (K2Vector<int32>{2, 4}));
    K2Vector<uint32> indexes;
    fTable->GetIndexOfSelectedRows(indexes);
    EXPECT_EQ(indexes, (K2Vector<uint32>{2, 4}));
    fTable->SetSelectedRows(fTable->GetRows());
    EXPECT_EQ(fTable->CountSelectedRows(), fTable->GetNumberOfRows());
    EXPECT_EQ(fTable->SelectRow(-1, 0), 0);
    EXPECT_EQ(fTable->HasSelectedRows(), 0);

    fTable->SelectColumn(1, 0);
    fTable->SelectColumn(0, 1);
    EXPECT_EQ(fTable->GetSelectedColumns(), (K2Vector<int32>{0, 1}));
    fTable->SetSelectionMode(2);
    // In mode 2 the add flag does not keep other columns: column 0 was selected too, and column 1
    // alone remains.
    fTable->SelectColumn(1, 1);
    EXPECT_EQ(fTable->GetSelectedColumns(), (K2Vector<int32>{1}));
    // A nil row asks about the column by itself.
    EXPECT_EQ(fTable->IsSelected(nullptr, 1), 1);
    fTable->SelectColumn(-1, 0);
    EXPECT_EQ(fTable->CountSelectedColumns(), 0);
}

TEST_F(TableControllerTest, ReplacingARowReplacesItInItsParent)
{
    BuildTree();
    fTable->Expand(nullptr, 1);
    TBTableRow* b = fTable->GetRow(3);
    // The new row takes the old one's place both in the table and in G2's child list. The table
    // and G2 held the old row, so `b` must not be used after this.
    fTable->Replace(b, new NamedRow("B"));
    EXPECT_EQ(Rows(fTable->GetRows()), "G1 a G2 B c d e");
    EXPECT_EQ(NameOf(fG2->GetChild(0)), "B");
    // G1 and e are the rows without a parent. The index counts just those, so 1 means e although e
    // stands at row 6 of the table.
    EXPECT_EQ(fTable->GetNumberOfRowsWithoutAParent(), 2);
    EXPECT_EQ(NameOf(fTable->GetNthRowWithoutAParent(1)), "e");
}

TEST(TableRowsTest, TwistableRowsMoveAdoptAndExpose)
{
    auto* top = new NamedGroup("top");
    top->AddRef();
    auto* inner = new NamedGroup("inner");
    top->AddChild(inner);
    inner->AddChild(new NamedRow("r1"));
    inner->AddChild(new NamedRow("r2"));
    top->SetExpanded(TBTwistableTableRow::kCollapsed);
    inner->SetExpanded(TBTwistableTableRow::kExpanded);
    // Ancestors are counted all the way up: r1 has inner and top above it.
    EXPECT_EQ(inner->GetChild(0)->CountParents(), 2);
    // Being expanded does not make a row exposed. inner is open, but it is hidden because top is
    // collapsed.
    EXPECT_EQ(dynamic_cast<TBTwistableTableRow*>(inner)->IsExposed(), 0);

    K2Vector<TBTableRow*> moved;
    // The whole subtree is flattened, parents before their children, and every link is cut. Each
    // row arrives with one reference that now belongs to the caller, so the loop below has to
    // release them; inner no longer holds r1 and r2, so the order does not matter.
    top->MoveChildren(moved);
    EXPECT_EQ(Rows(moved), "inner r1 r2");
    for (TBTableRow* row : moved) {
        EXPECT_EQ(row->GetParent(), nullptr);
        EXPECT_EQ(row->GetRefCount(), 1);
    }
    EXPECT_EQ(top->CountChildren(), 0);
    for (TBTableRow* row : moved) row->Release();

    // Snapshot expansion turns into plain expansion only as far up as it goes.
    auto* a = new NamedGroup("a");
    auto* b = new NamedGroup("b");
    auto* c = new NamedGroup("c");
    a->AddRef();
    a->AddChild(b);
    b->AddChild(c);
    // 2 is the snapshot state and 1 plain expansion. Converting c turns its 2 into 1 and goes
    // upward while it meets snapshot groups; b is already plain, so the walk stops there and a
    // keeps its 2.
    a->SetExpanded(2);
    b->SetExpanded(1);
    c->SetExpanded(2);
    c->ConvertSnapExpandedToExpanded();
    EXPECT_EQ(c->GetExpanded(), 1);
    EXPECT_EQ(a->GetExpanded(), 2);
    a->Release();
    top->Release();
}

class RowCacheTest : public ModelHostTest {
protected:
    RowCacheTest() : ModelHostTest("rowcache") {}
};

// ToCache receives no buffer length, so CacheSize must cover everything it writes. The returned
// end pointer shows whether both methods agree to the byte.
std::vector<uint8> Cache(const TBTableRow* row)
{
    std::vector<uint8> bytes(static_cast<size_t>(row->CacheSize()));
    uint8* end = row->ToCache(bytes.data());
    EXPECT_EQ(end, bytes.data() + bytes.size());
    return bytes;
}

TEST_F(RowCacheTest, RecordRowsCacheTheirIdentifierInLittleEndianUTF16)
{
    RecordFixture records;
    auto record = Hold(records.Record("abc", {{"Name", "x"}}));
    TBRecordRow row(record.get());
    EXPECT_EQ(row.CacheSize(), 11);
    // The tag takes one byte, the length four and each UTF-16 unit two: 1 + 4 + 2 * 3 = 11. The
    // length counts units, not bytes, and an empty identifier still writes its length, giving 5
    // bytes.
    EXPECT_EQ(Cache(&row), (std::vector<uint8>{'p', 3, 0, 0, 0, 'a', 0, 'b', 0, 'c', 0}));
    auto empty = Hold(records.Record("", {{"Name", "x"}}));
    TBRecordRow emptyRow(empty.get());
    EXPECT_EQ(Cache(&emptyRow), (std::vector<uint8>{'p', 0, 0, 0, 0}));
}

// Groups nested `depth` deep, each the only child of the one above, the last one empty.
std::vector<uint8> NestedGroups(int32 depth)
{
    std::vector<uint8> bytes;
    for (int32 level = 0; level < depth; ++level) {
        const uint8 children = level + 1 < depth ? 1 : 0;
        // An entry is 15 bytes with the child count at offset 11, low byte first. A child's entry
        // directly follows its parent's, so a chain of groups is just entries in a row.
        const uint8 entry[] = {TBGroupRow::kCacheTag, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, children, 0, 0, 0};
        bytes.insert(bytes.end(), std::begin(entry), std::end(entry));
    }
    return bytes;
}

TEST_F(RowCacheTest, GroupsNestedDeeperThanAViewGroupsAreRefused)
{
    // The limit itself must be read and one level more refused. The 100000 case matters for a
    // reader that recurses once per level: without an early refusal it could run out of stack.
    const struct {
        int32 fDepth;
        bool fRead;
    } cases[] = {{ITBDSVGroupOptions::kMaxLevels, true}, {ITBDSVGroupOptions::kMaxLevels + 1, false}, {100000, false}};
    for (const auto& c : cases) {
        const std::vector<uint8> bytes = NestedGroups(c.fDepth);
        auto* group = new TBGroupRow;
        group->AddRef();
        // Success returns the position after the last byte used, which is the end of the input
        // here; a refusal returns nil, so callers have to check before reading on.
        const uint8* end = group->FromCache(bytes.data(), bytes.data() + bytes.size(), nullptr);
        EXPECT_EQ(end, c.fRead ? bytes.data() + bytes.size() : nullptr) << c.fDepth;
        group->Release();
    }
}

TEST_F(RowCacheTest, ProviderRowsShowTheirRecordsFormattedFields)
{
    RecordFixture records;
    auto record = Hold(records.Record("1", {{"Name", "Chair"}, {"Price", "12"}}));
    // Leftover formatted text in the record must not reach the row: field 1 has to read "12", from
    // its content, and not "stale".
    record->GetFieldByIndex(1)->SetFormattedContent("stale");
    ProviderRow row(record.get());
    EXPECT_EQ(row.GetProduct(), record.get());
    ASSERT_NE(row.GetField(1), nullptr);
    EXPECT_EQ(row.GetField(1)->GetFormattedContent().GetUTF8String(), "12");
    EXPECT_EQ(row.GetField(2), nullptr);
    EXPECT_EQ(row.GetField(-1), nullptr);
    EXPECT_EQ(ProviderRow(nullptr).GetField(0), nullptr);
    // No user-interface plug-in here: the normal background is white.
    const RealAGMColor normal = ProviderRow::GetNormalBackGroundColour();
    // Each component lies between 0 and 1, so a sum of 3 is possible for white alone.
    EXPECT_EQ((normal.red + normal.green + normal.blue).GetValue(), 3.0);
}

class RowWrapperTest : public ModelHostTest {
protected:
    RowWrapperTest() : ModelHostTest("rowwrapper") {}

    // A group DE of Country over the records a, b (deleted by the data source) and c.
    void SetUp() override
    {
        // The host has to be up before records are made. The group itself already exists, since
        // its member initializer runs when the fixture is constructed.
        ModelHostTest::SetUp();
        for (const char* key : {"a", "b", "c"}) {
            ITBRecord* record = fFixture.Record(key, {{"Country", "DE"}});
            // This list keeps the records reachable by index, a = 0, b = 1 and c = 2, for tests
            // that change their state later.
            fRecords.Append(record);
            fGroup->AddChild(new TBRecordRow(record));
            if (std::string(key) == "b") record->SetSynchroniseStatus(ITBRecord::kDeleted);
        }
    }

    void TearDown() override
    {
        // The rows go first, then the records they refer to, then the host. Leaving the list to
        // the fixture's destructor would release records after the host is gone.
        fGroup->Release();
        fRecords.EmptyList();
        ModelHostTest::TearDown();
    }

    TBTableRow* Child(int32 i) const { return fGroup->GetChild(i); }

    // What the rows add under a fresh root: groups in brackets with their field, records by
    // key, * when selected, @ and the row number, # and the position among the rows.
    std::string Added(const std::function<void(ITBProductGroupWrapper*, int32&)>& add)
    {
        TBRefCountedPtr<ITBProductGroupWrapper> root(Utils<ITBClassFactory>()->NewGroupWrapper(0), kTrue);
        int32 rowNumber = 0;
        add(root.get(), rowNumber);
        // The number after "next" is the counter as the call left it, which is the last row number
        // given out, not one beyond it. When nothing was added the text starts with a space, as in
        // " next 0".
        return Describe(root.get()) + " next " + std::to_string(rowNumber);
    }

    static std::string Describe(const ITBProductGroupWrapper* node)
    {
        std::string out;
        for (int32 i = 0; i < node->Length(); ++i) {
            const ITBProductGroupWrapper* child = node->GetByIndex(static_cast<uint32>(i));
            if (!out.empty()) out += " ";
            // As an example, "a*@1#0" is record a, selected, row number 1, first position under
            // its group.
            const std::string mark = (child->GetSelected() ? "*@" : "@") + std::to_string(child->GetDSVRowID()) + "#" +
                                     std::to_string(child->GetIndexInParent());
            if (child->GetType() == ITBProductGroupWrapper::kGroupWrapper)
                out += "(" + child->GetGroupName().GetUTF8String() + mark + " " + Describe(child) + ")";
            else
                out += child->GetName().GetUTF8String() + mark;
        }
        return out;
    }

    RecordFixture fFixture;
    TBRefCountedList<ITBRecord> fRecords;
    // The lambda takes the first reference as part of the creation, so the group is owned before
    // any test code can touch it. TearDown gives that reference back.
    TBGroupRow* fGroup = [] {
        auto* group = new TBGroupRow("DE", "Country", 0);
        group->AddRef();
        return group;
    }();
};

TEST_F(RowWrapperTest, WholeRowsSkipDeletedRecordsAndNumberEveryRow)
{
    // Selecting a and b shows that AddToWrapper takes rows whether selected or not: c is
    // unselected but present, and b is missing because it is deleted. b still uses row number 2
    // and position 1, so c reads @3#2.
    Child(0)->SetSelected(1);
    Child(1)->SetSelected(1);
    EXPECT_EQ(
        Added([&](ITBProductGroupWrapper* root, int32& row) { fGroup->AddToWrapper(nullptr, nullptr, root, 0, row); }),
        "(Country@0#0 a*@1#0 c@3#2) next 3");
}

TEST_F(RowWrapperTest, SelectionsLookIntoOpenGroupsOnly)
{
    Child(0)->SetSelected(1);
    Child(1)->SetSelected(1);
    struct Case {
        const char* fName;
        bool fGroupSelected;
        bool fExpanded;
        int32 fFlags;
        int16 fForce;
        const char* fExpected;
    };
    // Selected rows win over a selected group: in the last case the group is neither marked nor
    // taken whole, and c stays out. Rows passed over still advance the counter, so it ends at 3,
    // whereas a closed group that is not forced leaves it at 0.
    const Case cases[] = {
        {"closed group, rows hidden", false, false, 0, 0, " next 0"},
        {"closed group, forced open", false, false, 0, 1, "(Country@0#0 a*@1#0) next 3"},
        {"open group", false, true, 0, 0, "(Country@0#0 a*@1#0) next 3"},
        {"selected group over selected rows", true, true, 0, 0, "(Country@0#0 a*@1#0) next 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fName);
        // All cases share one group, so both states are set anew each time and no case depends on
        // the one before.
        fGroup->SetSelected(c.fGroupSelected ? 1 : 0);
        fGroup->SetExpanded(c.fExpanded ? TBTwistableTableRow::kExpanded : TBTwistableTableRow::kCollapsed);
        EXPECT_EQ(Added([&](ITBProductGroupWrapper* root, int32& row) {
                      fGroup->AddToWrapperIfSelected(nullptr, nullptr, root, c.fFlags, 0, row, c.fForce);
                  }),
                  c.fExpected);
    }
}

TEST_F(RowWrapperTest, ASelectedGroupCountsWholeOnlyWhenAskedForItsRows)
{
    fGroup->SetSelected(1);
    fGroup->SetExpanded(TBTwistableTableRow::kExpanded);
    auto added = [&](int32 flags) {
        return Added([&](ITBProductGroupWrapper* root, int32& row) {
            fGroup->AddToWrapperIfSelected(nullptr, nullptr, root, flags, 0, row, 0);
        });
    };
    // Alone, the group wrapper holds nothing and is dropped; the rows still count.
    EXPECT_EQ(added(0), " next 3");
    // With flag 1 the selected group brings in its rows although none is selected itself, which is
    // why the star is on Country alone. The deleted b is left out here too.
    EXPECT_EQ(added(1), "(Country*@0#0 a@1#0 c@3#2) next 3");
}

// Two levels: DE over the records a, b, c and the group Berlin with d and e.
TEST_F(RowWrapperTest, ChildInfoCountsEveryRecordBelowByPlacementDifferenceAndStatus)
{
    auto* berlin = new TBGroupRow("Berlin", "City", 0);
    fGroup->AddChild(berlin);
    for (const char* key : {"d", "e"}) {
        ITBRecord* record = fFixture.Record(key, {{"Country", "DE"}});
        fRecords.Append(record);
        berlin->AddChild(new TBRecordRow(record));
    }
    // Indexes follow the order of creation: 0 to 2 are a, b and c from SetUp, 3 and 4 are d and e
    // under Berlin.
    auto record = [&](int32 i) { return fRecords.GetAt(static_cast<uint32>(i)); };
    auto place = [&](int32 i) { record(i)->GetFieldByIndex(0)->SetPlacedCount(1); };
    record(0)->SetSynchroniseStatus(ITBRecord::kUpdated);
    record(3)->SetSynchroniseStatus(ITBRecord::kInserted);
    record(4)->SetSynchroniseStatus(ITBRecord::kInserted);

    struct Counts {
        int32 records = 0, deleted = 0, updated = 0, inserted = 0, placed = 0, differing = 0;
    };
    auto count = [](const TBGroupRow* group) {
        Counts c;
        // The status counters are passed as deleted, updated, inserted, while ChildInfo below
        // takes inserted, updated, deleted. All are int32 references, so a mix-up would compile.
        TBGroupRow::RecursiveCounter(group, c.records, c.deleted, c.updated, c.inserted, c.placed, c.differing);
        return c;
    };
    auto info = [](const TBGroupRow* group, int32 placedBefore) {
        auto placed = static_cast<TBGroupRow::eChildPlacedStatus>(placedBefore);
        // The outputs start with values that make an unwritten one visible. In the resulting text
        // the second number is 0 when some record differs and 1 when none does.
        TBGroupRow::eChildErrorStatus error = TBGroupRow::kSomeChildrenDiffer;
        int32 inserted = -1, updated = -1, deleted = -1;
        group->ChildInfo(placed, error, inserted, updated, deleted);
        return std::to_string(placed) + " " + std::to_string(error) + " " + std::to_string(inserted) + "/" +
               std::to_string(updated) + "/" + std::to_string(deleted);
    };

    // Nothing placed: the placed status stays as the caller had it, nothing differs.
    EXPECT_EQ(info(fGroup, 7), "7 1 2/1/1");
    // This overload counts records alone: three directly under DE and two under Berlin. The groups
    // themselves are not counted.
    int32 records = 0;
    TBGroupRow::RecursiveCounter(fGroup, records);
    EXPECT_EQ(records, 5);

    // d placed, e with content differing from the document; b placed while deleted differs too.
    place(3);
    record(4)->GetFieldByIndex(0)->SetDocState(ITBField::kDocStateContentDiffers);
    Counts inner = count(berlin);
    // Berlin holds d and e: d is the placed one, e the differing one, and both are inserted. Being
    // placed in part gives the status 0.
    EXPECT_EQ(std::make_tuple(inner.records, inner.placed, inner.differing, inner.inserted),
              std::make_tuple(2, 1, 1, 2));
    EXPECT_EQ(info(berlin, 7), "0 0 2/0/0");
    place(1);
    Counts all = count(fGroup);
    // b now joins both sums: placed are b and d, differing are b and e. A record that is deleted
    // but not placed did not count as differing before.
    EXPECT_EQ(std::make_tuple(all.records, all.placed, all.differing, all.deleted, all.updated),
              std::make_tuple(5, 2, 2, 1, 1));
    EXPECT_EQ(info(fGroup, 7), "0 0 2/1/1");

    // Every record placed and none differing.
    record(4)->GetFieldByIndex(0)->SetDocState(ITBField::kDocStatePlaced);
    // Once b is updated instead of deleted it no longer differs, even though it is placed. The
    // updated count rises to 2 with a and b, and the deleted count drops to 0.
    record(1)->SetSynchroniseStatus(ITBRecord::kUpdated);
    for (int32 i : {0, 2, 4}) place(i);
    EXPECT_EQ(info(fGroup, 7), "1 1 2/2/0");

    // The one with a reference for the caller.
    ITBRecord* first = berlin->QueryFirstChildProduct();
    // The ASSERT ends the test on any other answer, so Release is not reached with a nil pointer.
    ASSERT_EQ(first, record(3));
    first->Release();
}

}  // namespace
