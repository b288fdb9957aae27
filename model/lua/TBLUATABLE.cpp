// The TABLE object: a script's handle on one HTML table of the system, built from Lua
// tables, markup, SQL or workbooks, and sorted, reshaped and read cell by cell.
//
// Every check is made before the table changes, so a script that catches an error finds the
// table as it was. Methods run Guarded: nothing here raises a Lua error while C++ objects
// live on the stack.

#include "ITBCellFormattingOptions.h"
#include "ITBClassFactory.h"
#include "ITBDataProvider.h"
#include "ITBField.h"
#include "ITBHTMLTable.h"
#include "ITBLogFile.h"
#include "ITBProductGroupWrapper.h"
#include "ITBRegExUtils.h"
#include "ITBRelationalModule.h"
#include "ITBTablePopulationData.h"
#include "ITBTabularData.h"
#include "ITBUtils.h"
#include "TBDataProviderHelper.h"
#include "TBEmbeddedCommandParser.h"
#include "TBError.h"
#include "TBID.h"
#include "TBLUAScriptPaths.h"
#include "TBLUACELL.h"
#include "TBLUACONTENT.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAData.h"
#include "TBLUAGuarded.h"
#include "TBLUAObjectBytes.h"
#include "TBLUAText.h"
#include "TBLUATextProcessor.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/IXMLOutStream.h"
#include "base/MemoryStream.h"
#include "base/StreamUtil.h"
#include "base/WideString.h"
#include "base/XMLStreamUtils.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "text/ILanguage.h"
#include "text/ILanguageList.h"
#include "user/CAlert.h"

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace scripttable {

// The metatable name that luaL_testudata compares with. TableDataAt, Collect, Append and JoinTable
// recognise a TABLE by it, so it has to equal the name the metatable is registered under; with
// another spelling they would take no value for a table.
constexpr const char* kTableType = "Tabrova TABLE";
using Cell = ITBHTMLTable::Cell;

// Builds short messages in a fixed buffer. vsnprintf ends the text within the buffer, so anything
// past 1023 bytes is cut off, not overrun. The callers here pass numbers and fixed words through
// it and join script texts with + instead, which keeps long names whole.
std::string Format(const char* format, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

// Marks the text as not translatable, so that the host shows and compares a script's words as they
// are and does not look them up as keys of its string tables.
PMString Text(const std::string& utf8)
{
    PMString text;
    text.SetUTF8String(utf8);
    text.SetTranslatable(kFalse);
    return text;
}

std::string TypeName(lua_State* state, int index)
{
    return luaL_typename(state, index);
}

// Lua's own integer check, raised as a failure.
lua_Integer CheckInteger(lua_State* state, int index)
{
    // lua_tointegerx takes 3, 3.0 and the text "3" alike. 3.5 is a number but fails here and gets
    // the first message; "abc" or nil gets the second. FailArgument has to leave the function by
    // itself, since no value is returned after it.
    int isInteger = 0;
    const lua_Integer value = lua_tointegerx(state, index, &isInteger);
    if (isInteger) return value;
    if (lua_isnumber(state, index)) FailArgument(index, "number has no integer representation");
    FailArgument(index, "number expected, got " + TypeName(state, index));
}

// Any number, truncated toward zero.
lua_Integer CheckNumber(lua_State* state, int index)
{
    // Truncates where CheckInteger refuses: 2.9 gives 2 and -2.9 gives -2. Numeric texts are
    // accepted as well.
    int isNumber = 0;
    const lua_Number value = lua_tonumberx(state, index, &isNumber);
    if (!isNumber) FailArgument(index, "number expected, got " + TypeName(state, index));
    // NaN and infinities are turned away first because casting them to an integer is undefined.
    // The bound of 2e9 lies below the int32 maximum of 2147483647, so the result can later be
    // narrowed to int32 without changing its value.
    if (!std::isfinite(value) || std::fabs(value) > 2e9) FailArgument(index, "number out of range");
    return static_cast<lua_Integer>(std::trunc(value));
}

// An absent argument and an explicit nil both give the fallback, which is returned unchecked;
// callers put it through the same range check as a given value where that matters.
lua_Integer OptInteger(lua_State* state, int index, lua_Integer fallback)
{
    return lua_isnoneornil(state, index) ? fallback : CheckInteger(state, index);
}

lua_Integer OptNumber(lua_State* state, int index, lua_Integer fallback)
{
    return lua_isnoneornil(state, index) ? fallback : CheckNumber(state, index);
}

// A string or a number as text; the argument error "invalid string" otherwise.
PMString CheckString(lua_State* state, int index)
{
    // lua_tolstring would also answer null for nil, booleans and tables, so these are refused
    // before any conversion. A number such as 12 passes and becomes its Lua text.
    if (lua_type(state, index) != LUA_TSTRING && lua_type(state, index) != LUA_TNUMBER)
        FailArgument(index, "invalid string");
    // lua_tolstring changes a number into a string in place on the stack. Converting a pushed copy
    // leaves the argument a number, so a later lua_type on the same index still answers as before.
    lua_pushvalue(state, index);
    size_t length = 0;
    const char* bytes = lua_tolstring(state, -1, &length);
    // Copied while the Lua string is still on the stack, because the pointer may dangle once the
    // value is popped. Taking the length along keeps zero bytes inside the text.
    const std::string copy(bytes, length);
    lua_pop(state, 1);
    return Text(copy);
}

// Turns a stack value into the data behind a TABLE in three steps: the right userdata type, a slot
// that Collect has not emptied, and data that still has a table. The pointer is borrowed from the
// userdata, so a caller must not delete it or keep it past the call.
TBLUAData* TableDataAt(lua_State* state, int index)
{
    // luaL_testudata answers null on a mismatch where luaL_checkudata would raise a Lua error and
    // jump over the destructors of live C++ objects. The failure goes through FailArgument
    // instead.
    auto** slot = static_cast<TBLUAData**>(luaL_testudata(state, index, kTableType));
    if (!slot) FailArgument(index, std::string(kTableType) + " expected, got " + TypeName(state, index));
    if (!*slot || !(*slot)->GetTable()) FailArgument(index, "invalid table");
    return *slot;
}

ITBHTMLTable* TableAt(lua_State* state, int index)
{
    return TableDataAt(state, index)->GetTable();
}

// Both ends are inclusive. `low` is 1 where a row must exist and 0 where the position before the
// first row also counts, as in InsertRow. With low 1 an empty table has no valid row: row 1 fails
// with the range shown as 1-0.
void CheckRow(lua_Integer row, lua_Integer low, int32 count)
{
    if (row < low || row > count)
        Fail(
            Format("row %lld out of range (%lld-%d)", static_cast<long long>(row), static_cast<long long>(low), count));
}

// The twin of CheckRow for columns. Callers run it before they narrow the value to int32 and
// subtract 1, so the 0-based index they pass on lies inside the table.
void CheckColumn(lua_Integer column, lua_Integer low, int32 count)
{
    if (column < low || column > count)
        Fail(Format("column %lld out of range (%lld-%d)", static_cast<long long>(column), static_cast<long long>(low),
                    count));
}

// A new empty table of the class factory, one reference held by the caller's pointer.
ITBHTMLTable* NewTable()
{
    // Fails when either the factory or the table is not to be had, so callers can use the result
    // without a null test. They put it into a TBRefCountedPtr at once, which lets go of the table
    // if a later step fails.
    Utils<ITBClassFactory> factory;
    ITBHTMLTable* table = factory ? factory->NewHTMLTable() : nullptr;
    if (!table) Fail("failed to create new table");
    return table;
}

// Pushes a TABLE over `table` with the context of `context` (may be nil).
void PushTable(lua_State* state, ITBHTMLTable* table, const TBLUAData* context)
{
    if (!TBLUACommandProcessor::Push_TBHTMLTable(state, table, context)) Fail("failed to create new table");
}

// The cell when the table holds one, else an empty one; the table does not grow.
Cell CellCopy(const ITBHTMLTable* table, int32 column, int32 row)
{
    // PeekCell may answer null for a short row, where GetCell would make the cell. Returning a
    // value and not a reference also matters to StackColumns, which writes into the table it is
    // reading from.
    const Cell* cell = table->PeekCell(column, row);
    return cell ? *cell : Cell();
}

// The first table of the markup; false when it holds none.
bool ParseMarkup(ITBHTMLTable* table, const PMString& markup)
{
    // The search runs on a lower-case copy so that <TABLE> is found too. Just A to Z are changed,
    // one unit for one unit, so a position in the copy is the same position in the original
    // markup.
    std::u16string lower = markup.Units();
    for (char16_t& unit : lower)
        if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
    size_t at = lower.find(u"<table");
    while (at != std::u16string::npos) {
        // 6 is the length of "<table". The unit after it must end the tag name, so a longer name
        // is passed over: in "<tables><table>" the hit at 0 is followed by "s", the search goes on
        // from 6 and stops at 8.
        const size_t after = at + 6;
        if (after >= lower.size() || lower[after] == u'>' || lower[after] == u' ' || lower[after] == u'\t' ||
            lower[after] == u'\n' || lower[after] == u'\r' || lower[after] == u'/')
            break;
        at = lower.find(u"<table", after);
    }
    if (at == std::u16string::npos) return false;
    // The original markup is handed over from the tag onward, with its letter case kept and
    // whatever stood before the table dropped.
    return table->PopTable(PMString(std::u16string_view(markup.Units()).substr(at)), kTrue) != 0;
}

// ---- Construction

// Fills `table` from the Lua table at `index`: rows from nested tables, cells from texts and
// numbers, until a value that fits neither.
void FillFromLua(lua_State* state, int index, ITBHTMLTable* table)
{
    // Two shapes are read in one pass. {{"a","b"},{"c"}} gives two rows, while {"a","b"} gives one
    // row of two cells because `column` advances and `row` does not. Once a plain cell has been
    // placed, column is no longer 0 and a nested table ends the filling.
    int32 row = 0;
    int32 column = 0;
    lua_pushnil(state);
    while (lua_next(state, index) != 0) {
        const int type = lua_type(state, -1);
        if (type == LUA_TTABLE && column == 0) {
            // The absolute index of the nested table. lua_next and the copies below push values,
            // so an index counted from the top would soon point at something else.
            const int inner = lua_gettop(state);
            int32 cell = 0;
            lua_pushnil(state);
            while (lua_next(state, inner) != 0) {
                const int valueType = lua_type(state, -1);
                if (valueType != LUA_TSTRING && valueType != LUA_TNUMBER) {
                    // Leaving the loop early means that lua_next will not remove the key itself,
                    // so key and value are both popped. This ends just the current row: its
                    // earlier cells stay, and the outer loop goes on with the next row.
                    lua_pop(state, 2);
                    break;
                }
                lua_pushvalue(state, -1);
                size_t length = 0;
                const char* bytes = lua_tolstring(state, -1, &length);
                table->GetCell(cell++, row).fText = Text(std::string(bytes, length));
                // Removes the converted copy and the value and leaves the key on top, which is
                // what the next lua_next call needs to find its place.
                lua_pop(state, 2);
            }
            ++row;
        } else if (type == LUA_TSTRING || type == LUA_TNUMBER) {
            lua_pushvalue(state, -1);
            size_t length = 0;
            const char* bytes = lua_tolstring(state, -1, &length);
            table->GetCell(column++, row).fText = Text(std::string(bytes, length));
            // Drops the converted copy alone; the value is popped at the end of the loop body,
            // shared with the nested-table branch.
            lua_pop(state, 1);
        } else {
            // A value that fits neither shape ends the filling without an error. Key and value are
            // popped to balance the stack, and the cells placed so far stay in the table.
            lua_pop(state, 2);
            return;
        }
        lua_pop(state, 1);
    }
}

int New(lua_State* state)
{
    const int count = lua_gettop(state);
    // Called as TABLE:new(x), Lua passes TABLE itself as the first argument and x as the second.
    // The count of two is how that slip is noticed, and the message says so.
    if (count >= 2) FailArgument(2, "too many arguments, using :new instead of .new?");
    TBRefCountedPtr<ITBHTMLTable> table(NewTable(), kTrue);
    if (count == 1) {
        switch (lua_type(state, 1)) {
            case LUA_TTABLE:
                FillFromLua(state, 1, table.get());
                break;
            case LUA_TSTRING:
            case LUA_TNUMBER:
                if (!ParseMarkup(table.get(), CheckString(state, 1))) Fail("failed to extract table");
                break;
            default: {
                // Whatever is neither table, text nor number comes here, an explicit nil included.
                // TableAt refuses the values that are no TABLE, so TABLE.new(nil) is an error
                // while TABLE.new() gives an empty table.
                const ITBHTMLTable* other = TableAt(state, 1);
                const int32 rows = other->GetRowCount();
                const int32 columns = other->GetColCount();
                // Copies cell by cell, so texts and cell flags come along, while settings of the
                // table as a whole, such as its style, sort type and column options, are not
                // carried over here.
                for (int32 r = 0; r < rows; ++r)
                    for (int32 c = 0; c < columns; ++c) table->GetCell(c, r) = CellCopy(other, c, r);
            }
        }
    }
    PushTable(state, table.get(), nullptr);
    return 1;
}

PMString DecodedBytes(MemoryStream* bytes)
{
    // A query may write nothing at all, which gives an empty text and not a failure; NewSQL then
    // finds no table in it and goes on with an empty one. The converted string comes back as a raw
    // pointer, so unique_ptr frees it on each way out.
    const std::vector<uint8>& output = bytes->GetBytes();
    if (output.empty()) return PMString();
    std::unique_ptr<PMString> decoded(TBStringUtils::ConvertUTF8ToPMString(output.data(), output.size()));
    if (!decoded) Fail("newsql failed");
    decoded->SetTranslatable(kFalse);
    return *decoded;
}

// Takes a detour through HTML: the module writes the result as markup into a memory stream, the
// bytes are decoded, and ParseMarkup reads the table from them just as New does for a script's own
// markup.
int NewSQL(lua_State* state)
{
    const PMString statement = CheckString(state, 1);
    InterfacePtr<ITBRelationalModule> module(
        static_cast<ITBRelationalModule*>(CreateObject(kTBRelationalModuleBoss, IID_ITBRELATIONALMODULE)));
    if (!module) Fail("relational module not available");
    InterfacePtr<MemoryStream> bytes(StreamUtil::CreateMemoryStreamWrite());
    InterfacePtr<IXMLOutStream> stream(bytes ? XMLStreamUtils::CreateXMLOutStream(bytes.get()) : nullptr);
    if (!stream) Fail("newsql failed");
    PMString error;
    const int32 code = module->ExecuteSQL(PMString(), statement, error, stream.get(), ITBRelationalModule::kHTML);
    // Closed before DecodedBytes reads the memory stream, so that the reading starts when the
    // writing is over. The error code is looked at afterwards, which leaves the stream closed on
    // the failing way too.
    stream->Close();
    if (code != 0) Fail("error executing query:" + error.GetUTF8String());
    TBRefCountedPtr<ITBHTMLTable> table(NewTable(), kTrue);
    // A result without a table is an empty table, not an error.
    if (!ParseMarkup(table.get(), DecodedBytes(bytes.get()))) table->Clear();
    PushTable(state, table.get(), nullptr);
    return 1;
}

int NewExcel(lua_State* state)
{
    const PMString path = CheckString(state, 1);
    // The host's form of a path, as exportexcel and showsaveasdialog have it, or a POSIX one;
    // a relative one from the script's own folder.
    const IDFile file = TBLUAScriptPaths::FileOf(path);
    // The overload with an error_code does not throw. If the file system cannot answer, the result
    // is false and the script gets the same "file not found" as for a missing file.
    std::error_code failure;
    if (!std::filesystem::exists(file.GetPath(), failure)) Fail("file not found: " + file.GetPathString());
    ClassID providerClass;
    if (!TBDataProviderHelper::GetDataProviderClassID(PMString("Excel", PMString::kDontTranslateDuringCall),
                                                      providerClass))
        Fail("excel data provider not available");
    InterfacePtr<ITBDataProvider> provider(
        static_cast<ITBDataProvider*>(CreateObject(providerClass, IID_ITBDATAPROVIDER)));
    if (!provider) Fail(Format("exception at %s, LINE %d", "TBLUACommandProcessor", __LINE__));
    provider->SetSpecifier(PMString(file.GetPathString(), PMString::kDontTranslateDuringCall));
    PMString error;
    TBRefCountedPtr<ITBTabularData> data(provider->QueryTabularData(error), kFalse);
    // Null data is the sign of failure. The provider's own text is preferred when it gave one,
    // since it can tell the script what is wrong with the workbook; otherwise a general message
    // stands in.
    if (!data) {
        if (!error.IsEmpty()) Fail(error.GetUTF8String());
        Fail(Format("exception at %s, LINE %d", "TBLUACommandProcessor", __LINE__));
    }
    TBRefCountedPtr<ITBHTMLTable> table(data->QueryHTMLTable(), kFalse);
    if (!table) Fail(Format("exception at %s, LINE %d", "TBLUACommandProcessor", __LINE__));
    PushTable(state, table.get(), nullptr);
    return 1;
}

// Turns a list of key, name and value rows into a grid. (A,color,red), (A,size,L), (B,color,blue)
// with columns 1, 2, 3 gives the first row "", color, size, then A, red, L, then B, blue. If a key
// and name pair repeats, the last value stays.
int NewAttributeTable(lua_State* state)
{
    TBLUAData* data = TableDataAt(state, 1);
    ITBHTMLTable* source = data->GetTable();
    const int32 columns = source->GetColCount();
    const lua_Integer key = CheckNumber(state, 2);
    const lua_Integer name = CheckNumber(state, 3);
    const lua_Integer value = CheckNumber(state, 4);
    for (const lua_Integer column : {key, name, value}) CheckColumn(column, 1, columns);
    TBRefCountedPtr<ITBHTMLTable> table(NewTable(), kTrue);
    std::vector<PMString> keys;
    std::vector<PMString> names;
    // Answers a text's position in order of first appearance, adding it when new. The grid's rows
    // and columns therefore keep the order of the source. The search is linear, so the work grows
    // with rows times distinct texts.
    const auto numberOf = [](std::vector<PMString>& seen, const PMString& text, bool& added) {
        const auto found = std::find(seen.begin(), seen.end(), text);
        added = found == seen.end();
        if (!added) return static_cast<int32>(found - seen.begin());
        seen.push_back(text);
        return static_cast<int32>(seen.size() - 1);
    };
    const int32 rows = source->GetRowCount();
    for (int32 r = 0; r < rows; ++r) {
        const PMString keyText = CellCopy(source, static_cast<int32>(key - 1), r).fText;
        const PMString nameText = CellCopy(source, static_cast<int32>(name - 1), r).fText;
        const PMString valueText = CellCopy(source, static_cast<int32>(value - 1), r).fText;
        bool added = false;
        const int32 k = numberOf(keys, keyText, added);
        // The added 1 keeps row 0 for the names and column 0 for the keys. A heading is written
        // just once, when its text is first met, and the corner cell at 0,0 stays empty.
        if (added) table->GetCell(0, k + 1).fText = keyText;
        const int32 n = numberOf(names, nameText, added);
        if (added) table->GetCell(n + 1, 0).fText = nameText;
        table->GetCell(n + 1, k + 1).fText = valueText;
    }
    // Passes the source's data as context, so the new TABLE stays tied to the same surroundings.
    // New, NewSQL and NewExcel have no source TABLE to take it from and pass null.
    PushTable(state, table.get(), data);
    return 1;
}

int CellAt(lua_State* state)
{
    TBLUAData* data = TableDataAt(state, 1);
    const lua_Integer row = CheckInteger(state, 2);
    const lua_Integer column = CheckInteger(state, 3);
    // Checks the lower end and the int32 range but not the size of the table, so a CELL can be
    // made for a position past the last row or column. Scripts count from 1, the CELL gets 0-based
    // positions: cell(2,3) becomes row 1, column 2.
    if (row < 1) FailArgument(2, "row out of range");
    if (column < 1) FailArgument(3, "column out of range");
    if (row > INT32_MAX || column > INT32_MAX) Fail("row or column out of range");
    const PMString field = data->GetField() ? data->GetField()->GetName() : PMString();
    scriptcell::PushCell(
        state, new TBLUACELL(field, data->GetTable(), static_cast<int32>(row - 1), static_cast<int32>(column - 1)));
    return 1;
}

int RowCount(lua_State* state)
{
    lua_pushinteger(state, TableAt(state, 1)->GetRowCount());
    return 1;
}

int ColCount(lua_State* state)
{
    lua_pushinteger(state, TableAt(state, 1)->GetColCount());
    return 1;
}

// Gives a Lua table of rows, each a table of texts, indexed from 1 as Lua expects: result[2][3] is
// row 2, column 3. GetCell makes the cells a short row lacks, so each row comes out with the full
// number of columns.
int ToTable(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const int32 rows = table->GetRowCount();
    const int32 columns = table->GetColCount();
    lua_createtable(state, rows, 0);
    for (int32 r = 0; r < rows; ++r) {
        lua_createtable(state, columns, 0);
        for (int32 c = 0; c < columns; ++c) {
            TBLUAText::Push(state, table->GetCell(c, r).fText);
            // lua_rawseti pops the text and stores it in the row table below it, which is at -2 at
            // that moment. The stack is thus back to the row table before the next cell.
            lua_rawseti(state, -2, c + 1);
        }
        lua_rawseti(state, -2, r + 1);
    }
    return 1;
}

// Writes each cell as its 1-based position and its text without line breaks: a row holding a and b
// reads "[1,1]a[1,2]b". An empty table gives an empty string.
int ToString(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const int32 rows = table->GetRowCount();
    const int32 columns = table->GetColCount();
    std::string text;
    for (int32 r = 0; r < rows; ++r)
        for (int32 c = 0; c < columns; ++c)
        {
            // Appended piece by piece: a chain of + trips GCC 12's false -Wrestrict here.
            text += '[';
            text += std::to_string(r + 1);
            text += ',';
            text += std::to_string(c + 1);
            text += ']';
            text += table->GetCell(c, r).fText.GetUTF8String();
        }
    // Pushed with its length, so a zero byte inside a cell's text does not cut the result short.
    lua_pushlstring(state, text.data(), text.size());
    return 1;
}

// Runs as the finaliser, though a script can also call it by name. It neither fails on a foreign
// value nor on an emptied slot, which is why it can be registered without Guarded.
int Collect(lua_State* state)
{
    auto** slot = static_cast<TBLUAData**>(luaL_testudata(state, 1, kTableType));
    if (slot && *slot) {
        // The slot is cleared after the delete, so a second run finds null and does nothing, and a
        // method called on the dead handle gets "invalid table" from TableDataAt.
        delete *slot;
        *slot = nullptr;
    }
    return 0;
}

// ---- Sorting

bool StartsWith(const PMString& text, const char16_t* prefix)
{
    return text.Units().rfind(prefix, 0) == 0;
}

// fColumn is 1-based as the script wrote it; left at 0, when no column was given, it fails the
// range check in SortRows. An empty fType means that the table's own sort type applies.
struct SortKey {
    lua_Integer fColumn = 0;
    PMString fType;
    bool fDescending = false;
};

bool IsDescendingWord(const PMString& direction)
{
    // These two words ask for descending order. Any other direction leaves the key ascending,
    // without an error.
    return direction == PMString("desc") || direction == PMString("descending");
}

// One field of a sort key's table (the pair on top of the stack): column, type or
// direction; whether it was one a key can have.
bool ReadSortKeyField(lua_State* state, SortKey& key)
{
    // key at -2, value at -1
    if (lua_type(state, -2) != LUA_TSTRING) return false;
    // The key was just seen to be a string, so lua_tostring does not convert it. Converting a
    // numeric key in place would confuse the lua_next loop that is walking this table.
    const std::string name = lua_tostring(state, -2);
    const int type = lua_type(state, -1);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) return false;
    if (name == "column") {
        // The column has to be a real number here, so column="2" is refused, while type and
        // direction accept a number as text.
        if (type != LUA_TNUMBER) FailArgument(2, "invalid column");
        key.fColumn = CheckNumber(state, lua_gettop(state));
    } else if (name == "type") {
        key.fType = CheckString(state, lua_gettop(state));
    } else if (name == "direction") {
        key.fDescending = IsDescendingWord(CheckString(state, lua_gettop(state)));
    }
    return true;
}

// Accepts a number, a text such as "2,3", or a table. A table may list keys, as in
// {{column=2},{column=1}}, or be one key itself, as in {column=2, direction="desc"}. Columns are
// not range-checked here; SortRows does that against its table.
std::vector<SortKey> ReadSortKeys(lua_State* state, int index)
{
    std::vector<SortKey> keys;
    const int type = lua_type(state, index);
    if (type == LUA_TNUMBER) {
        keys.push_back({CheckNumber(state, index), PMString(), false});
        return keys;
    }
    if (type == LUA_TSTRING) {
        const PMString list = CheckString(state, index);
        const std::u16string& units = list.Units();
        size_t start = 0;
        while (true) {
            // Traced on "2,3": the comma at 1 gives the part "2" and start 2; then no comma is
            // found, the part runs to the end as "3" and the loop ends. A list without a comma is
            // a single part.
            const size_t comma = units.find(u',', start);
            const PMString part(std::u16string_view(units).substr(start, comma - start));
            keys.push_back({part.GetAsNumber(), PMString(), false});
            if (comma == std::u16string::npos) break;
            start = comma + 1;
        }
        return keys;
    }
    if (type != LUA_TTABLE) FailArgument(index, "invalid sort columns");
    std::vector<std::pair<lua_Integer, SortKey>> ordered;
    lua_Integer running = 0;
    SortKey direct;
    bool hasDirect = false;
    lua_pushnil(state);
    while (lua_next(state, index) != 0) {
        if (lua_type(state, -1) == LUA_TTABLE) {
            // lua_next promises no order, so a numeric index is kept as the key's rank and sorted
            // on later. {[3]=A,[1]=B} ends up as B, A. A nested key under a text name ranks right
            // after the one visited before it.
            lua_Integer order = running;
            if (lua_type(state, -2) == LUA_TNUMBER)
                order = static_cast<lua_Integer>(std::trunc(lua_tonumber(state, -2)));
            SortKey nested;
            const int inner = lua_gettop(state);
            lua_pushnil(state);
            while (lua_next(state, inner) != 0) {
                if (lua_type(state, -2) == LUA_TSTRING) ReadSortKeyField(state, nested);
                lua_pop(state, 1);
            }
            ordered.emplace_back(order, nested);
            running = order + 1;
        } else if (lua_type(state, -2) == LUA_TSTRING) {
            if (ReadSortKeyField(state, direct)) hasDirect = true;
        } else if (lua_type(state, -1) == LUA_TSTRING || lua_type(state, -1) == LUA_TNUMBER) {
            // A bare number or text in the list, as in {1, 2}, is refused and not guessed at. Key
            // and value are popped first so that the stack is balanced when the failure leaves.
            lua_pop(state, 2);
            Fail("invalid sort keys: each key is a table with column, type and direction");
        }
        lua_pop(state, 1);
    }
    // A key written directly into the table ranks after the last nested key visited. In
    // {{column=1}, column=2} the nested one has rank 1, running is 2, and column 2 becomes the
    // second sort key.
    if (hasDirect) ordered.emplace_back(running, direct);
    // Stable, because ranks can tie: 1 and 1.5 both truncate to 1, and such keys keep the order in
    // which they were visited.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& entry : ordered) keys.push_back(entry.second);
    return keys;
}

// Sorts the rows from `first` up to but not including `end`, both 1-based. With 5 rows and a start
// of 2 to spare a header, end defaults to 6 and the table is asked for 1 to 5, which are the
// 0-based rows 1 through 4.
int SortRows(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    std::vector<SortKey> keys = ReadSortKeys(state, 2);
    const int32 rows = table->GetRowCount();
    const int32 columns = table->GetColCount();
    const lua_Integer first = OptNumber(state, 3, 1);
    CheckRow(first, 1, rows);
    const lua_Integer end = OptNumber(state, 4, rows + 1);
    if (end > rows + 1)
        Fail(Format("sortrows (end row %lld is out of range %d)", static_cast<long long>(end), rows + 1));
    if (end < first)
        Fail(Format("sortrows (end row %lld is less than start row %lld)", static_cast<long long>(end),
                    static_cast<long long>(first)));
    const PMString fallback = table->GetSortType().IsEmpty() ? PMString("alphanumeric") : table->GetSortType();
    K2Vector<int32> sortColumns;
    K2Vector<PMString> types;
    for (SortKey& key : keys) {
        CheckColumn(key.fColumn, 1, columns);
        PMString type = key.fType.IsEmpty() ? fallback : key.fType;
        // Descending order travels inside the type's text: "numeric" becomes "numeric-". The two
        // lists run side by side, so entry n of types belongs to entry n of sortColumns.
        if (key.fDescending) type.Append(PMString("-"));
        sortColumns.push_back(static_cast<int32>(key.fColumn - 1));
        types.push_back(type);
    }
    // An empty range is left until the keys have been checked, so a wrong column is reported even
    // when there is nothing to sort.
    if (end == first) return 0;
    table->SortRowsByColumns(static_cast<int32>(first - 1), static_cast<int32>(end - 1), sortColumns, types);
    return 0;
}

// Orders rows by where a column's text stands in a list given by the script. Unlike SortRows, the
// last row is part of the range; with 5 rows and a start of 2, the table gets 1 and 4.
int SortRowsByValue(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const int32 rows = table->GetRowCount();
    const lua_Integer column = CheckNumber(state, 2);
    CheckColumn(column, 1, table->GetColCount());
    if (lua_type(state, 3) != LUA_TTABLE) FailArgument(3, "invalid table");
    K2Vector<PMString> values;
    lua_pushnil(state);
    while (lua_next(state, 3) != 0) {
        const int type = lua_type(state, -1);
        // Tested here although CheckString tests it too: CheckString would name the stack position
        // of the value, while the script needs to hear that its third argument is at fault.
        if (type != LUA_TSTRING && type != LUA_TNUMBER) {
            lua_pop(state, 2);
            FailArgument(3, "invalid string");
        }
        values.push_back(CheckString(state, lua_gettop(state)));
        lua_pop(state, 1);
    }
    lua_Integer first = OptNumber(state, 4, 1);
    // A last row past the end is cut back to the row count, so a script may pass a large number to
    // mean the rest. The first row is not adjusted and must exist.
    lua_Integer last = std::min<lua_Integer>(OptNumber(state, 5, rows), rows);
    CheckRow(first, 1, rows);
    CheckRow(last, 1, rows);
    if (last < first)
        Fail(Format("end row %lld is less than start row %lld", static_cast<long long>(last),
                    static_cast<long long>(first)));
    // The sort reports a value absent from the list by throwing a TBError with code 1, whose text
    // is that value. Both cases are turned into a script failure here, at the one place that knows
    // the code's meaning.
    try {
        table->_SortRowsCustom(static_cast<int32>(first - 1), static_cast<int32>(last - 1),
                               static_cast<int32>(column - 1), &values);
    } catch (const TBError& error) {
        if (error.GetErrorCode() == 1) Fail("sortrowsbyvalue missing value " + error.GetErrorText().GetUTF8String());
        Fail("unknow exception");
    }
    return 0;
}

int SortCols(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const int32 rows = table->GetRowCount();
    const int32 columns = table->GetColCount();
    const lua_Integer row = CheckInteger(state, 2);
    CheckRow(row, 1, rows);
    const lua_Integer first = OptInteger(state, 3, 1);
    CheckColumn(first, 1, columns);
    // The end is exclusive, so the default is one past the last column. A given end must be an
    // existing column and is itself left out: on 5 columns, sortcols(1, 2, 5) sorts columns 2 to
    // 4, and leaving the end away takes in column 5.
    lua_Integer end = columns + 1;
    if (!lua_isnoneornil(state, 4)) {
        end = CheckInteger(state, 4);
        CheckColumn(end, 1, columns);
    }
    if (end < first)
        Fail(Format("end row %lld is less than start row %lld", static_cast<long long>(end),
                    static_cast<long long>(first)));
    table->SortColumnsByRow(static_cast<int32>(row - 1), static_cast<int32>(first - 1), static_cast<int32>(end - 1));
    return 0;
}

int SetSortType(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    // The text is kept as given beside the lower-case copy so that the error can quote what the
    // script wrote. "alpha" is a short form that is stored as "alphanumeric".
    const PMString given = CheckString(state, 2);
    PMString type = given;
    type.ToLower();
    if (type == PMString("alpha")) type = PMString("alphanumeric");
    if (type != PMString("alphanumeric") && type != PMString("numeric") && type != PMString("custom"))
        Fail("Invalid sort type '" + given.GetUTF8String() + "', must be one of 'alphanumeric', 'numeric'");
    table->SetSortType(type);
    // A missing third argument counts as false, so ascending order is switched off unless the
    // script passes a true value.
    table->SetSortAscending(lua_toboolean(state, 3) ? kTrue : kFalse);
    return 0;
}

int SetSortLanguage(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const PMString name = CheckString(state, 2);
    // An empty name takes the sort language away again, and is not looked up.
    if (name.IsEmpty()) {
        table->SetSortLanguage(nullptr);
        return 0;
    }
    InterfacePtr<ILanguageList> languages(LanguageUtils::QueryApplicationLanguageList());
    InterfacePtr<ILanguage> language(languages ? languages->QueryLanguageByName(name) : nullptr);
    if (!language) {
        // Collects the names the host knows, joined by commas, so that the error tells the script
        // what it could have written. The loop condition also covers a language list that could
        // not be had.
        std::string known;
        for (int32 i = 0; languages && i < languages->CountLanguages(); ++i) {
            InterfacePtr<ILanguage> each(languages->QueryNthLanguage(i));
            if (!each) continue;
            if (!known.empty()) known += ",";
            known += languages->GetNthLanguageName(i).GetUTF8String();
        }
        Fail("Invalid language specified '" + name.GetUTF8String() + "'. " + known + " expected");
    }
    table->SetSortLanguage(language.get());
    return 0;
}

int SetSortFunction(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const PMString name = CheckString(state, 2);
    if (!name.IsEmpty()) {
        const std::string global = name.GetUTF8String();
        // lua_getglobal pushes the value and answers its type; the pop follows in either case.
        // What the table stores is the name, not the function, so this proves no more than that a
        // global function of that name exists now. An empty name is stored without the check.
        const bool isFunction = lua_getglobal(state, global.c_str()) == LUA_TFUNCTION;
        lua_pop(state, 1);
        if (!isFunction) Fail("function " + global + " does not exist");
    }
    table->SetSortFunction(name);
    return 0;
}

// The 0-based columns of the arguments from `from` on, each checked.
std::vector<int32> ColumnArguments(lua_State* state, int from, int32 columns)
{
    // Order and repeats of the arguments are kept, which CondenseToCols relies on. A nil among
    // them fails CheckInteger and is not skipped. No arguments give an empty list, which callers
    // turn into their own error.
    std::vector<int32> list;
    for (int i = from; i <= lua_gettop(state); ++i) {
        const lua_Integer column = CheckInteger(state, i);
        CheckColumn(column, 1, columns);
        list.push_back(static_cast<int32>(column - 1));
    }
    return list;
}

// Keeps the first row of each combination of the given columns within first to end, the end
// excluded. It collects the repeats before removing anything, so the row numbers stay valid while
// it reads.
void RemoveRepeatedRows(ITBHTMLTable* table, const std::vector<int32>& columns, int32 first, int32 end)
{
    std::set<PMString> seen;
    std::vector<int32> repeated;
    for (int32 r = first; r < end; ++r) {
        PMString key;
        for (const int32 column : columns) {
            key.Append(table->GetCell(column, r).fText);
            // The mark after each cell keeps different splits apart: "ab","c" and "a","bc" would
            // both read "abc" without it and one of the rows would be lost.
            key.Append(PMString(u"\u00A7\u00A7"));
        }
        if (!seen.insert(key).second) repeated.push_back(r);
    }
    // Removed from the bottom up, because taking out a row shifts those below it. For A, B, A, B
    // the list is 2, 3; row 3 goes first and 2 still names the second A.
    for (auto row = repeated.rbegin(); row != repeated.rend(); ++row) table->RemoveRow(*row);
}

int DistinctRows(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const std::vector<int32> columns = ColumnArguments(state, 2, table->GetColCount());
    if (columns.empty()) Fail("no columns specified");
    RemoveRepeatedRows(table, columns, 0, table->GetRowCount());
    return 0;
}

int DistinctBodyRows(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const std::vector<int32> columns = ColumnArguments(state, 2, table->GetColCount());
    if (columns.empty()) Fail("no columns specified");
    int32 header = 0;
    int32 body = 0;
    int32 footer = 0;
    table->GetHeaderBodyCount(header, body, footer);
    const int32 rows = table->GetRowCount();
    if (header >= rows) Fail("no body rows");
    // Header rows are neither removed nor counted as seen, so a body row equal to a header stays.
    // The max keeps the range from turning round when header and footer overlap: 6 rows, header 2,
    // footer 5 gives 2 to 2, nothing to do.
    RemoveRepeatedRows(table, columns, header, std::max(header, rows - footer));
    return 0;
}

int DistinctCols(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const int32 rowCount = table->GetRowCount();
    std::vector<int32> rows;
    for (int i = 2; i <= lua_gettop(state); ++i) {
        const lua_Integer row = CheckInteger(state, i);
        CheckRow(row, 1, rowCount);
        rows.push_back(static_cast<int32>(row - 1));
    }
    if (rows.empty()) Fail("TABLE:distinctcols (no arguments)");
    // Compares each column with those to its right in the given rows and drops the later twin. The
    // inner loop runs from the right so a removal does not shift columns still to be compared.
    // With a,b,a,b column 3 goes first, then the remaining second b, leaving a,b.
    for (int32 c = 0; c < table->GetColCount(); ++c)
        for (int32 d = table->GetColCount() - 1; d > c; --d) {
            const bool same = std::all_of(rows.begin(), rows.end(), [&](int32 r) {
                return table->GetCell(c, r).fText == table->GetCell(d, r).fText;
            });
            if (same) table->RemoveColumn(d);
        }
    return 0;
}

int DistinctContent(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const int32 rows = table->GetRowCount();
    const int32 columns = table->GetColCount();
    const lua_Integer firstRow = CheckInteger(state, 2);
    const lua_Integer firstColumn = CheckInteger(state, 3);
    lua_Integer lastRow = CheckInteger(state, 4);
    lua_Integer lastColumn = CheckInteger(state, 5);
    CheckRow(firstRow, 1, rows);
    CheckColumn(firstColumn, 1, columns);
    // The last row and column are cut back to the table, while the first ones had to exist. The
    // check that follows still refuses a last position below 1.
    lastRow = std::min<lua_Integer>(lastRow, rows);
    lastColumn = std::min<lua_Integer>(lastColumn, columns);
    CheckRow(lastRow, 1, rows);
    CheckColumn(lastColumn, 1, columns);
    if (lastRow < firstRow || lastColumn < firstColumn) Fail("invalid cell range");
    std::set<std::u16string> seen;
    for (lua_Integer r = firstRow - 1; r < lastRow; ++r)
        for (lua_Integer c = firstColumn - 1; c < lastColumn; ++c) {
            // A reference into the table, so clearing it empties the cell itself. Cells are
            // visited row by row, the first holder of a text keeps it, and later ones are blanked
            // while the cell stays. Empty cells are passed over and never enter the set.
            PMString& text = table->GetCell(static_cast<int32>(c), static_cast<int32>(r)).fText;
            if (text.IsEmpty()) continue;
            if (!seen.insert(text.Units()).second) text.Clear();
        }
    return 0;
}

// ---- Rows and columns

void CopyRow(ITBHTMLTable* table, int32 from, int32 to)
{
    // Takes a full copy of the source cells before the target is touched and then moves it in, so
    // the source row is left whole and the target takes over its width.
    K2Vector<Cell> cells = table->GetRow(from)->GetCells();
    table->GetRow(to)->SetCells(std::move(cells));
}

int InsertRow(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const lua_Integer row = CheckInteger(state, 2);
    const lua_Integer count = OptInteger(state, 3, 1);
    if (count < 0) FailArgument(3, "invalid row count");
    // New rows go after the given row, so 0 is allowed and means the top: it reaches InsertRows as
    // -1. A count of 0 is accepted and inserts nothing.
    CheckRow(row, 0, table->GetRowCount());
    // Checked before the rows are made: a count past the cap would take the host's memory.
    TBLUAObjectBytes::Reserve(state, count * (static_cast<int64>(sizeof(TBHTMLTableRow)) +
                                              table->GetColCount() * static_cast<int64>(sizeof(Cell))));
    if (count > 0) table->InsertRows(static_cast<int32>(row - 1), static_cast<int32>(count));
    return 0;
}

int RemoveRow(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const lua_Integer row = CheckInteger(state, 2);
    CheckRow(row, 1, table->GetRowCount());
    table->RemoveRow(static_cast<int32>(row - 1));
    return 0;
}

int MoveRow(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const int32 rows = table->GetRowCount();
    const lua_Integer fromRow = CheckInteger(state, 2);
    CheckRow(fromRow, 1, rows);
    const lua_Integer toRow = CheckInteger(state, 3);
    CheckRow(toRow, 1, rows);
    const int32 from = static_cast<int32>(fromRow - 1);
    const int32 to = static_cast<int32>(toRow - 1);
    // Moving up: a blank row is made at the target, which pushes the source down by one, hence
    // from + 1. With A B C D and moverow(4, 2): A _ B C D, then A D B C D, then the last row goes
    // and A D B C is left.
    if (to < from) {
        table->InsertRows(to - 1, 1);
        CopyRow(table, from + 1, to);
        table->RemoveRow(from + 1);
    } else {
        // Moving down: the blank goes after the target, so the source keeps its index until it is
        // removed. With A B C D and moverow(1, 3): A B C _ D, then A B C A D, then B C A D. Equal
        // positions also come here and leave the table as it was.
        table->InsertRows(to, 1);
        CopyRow(table, from, to + 1);
        table->RemoveRow(from);
    }
    return 0;
}

int HideRow(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const lua_Integer row = CheckInteger(state, 2);
    CheckRow(row, 1, table->GetRowCount());
    // Marks the cells the row already has. The row itself stays in the table, is still counted and
    // can still be read.
    for (Cell& cell : table->GetRow(static_cast<int32>(row - 1))->EditCells()) cell.fHidden = kTrue;
    return 0;
}

int InsertCol(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const lua_Integer column = CheckInteger(state, 2);
    const lua_Integer count = OptInteger(state, 3, 1);
    // At least one column is needed, where InsertRow also takes 0. Column 0 is valid and puts the
    // new columns before the first.
    if (count < 1) FailArgument(3, "invalid number of columns");
    CheckColumn(column, 0, table->GetColCount());
    // The cells to be made, one per row and new column, are reserved before the table grows, so a
    // count beyond the limit fails with the table unchanged.
    TBLUAObjectBytes::Reserve(state, count * table->GetRowCount() * static_cast<int64>(sizeof(Cell)));
    table->InsertCols(static_cast<int32>(column - 1), static_cast<int32>(count));
    return 0;
}

int RemoveCol(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const lua_Integer column = CheckInteger(state, 2);
    CheckColumn(column, 1, table->GetColCount());
    table->RemoveColumn(static_cast<int32>(column - 1));
    return 0;
}

// Reads the two column arguments shared by CopyCol and MoveCol and hands them back 0-based. Both
// must be existing columns, so neither method can name the place after the last one.
std::pair<int32, int32> FromTo(lua_State* state, ITBHTMLTable* table)
{
    const int32 columns = table->GetColCount();
    const lua_Integer from = CheckInteger(state, 2);
    CheckColumn(from, 1, columns);
    const lua_Integer to = CheckInteger(state, 3);
    CheckColumn(to, 1, columns);
    return {static_cast<int32>(from - 1), static_cast<int32>(to - 1)};
}

int CopyCol(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const auto [from, to] = FromTo(state, table);
    // The blank column takes the place of `to`, and a source at or right of it has then moved by
    // one. With A B C, copycol(3, 1) gives _ A B C and copies from 3, making C A B C; copycol(1,
    // 3) gives A B A C.
    table->InsertCols(to - 1, 1);
    table->CopyColumn(to <= from ? from + 1 : from, to);
    return 0;
}

int MoveCol(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const auto [from, to] = FromTo(state, table);
    // The same insert, copy and remove as in MoveRow, with the same shift: moving left puts the
    // source at from + 1, moving right leaves it at from until the removal.
    if (to < from) {
        table->InsertCols(to - 1, 1);
        table->CopyColumn(from + 1, to);
        table->RemoveColumn(from + 1);
    } else {
        table->InsertCols(to, 1);
        table->CopyColumn(from, to + 1);
        table->RemoveColumn(from);
    }
    return 0;
}

int HideCol(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const lua_Integer column = CheckInteger(state, 2);
    CheckColumn(column, 1, table->GetColCount());
    const int32 c = static_cast<int32>(column - 1);
    for (int32 r = 0; r < table->GetRowCount(); ++r) {
        TBHTMLTableRow* row = table->GetRow(r);
        // Rows too short to have this column are skipped. GetCell would add cells to them merely
        // to hide them.
        if (row->GetCellCount() > c) row->GetCell(c).fHidden = kTrue;
    }
    return 0;
}

int Append(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    auto** slot = static_cast<TBLUAData**>(luaL_testudata(state, 2, kTableType));
    // The two tables must differ: the loops below read one while the other grows. A second
    // argument that is no usable TABLE ends in the same message.
    if (!slot || !*slot || !(*slot)->GetTable() || (*slot)->GetTable() == table) FailArgument(2, "cannot append self");
    ITBHTMLTable* other = (*slot)->GetTable();
    if (lua_type(state, 3) != LUA_TSTRING) FailArgument(2, "invalid position");
    const std::string position = lua_tostring(state, 3);
    // Checked before any row or column is made, so a misspelt position leaves both tables as they
    // were.
    if (position != "top" && position != "bottom" && position != "left" && position != "right")
        Fail("position(" + position + ") not recognized. Must be one of - top,bottom,left,right");
    const int32 otherRows = other->GetRowCount();
    const int32 otherColumns = other->GetColCount();
    std::vector<Cell> cells;
    cells.reserve(static_cast<size_t>(otherRows) * static_cast<size_t>(otherColumns));
    for (int32 r = 0; r < otherRows; ++r)
        for (int32 c = 0; c < otherColumns; ++c) cells.push_back(CellCopy(other, c, r));
    int32 rowBase = 0;
    int32 columnBase = 0;
    // For top and left, room is made first and writing starts at 0. For bottom and right, writing
    // starts just past the present edge and GetCell makes the cells: a 2-row table put below 3
    // rows begins at index 3, the fourth row.
    if (position == "top") {
        if (otherRows > 0) table->InsertRows(-1, otherRows);
    } else if (position == "bottom") {
        rowBase = table->GetRowCount();
    } else if (position == "left") {
        if (otherColumns > 0) table->InsertCols(-1, otherColumns);
    } else {
        columnBase = table->GetColCount();
    }
    // The copied cells lie in one list row after row, so cell (r, c) is at r times otherColumns
    // plus c. With 3 columns, row 1 column 2 is entry 5.
    for (int32 r = 0; r < otherRows; ++r)
        for (int32 c = 0; c < otherColumns; ++c)
            table->GetCell(columnBase + c, rowBase + r) =
                cells[static_cast<size_t>(r) * static_cast<size_t>(otherColumns) + static_cast<size_t>(c)];
    return 0;
}

int CondenseToCols(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const int32 columns = table->GetColCount();
    const std::vector<int32> kept = ColumnArguments(state, 2, columns);
    if (kept.empty()) Fail("no columns specified");
    const int32 count = static_cast<int32>(kept.size());
    // Builds the result in front of the old columns and then drops these. With A B C and
    // condensetocols(3, 1): two blanks, _ _ A B C; copies from 2 + 2 and 0 + 2 give C A A B C;
    // removing the rest leaves C A. A repeated argument repeats the column.
    table->InsertCols(-1, count);
    for (int32 k = 0; k < count; ++k) table->CopyColumn(kept[static_cast<size_t>(k)] + count, k);
    for (int32 c = table->GetColCount() - 1; c >= count; --c) table->RemoveColumn(c);
    return 0;
}

int CollapseRows(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const std::vector<int32> columns = ColumnArguments(state, 2, table->GetColCount());
    if (columns.empty()) FailArgument(2, "no valid column arguments");
    // Goes from the bottom up so a removal does not shift the rows still to be tested. A row goes
    // when the named columns are all empty, whatever its other columns hold.
    for (int32 r = table->GetRowCount() - 1; r >= 0; --r) {
        const bool empty =
            std::all_of(columns.begin(), columns.end(), [&](int32 c) { return table->GetCell(c, r).fText.IsEmpty(); });
        if (empty) table->RemoveRow(r);
    }
    return 0;
}

int RemoveEmptyCols(lua_State* state)
{
    TableAt(state, 1)->RemoveEmptyColumns();
    return 0;
}

int RemoveEmptyRows(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const int32 columnCount = table->GetColCount();
    std::vector<int32> columns;
    for (int i = 2; i <= lua_gettop(state); ++i) {
        const lua_Integer column = CheckInteger(state, i);
        // A column outside the table is passed over here, where most methods would fail. If none
        // remains, the next step tests the whole width, so removeemptyrows(99) on 3 columns acts
        // like a call without arguments.
        if (column >= 1 && column <= columnCount) columns.push_back(static_cast<int32>(column - 1));
    }
    if (columns.empty())
        for (int32 c = 0; c < columnCount; ++c) columns.push_back(c);
    for (int32 r = table->GetRowCount() - 1; r >= 0; --r) {
        const bool keep = std::any_of(columns.begin(), columns.end(), [&](int32 c) {
            const Cell* cell = table->PeekCell(c, r);
            // A cell that does not exist counts as empty, and PeekCell does not create it. A
            // header cell among the tested columns keeps its row even when its text is empty.
            return cell && (cell->fHeader || !cell->fText.IsEmpty());
        });
        if (!keep) table->RemoveRow(r);
    }
    return 0;
}

int Rotate(lua_State* state)
{
    TBLUAData* data = TableDataAt(state, 1);
    ITBHTMLTable* table = data->GetTable();
    TBRefCountedPtr<ITBHTMLTable> rotated(NewTable(), kTrue);
    const int32 rows = table->GetRowCount();
    const int32 columns = table->GetColCount();
    // Swaps rows and columns: the cell in row 1, column 3 lands in row 3, column 1. The flags are
    // cleared because a header row would otherwise become a column of header cells. The result is
    // a new TABLE with the same context; the source stays as it was.
    for (int32 r = 0; r < rows; ++r)
        for (int32 c = 0; c < columns; ++c) {
            Cell cell = CellCopy(table, c, r);
            cell.fHeader = kFalse;
            cell.fFooter = kFalse;
            rotated->GetCell(r, c) = cell;
        }
    PushTable(state, rotated.get(), data);
    return 1;
}

int CombineRows(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const int32 rows = table->GetRowCount();
    const lua_Integer first = CheckNumber(state, 2);
    CheckRow(first, 1, rows);
    const lua_Integer second = CheckNumber(state, 3);
    CheckRow(second, 1, rows);
    if (lua_type(state, 4) != LUA_TSTRING && lua_type(state, 4) != LUA_TNUMBER) FailArgument(4, "invalid string");
    const PMString separator = CheckString(state, 4);
    // With equal rows the text would be doubled and the row then removed, losing its content, so
    // this is refused before anything is changed.
    if (first == second) Fail("cannot combine a row with itself");
    const int32 columns = table->GetColCount();
    for (int32 c = 0; c < columns; ++c) {
        // Copied and not referenced, because the next GetCell may add cells to the table. The
        // separator is written in any case: "a" and "" with "-" give "a-".
        const PMString appended = table->GetCell(c, static_cast<int32>(second - 1)).fText;
        PMString& text = table->GetCell(c, static_cast<int32>(first - 1)).fText;
        text.Append(separator);
        text.Append(appended);
    }
    table->RemoveRow(static_cast<int32>(second - 1));
    return 0;
}

int CombineCols(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const int32 columns = table->GetColCount();
    const lua_Integer first = CheckNumber(state, 2);
    CheckColumn(first, 1, columns);
    const lua_Integer second = CheckNumber(state, 3);
    CheckColumn(second, 1, columns);
    if (lua_type(state, 4) != LUA_TSTRING && lua_type(state, 4) != LUA_TNUMBER) FailArgument(4, "invalid string");
    const PMString separator = CheckString(state, 4);
    // Leaving the argument out means that the separator is always written, but an explicit nil
    // counts as false. With false, "a" and "" stay "a", while "a" and "b" with "-" still give
    // "a-b".
    const bool always = lua_isnone(state, 5) ? true : lua_toboolean(state, 5) != 0;
    if (first == second) Fail("cannot combine a column with itself");
    for (int32 r = 0; r < table->GetRowCount(); ++r) {
        const PMString appended = table->GetCell(static_cast<int32>(second - 1), r).fText;
        PMString& text = table->GetCell(static_cast<int32>(first - 1), r).fText;
        if (always || !appended.IsEmpty()) text.Append(separator);
        text.Append(appended);
    }
    table->RemoveColumn(static_cast<int32>(second - 1));
    return 0;
}

// Folds a wide table into a narrow, longer one. `width` is the final column count and `keys` how
// many leading columns are repeated beside each block. With width 3 and 1 key, the row K a b c d e
// f becomes K a b, K c d and K e f.
int StackColumns(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const int32 columns = table->GetColCount();
    const int32 rows = table->GetRowCount();
    const lua_Integer width = CheckInteger(state, 2);
    const lua_Integer keys = OptInteger(state, 3, 0);
    if (columns == 0 || rows == 0) return 0;
    if (width < 1) FailArgument(2, "out of range");
    // Leaves at least one data column, so the division for the number of blocks never has 0 below
    // it. An empty table has already returned, before its arguments are range-checked.
    if (keys < 0 || keys > width - 1) FailArgument(2, "header count out of range");
    const int32 keyCount = static_cast<int32>(keys);
    const int32 data = static_cast<int32>(width) - keyCount;
    // Data columns divided by the block width and rounded up, less the first block, which is
    // already in place. 7 columns, 1 key and 2 data columns give (7 - 1 + 1) / 2 = 3, less 1: two
    // blocks to move.
    const int32 blocks = columns <= keyCount ? 0 : (columns - keyCount + data - 1) / data - 1;
    for (int32 block = 1; block <= blocks; ++block) {
        // Each block starts below what the previous one added, while `rows` still holds the
        // original count, so just the original rows are read. Where the last block has fewer
        // columns than the others, CellCopy supplies blank cells.
        const int32 base = table->GetRowCount();
        for (int32 j = 0; j < rows; ++j) {
            for (int32 k = 0; k < keyCount; ++k) table->GetCell(k, base + j) = CellCopy(table, k, j);
            for (int32 m = 0; m < data; ++m)
                table->GetCell(keyCount + m, base + j) = CellCopy(table, keyCount + block * data + m, j);
        }
    }
    // The moved columns are dropped last, when their cells have been copied, and from the right so
    // that the indexes still to come stay valid.
    for (int32 c = table->GetColCount() - 1; c >= static_cast<int32>(width); --c) table->RemoveColumn(c);
    return 0;
}

// ---- Lookups, joins and placement

PMString CheckText(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TSTRING && lua_type(state, index) != LUA_TNUMBER)
        FailArgument(index, std::string("string expected, got ") + luaL_typename(state, index));
    return CheckString(state, index);
}

