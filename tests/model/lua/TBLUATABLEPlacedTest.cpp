// A script table placed as a host table: its header rows, spans and cell styles are the host
// table's.

#include "TBLUACommandProcessor.h"
#include "TBLUAData.h"
#include "TableDocumentTest.h"
#include "tables/ITableSpans.h"
#include "tables/TableStyleUtils.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace {

// Inserts a table built by a script into the fixture's story and reads it back through the host's
// table model, spans and style utilities.
class LuaTablePlacedTest : public TableDocumentTest {
protected:
    LuaTablePlacedTest() : TableDocumentTest("luatableplaced") {}
};

TEST_F(LuaTablePlacedTest, HeaderRowsSpansAndCellStylesReachThePlacedTable)
{
    // The script knows the style by name and the host table by UID, so the style is made first and
    // its UID kept for the comparison.
    const UID style = TableStyleUtils::CreateCellStyle(fDocument.GetDataBase(), PMString("Price"), {});
    ASSERT_TRUE(style.IsValid());
    TBLUACommandProcessor processor(TBLUACommandProcessor::kAllCommands);
    lua_State* state = processor.New_lua_State(kFalse);
    ASSERT_TRUE(state);
    ASSERT_EQ(luaL_dostring(state,
                            "local t = TABLE.new({{'Size','Price'},{'S','10'},{'all sizes'}}) "
                            "t:setheaderrowcount(1) t:cell(3, 1):setcolspan(2) t:cell(2, 2):setstyle('Price') "
                            "return t"),
              LUA_OK)
        << lua_tostring(state, -1);
    // This is a bare pointer to a table held by the value on the Lua stack, so the state is closed
    // last.
    ITBHTMLTable* html = TBLUACommandProcessor::l_CheckTABLE(state, -1)->GetTable();
    InterfacePtr<ITextModel> story(fStoryRef, IID_ITEXTMODEL);
    ASSERT_TRUE(html->Insert(story.get(), 0, nullptr, nullptr, nullptr));
    UIDList tables(fStoryRef.GetDataBase());
    TBTextUtils::GetStoryTables(story.get(), tables);
    ASSERT_EQ(tables.Length(), 1);
    InterfacePtr<ITableModel> table(tables.GetRef(0), IID_ITABLEMODEL);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetHeaderRows().count, 1);
    // Three script rows less one header row leave two body rows.
    EXPECT_EQ(table->GetBodyRows().count, 2);
    InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
    // Scripts count from 1 and GridAddress from 0: cell(3, 1) is checked at (2, 0), and cell(2, 2)
    // at (1, 1). The neighbours are checked too, so a span or style applied too widely would show.
    EXPECT_EQ(spans->GetCellArea(GridAddress(2, 0)).GetColCount(), 2);
    EXPECT_EQ(spans->GetCellArea(GridAddress(1, 0)).GetColCount(), 1);
    EXPECT_EQ(TableStyleUtils::GetCellStyle(table.get(), GridAddress(1, 1)), style);
    EXPECT_NE(TableStyleUtils::GetCellStyle(table.get(), GridAddress(1, 0)), style);
    EXPECT_EQ(TableCellTexts::Get(table.get(), GridAddress(1, 1)), "10");
    TBLUACommandProcessor::luaClose(state);
}

}  // namespace
