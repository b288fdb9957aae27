// The global functions of every Lua state: fields of the run's context, the console, dates,
// splitting and case, units, digests and base64, files, a save dialog, JSON reshaped by
// JMESPath or mustache, and host scripts at idle time.

#include "ITBBase64Utils.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFileUtils.h"
#include "ITBHTMLTable.h"
#include "ITBIdleProcess.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBTabularData.h"
#include "ITBUtils.h"
#include "TBHTMLTableCell.h"
#include "TBIdleTaskManager.h"
#include "TBLUACommandProcessor.h"
#include "TBLUADrawing.h"
#include "TBLUAGuarded.h"
#include "TBLUARunLimits.h"
#include "TBLUAText.h"
#include "TBLUATextProcessor.h"
#include "TBStringUtils.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "user/SDKFileSaveChooser.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>

// The JSON engines of the utilities (their header brings the engines' own headers, which this
// folder does not build against).
bool16 evaluate_jmespath(const std::string& json, const std::string& expression, std::string& result);
// On false, `result` holds the engine's message instead of output, and ProcessJSON raises that
// text as the Lua error.
bool16 evaluate_mustache(const std::string& json, const std::string& templateText, std::string& result);

namespace {

// A string or a number, as UTF-8 bytes; argument error "invalid string" otherwise.
std::string CheckBytes(lua_State* state, int index)
{
    // Booleans, nil and tables stop here, so lua_tolstring below meets only types it can convert
    // and does not return null.
    if (lua_type(state, index) != LUA_TSTRING && lua_type(state, index) != LUA_TNUMBER)
        FailArgument(index, "invalid string");
    size_t length = 0;
    // lua_tolstring turns a number into a string in its own slot. Working on a pushed copy leaves
    // the caller's argument a number, and the bytes are copied out before the pop because Lua may
    // free them afterwards.
    lua_pushvalue(state, index);
    const char* bytes = lua_tolstring(state, -1, &length);
    std::string copy(bytes, length);
    lua_pop(state, 1);
    return copy;
}

// Same argument rule as CheckBytes, but as host text. It is marked untranslatable so that a
// script's text is not looked up as a string key.
PMString CheckString(lua_State* state, int index)
{
    PMString text;
    text.SetUTF8String(CheckBytes(state, index));
    text.SetTranslatable(kFalse);
    return text;
}

// For functions that cannot work outside a run: they get a processor or the error is raised here.
// Print and SetPlaceholder ask Get_this themselves, because they do nothing without one instead of
// failing.
TBLUACommandProcessor* RequireGlobalsProcessor(lua_State* state)
{
    TBLUACommandProcessor* processor = TBLUACommandProcessor::Get_this(state);
    if (!processor) Fail("command called out of context");
    return processor;
}

// Puts `value` in place of the first "%s" alone. The value is inserted as plain text, so percent
// signs in it are not read as a format: "field '%s' not found" with "50%" gives "field '50%' not
// found".
std::string Quote(const char* format, const std::string& value)
{
    std::string text(format);
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// Gives one value: the formatted text of the field, or a table object when the field is tabular
// and the run has a project.
int Field(lua_State* state)
{
    const PMString name = CheckString(state, 1);
    const std::u16string& units = name.Units();
    // A name enclosed in U+FEFF marks is itself the content and comes back without them, even
    // outside a run. Five units, mark a b c mark, give substr(1, 3), "abc". The size test keeps a
    // single mark from counting as both ends.
    if (units.size() > 1 && units.front() == u'\uFEFF' && units.back() == u'\uFEFF') {
        TBLUAText::Push(state, PMString(std::u16string_view(units).substr(1, units.size() - 2)));
        return 1;
    }
    TBLUACommandProcessor* processor = RequireGlobalsProcessor(state);
    ITBField* field = nullptr;
    ITBRecord* record = processor->GetRecord();
    // The run's own field comes first and needs an exact name match, but no record. Other names
    // are looked up in the record, where white space does not count.
    if (processor->GetField() && processor->GetField()->GetName() == name)
        field = processor->GetField();
    else if (record)
        field = record->GetFieldByNameIgnoringWhiteSpace(name);
    if (!field) Fail(Quote("field '%s' not found", name.GetUTF8String()));
    // The flag is raised here and not lowered for ordinary fields, so one placeholder among
    // several fields read is enough to leave it set.
    if (field->IsPlaceHolder()) processor->SetPlaceholderFlag(kTrue);
    ITBFieldDefinition* definition = field->GetFieldDefinition();
    ITBProject* project = processor->GetProject();
    if (project && definition && definition->GetType() == ITBFieldDefinition::kTabular) {
        int32 status = 0;
        PMString error;
        InterfacePtr<ITBTabularData> tabular(field->QueryTabularData(project, record, status, error, 0));
        // Both a missing table and a non-zero status count as failure. The message falls back to
        // the field's name when no error text came back.
        if (!tabular || status != 0)
            Fail(Quote("error accessing tabular data: %s",
                       (error.IsEmpty() ? field->GetName() : error).GetUTF8String()));
        InterfacePtr<ITBHTMLTable> table(tabular->QueryHTMLTable());
        if (!TBLUACommandProcessor::Push_TBHTMLTable(state, table.get(), nullptr))
            Fail("command called out of context");
        return 1;
    }
    TBLUAText::Push(state, field->GetFormattedContent());
    return 1;
}

// Without an argument the flag is set. An explicit nil counts as an argument and is refused as
// "invalid boolean". Outside a run a valid call has no effect.
int SetPlaceholder(lua_State* state)
{
    bool16 flag = kTrue;
    if (lua_gettop(state) >= 1) {
        if (!lua_isboolean(state, 1)) FailArgument(1, "invalid boolean");
        flag = lua_toboolean(state, 1) ? kTrue : kFalse;
    }
    if (TBLUACommandProcessor* processor = TBLUACommandProcessor::Get_this(state)) processor->SetPlaceholderFlag(flag);
    return 0;
}

int GlobalFieldSetContent(lua_State* state)
{
    const PMString name = CheckString(state, 1);
    const PMString content = CheckString(state, 2);
    TBLUACommandProcessor* processor = RequireGlobalsProcessor(state);
    ITBProject* project = processor->GetProject();
    if (!project) Fail("invalid field");
    ITBRecord* record = processor->GetRecord();
    ITBField* field = nullptr;
    // Same order as in Field: the run's own field is taken by exact name and does without a
    // record, while any other field must be found through one.
    if (processor->GetField() && processor->GetField()->GetName() == name) {
        field = processor->GetField();
    } else {
        if (!record) Fail("invalid record");
        field = record->GetFieldByNameIgnoringWhiteSpace(name);
        if (!field) Fail("invalid field name");
    }
    // A record a synchronise found gone takes no changes: they would reach nothing.
    if (record && record->GetSynchroniseStatus() == ITBRecord::kDeleted)
        Fail(Quote("record '%s' was deleted from its data source", record->GetUniqueIdentifier().GetUTF8String()));
    if (!project->UpdateFieldContent(record, field, content))
        Fail(Quote("the content of field '%s' cannot be set", field->GetName().GetUTF8String()));
    // Reached only when the update succeeded, since Fail does not return, so the custom fields are
    // formatted from the new content.
    project->CreateFormattedContentForCustomFields(kFalse, kFalse, kTrue, 257);
    return 0;
}

// Each call adds one console row with one column per argument. Without a run, a console or
// arguments it does nothing, so a stray print does not stop a script.
int Print(lua_State* state)
{
    TBLUACommandProcessor* processor = TBLUACommandProcessor::Get_this(state);
    const int count = lua_gettop(state);
    if (!processor || count == 0) return 0;
    ITBHTMLTable* console = processor->GetConsole();
    if (!console) return 0;
    // Read once, before any cell is written, so that all arguments share a row. With 3 rows
    // present, print("a", 5) fills columns 0 and 1 of row 3.
    const int32 row = console->GetRowCount();
    for (int i = 1; i <= count; ++i) {
        PMString text;
        const int type = lua_type(state, i);
        // Strings and numbers show their text and nil shows "nil". Other types, such as booleans
        // and tables, leave an empty cell that still holds its column.
        if (type == LUA_TSTRING || type == LUA_TNUMBER) {
            lua_pushvalue(state, i);
            text = TBLUAText::At(state, -1);
            lua_pop(state, 1);
        } else if (type == LUA_TNIL) {
            text = PMString("nil", PMString::kDontTranslateDuringCall);
        }
        console->GetCell(i - 1, row).fText = text;
    }
    return 0;
}

// Keith and Craver: 0 Sunday to 6 Saturday.
int Weekday(int year, int month, int day)
{
    // January and February count with the year before, which puts the leap day at the end of the
    // counted year. `day` must take the year before it is decremented.
    if (month >= 3) {
        day += year - 2;
    } else {
        day += year;
        --year;
    }
    // Integer divisions throughout. For 15 March 2024 `day` is 15 + 2022 = 2037, and 7 + 2037 + 4
    // + 506 - 20 + 5 = 2539, which leaves 5 modulo 7: Friday.
    return (23 * month / 9 + day + 4 + year / 4 - year / 100 + year / 400) % 7;
}

// Reads argument 1 by the format in argument 2 and writes it by the format in argument 3. A date
// that does not parse, or an empty result, returns no value and raises no error.
int FormatDateTime(lua_State* state)
{
    const std::string value = CheckBytes(state, 1);
    const std::string input = CheckBytes(state, 2);
    const std::string output = CheckBytes(state, 3);
    Utils<ITBUtils> utils;
    if (!utils) Fail("exception at TBLUACommandProcessor, LINE " + std::to_string(__LINE__));
    // Zeroed so that parts the input format does not mention have a defined value when they are
    // formatted.
    std::tm time{};
    if (!utils->strptime(value.c_str(), input.c_str(), &time)) return 0;
    // Worked out from the date, so weekday names in the output do not depend on the parser filling
    // them in. tm_year counts from 1900 and tm_mon from 0: 124, 2 and 15 stand for 15 March 2024.
    time.tm_wday = Weekday(time.tm_year + 1900, time.tm_mon + 1, time.tm_mday);
    PMString text;
    if (utils->strftime(text, output.c_str(), &time) == 0 || text.IsEmpty()) return 0;
    TBLUAText::Push(state, text);
    return 1;
}

// Returns the pieces as separate results, not as a table, and compares bytes. Empty pieces are
// dropped: "a,,b" split at "," gives "a" and "b". An empty text gives no results.
int SplitString(lua_State* state)
{
    const std::string text = CheckBytes(state, 1);
    const std::string delimiter = CheckBytes(state, 2);
    if (text.empty()) return 0;
    // An empty delimiter would match at every position without moving `from` on, and the loop
    // below would not end. The whole text is the one piece instead.
    if (delimiter.empty()) {
        lua_pushlstring(state, text.data(), text.size());
        return 1;
    }
    int count = 0;
    for (size_t from = 0; from <= text.size();) {
        size_t at = text.find(delimiter, from);
        // The last piece runs to the end of the text. `from` then lands past the end, because the
        // delimiter has at least one byte, and the loop stops.
        if (at == std::string::npos) at = text.size();
        if (at > from) {
            luaL_checkstack(state, 1, "too many pieces");
            lua_pushlstring(state, text.data() + from, at - from);
            ++count;
        }
        from = at + delimiter.size();
    }
    return count;
}

// Runs under the lua_pcall in Split. Its one argument is a light userdata pointing at Split's
// list, which it reads but does not own.
int PushPieces(lua_State* state)
{
    const auto* items = static_cast<const TBStringUtils::StringList*>(lua_touserdata(state, 1));
    // The size is a hint to Lua, capped at 1048576 to fit an int. The table grows by itself when
    // the list is longer.
    lua_createtable(state, static_cast<int>(std::min<size_t>(items->size(), 1 << 20)), 0);
    lua_Integer index = 0;
    for (const PMString& item : *items) {
        TBLUAText::Push(state, item);
        lua_rawseti(state, -2, ++index);
    }
    return 1;
}

// Unlike SplitString, returns a single table, and the optional third argument drops repeated
// items. As that argument must be a boolean, an explicit nil is refused.
int Split(lua_State* state)
{
    const PMString text = CheckString(state, 1);
    const PMString delimiter = CheckString(state, 2);
    bool unique = false;
    if (lua_gettop(state) >= 3) {
        if (!lua_isboolean(state, 3)) FailArgument(3, "invalid boolean");
        unique = lua_toboolean(state, 3) != 0;
    }
    // One pass over the text: asking for the items one by one would split it again for each.
    TBStringUtils::StringList items = TBStringUtils::GetItems(text, delimiter);
    // The first of equal items stays and the order is kept: a, b, a becomes a, b. Items are
    // compared by their exact UTF-16 units, so "A" and "a" both stay.
    if (unique) {
        std::set<std::u16string> seen;
        TBStringUtils::StringList kept;
        for (const PMString& item : items)
            if (seen.insert(item.Units()).second) kept.push_back(item);
        items.swap(kept);
    }
    // The table is filled in protected mode: running out of memory there must not jump past
    // the list's destructor.
    lua_pushcfunction(state, PushPieces);
    // The pointer to a local is valid here because lua_pcall returns before `items` is destroyed.
    lua_pushlightuserdata(state, &items);
    if (lua_pcall(state, 1, 1, 0) != LUA_OK) {
        // An error value need not be a string, hence the null test. The message is copied before
        // the pop, after which Lua may free it.
        const char* message = lua_tostring(state, -1);
        const std::string text = message ? message : "not enough memory";
        lua_pop(state, 1);
        Fail(text);
    }
    return 1;
}

int ToPoints(lua_State* state)
{
    PMReal points;
    if (!TBLUACommandProcessor::Get_UOM2(state, 1, points)) {
        lua_pushvalue(state, 1);
        const std::string text = lua_tostring(state, -1);
        Fail(Quote("failed to convert %s to points", text));
    }
    lua_pushnumber(state, points.GetValue());
    return 1;
}

// Works on the host's text, not byte by byte as Lua's own string.lower does. ToUpper does the
// same.
int ToLower(lua_State* state)
{
    PMString text = CheckString(state, 1);
    text.ToLower();
    TBLUAText::Push(state, text);
    return 1;
}

int ToUpper(lua_State* state)
{
    PMString text = CheckString(state, 1);
    text.ToUpper();
    TBLUAText::Push(state, text);
    return 1;
}

int SHA1(lua_State* state)
{
    // The UTF-8 bytes, all of them: a zero byte does not end the text.
    std::string bytes = CheckBytes(state, 1);
    // Hexadecimal is the default when the second argument is left out. Given explicitly, nil and
    // false both turn it off, while 0 turns it on, being true in Lua.
    bool hex = true;
    if (lua_gettop(state) >= 2) hex = lua_toboolean(state, 2) != 0;
    Utils<ITBUtils> utils;
    if (!utils) Fail("exception at TBLUACommandProcessor, LINE " + std::to_string(__LINE__));
    const std::string digest = utils->SHA1Encode(bytes, hex ? 1 : 0);
    lua_pushlstring(state, digest.data(), digest.size());
    return 1;
}

int SHA256(lua_State* state)
{
    // luaL_checklstring raises its error by Lua's own jump. It stands before any local with a
    // destructor, and must stay there so that the jump skips none.
    size_t length = 0;
    const char* bytes = luaL_checklstring(state, 1, &length);
    Utils<ITBUtils> utils;
    if (!utils) Fail("exception at TBLUACommandProcessor, LINE " + std::to_string(__LINE__));
    const std::string digest = utils->SHA256Encode(std::string(bytes, length));
    lua_pushlstring(state, digest.data(), digest.size());
    return 1;
}

int Base64(lua_State* state)
{
    size_t length = 0;
    const char* bytes = luaL_checklstring(state, 1, &length);
    Utils<ITBBase64Utils> base64;
    char* text = nullptr;
    const int64 count = base64 ? base64->Encode(bytes, static_cast<unsigned long>(length), &text) : 0;
    // `text` stays null when the utility is missing as well as when the encoder gave no block, so
    // one test covers both.
    if (!text) Fail("failed to base64 encode string");
    // RFC 4648: one line, however long, whatever line breaks the encoder puts in.
    std::string encoded;
    for (int64 i = 0; i < count; ++i)
        if (text[i] != '\n' && text[i] != '\r') encoded.push_back(text[i]);
    // The encoder's block belongs to this function and is released once its characters have been
    // copied.
    std::free(text);
    lua_pushlstring(state, encoded.data(), encoded.size());
    return 1;
}

// Runs the host script once at idle time, after the run and its host command have ended.
class RunScriptIdleProcess : public ITBIdleProcess {
public:
    RunScriptIdleProcess(const PMString& path, bool16 flag) : fPath(path), fFlag(flag) {}
    bool16 Process() override
    {
        TBLUACommandProcessor::RunJSXScript(fPath, fFlag);
        return kTrue;
    }

private:
    // A copy of its own, since Process runs when the Lua run that supplied the path has ended.
    PMString fPath;
    bool16 fFlag;
};

// Queues the script and returns at once, so nothing the script does or returns reaches the caller.
// The path is checked now because an error can still be raised in the calling script.
int DoScript(lua_State* state)
{
    const PMString path = CheckString(state, 1);
    const bool16 flag = lua_toboolean(state, 2) ? kTrue : kFalse;
    IDFile file;
    FileUtils::PMStringToIDFile(path, file);
    // With an error code the file test answers false on a file system failure instead of throwing.
    std::error_code error;
    if (file.IsEmpty() || !std::filesystem::is_regular_file(file.GetPath(), error)) Fail("script file does not exist");
    TBIdleTaskManager::AddIdler(new RunScriptIdleProcess(path, flag));
    return 0;
}

// The file's present state decides the direction, so a second call with the same password turns an
// encrypted file back into a plain one.
int EncryptDecryptFile(lua_State* state)
{
    const PMString path = CheckString(state, 1);
    PMString password = CheckString(state, 2);
    // The same call encrypts a plain file and decrypts an encrypted one; an empty password
    // would lock a file with nothing.
    if (password.IsEmpty()) FailArgument(2, "the password is empty");
    IDFile file;
    FileUtils::PMStringToIDFile(path, file);
    Utils<ITBFileUtils> files;
    if (!files) Fail("exception at TBLUACommandProcessor, LINE " + std::to_string(__LINE__));
    if (files->IsEncryptedFile(file)) {
        if (!files->DecryptFile(file, &password, nullptr)) Fail("decryption failed");
    } else if (!files->EncryptFile(file, password)) {
        Fail("encyption failed");
    }
    return 0;
}

// The save dialog of the host with one filter chosen by the type; the chosen file in the host
// path form that encryptdecryptfile and TABLE.newexcel take, nothing when cancelled.
int SaveAs(lua_State* state)
{
    const PMString name = CheckString(state, 1);
    PMString type;
    // The type is optional: any value that is neither a string nor a number leaves it empty, which
    // ends in the text filter.
    if (lua_type(state, 2) == LUA_TSTRING || lua_type(state, 2) == LUA_TNUMBER) type = CheckString(state, 2);
    struct Filter {
        const char* fType;
        const char* fTitle;
        const char* fExtension;
    };
    static constexpr Filter kFilters[] = {{"xml", "XML Import", "xml"}, {"indl", "Library", "indl"},
                                          {"indd", "Document", "indd"}};
    // The choice that stands when no filter matches. Compare with kFalse ignores case, so "XML"
    // picks xml, while "pdf" keeps "Text" and "txt".
    const char* title = "Text";
    const char* extension = "txt";
    for (const Filter& filter : kFilters)
        if (type.Compare(kFalse, PMString(filter.fType, PMString::kDontTranslateDuringCall)) == 0) {
            title = filter.fTitle;
            extension = filter.fExtension;
        }
    PMString shownTitle(title);
    shownTitle.Translate();
    PMString shownExtension(extension);
    shownExtension.Translate();
    SDKFileSaveChooser chooser;
    chooser.SetFilename(name);
    chooser.AddFilter(0, 0, shownExtension, shownTitle);
    chooser.ShowDialog();
    const IDFile file = chooser.IsChosen() ? chooser.GetIDFile() : IDFile();
    if (file.IsEmpty()) return 0;
    const std::string path = FileUtils::SysFileToPMString(file).GetUTF8String();
    lua_pushlstring(state, path.data(), path.size());
    return 1;
}

// Takes the engine's name, the JSON and then the program, which is an expression for jmespath and
// a template for mustache. The engine's name must match in lower case.
int ProcessJSON(lua_State* state)
{
    const std::string engine = luaL_checkstring(state, 1);
    size_t length = 0;
    const char* json = luaL_checklstring(state, 2, &length);
    // Copied before the next call reuses `length` for the third argument.
    const std::string data(json, length);
    const char* program = luaL_checklstring(state, 3, &length);
    const std::string expression(program, length);
    std::string result;
    // The engine's message in place of a result would read as data, and an empty text as a
    // template that rendered nothing: a failure is raised with the engine's message.
    if (engine == "jmespath") {
        if (!evaluate_jmespath(data, expression, result)) Fail(result);
    } else if (engine == "mustache") {
        if (!evaluate_mustache(data, expression, result)) Fail(result);
    } else {
        Fail("invalid processing engine " + engine);
    }
    lua_pushlstring(state, result.data(), result.size());
    return 1;
}

// Registered without Guarded, so its errors jump straight out through luaL_error. It holds nothing
// but numbers and pointers, and a local with a destructor would be skipped by that jump.
int Snip(lua_State* state)
{
    const lua_Integer n = luaL_checkinteger(state, 1);
    // Outside a text processor's run there are no snips.
    TBLUATextProcessor* processor = TBLUACommandProcessor::Get_TBLUATextProcessor(state);
    // Scripts count snips from 1 and the processor from 0: with 3 snips, 1 to 3 are accepted and
    // passed on as 0 to 2. The range is tested on the full lua_Integer, before the cast to int32
    // could cut it.
    if (!processor || n < 1 || n > processor->GetSnipCount()) return luaL_error(state, "Snip index out of range");
    // Taken before the insertion, so the difference afterwards is what the snip added: from 100 to
    // 105 units charges 10 bytes.
    const int32 before = processor->GetLength();
    processor->InsertSnip(static_cast<int32>(n - 1));
    // What goes into the story counts as what the code keeps: a loop of pastes grows it.
    const int64 pasted = static_cast<int64>(processor->GetLength() - before) * static_cast<int64>(sizeof(char16_t));
    if (!TBLUARunLimits::Charge(state, pasted)) return luaL_error(state, "%s", TBLUARunLimits::MemoryText());
    return 0;
}

struct Global {
    const char* fName;
    lua_CFunction fFunction;
};

// The names scripts call. A function that reports failure through Fail must be entered as
// Guarded<...>, or its exception would leave through Lua.
const Global kGlobals[] = {
    {"field", Guarded<Field>},
    {"setplaceholder", Guarded<SetPlaceholder>},
    {"fieldsetcontent", Guarded<GlobalFieldSetContent>},
    {"print", Guarded<Print>},
    {"formatdatetime", Guarded<FormatDateTime>},
    {"splitstring", Guarded<SplitString>},
    {"split", Guarded<Split>},
    {"topoints", Guarded<ToPoints>},
    {"encryptdecryptfile", Guarded<EncryptDecryptFile>},
    {"showsaveasdialog", Guarded<SaveAs>},
    {"tolower", Guarded<ToLower>},
    {"toupper", Guarded<ToUpper>},
    {"sha1encode", Guarded<SHA1>},
    {"sha256encode", Guarded<SHA256>},
    {"doscript", Guarded<DoScript>},
    {"base64encode", Guarded<Base64>},
    {"getdom", &TBLUACommandProcessor::getdom},
    {"processjson", Guarded<ProcessJSON>},
    {"snip", Snip},
};

}  // namespace

// lua_setglobal pops the function just pushed, so the loop leaves the stack as it was. "print"
// replaces Lua's own, so in a state with the base library this must run after that library is
// opened.
void TBLUACommandProcessor::RegisterGlobalFunctions(lua_State* state)
{
    for (const Global& global : kGlobals) {
        lua_pushcfunction(state, global.fFunction);
        lua_setglobal(state, global.fName);
    }
    TBLUADrawing::Register(state);
}