int GetColIndex(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const lua_Integer row = CheckNumber(state, 2);
    CheckRow(row, 1, table->GetRowCount());
    const PMString text = CheckText(state, 3);
    const int32 columns = table->GetColCount();
    for (int32 c = 0; c < columns; ++c)
        if (table->GetCell(c, static_cast<int32>(row - 1)).fText == text) {
            lua_pushinteger(state, c + 1);
            return 1;
        }
    // No match is answered with -1 and not nil, so a script must compare with -1; in Lua -1 counts
    // as true. The comparison is on the whole text, and the leftmost match wins.
    lua_pushinteger(state, -1);
    return 1;
}

int GetRowIndex(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const lua_Integer column = CheckNumber(state, 2);
    CheckColumn(column, 1, table->GetColCount());
    const PMString text = CheckText(state, 3);
    const int32 rows = table->GetRowCount();
    for (int32 r = 0; r < rows; ++r)
        if (table->GetCell(static_cast<int32>(column - 1), r).fText == text) {
            lua_pushinteger(state, r + 1);
            return 1;
        }
    lua_pushinteger(state, -1);
    return 1;
}

// vlookup and hlookup: `across` false looks down a column, true along a row.
int Lookup(lua_State* state, bool across)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const int32 lines = across ? table->GetRowCount() : table->GetColCount();
    const lua_Integer key = CheckInteger(state, 2);
    if (across)
        CheckRow(key, 1, lines);
    else
        CheckColumn(key, 1, lines);
    const PMString value = CheckString(state, 3);
    const lua_Integer result = CheckInteger(state, 4);
    if (across)
        CheckRow(result, 1, lines);
    else
        CheckColumn(result, 1, lines);
    // Exact comparison applies when the fifth argument is left out. False or an explicit nil makes
    // the value a regular expression.
    const bool exact = lua_isnone(state, 5) ? true : lua_toboolean(state, 5) != 0;
    Utils<ITBRegExUtils> regex;
    // Compiled once before the loop, and Match then works with that pattern. A pattern that does
    // not compile is an error, not a lookup without a result.
    if (!exact && (!regex || !regex->Compile(value))) Fail("invalid regular expression");
    const int32 count = across ? table->GetColCount() : table->GetRowCount();
    const int32 keyIndex = static_cast<int32>(key - 1);
    const int32 resultIndex = static_cast<int32>(result - 1);
    for (int32 i = 0; i < count; ++i) {
        const PMString& text = across ? table->GetCell(i, keyIndex).fText : table->GetCell(keyIndex, i).fText;
        if (exact ? text == value : regex->Match(text) != kFalse) {
            TBLUAText::Push(state, across ? table->GetCell(i, resultIndex).fText : table->GetCell(resultIndex, i).fText);
            return 1;
        }
    }
    return 0;
}

int VLookup(lua_State* state)
{
    return Lookup(state, false);
}

int HLookup(lua_State* state)
{
    return Lookup(state, true);
}

int JoinTable(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    auto** slot = static_cast<TBLUAData**>(luaL_testudata(state, 2, kTableType));
    if (!slot || !*slot || !(*slot)->GetTable() || (*slot)->GetTable() == table) Fail("can't join to self");
    ITBHTMLTable* other = (*slot)->GetTable();
    const lua_Integer key = CheckInteger(state, 3);
    CheckColumn(key, 1, table->GetColCount());
    const int32 otherColumns = other->GetColCount();
    const lua_Integer otherKey = CheckInteger(state, 4);
    CheckColumn(otherKey, 1, otherColumns);
    // Other's keys once, first row of each key winning.
    std::map<std::u16string, int32> rowOfKey;
    // Walks from the bottom up and overwrites, so the topmost row of a repeated key is the one
    // that remains in the map.
    for (int32 r = other->GetRowCount() - 1; r >= 0; --r)
        rowOfKey[CellCopy(other, static_cast<int32>(otherKey - 1), r).fText.Units()] = r;
    // Taken before the loop, because the first match widens the table and a width read later would
    // place the next row's cells too far right.
    const int32 base = table->GetColCount();
    const int32 rows = table->GetRowCount();
    for (int32 r = 0; r < rows; ++r) {
        const auto match = rowOfKey.find(table->GetCell(static_cast<int32>(key - 1), r).fText.Units());
        // A row without a match keeps its cells and gets no new ones. For matches the other
        // table's columns are added in full, its key column included, and as text alone, without
        // flags or formatting.
        if (match == rowOfKey.end()) continue;
        for (int32 c = 0; c < otherColumns; ++c)
            table->GetCell(base + c, r).fText = CellCopy(other, c, match->second).fText;
    }
    return 0;
}

// The text processor of the run in progress; "command called out of context" without one.
TBLUATextProcessor* RunningTextProcessor(lua_State* state)
{
    TBLUATextProcessor* processor = TBLUACommandProcessor::Get_TBLUATextProcessor(state);
    if (!processor) Fail("command called out of context");
    return processor;
}

int Insert(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    if (lua_gettop(state) >= 3) {
        TBLUACONTENT* content = TBLUACommandProcessor::l_CheckCONTENT(state, 2);
        TBLUATextProcessor* processor = RunningTextProcessor(state);
        processor->InsertContentCopy(content->GetModel(), content->GetStart(), content->GetLength());
        return 0;
    }
    RunningTextProcessor(state)->InsertTable(table);
    return 0;
}

int Present(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    // Outside a run there is no processor to take the table, and the call then does nothing; other
    // methods here fail in that case.
    if (TBLUACommandProcessor* processor = TBLUACommandProcessor::Get_this(state)) processor->SetResultTable(table);
    return 0;
}

int Select(lua_State* state)
{
    TBLUAData* data = TableDataAt(state, 1);
    ITBHTMLTable* table = data->GetTable();
    const lua_Integer row = CheckInteger(state, 2);
    CheckRow(row, 1, table->GetRowCount());
    // The checks go from the table's data to its project and record and then to the row's first
    // cell, each with its own message, because a table made by hand has none of these.
    ITBTabularData* tabular = data->GetTabularData();
    if (!tabular) Fail("Not a valid table");
    if (!tabular->GetProject()) Fail("No project");
    if (!tabular->GetRecord()) Fail("No record");
    auto* cell = dynamic_cast<ITBTabularData::ICell*>(table->GetCell(0, static_cast<int32>(row - 1)).GetTabularCell());
    if (!cell) Fail("No data cell");
    if (!cell->IsDynamic()) Fail("Not a dynamic cell");
    // Fetched before anything is set, so a call without a running text processor fails with the
    // current wrapper and cell identifier untouched.
    TBLUATextProcessor* processor = RunningTextProcessor(state);
    Utils<ITBClassFactory> factory;
    TBRefCountedPtr<ITBProductGroupWrapper> wrapper(
        factory ? factory->NewProductWrapper(tabular->GetProject(), tabular->GetRecord(), kFalse) : nullptr, kTrue);
    processor->SetCurrentWrapper(wrapper.get());
    processor->SetCellIdentifier(cell->GetFieldID());
    return 0;
}

// ---- Styles and options

// Lua's own string check, raised as a failure.
PMString CheckStrictString(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TSTRING && lua_type(state, index) != LUA_TNUMBER)
        FailArgument(index, std::string("string expected, got ") + luaL_typename(state, index));
    return CheckString(state, index);
}

ITBCellFormattingOptions* OptionsOf(Cell& cell)
{
    ITBCellFormattingOptions* options = cell.GetFormattingOptions();
    if (!options) Fail("command called out of context");
    return options;
}

int SetColType(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const lua_Integer column = CheckNumber(state, 2);
    CheckColumn(column, 1, table->GetColCount());
    const PMString given = CheckStrictString(state, 3);
    PMString type = given;
    type.ToLower();
    if (type != PMString("image") && type != PMString("text"))
        Fail("invalid column type '" + given.GetUTF8String() + "', must be one of 'image', 'text'");
    // The type is a flag on each cell, not on the column, so rows added after this call are not
    // marked by it.
    const bool16 image = type == PMString("image") ? kTrue : kFalse;
    for (int32 r = 0; r < table->GetRowCount(); ++r) table->GetCell(static_cast<int32>(column - 1), r).fImage = image;
    return 0;
}

int SetCols(lua_State* state)
{
    TableAt(state, 1);
    return 0;
}

void Cleanse(lua_State* state, Cell& cell, const PMString& find, const PMString& replace)
{
    ITBCellFormattingOptions* options = OptionsOf(cell);
    // Two empty texts are the way to remove the replacements set earlier. Any other pair is added
    // to those already there, so repeated calls build up a list.
    if (find.IsEmpty() && replace.IsEmpty()) {
        options->ClearRegExReplacements();
        return;
    }
    // Charged before the pair is stored, and once per cell: cleansing a row of ten columns charges
    // for ten copies of both texts.
    TBLUAObjectBytes::Charge(state, TBLUAObjectBytes::OfText(find) + TBLUAObjectBytes::OfText(replace));
    options->AddRegExReplacement(find, replace);
}

int SetRowCleansing(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const lua_Integer row = CheckNumber(state, 2);
    CheckRow(row, 1, table->GetRowCount());
    const PMString find = CheckStrictString(state, 3);
    const PMString replace = CheckStrictString(state, 4);
    for (int32 c = 0; c < table->GetColCount(); ++c)
        Cleanse(state, table->GetCell(c, static_cast<int32>(row - 1)), find, replace);
    return 0;
}

int SetColCleansing(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const lua_Integer column = CheckNumber(state, 2);
    CheckColumn(column, 1, table->GetColCount());
    const PMString find = CheckStrictString(state, 3);
    const PMString replace = CheckStrictString(state, 4);
    for (int32 r = 0; r < table->GetRowCount(); ++r)
        Cleanse(state, table->GetCell(static_cast<int32>(column - 1), r), find, replace);
    return 0;
}

int SetRowStyle(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const lua_Integer row = CheckNumber(state, 2);
    CheckRow(row, 1, table->GetRowCount());
    const PMString style = CheckStrictString(state, 3);
    // Cells made up to the widest row's width leave the table as wide.
    const int32 columns = table->GetColCount();
    for (int32 c = 0; c < columns; ++c) {
        ITBCellFormattingOptions* options = OptionsOf(table->GetCell(c, static_cast<int32>(row - 1)));
        // Charges for the new name against the one it replaces, before it is set, so a failing
        // charge leaves this cell's style as it was.
        TBLUAObjectBytes::ChargeReplacing(state, options->GetCellStyleName(), style);
        options->SetCellStyleName(style);
    }
    return 0;
}

int SetCellStyleRange(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const PMString style = CheckString(state, 2);
    // The arguments come as first column, last column, first row, last row. Positions outside the
    // table are cut back and not refused: on 4 columns, 0 to 9 means 1 to 4. A range that ends
    // before it starts touches nothing.
    const lua_Integer firstColumn = std::max<lua_Integer>(CheckNumber(state, 3), 1);
    const lua_Integer lastColumn = std::min<lua_Integer>(CheckNumber(state, 4), table->GetColCount());
    const lua_Integer firstRow = std::max<lua_Integer>(CheckNumber(state, 5), 1);
    const lua_Integer lastRow = std::min<lua_Integer>(CheckNumber(state, 6), table->GetRowCount());
    for (lua_Integer r = firstRow; r <= lastRow; ++r)
        for (lua_Integer c = firstColumn; c <= lastColumn; ++c) {
            ITBCellFormattingOptions* options =
                OptionsOf(table->GetCell(static_cast<int32>(c - 1), static_cast<int32>(r - 1)));
            TBLUAObjectBytes::ChargeReplacing(state, options->GetCellStyleName(), style);
            options->SetCellStyleName(style);
        }
    return 0;
}

int SetRowStroke(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const lua_Integer row = CheckNumber(state, 2);
    CheckRow(row, 1, table->GetRowCount());
    if (lua_type(state, 3) != LUA_TSTRING) FailArgument(3, "invalid string");
    const PMString given = CheckString(state, 3);
    int isNumber = 0;
    const lua_Number weight = lua_tonumberx(state, 4, &isNumber);
    if (!isNumber) FailArgument(4, std::string("number expected, got ") + luaL_typename(state, 4));
    PMString edge = given;
    edge.ToLower();
    // The position in this list is the code that SetStrokeWeight gets, from left as 0 to all as 4,
    // so the order of the names must not change.
    const char* const names[] = {"left", "right", "top", "bottom", "all"};
    int32 code = -1;
    for (int32 n = 0; n < 5; ++n)
        if (edge == PMString(names[n])) code = n;
    if (code < 0)
        Fail("Invalid edge argument '" + given.GetUTF8String() +
             "'. Must be one of 'top', 'bottom', 'left', 'right', 'all'");
    for (int32 c = 0; c < table->GetColCount(); ++c)
        OptionsOf(table->GetCell(c, static_cast<int32>(row - 1)))->SetStrokeWeight(code, PMReal(weight));
    return 0;
}

int SetRowKeepWithNext(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const lua_Integer row = CheckNumber(state, 2);
    CheckRow(row, 1, table->GetRowCount());
    const bool keep = lua_toboolean(state, 3) != 0;
    constexpr int32 kKeepWithNext = 4;
    for (int32 c = 0; c < table->GetColCount(); ++c) {
        ITBCellFormattingOptions* options = OptionsOf(table->GetCell(c, static_cast<int32>(row - 1)));
        const int32 flags = options->GetRowFlags();
        // Sets or clears this one bit and leaves the other row flags alone: 1 becomes 5 when
        // keeping, and 5 goes back to 1 when not. A missing third argument counts as false and
        // clears it.
        options->SetRowFlags(keep ? flags | kKeepWithNext : flags & ~kKeepWithNext);
    }
    return 0;
}

int SetHeaderRowCount(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const lua_Integer count = CheckNumber(state, 2);
    // 0 is let past the range check, so a script can take the header rows away again.
    if (count != 0) CheckRow(count, 1, table->GetRowCount());
    table->SquareUp();
    table->SetHeaderRowCount(static_cast<int32>(count));
    return 0;
}

int SetFooterRowCount(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const lua_Integer count = CheckNumber(state, 2);
    CheckRow(count, 1, table->GetRowCount());
    table->SquareUp();
    table->SetFooterRowCount(static_cast<int32>(count));
    return 0;
}

int SetStyle(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    if (lua_type(state, 2) != LUA_TSTRING && lua_type(state, 2) != LUA_TNUMBER) FailArgument(2, "invalid string");
    const PMString style = CheckString(state, 2);
    TBLUAObjectBytes::ChargeReplacing(state, table->GetTableStyle(), style);
    table->SetTableStyle(style);
    return 0;
}

int GetStyle(lua_State* state)
{
    TBLUAText::Push(state, TableAt(state, 1)->GetTableStyle());
    return 1;
}

int SetScriptLabel(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    if (lua_type(state, 2) != LUA_TSTRING && lua_type(state, 2) != LUA_TNUMBER) FailArgument(2, "invalid string");
    const PMString label = CheckString(state, 2);
    TBLUAObjectBytes::ChargeReplacing(state, table->GetScriptLabel(), label);
    table->SetScriptLabel(label);
    return 0;
}

int SetUpdateType(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const std::string type = CheckStrictString(state, 2).GetUTF8String();
    // Maps the word to the strategy number; 0 stands for an unknown word and is refused before the
    // population object is made.
    const int32 strategy = type == "update" ? 1 : type == "recreate" ? 2 : type == "populateasis" ? 4 : 0;
    if (strategy == 0) Fail("invalid update type");
    InterfacePtr<ITBTablePopulationData> data(
        static_cast<ITBTablePopulationData*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBTABLEPOPULATIONDATA)));
    if (!data) Fail("command called out of context");
    data->GetTabularFieldSettings().fUpdateStrategy = strategy;
    table->SetPopulationData(data.get());
    return 0;
}

int SetColWidthOption(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const lua_Integer column = CheckInteger(state, 2);
    CheckColumn(column, 1, table->GetColCount());
    if (lua_type(state, 3) != LUA_TSTRING) FailArgument(3, "invalid string");
    const std::string mode = lua_tostring(state, 3);
    if (mode != "fixed" && mode != "variable" && mode != "fittotext") Fail("invalid width option");
    // Works on a copy that is put back at the end, so a width that cannot be read leaves the
    // table's options as they were. The list may be shorter than the table and is filled up to the
    // chosen column.
    K2Vector<TBTableColumnOptions> options = table->GetColumnOptions();
    while (options.size() <= static_cast<size_t>(column - 1)) options.push_back(TBTableColumnOptions());
    TBTableColumnOptions& chosen = options[static_cast<size_t>(column - 1)];
    if (mode == "fittotext") {
        constexpr double kLeast = 3;
        constexpr double kMost = 8640;
        double least =
            lua_isnoneornil(state, 4) ? kLeast : ::ToDouble(TBLUACommandProcessor::GetCachedParamPoints(state, 4));
        double most =
            lua_isnoneornil(state, 5) ? kMost : ::ToDouble(TBLUACommandProcessor::GetCachedParamPoints(state, 5));
        // Both limits are forced into 3 to 8640 and then put in order, so the least never exceeds
        // the most. 500 and 100 become 100 to 500, and a least of 0 becomes 3.
        least = std::clamp(least, kLeast, kMost);
        most = std::clamp(most, kLeast, kMost);
        if (most < least) std::swap(least, most);
        chosen.SetMinimumWidth(PMReal(least));
        chosen.SetMaximumWidth(PMReal(most));
        chosen.SetWidthOption(TBTableColumnOptions::eColumnWidthFitToText);
    } else {
        chosen.SetWidthOption(mode == "fixed" ? TBTableColumnOptions::eColumnWidthFixed
                                              : TBTableColumnOptions::eColumnWidthVariable);
    }
    table->SetColumnOptions(options);
    return 0;
}

int ProcessEmbeddedCommands(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    TBLUACommandProcessor* processor = TBLUACommandProcessor::Get_this(state);
    if (!processor) Fail("command called out of context");
    for (int32 r = 0; r < table->GetRowCount(); ++r)
        for (int32 c = 0; c < table->GetColCount(); ++c) {
            // A reference, so a successful result replaces the cell's text in place. The commands
            // run with the project and record of the command processor, not with those the table
            // was made from.
            PMString& text = table->GetCell(c, r).fText;
            if (!TBEmbeddedCommandParser::ContainsEmbeddedFunctions(text)) continue;
            TBEmbeddedCommandParser parser;
            PMString result;
            PMString error;
            // A command that fails leaves the cell's text as it was rather than empty.
            if (parser.ParseAndExecuteRecordOnlyCommands(processor->GetProject(), processor->GetRecord(), text, result,
                                                         &error))
                text = result;
        }
    return 0;
}

int EncodeOrDecode(lua_State* state, bool encode)
{
    ITBHTMLTable* table = TableAt(state, 1);
    Utils<ITBUtils> utils;
    if (!utils) Fail("command called out of context");
    for (int32 r = 0; r < table->GetRowCount(); ++r) {
        TBHTMLTableRow* row = table->GetRow(r);
        // Goes through the cells each row really has, so short rows are not filled up by the
        // conversion.
        for (Cell& cell : row->EditCells()) {
            if (encode)
                utils->EncodeEntities(cell.fText);
            else
                utils->DecodeEntities(cell.fText);
        }
    }
    return 0;
}

int EntityEncode(lua_State* state)
{
    return EncodeOrDecode(state, true);
}

int EntityDecode(lua_State* state)
{
    return EncodeOrDecode(state, false);
}

// A report's name joined into the reports folder: a plain file name, nothing that reaches
// another folder.
PMString PlainReportName(const PMString& name)
{
    // Slashes, backslashes and colons are refused on either platform, as is a zero byte. ".." is
    // refused anywhere in the name, so "q1..2" fails while "q1.2" passes.
    const std::string text = name.GetUTF8String();
    if (text.find_first_of("/\\:") != std::string::npos || text.find("..") != std::string::npos ||
        text.find('\0') != std::string::npos)
        Fail("invalid report name '" + text + "': a plain file name without folders or '..' is needed");
    return name;
}

int ExportXML(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    const PMString name = CheckStrictString(state, 2);
    // An empty name writes nothing and is no error. Otherwise the name is checked before the
    // extension is added, and "prices" becomes "prices.xml".
    if (name.IsEmpty()) return 0;
    PMString file = PlainReportName(name);
    file.Append(PMString(".xml"));
    if (!table->ExportToXML(file)) Fail("export failed : " + file.GetUTF8String());
    return 0;
}

int OpenInBrowser(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    PMString name("report");
    // Looks for a DOCUMENT in the script's global `document`. The pop comes before the return, and
    // the pointer outlives it because the global still holds the object. Without a document the
    // name stays "report".
    if (const UIDRef* document = [&]() -> const UIDRef* {
            lua_getglobal(state, "document");
            const UIDRef* found = nullptr;
            if (auto** data = static_cast<TBLUAData**>(luaL_testudata(state, -1, "Tabrova DOCUMENT")))
                found = *data ? &(*data)->GetDocument() : nullptr;
            lua_pop(state, 1);
            return found;
        }()) {
        InterfacePtr<IDocument> open(document->GetDataBase(), document->GetUID(), IID_IDOCUMENT);
        if (open) name = open->GetName();
    }
    // The document's name goes through the same check as a script's own, so a document whose name
    // holds a colon makes the call fail before a file is written.
    name = PlainReportName(name);
    PMString xml = name;
    xml.Append(PMString(".xml"));
    PMString html = name;
    html.Append(PMString(".html"));
    // A failed export ends the call quietly here, while ExportXML reports it. The browser is
    // opened only once the XML has been written.
    if (!table->ExportToXML(xml)) return 0;
    Utils<ITBClassFactory> factory;
    std::unique_ptr<ITBLogFile> report(factory ? factory->NewLogFile(Text("Lua")) : nullptr);
    if (report) report->OpenInBrowser(xml, Text("xslt.xml"), html);
    return 0;
}

// ---- Export

int ExportExcel(lua_State* state)
{
    ITBHTMLTable* table = TableAt(state, 1);
    // Asks for a real string, so a number is refused here although CheckString alone would take
    // it. An empty path then ends the call without writing.
    if (lua_type(state, 2) != LUA_TSTRING) FailArgument(2, "string expected, got " + TypeName(state, 2));
    const PMString path = CheckString(state, 2);
    if (path.IsEmpty()) return 0;
    const IDFile file = TBLUAScriptPaths::FileOf(path);
    // The workbook written is new and whole: a workbook already there loses every sheet, so its
    // user is asked first, as a script's exportFile asks.
    std::error_code missing;
    // Does not throw; if the file system cannot answer, the file counts as absent and the user is
    // not asked.
    if (std::filesystem::is_regular_file(file.GetPath(), missing)) {
        const std::string name = file.GetPath().string();
        const int16 answer = CAlert::ModalAlert(
            PMString("The file " + name + " exists. Replace it? Every sheet of it is replaced by this table's.",
                     PMString::kDontTranslateDuringCall),
            PMString("Replace"), PMString("Cancel"), PMString(), 1, CAlert::kWarningIcon);
        // 1 is the first button, Replace. Any other answer keeps the file and fails, so the script
        // learns that nothing was written.
        if (answer != 1) Fail("export failed : the file " + name + " was kept: replacing it was cancelled");
    }
    PMString error;
    if (!table->ExportToExcel(FileUtils::SysFileToPMString(file), error)) Fail("export failed : " + error.GetUTF8String());
    return 0;
}

// Maps script names to functions. Guarded carries a C++ failure over to Lua, and ChargingTables
// goes around methods that can enlarge a table, such as New or Append. The names are what scripts
// call, so their spelling must stay. cell and getcell share one function, as do select and userow.
// The null pair ends the list for luaL_setfuncs.
const luaL_Reg kTableFunctions[] = {
    {"new", Guarded<TBLUAObjectBytes::ChargingTables<New>>},
    {"newsql", Guarded<TBLUAObjectBytes::ChargingTables<NewSQL>>},
    {"cell", Guarded<CellAt>},
    {"sortrows", Guarded<SortRows>},
    {"sortrowsbyvalue", Guarded<SortRowsByValue>},
    {"sortcols", Guarded<SortCols>},
    {"distinctrows", Guarded<DistinctRows>},
    {"distinctbodyrows", Guarded<DistinctBodyRows>},
    {"distinctcols", Guarded<DistinctCols>},
    {"append", Guarded<TBLUAObjectBytes::ChargingTables<Append>>},
    {"insertrow", Guarded<TBLUAObjectBytes::ChargingTables<InsertRow>>},
    {"removerow", Guarded<RemoveRow>},
    {"copycol", Guarded<TBLUAObjectBytes::ChargingTables<CopyCol>>},
    {"hiderow", Guarded<HideRow>},
    {"hidecol", Guarded<HideCol>},
    {"movecol", Guarded<MoveCol>},
    {"moverow", Guarded<MoveRow>},
    {"insertcol", Guarded<TBLUAObjectBytes::ChargingTables<InsertCol>>},
    {"removecol", Guarded<RemoveCol>},
    {"setsortlanguage", Guarded<SetSortLanguage>},
    {"setsorttype", Guarded<SetSortType>},
    {"setsortfunction", Guarded<SetSortFunction>},
    {"distinctcontent", Guarded<DistinctContent>},
    {"condensetocols", Guarded<TBLUAObjectBytes::ChargingTables<CondenseToCols>>},
    {"newatrributetable", Guarded<TBLUAObjectBytes::ChargingTables<NewAttributeTable>>},
    {"colcount", Guarded<ColCount>},
    {"rowcount", Guarded<RowCount>},
    {"collapserows", Guarded<TBLUAObjectBytes::ChargingTables<CollapseRows>>},
    {"removeemptycols", Guarded<RemoveEmptyCols>},
    {"removeemptyrows", Guarded<RemoveEmptyRows>},
    {"rotate", Guarded<TBLUAObjectBytes::ChargingTables<Rotate>>},
    {"combinerows", Guarded<TBLUAObjectBytes::ChargingTables<CombineRows>>},
    {"combinecols", Guarded<TBLUAObjectBytes::ChargingTables<CombineCols>>},
    {"stackcolumns", Guarded<TBLUAObjectBytes::ChargingTables<StackColumns>>},
    {"newexcel", Guarded<TBLUAObjectBytes::ChargingTables<NewExcel>>},
    {"getcell", Guarded<CellAt>},
    {"__gc", Collect},
    {"__tostring", Guarded<ToString>},
    {"totable", Guarded<ToTable>},
    {"exportexcel", Guarded<ExportExcel>},
    {"getcolindex", Guarded<GetColIndex>},
    {"getrowindex", Guarded<GetRowIndex>},
    {"vlookup", Guarded<VLookup>},
    {"hlookup", Guarded<HLookup>},
    {"jointable", Guarded<TBLUAObjectBytes::ChargingTables<JoinTable>>},
    {"insert", Guarded<Insert>},
    {"present", Guarded<Present>},
    {"select", Guarded<Select>},
    {"setcoltype", Guarded<SetColType>},
    {"setcols", Guarded<TBLUAObjectBytes::ChargingTables<SetCols>>},
    {"setrowcleansing", Guarded<SetRowCleansing>},
    {"setcolcleansing", Guarded<SetColCleansing>},
    {"setupdatetype", Guarded<SetUpdateType>},
    {"setrowstyle", Guarded<SetRowStyle>},
    {"setrowstroke", Guarded<SetRowStroke>},
    {"setheaderrowcount", Guarded<SetHeaderRowCount>},
    {"setfooterrowcount", Guarded<SetFooterRowCount>},
    {"entityencode", Guarded<TBLUAObjectBytes::ChargingTables<EntityEncode>>},
    {"entitydecode", Guarded<TBLUAObjectBytes::ChargingTables<EntityDecode>>},
    {"setstyle", Guarded<SetStyle>},
    {"getstyle", Guarded<GetStyle>},
    {"setscriptlabel", Guarded<SetScriptLabel>},
    {"setcellstylerange", Guarded<SetCellStyleRange>},
    {"setcolwidthoption", Guarded<SetColWidthOption>},
    {"openinbrowser", Guarded<OpenInBrowser>},
    {"exportxml", Guarded<ExportXML>},
    {"processembeddedcommands", Guarded<TBLUAObjectBytes::ChargingTables<ProcessEmbeddedCommands>>},
    {"setrowkeepwithnext", Guarded<SetRowKeepWithNext>},
    {"userow", Guarded<Select>},
    {nullptr, nullptr},
};

}  // namespace scripttable

// Fills the metatable itself and makes it the global TABLE, so TABLE.new and the metamethods __gc
// and __tostring live in one table. Whatever a script writes into TABLE therefore also lands in
// the metatable. lua_setglobal pops it, leaving the stack as it was.
void TBLUACommandProcessor::RegisterTABLE(lua_State* state)
{
    PushTypeMetatable(state, "TABLE");
    luaL_setfuncs(state, scripttable::kTableFunctions, 0);
    lua_setglobal(state, "TABLE");
}
