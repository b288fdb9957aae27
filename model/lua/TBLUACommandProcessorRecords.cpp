// The RECORDSET, RECORD and FIELD script objects: how a script reads, reworks and hands back
// the records it is given.

#include "TBLUACommandProcessor.h"
#include "TBLUAText.h"
#include "ITBProductGroupWrapper.h"
#include "TBLUATextProcessor.h"

#include "ITBCellFormattingOptions.h"
#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBHTMLTable.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBRecordListOrganizer.h"
#include "ITBTabularData.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "TBDataField.h"
#include "TBError.h"
#include "TBLUAData.h"
#include "TBLUAGuarded.h"
#include "TBLUAObjectBytes.h"
#include "TBLUARECORDSET.h"
#include "TBProjectProductFieldString.h"
#include "TBRecordListCache.h"
#include "TBRefCountedPtr.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

// Gives Lua scripts the RECORDSET, RECORD and FIELD types. Each script object is a userdata
// holding one pointer, to a TBLUARECORDSET or a TBLUAData, which its finalizer deletes. Handlers
// report trouble by throwing, and GuardedCall turns the exception into a Lua error after the C++
// locals are gone. Some calls, such as setting content or adding a record, go through the project
// when the object has one and work on the object's own records otherwise. Several handlers find a
// field by the position of its definition, so definitions and fields have to be added and removed
// together.
constexpr const char* kRecordSetType = "Tabrova RECORDSET";
constexpr const char* kRecordType = "Tabrova RECORD";
constexpr const char* kFieldType = "Tabrova FIELD";

}  // namespace

[[noreturn]] void Fail(const std::string& message)
{
    // Position 0 marks a failure that belongs to no argument, so GuardedCall reports it through
    // luaL_error with the bare message.
    throw LuaFailure{0, message};
}

// `position` is the 1-based Lua stack index of the offending argument. With the colon syntax the
// object itself is argument 1, so the first value a script writes in the parentheses is 2.
[[noreturn]] void FailArgument(int position, const std::string& message)
{
    throw LuaFailure{position, message};
}

int GuardedCall(lua_State* state, int (*handler)(lua_State*))
{
    // Trivially destructible, so the long jump below skips nothing.
    char message[1024];
    // Stays 0 unless a LuaFailure names an argument, and so decides between the two ways of
    // raising the error at the end.
    int position = 0;
    try {
        return handler(state);
    } catch (const LuaFailure& failure) {
        // The text is copied into the local array because the exception object dies with its catch
        // block, while the message is still needed after it. Texts beyond 1023 bytes are cut by
        // snprintf.
        std::snprintf(message, sizeof message, "%s", failure.fMessage.c_str());
        position = failure.fPosition;
    } catch (const TBError& error) {
        // Nothing may be thrown from here on: an exception reaching Lua's C frames ends
        // the process.
        try {
            // Getting and converting the text may allocate and so throw, hence the inner try with
            // a fixed message to fall back on.
            std::snprintf(message, sizeof message, "%s", error.GetErrorText().GetUTF8String().c_str());
        } catch (...) {
            std::snprintf(message, sizeof message, "%s", "not enough memory");
        }
    } catch (const std::bad_alloc&) {
        std::snprintf(message, sizeof message, "%s", "not enough memory");
    } catch (const std::exception& error) {
        std::snprintf(message, sizeof message, "%s", error.what());
    } catch (...) {
        std::snprintf(message, sizeof message, "%s", "unknown failure");
    }
    // Both calls leave by a long jump and do not return. They stand outside the try statement, so
    // the handler's locals and the caught exception have been destroyed by then.
    if (position > 0) return luaL_argerror(state, position, message);
    return luaL_error(state, "%s", message);
}

namespace {

std::string Quoted(const char* format, const std::string& name)
{
    // The two characters of %s are counted although they are replaced, so the buffer is always
    // large enough. For "field '%s' not found" and "Price" it is 20 + 5 + 1 = 26 bytes, of which
    // 24 are used. The format must hold exactly one %s and no other conversion.
    std::vector<char> text(std::strlen(format) + name.size() + 1);
    std::snprintf(text.data(), text.size(), format, name.c_str());
    return text.data();
}

// Declared ahead because PushMetatable needs the tables while their entries name handlers defined
// further down. The definitions stand at the end, after the last handler.
extern const luaL_Reg kRecordSetFunctions[];
extern const luaL_Reg kRecordFunctions[];
extern const luaL_Reg kFieldFunctions[];

// The type's metatable on the stack, made and filled in the first time.
void PushMetatable(lua_State* state, const char* type)
{
    // luaL_newmetatable leaves the metatable on the stack whether it was just made or already
    // registered, so either way the caller finds exactly one new value there.
    if (!luaL_newmetatable(state, type)) return;
    // A type name other than the first two gets the FIELD functions, so a fourth type would need
    // its own branch here.
    const luaL_Reg* functions = std::strcmp(type, kRecordSetType) == 0 ? kRecordSetFunctions
                                : std::strcmp(type, kRecordType) == 0  ? kRecordFunctions
                                                                       : kFieldFunctions;
    luaL_setfuncs(state, functions, 0);
    // The metatable serves as its own __index, so methods and metamethods share one table. That is
    // why a script can reach the finalizer by name, and why the finalizers have to cope with odd
    // arguments.
    lua_pushvalue(state, -1);
    lua_setfield(state, -2, "__index");
}

// ---- Arguments

void* CheckObject(lua_State* state, int index, const char* type)
{
    // luaL_testudata returns null where luaL_checkudata would raise a Lua error. The mismatch can
    // therefore be thrown as a C++ exception, which unwinds the caller's locals.
    void* object = luaL_testudata(state, index, type);
    if (!object) {
        const char* actual = luaL_typename(state, index);
        FailArgument(index, std::string(type) + " expected, got " + actual);
    }
    return object;
}

// A script may call an object's finalizer itself: the object then refuses every call.
TBLUARECORDSET* CheckSet(lua_State* state, int index = 1)
{
    // The userdata block holds a pointer to the set, not the set itself, hence the double pointer.
    // The slot is null once the finalizer has run.
    TBLUARECORDSET* set = *static_cast<TBLUARECORDSET**>(CheckObject(state, index, kRecordSetType));
    if (!set) FailArgument(index, "the RECORDSET was finalized");
    return set;
}

TBLUAData* CheckData(lua_State* state, const char* type)
{
    TBLUAData* data = *static_cast<TBLUAData**>(CheckObject(state, 1, type));
    // Skips the common prefix of the type names, so "Tabrova RECORD" is reported as "the RECORD
    // was finalized". A type passed here must begin with that prefix.
    if (!data) FailArgument(1, std::string("the ") + (type + std::strlen("Tabrova ")) + " was finalized");
    return data;
}

// A record a synchronise found gone from the source stays readable as it was, but takes no
// changes: they would reach nothing.
void RequireRecordInItsSource(ITBRecord* record)
{
    // A null record passes, because a handle may carry none. Handlers that need the record test
    // for it themselves.
    if (record && record->GetSynchroniseStatus() == ITBRecord::kDeleted)
        Fail(Quoted("record '%s' was deleted from its data source", record->GetUniqueIdentifier().GetUTF8String()));
}

// A 1-based index into the set, as a 0-based position.
int32 CheckIndex(lua_State* state, TBLUARECORDSET* set, int index)
{
    // Callers must have made sure the set has a record list, since its length is read here. In a
    // set of 3 records the index 3 becomes position 2, while 0 and 4 are refused as out of range.
    // A string that reads as an integer is accepted too, as lua_tointegerx converts it.
    int valid = 0;
    const lua_Integer value = lua_tointegerx(state, index, &valid);
    if (!valid) FailArgument(index, std::string("number expected, got ") + luaL_typename(state, index));
    if (value < 1 || value > set->GetRecords()->Length()) FailArgument(index, "index out of range");
    return static_cast<int32>(value - 1);
}

void RequireRecords(TBLUARECORDSET* set, const char* message)
{
    if (!set->GetRecords()) Fail(message);
}

// Accepts only definitions the set itself holds. A set that relies on its project's definitions
// fails here, whereas FieldsOf falls back to the project.
ITBFieldDefinitionList* RequireDefinitions(TBLUARECORDSET* set, const char* message)
{
    if (!set->GetRecords() || !set->GetFieldDefinitions()) Fail(message);
    return set->GetFieldDefinitions();
}

template <class T>
void PushObject(lua_State* state, T* data, const char* type)
{
    // Lua's block is only the size of a pointer. It is filled before the metatable is attached, so
    // the finalizer cannot meet an uninitialised slot.
    auto** slot = static_cast<T**>(lua_newuserdata(state, sizeof(T*)));
    *slot = data;
    // The object frees its data in __gc, which only its type's metatable holds: an object
    // pushed where the availability did not register the type still gets it.
    PushMetatable(state, type);
    // Takes the metatable off the stack again, leaving the new object on top as the handler's
    // result.
    lua_setmetatable(state, -2);
}

void PushRecordSet(lua_State* state, TBLUARECORDSET* set)
{
    PushObject(state, set, kRecordSetType);
}

void PushRecord(lua_State* state, ITBProject* project, ITBRecord* record)
{
    // A fresh handle is made on each push, so a script that asks twice for the same record gets
    // two objects, each deleting its own TBLUAData. The null field marks this as a handle on a
    // record.
    PushObject(state, new TBLUAData(project, record, nullptr), kRecordType);
}

void PushField(lua_State* state, ITBProject* project, ITBRecord* record, ITBField* field)
{
    PushObject(state, new TBLUAData(project, record, field), kFieldType);
}

Utils<ITBClassFactory> Factory()
{
    // Throws instead of returning an empty factory, so callers can use the result without a test
    // of their own.
    Utils<ITBClassFactory> factory;
    if (!factory) Fail("the class factory is not available");
    return factory;
}

// ---- Records and definitions built from script tables

// The text of a record table's value: strings and numbers as they are, booleans as words,
// anything else named by its type, so that a bad value shows in the field instead of
// stopping the whole table.
PMString RecordValueText(lua_State* state, int index)
{
    switch (lua_type(state, index)) {
        case LUA_TSTRING:
        case LUA_TNUMBER:
            return TBLUAText::At(state, index);
        case LUA_TBOOLEAN:
            return PMString(lua_toboolean(state, index) ? "true" : "false", PMString::kDontTranslateDuringCall);
        default: {
            // A nested table, for example, ends up in the field as "table not allowed here".
            PMString text(luaL_typename(state, index), PMString::kDontTranslateDuringCall);
            text.Append(PMString(" not allowed here", PMString::kDontTranslateDuringCall));
            return text;
        }
    }
}

// ---- RECORDSET

int RecordSetNew(lua_State* state)
{
    // Made without a project, so it holds its own definitions and records, and field and record
    // changes stay inside it.
    auto* set = new TBLUARECORDSET(nullptr);
    PushRecordSet(state, set);  // owned by Lua from here on
    // The set was pushed above the arguments, so this is its stack index and the arguments are 1
    // to result - 1. With no arguments it is 1, and the empty set is returned as it is.
    const int result = lua_gettop(state);
    if (result == 1) return 1;
    ITBFieldDefinitionList* definitions = set->ForceGetFieldDefinitions();
    ITBRecordList* records = set->GetRecords();
    if (!definitions || !records) Fail("invalid recordset");
    if (!lua_istable(state, 1)) FailArgument(1, "invalid table");
    lua_pushnil(state);
    // lua_next pops the key and pushes the next key and its value. The value is popped in the body
    // and the key stays for the next round. Positions count the entries in the order lua_next
    // delivers them.
    for (int16 position = 0; lua_next(state, 1) != 0; ++position) {
        if (!lua_istable(state, -1)) FailArgument(1, "invalid table");
        // NewFieldDefintion returns an object with one reference already taken for the caller.
        // kFalse makes the pointer adopt it; kTrue would add a second one that nothing releases.
        TBRefCountedPtr<ITBFieldDefinition> definition(TBLUACommandProcessor::NewFieldDefintion(state, -1), kFalse);
        definition->SetLogicalPosition(position);
        definitions->Append(definition.get());
        lua_pop(state, 1);
    }
    // Two arguments put the set at index 3, so a value above 2 means a second table with records
    // was given.
    if (result > 2) {
        if (!lua_istable(state, 2)) FailArgument(2, "invalid table");
        lua_pushnil(state);
        while (lua_next(state, 2) != 0) {
            if (!lua_istable(state, -1)) FailArgument(2, "invalid table");
            // The record's table is on top here. NewRecord counts a negative index as it will be
            // after its own first push, so -2 names that table.
            TBRefCountedPtr<ITBRecord> record(TBLUACommandProcessor::NewRecord(definitions, state, -2), kFalse);
            // Records of a script's own set are found by key, as a data source's are.
            record->BuildUniqueIdentifier();
            // Charged before the append, so if the charge fails the record has not joined the
            // list.
            TBLUAObjectBytes::Charge(state, TBLUAObjectBytes::OfRecord(record.get()));
            records->Append(record.get());
            lua_pop(state, 1);
        }
    }
    // Puts the set on top again whatever the loops left there, because Lua takes the topmost value
    // as the result.
    lua_pushvalue(state, result);
    return 1;
}

int RecordSetSize(lua_State* state)
{
    TBLUARECORDSET* set = CheckSet(state);
    // A set without a record list reports 0 instead of failing.
    lua_pushinteger(state, set->GetRecords() ? set->GetRecords()->Length() : 0);
    return 1;
}

int RecordSetGetRecord(lua_State* state)
{
    TBLUARECORDSET* set = CheckSet(state);
    RequireRecords(set, "invalid record list");
    ITBRecordList* records = set->GetRecords();
    // The type decides, not the look of the value: "2" is searched as a key, 2 is an index. An
    // unknown key returns nothing, which a script sees as nil, while an index outside the set
    // raises an error.
    if (lua_type(state, 2) == LUA_TSTRING) {
        const PMString key = TBLUAText::At(state, 2);
        for (ITBRecord* record : *records)
            if (record->GetUniqueIdentifier() == key) {
                PushRecord(state, set->GetProject(), record);
                return 1;
            }
        return 0;
    }
    PushRecord(state, set->GetProject(), records->GetAt(CheckIndex(state, set, 2)));
    return 1;
}

int RecordSetAppend(lua_State* state)
{
    TBLUARECORDSET* set = CheckSet(state);
    TBLUARECORDSET* other = CheckSet(state, 2);
    RequireRecords(set, "invalid record list");
    // Appending a set to itself is skipped, as the list would be read while it grows.
    if (other->GetRecords() && other->GetRecords() != set->GetRecords())
        set->GetRecords()->Append(other->GetRecords()->GetList());
    // The set takes over the other set's project even when nothing was appended. Later calls that
    // depend on the project, such as setfieldcontent and addrecord, then follow the new one.
    set->SetProject(other->GetProject());
    return 0;
}

// Records whose fields all (or, with `keep` false, not all) equal the given values.
int Filter(lua_State* state, bool keep)
{
    TBLUARECORDSET* set = CheckSet(state);
    auto* result = new TBLUARECORDSET(set->GetProject());
    // Pushed before the criteria are read, so Lua already owns the set and frees it if a check
    // below throws. It also fixes resultIndex as the end of the arguments.
    PushRecordSet(state, result);
    const int resultIndex = lua_gettop(state);
    ITBRecordList* records = set->GetRecords();
    // An empty set gives an empty result before the criteria are looked at, so wrong criteria go
    // unreported in that case.
    if (!records || records->Length() == 0) return 1;

    std::vector<std::string> names;
    std::vector<PMString> values;
    if (lua_istable(state, 2)) {
        lua_pushnil(state);
        for (int n = 0; lua_next(state, 2) != 0; ++n) {
            // The table is a flat list of names and values in turn: {"Color", "red", "Size", "L"}
            // gives the names Color and Size and the values red and L. An odd number of entries
            // leaves one name over and fails at the size comparison below.
            if (n % 2 == 0) {
                if (lua_type(state, -1) != LUA_TSTRING) FailArgument(2, "invalid string");
                names.push_back(lua_tostring(state, -1));
            } else {
                values.push_back(TBLUAText::CheckAt(state, lua_gettop(state)));
            }
            lua_pop(state, 1);
        }
    } else {
        // Name and value in pairs: a name without its value fails at the value's position.
        for (int i = 2; i < resultIndex; i += 2) {
            if (!lua_isstring(state, i)) FailArgument(i, "invalid string");
            if (!lua_isstring(state, i + 1) || i + 1 >= resultIndex) FailArgument(i + 1, "invalid string");
            names.push_back(lua_tostring(state, i));
            values.push_back(TBLUAText::At(state, i + 1));
        }
    }
    if (names.empty() || names.size() != values.size()) Fail("Invalid parameter list");

    std::vector<int32> positions;
    for (const std::string& name : names) {
        // Positions are looked up once, in the first record, and used for all others. This relies
        // on every record of the set having its fields in the same order.
        const int32 position = records->GetAt(0)->GetFieldIndexBySTDNameIgnoringWhiteSpace(name);
        if (position < 0) Fail(Quoted("field '%s' not found", name));
        positions.push_back(position);
    }
    for (ITBRecord* record : *records) {
        bool matches = true;
        // Stops at the first criterion that differs, as one is enough to settle the record.
        for (size_t i = 0; i < names.size() && matches; ++i) {
            ITBField* field = record->GetFieldByIndex(static_cast<int16>(positions[i]));
            if (!field) Fail(Quoted("field '%s' not found", names[i]));
            matches = field->GetFormattedContent() == values[i];
        }
        // With the criteria Color = red and Size = L, a red record of size M does not match:
        // filter drops it and filterout keeps it. Each record lands in exactly one of the two
        // results.
        if (matches == keep) result->GetRecords()->Append(record);
    }
    lua_pushvalue(state, resultIndex);
    return 1;
}

int RecordSetFilter(lua_State* state)
{
    return Filter(state, true);
}

int RecordSetFilterOut(lua_State* state)
{
    return Filter(state, false);
}

int RecordSetRemove(lua_State* state)
{
    TBLUARECORDSET* set = CheckSet(state);
    RequireRecords(set, "invalid record list");
    set->GetRecords()->Remove(CheckIndex(state, set, 2));
    return 0;
}

int RecordSetDuplicateRecord(lua_State* state)
{
    TBLUARECORDSET* set = CheckSet(state);
    RequireRecords(set, "invalid record list");
    // Taken with a reference of its own, so the clone stays alive through the charge, the append
    // and the push, whatever the list does with it.
    TBRefCountedPtr<ITBRecord> clone(set->GetRecords()->GetAt(CheckIndex(state, set, 2))->Clone(), kTrue);
    TBLUAObjectBytes::Charge(state, TBLUAObjectBytes::OfRecord(clone.get()));
    set->GetRecords()->Append(clone.get());
    PushRecord(state, set->GetProject(), clone.get());
    return 1;
}

int RecordSetSetFieldContent(lua_State* state)
{
    TBLUARECORDSET* set = CheckSet(state);
    RequireRecords(set, "invalid record list");
    const PMString name = TBLUAText::CheckAt(state, 2);
    ITBProject* project = set->GetProject();
    // Without a project each field is written directly, and argument 3 may be a text or a TABLE,
    // as the helper accepts both. The field is looked up anew in each record, so the helper's
    // return value is not needed.
    if (!project) {
        for (ITBRecord* record : *set->GetRecords()) {
            ITBField* field = record->GetFieldByNameIgnoringWhiteSpace(name);
            if (!field) Fail(Quoted("field '%s' not found", name.GetUTF8String()));
            TBLUACommandProcessor::l_FIELD_setcontent_helper(record, field, state, 3);
        }
        return 0;
    }
    const PMString content = TBLUAText::CheckAt(state, 3);
    // All records are checked before the first is changed, so one deleted record refuses the whole
    // call with nothing written.
    for (ITBRecord* record : *set->GetRecords()) RequireRecordInItsSource(record);
    // Also before the first change. The factor 2 counts the text twice per record, so 10 records
    // are charged 20 times the size of the content.
    TBLUAObjectBytes::Charge(state, set->GetRecords()->Length() * 2 * TBLUAObjectBytes::OfText(content));
    for (ITBRecord* record : *set->GetRecords()) {
        ITBField* field = record->GetFieldByNameIgnoringWhiteSpace(name);
        if (!field) Fail(Quoted("field '%s' not found", name.GetUTF8String()));
        const ITBFieldDefinition* definition = field->GetFieldDefinition();
        if (!definition || definition->GetType() != ITBFieldDefinition::kTabular)
            Fail("attempting to set tabular data on a non tabular field");
        project->UpdateFieldContent(record, field, content);
    }
    // Run once after all records are updated, not once per record, so custom fields are formatted
    // from the finished state.
    project->CreateFormattedContentForCustomFields(0, 0, 1, 257);
    return 0;
}

int RecordSetAddField(lua_State* state)
{
    TBLUARECORDSET* set = CheckSet(state);
    if (!set->GetRecords()) Fail("invalid recordset");
    ITBFieldDefinitionList* definitions = RequireDefinitions(set, "invalid field defintions");
    ITBFieldDefinition* created = nullptr;
    if (lua_type(state, 2) == LUA_TSTRING) {
        created = Factory()->NewFieldDefinition();
        // Gives this branch the single reference that NewFieldDefintion's result already has, so
        // one adopting pointer below fits both.
        created->AddRef();
        created->SetName(TBLUAText::At(state, 2));
    } else {
        if (!lua_istable(state, 2)) FailArgument(2, "invalid table");
        // NewFieldDefintion reads the table on top of the stack and ignores its index argument.
        // The copy brings the table there even when a content argument follows it.
        lua_pushvalue(state, 2);
        created = TBLUACommandProcessor::NewFieldDefintion(state, -1);
        lua_pop(state, 1);
    }
    TBRefCountedPtr<ITBFieldDefinition> definition(created, kFalse);
    const PMString name = definition->GetName();
    // Everything that can be refused is checked before the definition is appended, so a rejected
    // call leaves the definitions and records as they were.
    if (name.IsEmpty()) Fail("empty field name");
    if (definitions->GetByName(name)) Fail(Quoted("field '%s' already exists", name.GetUTF8String()));
    const PMString content = lua_gettop(state) > 2 ? TBLUAText::CheckAt(state, 3) : PMString();
    // With 10 records and a content that counts as 50, the charge is 10 * (2 * 50 + 96) = 1960.
    TBLUAObjectBytes::Charge(state, set->GetRecords()->Length() * (2 * TBLUAObjectBytes::OfText(content) + 96));
    // Read before the append: with 4 definitions at 0 to 3 the new one gets position 4.
    definition->SetLogicalPosition(static_cast<int16>(definitions->Length()));
    definition->SetIsCreated(kTrue);
    definitions->Append(definition.get());
    // Each record gets the field at its end, matching the new definition at the end of the list.
    // removefield depends on this, since it uses one index for both.
    for (ITBRecord* record : *set->GetRecords()) {
        ITBField* field = record->AddNewField();
        field->SetFieldDefinition(definition.get());
        field->SetContent(content, ITBField::kContentSourceDefault, nullptr);
    }
    return 0;
}

int RecordSetRenameField(lua_State* state)
{
    TBLUARECORDSET* set = CheckSet(state);
    if (!set->GetRecords()) Fail("invalid recordset");
    ITBFieldDefinitionList* definitions = RequireDefinitions(set, "invalid field defintions");
    const PMString from = TBLUAText::CheckAt(state, 2);
    const PMString to = TBLUAText::CheckAt(state, 3);
    ITBFieldDefinition* definition = definitions->GetByName(from);
    if (!definition) Fail(Quoted("field '%s' not found", from.GetUTF8String()));
    // The check also finds the field being renamed, so renaming a field to the name it already has
    // is refused.
    if (definitions->GetByName(to)) Fail(Quoted("field %s already exists", to.GetUTF8String()));
    definition->SetName(to);
    definition->SetIsCreated(kTrue);
    return 0;
}

int RecordSetRemoveField(lua_State* state)
{
    TBLUARECORDSET* set = CheckSet(state);
    if (!set->GetRecords()) Fail("invalid recordset");
    ITBFieldDefinitionList* definitions = RequireDefinitions(set, "invalid field definitions");
    const PMString name = TBLUAText::CheckAt(state, 2);
    // The index found in the definitions is used on every record, so records must hold their
    // fields in definition order. Removing only one side would shift the later fields against
    // their definitions.
    const int32 index = definitions->GetIndexByName(name);
    if (index < 0) Fail(Quoted("field '%s' not found", name.GetUTF8String()));
    definitions->RemoveByIndex(index);
    for (ITBRecord* record : *set->GetRecords()) record->RemoveFieldByIndex(static_cast<int16>(index));
    return 0;
}

int RecordSetAddRecord(lua_State* state)
{
    TBLUARECORDSET* set = CheckSet(state);
    if (!set->GetRecords()) Fail("invalid record list");
    // A set with a project adds the record to the project and not to its own list, and only in
    // runs whose availability is one of three values. Without a current processor the availability
    // counts as 0 and the call is refused.
    if (set->GetProject()) {
        TBLUACommandProcessor* processor = TBLUACommandProcessor::GetCurrent();
        const int32 availability = processor ? processor->GetAvailability() : 0;
        if (availability != 0xDDFDEE && availability != 0x85FDEE && availability != -1)
            Fail("calling addrecord is illegal here");
        PMString key = TBLUAText::CheckAt(state, 2);
        key.StripWhiteSpace();
        ITBProject* project = set->GetProject();
        // An existing key is not an error: the record found is returned unchanged, and the rebuild
        // and save below are skipped.
        ITBRecord* record = project->FindRecord(key);
        const bool added = record == nullptr;
        if (added) record = project->AddNewEmptyRecord(key);
        if (!record) Fail("failed to create new record");
        // A new record is an inserted one; one found by its key stays as it was. (Status 3
        // would mark it deleted, and the save would keep it so.)
        if (added) record->SetSynchroniseStatus(ITBRecord::kInserted);
        if (added) {
            if (Utils<ITBProjectUtils> utilities; utilities) utilities->RebuildDSVs();
            PMString error;
            project->Save(257, error, 0);
        }
        PushRecord(state, project, record);
        return 1;
    }
    ITBFieldDefinitionList* definitions = RequireDefinitions(set, "invalid field defintions");
    ITBRecord* created = nullptr;
    // A table supplies the contents and the key. Any other argument, or none, makes an empty
    // record with one field per definition.
    if (lua_istable(state, 2)) {
        created = TBLUACommandProcessor::NewRecord(definitions, state, 2);
        created->BuildUniqueIdentifier();
    } else {
        created = Factory()->NewRecord();
        // NewRecord of this class returns a counted reference and the factory's does not, so one
        // is added here and both branches can be adopted in the same way.
        created->AddRef();
        for (int32 i = 0; i < definitions->Length(); ++i)
            created->AddNewField()->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(i)));
    }
    TBRefCountedPtr<ITBRecord> record(created, kFalse);
    TBLUAObjectBytes::Charge(state, TBLUAObjectBytes::OfRecord(record.get()));
    set->GetRecords()->Append(record.get());
    // Pushed without a project, so later changes through this handle go to the record directly.
    PushRecord(state, nullptr, record.get());
    return 1;
}

// Each record of `source` rebuilt on `definitions`, by field name, with its key built from
// them, appended to `target`.
void DuplicateRecordsInto(ITBFieldDefinitionList* definitions, ITBRecordList* target, ITBRecordList* source)
{
    for (ITBRecord* from : *source) {
        TBRefCountedPtr<ITBRecord> record(Factory()->NewRecord(), kTrue);
        // Goes by the definitions and not by the source's fields, so field i of the copy belongs
        // to definition i. A field the source lacks is added empty to keep the positions aligned,
        // and a source field no definition names is left out.
        for (int32 i = 0; i < definitions->Length(); ++i) {
            ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
            ITBField* field = from->GetFieldByName(definition->GetName());
            if (field) {
                TBRefCountedPtr<ITBField> copy(field->Duplicate(), kTrue);
                // The duplicate comes from another set, so it is tied to the definition in the new
                // list.
                copy->SetFieldDefinition(definition);
                record->AddField(copy.get());
            } else {
                record->AddNewField()->SetFieldDefinition(definition);
            }
        }
        record->BuildUniqueIdentifier();
        target->Append(record.get());
    }
}

// The fields a set's records have: its own definitions, or a data source's set's those of
// its data source (borrowed; nil for a set that has neither).
ITBFieldDefinitionList* FieldsOf(const TBLUARECORDSET* set)
{
    // An empty list of its own counts as none, so the project's definitions are tried next. If
    // there are none either, the own list is returned as it is, empty or null, and
    // AppendMissingFields accepts both.
    if (ITBFieldDefinitionList* own = set->GetFieldDefinitions(); own && own->Length() > 0) return own;
    InterfacePtr<ITBFieldDefinitionList> source(set->GetProject(), IID_ITBFIELDDEFINITIONLIST);
    return source ? source.get() : set->GetFieldDefinitions();
}

// Copies of the definitions of `from` that `into` has no field of that name for, appended.
void AppendMissingFields(ITBFieldDefinitionList* into, ITBFieldDefinitionList* from)
{
    // A null `from` simply adds nothing. With SKU and Name in `into` and Name and Price in `from`,
    // only Price is added.
    for (int32 i = 0; from && i < from->Length(); ++i) {
        ITBFieldDefinition* definition = from->GetByIndex(static_cast<uint32>(i));
        if (!definition || into->GetByName(definition->GetName())) continue;
        TBRefCountedPtr<ITBFieldDefinition> copy(Factory()->NewFieldDefinition(), kTrue);
        copy->Clone(definition);
        // Set after Clone so that the position is the one in this list. Price in the example above
        // becomes position 2, wherever it stood in its source.
        copy->SetLogicalPosition(static_cast<int16>(into->Length()));
        into->Append(copy.get());
    }
}

// The set takes the fields of both and the records of both, copied: a data source's set keeps
// its data source's fields, which it holds no definitions of its own for, and its records are
// copies from then on, the data source's left alone.
int RecordSetMerge(lua_State* state)
{
    TBLUARECORDSET* set = CheckSet(state);
    TBLUARECORDSET* other = CheckSet(state, 2);
    if (!set->GetRecords() || !other->GetRecords()) Fail("invalid recordset");
    // Fields and records are built in separate lists and put into the set only at the end. A
    // failure on the way leaves the set unchanged, and merging a set with itself does not read a
    // list that is being extended.
    InterfacePtr<ITBFieldDefinitionList> fields(
        static_cast<ITBFieldDefinitionList*>(CreateObject(kTBRecordListBoss, IID_ITBFIELDDEFINITIONLIST)));
    if (!fields) Fail("invalid recordset");
    AppendMissingFields(fields.get(), FieldsOf(set));
    AppendMissingFields(fields.get(), FieldsOf(other));
    TBLUARECORDSET merged(nullptr);
    if (!merged.GetRecords()) Fail("invalid recordset");
    // The set's own records come first, then the other's. Keys are not compared: 3 and 2 records
    // make 5, even if two share a key.
    DuplicateRecordsInto(fields.get(), merged.GetRecords(), set->GetRecords());
    DuplicateRecordsInto(fields.get(), merged.GetRecords(), other->GetRecords());
    set->SetFieldDefinitions(fields.get());
    set->GetRecords()->Copy(merged.GetRecords(), kFalse);
    return 0;
}

int RecordSetGetContent(lua_State* state)
{
    TBLUARECORDSET* set = CheckSet(state);
    RequireRecords(set, "invalid record list");
    ITBRecord* record = set->GetRecords()->GetAt(CheckIndex(state, set, 2));
    // Read once, because the contents pushed in the loop raise the top and would otherwise be
    // taken for further names.
    const int top = lua_gettop(state);
    for (int i = 3; i <= top; ++i) {
        if (lua_type(state, i) != LUA_TSTRING && lua_type(state, i) != LUA_TNUMBER)
            FailArgument(i, std::string("string expected, got ") + luaL_typename(state, i));
        const PMString name = TBLUAText::At(state, i);
        ITBField* field = record->GetFieldByName(name);
        if (!field) Fail(Quoted("field '%s' not found", name.GetUTF8String()));
        TBLUAText::Push(state, field->GetFormattedContent());
    }
    // Each name has left one value on the stack, and the count tells Lua how many to take.
    // getcontent(1, "SKU", "Price") has a top of 4 and returns 2 values in the order of the names.
    return top - 2 > 0 ? top - 2 : 0;
}

// A host part a handler cannot do without is missing: named by unit and line, as the
// scripts' authors report it.
[[noreturn]] void FailAtLine(int line)
{
    // Callers pass __LINE__, so adding or removing lines above a caller changes the number its
    // message shows.
    Fail("exception at TBLUACommandProcessor, LINE " + std::to_string(line));
}

// The context of the run: the record and field the script was started for, and their project.
struct RunContext {
    ITBProject* fProject = nullptr;
    ITBRecord* fRecord = nullptr;
    ITBField* fField = nullptr;
};

RunContext RequireContext()
{
    // There may be no current run. The three pointers then stay null and the check below refuses
    // the call, as it does when any one of them is missing. They are borrowed from the run and are
    // meant for use within one handler.
    const TBLUACommandProcessor* run = TBLUACommandProcessor::GetCurrent();
    RunContext context;
    if (run) context = {run->GetProject(), run->GetRecord(), run->GetField()};
    if (!context.fProject || !context.fRecord || !context.fField) Fail("command called out of context");
    return context;
}

// Sorts a bound set in place by the fields named, each ascending.
int RecordSetSort(lua_State* state)
{
    TBLUARECORDSET* set = CheckSet(state);
    if (!set->GetProject()) Fail("function not allowed here");
    ITBRecordListOrganizer::SortCriteriaList criteria;
    // Names start at 2, after the set. Their order is the order of the criteria, and the empty
    // first argument of the sort call means that no groups are used.
    for (int i = 2; i <= lua_gettop(state); ++i) {
        ITBDSVSortOptions::SortCriteria criterion;
        criterion.fName = TBLUAText::CheckAt(state, i);
        criterion.fAscending = kTrue;
        criteria.push_back(criterion);
    }
    // The field definitions come from the project, not from the set, which is why a set without
    // one was refused above.
    InterfacePtr<ITBFieldDefinitionList> definitions(set->GetProject(), IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordListOrganizer> organizer(set->GetRecords(), IID_ITBRECORDLISTORGANIZER);
    if (!definitions || !organizer) FailAtLine(__LINE__);
    organizer->SortByGroupConfiguration({}, criteria, definitions.get());
    return 0;
}

// The records of the context's data source whose named fields hold what the context record's
// do; every record without names.
int RecordSetRelatedRecords(lua_State* state)
{
    // Works on the run's context and takes no set, so the names begin at argument 1 and scripts
    // call it with a dot.
    const RunContext context = RequireContext();
    InterfacePtr<ITBRecordList> all(context.fProject, IID_ITBRECORDLIST);
    if (!all) Fail("command called out of context");
    struct Wanted {
        std::string fName;
        int32 fIndex;
        PMString fValue;
    };
    std::vector<Wanted> wanted;
    for (int i = 1; i <= lua_gettop(state); ++i) {
        const PMString name = TBLUAText::CheckAt(state, i);
        const ITBField* own = context.fRecord->GetFieldByNameIgnoringWhiteSpace(name);
        if (!own) Fail(Quoted("field '%s' not found", name.GetUTF8String()));
        // The position is taken from the context record and used on each candidate, so the
        // project's records must share one field order.
        wanted.push_back(
            {name.GetUTF8String(), context.fRecord->GetFieldIndexByNameIgnoringWhiteSpace(name), own->GetFormattedContent()});
    }
    auto* result = new TBLUARECORDSET(context.fProject);
    PushRecordSet(state, result);
    for (ITBRecord* candidate : *all) {
        // Stays true when no names were given, which selects every record. The context record
        // agrees with itself, so it is in the result as well if the project's list holds it.
        bool agrees = true;
        for (const Wanted& field : wanted) {
            // Looked up even after an earlier field has differed, so a candidate without the field
            // raises an error and is not passed over.
            const ITBField* theirs = candidate->GetFieldByIndex(static_cast<int16>(field.fIndex));
            if (!theirs) Fail(Quoted("field '%s' not found", field.fName));
            agrees = agrees && theirs->GetFormattedContent() == field.fValue;
        }
        if (agrees) result->GetRecords()->Append(candidate);
    }
    return 1;
}

// The criteria of a colon-separated text of field names ("::" a colon, ">" ascending, "<"
// descending), every name one the definitions hold.
template <class Criterion, class Make>
K2Vector<Criterion> ParseCriteria(const PMString& text, ITBFieldDefinitionList* definitions, Make make)
{
    // `make` turns a name and a direction into the wanted type, so group and sort criteria share
    // this parser and its check for unknown names.
    K2Vector<Criterion> criteria;
    PMString item;
    for (int32 index = 0; TBRecordListCache::GetEscapedItem(text, index, item); ++index) {
        const bool ascending = TBRecordListCache::IsAscendingSortOrGroupField(item);
        if (!definitions->GetByName(item)) Fail(Quoted("field '%s' not found", item.GetUTF8String()));
        criteria.push_back(make(item, ascending));
    }
    return criteria;
}

// Calls the named Lua function once per group of the set's records, each time with a set of
// that group's records.
int RecordSetCallback(lua_State* state)
{
    TBLUARECORDSET* set = CheckSet(state);
    const PMString function = TBLUAText::CheckAt(state, 2);
    const PMString sortText = TBLUAText::CheckAt(state, 3);
    // The group names may come as separate arguments or already joined. callback("f", "Name",
    // "Brand", "Size") yields "Brand:Size", which is then parsed like the sort text.
    PMString groupText;
    for (int i = 4; i <= lua_gettop(state); ++i) {
        if (i > 4) groupText.Append(PMString(":"));
        groupText.Append(TBLUAText::CheckAt(state, i));
    }
    InterfacePtr<ITBFieldDefinitionList> projectDefinitions(set->GetProject(), IID_ITBFIELDDEFINITIONLIST);
    ITBFieldDefinitionList* definitions =
        set->GetFieldDefinitions() ? set->GetFieldDefinitions() : projectDefinitions.get();
    if (!definitions) Fail("function not allowed here");
    const auto groups = ParseCriteria<ITBDSVGroupOptions::GroupCriteria>(groupText, definitions, [](const PMString& name, bool up) {
        ITBDSVGroupOptions::GroupCriteria criterion;
        criterion.fField = name;
        criterion.fDisplay = name;
        criterion.fSort = name;
        criterion.fAscending = up ? kTrue : kFalse;
        return criterion;
    });
    const auto sorts = ParseCriteria<ITBDSVSortOptions::SortCriteria>(sortText, definitions, [](const PMString& name, bool up) {
        ITBDSVSortOptions::SortCriteria criterion;
        criterion.fName = name;
        criterion.fAscending = up ? kTrue : kFalse;
        return criterion;
    });

    // The set's own order stays as it is: the groups are cut from a sorted copy.
    InterfacePtr<ITBRecordList> sorted(static_cast<ITBRecordList*>(CreateObject(kTBRecordListObjectBoss, IID_ITBRECORDLIST)));
    InterfacePtr<ITBRecordListOrganizer> organizer(sorted, IID_ITBRECORDLISTORGANIZER);
    if (!sorted || !organizer || !set->GetRecords()) FailAtLine(__LINE__);
    // Sorting and grouping work on this copy. The groups are pointer ranges into it, so it has to
    // live until the last callback has returned.
    sorted->Copy(set->GetRecords(), kFalse);
    ITBRecordListOrganizer::GroupList groupList;
    try {
        organizer->SortByGroupConfiguration(groups, sorts, definitions);
        organizer->GetGroupList(groups, groupList, definitions);
    } catch (const TBError&) {
        // The groups cut so far are called back all the same.
    }
    const std::string name = function.GetUTF8String();
    for (const TBRecordListGroup& group : groupList) {
        // To Lua a set is a userdata of one pointer, which says little about the records behind
        // it. Collecting before each group frees the subsets of earlier rounds that the script has
        // not kept.
        lua_gc(state, LUA_GCCOLLECT, 0);
        // Looked up again for each group, so a callback that clears its own global is noticed in
        // the next round. With no groups at all it is not looked up, and a wrong name goes
        // unreported.
        if (lua_getglobal(state, name.c_str()) != LUA_TFUNCTION) {
            lua_pop(state, 1);
            Fail(Quoted("callback function %s not found", name));
        }
        auto* subset = new TBLUARECORDSET(set->GetProject());
        // The function lies directly below the set, which is the layout lua_pcall expects. The
        // call consumes both and leaves either nothing or one error value.
        PushRecordSet(state, subset);
        for (ITBRecord* const* at = group.fBegin; at != group.fEnd; ++at) subset->GetRecords()->Append(*at);
        if (lua_pcall(state, 1, 0, 0) != LUA_OK) {
            // The message is built as a C++ string before the pop, because Lua may free its own
            // string once it is off the stack.
            std::string failure = name;
            if (lua_type(state, -1) == LUA_TSTRING)
                failure = "callback function " + name + " failed with error " + lua_tostring(state, -1);
            else
                failure = "callback function " + name + " failed";
            lua_pop(state, 1);
            Fail(failure);
        }
    }
    return 0;
}

// The records of the context field's group, as the project groups tabular fields.
int RecordSetGetGroup(lua_State* state)
{
    const RunContext context = RequireContext();
    PMString error;
    ITBRecordList* group = context.fProject->GetRelatedRecords(context.fRecord, context.fField, error);
    if (!group) Fail("error getting group records: " + error.GetUTF8String());
    auto* result = new TBLUARECORDSET(context.fProject);
    PushRecordSet(state, result);
    // Replaces the list the new set was made with by the group the project returned.
    result->SetRecords(group);
    return 1;
}

// ---- Tables from record sets

// One cell of a table made from records: its text, and where the text came from so that a
// table placed from it keeps its cells linked to the data.
void SetSourcedCell(ITBHTMLTable* table, int32 column, int32 row, const PMString& text, const PMString& project,
                    const PMString& key, const PMString& field)
{
    ITBHTMLTable::Cell& cell = table->GetCell(column, row);
    cell.fText = text;
    // A cell without formatting options gets its text but no link back to the field.
    if (ITBCellFormattingOptions* options = cell.GetFormattingOptions())
        options->SetLinkedField(TBProjectProductFieldString(project, key, field));
}

PMString SetProjectName(const TBLUARECORDSET* set)
{
    return set->GetProject() ? set->GetProject()->GetProjectName() : PMString();
}

ITBHTMLTable* PushNewTable(lua_State* state)
{
    // The TABLE object stays on the stack and the table is borrowed from it. Callers return 1 to
    // hand it over, so nothing may be left above it.
    ITBHTMLTable* table = TBLUACommandProcessor::Push_TBHTMLTable(state, nullptr, nullptr);
    if (!table) FailAtLine(__LINE__);
    return table;
}

int RecordSetTableOf(lua_State* state)
{
    TBLUARECORDSET* set = CheckSet(state);
    const int top = lua_gettop(state);
    std::vector<std::string> names;
    for (int i = 2; i <= top; ++i) {
        if (!lua_isstring(state, i)) FailArgument(1, "invalid string");
        names.push_back(TBLUAText::At(state, i).GetUTF8String());
    }
    ITBRecordList* records = set->GetRecords();
    const PMString project = SetProjectName(set);
    // Pushed before the set is checked for records, so an empty set gives an empty table instead
    // of nil.
    ITBHTMLTable* table = PushNewTable(state);
    if (!records || records->Length() == 0) return 1;
    // Without names the table has all fields, with a heading row 0 and data from row 1. With names
    // it has only those columns, in the order given, no heading, and data from row 0.
    if (names.empty()) {
        ITBRecord* first = records->GetAt(0);
        int32 column = 0;
        for (ITBField* field : *first) {
            ITBFieldDefinition* definition = field->GetFieldDefinition();
            table->GetCell(column++, 0).fText = definition ? definition->GetName() : field->GetName();
        }
        int32 row = 1;
        for (ITBRecord* record : *records) {
            column = 0;
            for (ITBField* field : *record)
                SetSourcedCell(table, column++, row, field->GetFormattedContent(), project,
                               record->GetUniqueIdentifier(), field->GetName());
            ++row;
        }
        return 1;
    }
    std::vector<int16> positions;
    for (const std::string& name : names) {
        // Resolved in the first record and applied to all, so the records must agree in their
        // field order.
        const int32 position = records->GetAt(0)->GetFieldIndexBySTDNameIgnoringWhiteSpace(name);
        if (position < 0) Fail(Quoted("field '%s' not found", name));
        positions.push_back(static_cast<int16>(position));
    }
    // Every row at its full width at once: cells are not moved as a row grows.
    table->InitRowsCols(records->Length() - 1, static_cast<int32>(positions.size()));
    int32 row = 0;
    for (ITBRecord* record : *records) {
        for (size_t j = 0; j < positions.size(); ++j) {
            ITBField* field = record->GetFieldByIndex(positions[j]);
            // Column j came from argument j + 2, as the set is argument 1, so the error points at
            // the name that caused it.
            if (!field) FailArgument(static_cast<int>(j) + 2, "field not found");
            SetSourcedCell(table, static_cast<int32>(j), row, field->GetFormattedContent(), project,
                           record->GetUniqueIdentifier(), field->GetName());
        }
        ++row;
    }
    return 1;
}

PMString ContentAt(ITBRecord* record, int32 index)
{
    // A negative index, which is what a failed name lookup gives, reads as empty text. A matrix
    // can therefore be built without a group field, and its heading cells stay blank.
    ITBField* field = index >= 0 ? record->GetFieldByIndex(static_cast<int16>(index)) : nullptr;
    return field ? field->GetFormattedContent() : PMString();
}

// Sorts the records by one group and one ascending sort field, and cuts them into entries
// where the entry field (or, when it is a field at all, the group field) changes: the first
// record of each entry, and for every record the entry it falls in.
std::vector<ITBRecord*> MatrixEntries(ITBRecordListOrganizer* organizer, ITBRecordList* records,
                                      ITBFieldDefinitionList* definitions, const PMString& group, int32 groupIndex,
                                      int32 entryIndex, const PMString& sortField,
                                      std::vector<std::pair<ITBRecord*, size_t>>& membership)
{
    ITBDSVGroupOptions::GroupCriteria byGroup;
    byGroup.fField = group;
    byGroup.fDisplay = group;
    byGroup.fSort = group;
    ITBDSVSortOptions::SortCriteria bySort;
    bySort.fName = sortField;
    bySort.fAscending = kTrue;
    // Sorts the set's own list in place, so the script finds its records in a new order
    // afterwards.
    organizer->SortByGroupConfiguration({byGroup}, {bySort}, definitions);
    std::vector<ITBRecord*> entries;
    membership.clear();
    ITBRecord* previous = nullptr;
    for (ITBRecord* record : *records) {
        // Only neighbours are compared, so equal values form one entry only where the sort has
        // brought them together. Sorted colours blue, red, red give two entries, with the
        // memberships 0, 1, 1.
        const bool starts = !previous || ContentAt(record, entryIndex) != ContentAt(previous, entryIndex) ||
                            (groupIndex >= 0 && ContentAt(record, groupIndex) != ContentAt(previous, groupIndex));
        if (starts) entries.push_back(record);
        // The first record always starts an entry, as it has no predecessor, so entries is not
        // empty here and the subtraction cannot wrap.
        membership.emplace_back(record, entries.size() - 1);
        previous = record;
    }
    return entries;
}

int RecordSetMatrixTableOf(lua_State* state)
{
    TBLUARECORDSET* set = CheckSet(state);
    PMString argument[7];
    // All seven texts are required, at arguments 2 to 8. The references below only give them
    // names.
    for (int i = 0; i < 7; ++i) argument[i] = TBLUAText::CheckAt(state, i + 2);
    const PMString& valueField = argument[0];
    const PMString& rowGroup = argument[1];
    const PMString& rowField = argument[2];
    const PMString& rowSort = argument[3];
    const PMString& columnGroup = argument[4];
    const PMString& columnField = argument[5];
    const PMString& columnSort = argument[6];
    ITBRecordList* records = set->GetRecords();
    if (!records) Fail("invalid recordset");
    InterfacePtr<ITBFieldDefinitionList> definitions(set->GetProject(), IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordListOrganizer> organizer(records, IID_ITBRECORDLISTORGANIZER);
    if (!definitions || !organizer) FailAtLine(__LINE__);
    // A name the project does not know gives -1 and is no error. ContentAt then reads empty text
    // for it.
    const int32 rowGroupIndex = definitions->GetIndexByName(rowGroup);
    const int32 rowIndex = definitions->GetIndexByName(rowField);
    const int32 columnGroupIndex = definitions->GetIndexByName(columnGroup);
    const int32 columnIndex = definitions->GetIndexByName(columnField);

    std::vector<std::pair<ITBRecord*, size_t>> rowOf;
    std::vector<std::pair<ITBRecord*, size_t>> columnOf;
    // Both passes sort the same list, so the second undoes the order of the first. The row
    // memberships are stored by record pointer, not by position, and so survive it.
    const std::vector<ITBRecord*> rows =
        MatrixEntries(organizer.get(), records, definitions.get(), rowGroup, rowGroupIndex, rowIndex, rowSort, rowOf);
    const std::vector<ITBRecord*> columns = MatrixEntries(organizer.get(), records, definitions.get(), columnGroup,
                                                          columnGroupIndex, columnIndex, columnSort, columnOf);

    const PMString project = SetProjectName(set);
    ITBHTMLTable* table = PushNewTable(state);
    const PMString columnGroupName = columnGroupIndex >= 0 ? definitions->GetByIndex(columnGroupIndex)->GetName() : PMString();
    const PMString columnFieldName = columnIndex >= 0 ? definitions->GetByIndex(columnIndex)->GetName() : PMString();
    // Two heading rows and two heading columns come before the data, so entry k stands in table
    // column k + 2 and entry i in table row i + 2.
    for (size_t k = 0; k < columns.size(); ++k) {
        const PMString& key = columns[k]->GetUniqueIdentifier();
        SetSourcedCell(table, static_cast<int32>(k) + 2, 0, ContentAt(columns[k], columnGroupIndex), project, key,
                       columnGroupName);
        SetSourcedCell(table, static_cast<int32>(k) + 2, 1, ContentAt(columns[k], columnIndex), project, key,
                       columnFieldName);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const PMString& key = rows[i]->GetUniqueIdentifier();
        SetSourcedCell(table, 0, static_cast<int32>(i) + 2, ContentAt(rows[i], rowGroupIndex), project, key, rowGroup);
        SetSourcedCell(table, 1, static_cast<int32>(i) + 2, ContentAt(rows[i], rowIndex), project, key, rowField);
    }
    // Each data cell shows the record that lies in both its row and its column; where
    // several do, the first in the final order.
    std::vector<std::pair<ITBRecord*, size_t>> rowByRecord(rowOf);
    // Ordered by record pointer so that each record's row can be found by binary search instead of
    // a scan of all rows.
    std::sort(rowByRecord.begin(), rowByRecord.end());
    std::vector<std::vector<bool>> filled(rows.size(), std::vector<bool>(columns.size(), false));
    // columnOf is in the order of the last sort, so the first record to reach a cell is the first
    // in that order, and `filled` keeps later ones out.
    for (const auto& [record, column] : columnOf) {
        // Paired with 0, the smallest entry number, so the search lands on the record's pair
        // whatever row it holds. If the record is missing it lands on another one, which the next
        // line tests for.
        const auto found = std::lower_bound(rowByRecord.begin(), rowByRecord.end(), std::make_pair(record, size_t(0)));
        if (found == rowByRecord.end() || found->first != record) continue;
        const size_t row = found->second;
        if (filled[row][column]) continue;
        filled[row][column] = true;
        ITBField* value = record->GetFieldByName(valueField);
        SetSourcedCell(table, static_cast<int32>(column) + 2, static_cast<int32>(row) + 2,
                       value ? value->GetFormattedContent() : PMString(), project, record->GetUniqueIdentifier(),
                       valueField);
    }
    return 1;
}

int RecordSetSetTabular(lua_State* state)
{
    TBLUARECORDSET* set = CheckSet(state);
    const PMString name = TBLUAText::CheckAt(state, 2);
    auto** tableSlot = static_cast<TBLUAData**>(luaL_testudata(state, 3, "Tabrova TABLE"));
    // Three cases end in null here and are refused together: a value that is no TABLE, a TABLE
    // whose slot is null, and one that holds no table.
    ITBHTMLTable* table = tableSlot && *tableSlot ? (*tableSlot)->GetTable() : nullptr;
    if (!table) FailArgument(2, "invalid table");
    ITBRecordList* records = set->GetRecords();
    if (!records || records->Length() == 0) return 0;
    ITBRecord* first = records->GetAt(0);
    // The first record stands for the whole set: its field is checked for the tabular type and the
    // data object is initialised with it.
    ITBField* field = first->GetFieldByNameIgnoringWhiteSpace(name);
    if (!field) Fail(Quoted("field '%s' not found", name.GetUTF8String()));
    ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (!definition || definition->GetType() != ITBFieldDefinition::kTabular)
        Fail("attempting to set tabular data on a non tabular field");
    ITBTabularData* made = Factory()->NewTabularData();
    if (!made) FailAtLine(__LINE__);
    TBRefCountedPtr<ITBTabularData> data(made, kTrue);
    data->Initialize_TBHTMLTable(set->GetProject(), first, field, table);
    if (!set->GetProject()) return 0;
    K2Vector<PMString> keys;
    // One data object is stored under the keys of all records. What the project kept for these
    // keys is purged first, so the new table does not meet an old one.
    for (ITBRecord* record : *records) keys.push_back(record->GetUniqueIdentifier());
    set->GetProject()->PurgePersistedTabularOf(name, keys);
    set->GetProject()->CachePersistentTabularData(name, keys, data.get());
    return 0;
}

int RecordSetDestroy(lua_State* state)
{
    // This function is registered without Guarded, so it must not throw. A foreign value or an
    // already emptied slot is ignored, and clearing the slot keeps the collector from deleting
    // again what a script has finalized itself.
    auto** slot = static_cast<TBLUARECORDSET**>(luaL_testudata(state, 1, kRecordSetType));
    if (slot && *slot) {
        delete *slot;
        *slot = nullptr;
    }
    return 0;
}

// ---- RECORD

ITBRecord* CheckRecordOf(lua_State* state)
{
    ITBRecord* record = CheckData(state, kRecordType)->GetRecord();
    if (!record) FailArgument(1, "record is nil");
    return record;
}

int RecordKey(lua_State* state)
{
    TBLUAText::Push(state, CheckRecordOf(state)->GetUniqueIdentifier());
    return 1;
}

int RecordSize(lua_State* state)
{
    lua_pushinteger(state, CheckRecordOf(state)->GetNumberOfFields());
    return 1;
}

int RecordFieldExists(lua_State* state)
{
    ITBRecord* record = CheckRecordOf(state);
    // An unknown name gives false, where RecordField would raise an error, so scripts can ask
    // before they read.
    lua_pushboolean(state, record->GetFieldByNameIgnoringWhiteSpace(TBLUAText::CheckAt(state, 2)) != nullptr);
    return 1;
}

int RecordField(lua_State* state)
{
    TBLUAData* data = CheckData(state, kRecordType);
    ITBRecord* record = CheckRecordOf(state);
    ITBField* field = nullptr;
    const int type = lua_type(state, 2);
    const bool named = type == LUA_TSTRING || type == LUA_TNUMBER;
    // Read through a copy: converting a number in place would make it a string.
    std::string name = "??";
    if (named) {
        lua_pushvalue(state, 2);
        name = lua_tostring(state, -1);
        lua_pop(state, 1);
        // The name is tried before the position. field(2) first looks for a field called "2" and
        // only then takes the second field, at index 1.
        field = record->GetFieldBySTDNameIgnoringWhiteSpace(name);
    }
    if (!field && type == LUA_TNUMBER) {
        const lua_Integer position = lua_tointeger(state, 2);
        // Checked in Lua's integer width before the cast, so a large number is refused instead of
        // being cut down to a valid 16-bit index.
        if (position < 1 || position > record->GetNumberOfFields()) FailArgument(2, "field index out of range");
        field = record->GetFieldByIndex(static_cast<int16>(position - 1));
        if (!field) FailArgument(1, "field index out of range");
    }
    if (!field) Fail(Quoted("field '%s' not found", name));
    PushField(state, data->GetProject(), record, field);
    return 1;
}

int RecordToString(lua_State* state)
{
    ITBRecord* record = CheckRecordOf(state);
    PMString text = record->GetUniqueIdentifier();
    // Gives a text such as "A1 [Name:Chair, Price:20]", with the key first and then each field's
    // formatted content.
    text.Append(" [");
    bool first = true;
    for (ITBField* field : *record) {
        if (!first) text.Append(", ");
        text.Append(field->GetName());
        text.Append(":");
        text.Append(field->GetFormattedContent());
        first = false;
    }
    text.Append("]");
    TBLUAText::Push(state, text);
    return 1;
}

int DataDestroy(lua_State* state)
{
    // Scripts reach the finalizer as RECORD.__gc and FIELD.__gc and may hand it any value.
    void* object = luaL_testudata(state, 1, kRecordType);
    // Records and fields both hold a TBLUAData, so one finalizer serves the two types. Like
    // RecordSetDestroy it runs without Guarded and must not throw.
    if (!object) object = luaL_testudata(state, 1, kFieldType);
    auto** slot = static_cast<TBLUAData**>(object);
    if (slot && *slot) {
        delete *slot;
        *slot = nullptr;
    }
    return 0;
}

// ---- FIELD

// The field whose tabular content is being computed: its own computation asking for it again
// would never end.
ITBField* gTabularFieldInComputation = nullptr;

ITBField* CheckFieldOf(lua_State* state, const char* message)
{
    ITBField* field = CheckData(state, kFieldType)->GetField();
    if (!field) FailArgument(1, message);
    return field;
}

TBLUACommandProcessor* RequireProcessor(lua_State* state)
{
    TBLUACommandProcessor* processor = TBLUACommandProcessor::Get_this(state);
    if (!processor) Fail("command called out of context");
    return processor;
}

// A string or a number, as text; argument error "invalid string" otherwise.
PMString ContentArgument(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TSTRING && lua_type(state, index) != LUA_TNUMBER)
        FailArgument(index, "invalid string");
    // The conversion works on a copy, so a number passed by the script is still a number in its
    // own slot afterwards.
    lua_pushvalue(state, index);
    PMString text = TBLUAText::At(state, -1);
    lua_pop(state, 1);
    return text;
}

int FieldGet(lua_State* state)
{
    // Without an argument the result is the field the run was started for; with a name it is that
    // field of the run's record. Where the run has no such field or record the result is nil, but
    // a name the record lacks is an error.
    const bool named = lua_gettop(state) >= 1;
    PMString name;
    if (named) {
        if (lua_type(state, 1) != LUA_TSTRING) FailArgument(1, "string expected");
        name = TBLUAText::At(state, 1);
    }
    TBLUACommandProcessor* processor = RequireProcessor(state);
    ITBRecord* record = processor->GetRecord();
    if (!named) {
        if (!processor->GetField())
            lua_pushnil(state);
        else
            PushField(state, processor->GetProject(), record, processor->GetField());
        return 1;
    }
    if (!record) {
        lua_pushnil(state);
        return 1;
    }
    ITBField* field = record->GetFieldBySTDNameIgnoringWhiteSpace(name.GetUTF8String());
    if (!field) Fail(Quoted("field '%s' not found", name.GetUTF8String()));
    // Tells the processor that the script has touched a placeholder field, whatever it does with
    // the field afterwards.
    if (field->IsPlaceHolder()) processor->SetPlaceholderFlag(kTrue);
    PushField(state, processor->GetProject(), record, field);
    return 1;
}

int FieldName(lua_State* state)
{
    TBLUAText::Push(state, CheckFieldOf(state, "invalid field")->GetName());
    return 1;
}

int FieldContent(lua_State* state)
{
    TBLUAData* data = CheckData(state, kFieldType);
    ITBField* field = CheckFieldOf(state, "command called out of context");
    ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (!definition) FailArgument(1, "command called out of context");
    // The script computing this field has asked for the same field again. The mark is cleared
    // before the error is thrown.
    if (field == gTabularFieldInComputation) {
        gTabularFieldInComputation = nullptr;
        Fail("recursive field content trap");
    }
    if (definition->IsCustomField() && definition->GetCustomFieldType() == ITBFieldDefinition::kCustomFieldType2 &&
        !field->HasValidFormattedContent())
        Fail(Quoted("content for custom field %s has not been created yet", field->GetName().GetUTF8String()));
    // Other types return their text at once. Only tabular fields need the computation below, which
    // may run further scripts.
    if (definition->GetType() != ITBFieldDefinition::kTabular) {
        TBLUAText::Push(state, field->GetFormattedContent());
        return 1;
    }
    int32 status = 0;
    PMString error;
    // The previous mark is kept because computing one field may ask for another. While B is
    // computed on behalf of A the mark is B, and afterwards it is A again.
    ITBField* const outer = gTabularFieldInComputation;
    gTabularFieldInComputation = field;
    InterfacePtr<ITBTabularData> tabular;
    try {
        tabular.reset(field->QueryTabularData(data->GetProject(), data->GetRecord(), status, error, 0));
    } catch (...) {
        // Restored on this path too. A mark left behind would make the next plain read of the
        // field look like a recursion.
        gTabularFieldInComputation = outer;
        throw;
    }
    gTabularFieldInComputation = outer;
    // When the query gives no error text, the field's name takes its place in the message.
    if (!tabular || status != 0)
        Fail(Quoted("error accessing field data: %s", (error.IsEmpty() ? field->GetName() : error).GetUTF8String()));
    data->SetTabularData(tabular.get());
    RequireProcessor(state);
    InterfacePtr<ITBHTMLTable> table(tabular->QueryHTMLTable());
    if (!TBLUACommandProcessor::Push_TBHTMLTable(state, table.get(), data)) Fail("command called out of context");
    return 1;
}

int FieldDimensions(lua_State* state)
{
    TBLUAData* data = CheckData(state, kFieldType);
    ITBField* field = CheckFieldOf(state, "invalid field");
    if (!data->GetRecord()) FailArgument(1, "invalid record");
    int32 status = 0;
    PMString error;
    // The records' tables are kept by their data source, which the query cannot do without.
    InterfacePtr<ITBTabularData> tabular(
        field->QueryTabularData(data->GetProject(), data->GetRecord(), status, error, 0));
    if (!tabular || status != 0) Fail(Quoted("Error accessing field data: %s", error.GetUTF8String()));
    data->SetTabularData(tabular.get());
    // Columns are pushed before rows, so a script receives them as: local columns, rows =
    // f:dimensions().
    lua_pushinteger(state, tabular->ColCount());
    lua_pushinteger(state, tabular->RowCount());
    return 2;
}

int FieldGetUpdateState(lua_State* state)
{
    ITBField* field = CheckFieldOf(state, "invalid field");
    // The two flags are packed as bits: 1 for a change by synchronising, 2 for one by the user, so
    // 3 means both. setupdatestate reads the same layout.
    lua_pushinteger(state, (field->UpdatedBySync() ? 1 : 0) + (field->UpdatedByUser() ? 2 : 0));
    return 1;
}

int FieldSetUpdateState(lua_State* state)
{
    ITBField* field = CheckFieldOf(state, "invalid field");
    RequireRecordInItsSource(CheckData(state, kFieldType)->GetRecord());
    // Only an integer value passes. The float 2.0 and the string "2" are both refused, since
    // lua_isinteger does not convert.
    if (!lua_isinteger(state, 2)) FailArgument(2, "number has no integer representation");
    const lua_Integer flags = lua_tointeger(state, 2);
    // Both flags are written each time, so 0 clears both and 2 also clears the synchronise flag.
    // Higher bits are ignored.
    field->SetUpdatedByUser((flags & 2) ? kTrue : kFalse);
    field->SetUpdatedBySync((flags & 1) ? kTrue : kFalse);
    return 0;
}

int FieldGetDataSource(lua_State* state)
{
    TBLUAData* data = CheckData(state, kFieldType);
    CheckFieldOf(state, "invalid field");
    if (!data->GetProject()) FailArgument(1, "invalid field");
    // A copy is handed on because this FIELD's own data is deleted by its finalizer, which may run
    // before the new object's.
    TBLUACommandProcessor::l_DATASOURCE_constructor(state, new TBLUAData(*data));
    return 1;
}

int FieldRawContent(lua_State* state)
{
    TBLUAText::Push(state, CheckFieldOf(state, "command called out of context")->GetContent());
    return 1;
}

int FieldSetContent(lua_State* state)
{
    TBLUAData* data = CheckData(state, kFieldType);
    ITBField* field = CheckFieldOf(state, "invalid field");
    TBLUACommandProcessor* processor = TBLUACommandProcessor::Get_this(state);
    if (!processor || !processor->Offers(TBLUACommandProcessor::kSetFieldContentBit))
        Fail("setting field content is illegal here");
    RequireRecordInItsSource(data->GetRecord());
    ITBProject* project = data->GetProject();
    if (!project) {
        ITBField* holder = TBLUACommandProcessor::l_FIELD_setcontent_helper(data->GetRecord(), field, state, 2);
        // The helper may have put another field in this one's place in the record. The handle has
        // to follow it, or later calls would use a field the record no longer holds.
        if (holder != field) data->SetField(holder);
        return 0;
    }
    ITBRecord* record = data->GetRecord();
    if (!record) FailArgument(1, "invalid field");
    const PMString content = ContentArgument(state, 2);
    if (!project->UpdateFieldContent(record, field, content))
        Fail(Quoted("the content of field '%s' cannot be set", field->GetName().GetUTF8String()));
    // Formatted after the update and before the project change is announced, so whoever reacts to
    // the change finds finished content.
    project->CreateFormattedContentForCustomFields(0, 0, 1, 257);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) Fail("exception at TBLUACommandProcessor, LINE " + std::to_string(__LINE__));
    manager->ProjectChange(project, ClassID{0x535A7});
    return 0;
}

// A new tabular data object over the TABLE's table, one reference for the caller.
ITBTabularData* NewTabularDataOf(ITBProject* project, ITBRecord* record, ITBField* field, ITBHTMLTable* table)
{
    TBRefCountedPtr<ITBTabularData> tabular(Factory()->NewTabularData(), kTrue);
    if (!tabular) Fail("exception at TBLUACommandProcessor, LINE " + std::to_string(__LINE__));
    tabular->Initialize_TBHTMLTable(project, record, field, table);
    // The local pointer gives up its reference on return. With this extra one the count goes from
    // 1 to 2 and back to 1, and that last reference is the caller's to adopt with kFalse.
    tabular->AddRef();
    return tabular.get();
}

int FieldSetFormattedContent(lua_State* state)
{
    TBLUAData* data = CheckData(state, kFieldType);
    ITBField* field = CheckFieldOf(state, "command called out of context");
    RequireRecordInItsSource(data->GetRecord());
    ITBFieldDefinition* definition = field->GetFieldDefinition();
    if (!definition) FailArgument(1, "command called out of context");
    const int32 type = definition->GetType();
    if (type == ITBFieldDefinition::kNumeric) {
        PMReal real;
        PMString text;
        // A number supplies the value and its text is made from it. A string is kept as the text
        // exactly as given, and the value is read from it. Both are stored, so the text shown may
        // differ in form from the number.
        if (lua_type(state, 2) == LUA_TNUMBER) {
            real = lua_tonumber(state, 2);
            text.AppendNumber(real, -1, kFalse, kFalse);
        } else {
            if (lua_type(state, 2) != LUA_TSTRING) FailArgument(2, "invalid string");
            text = TBLUAText::At(state, 2);
            real = text.GetAsDouble();
        }
        field->SetFormattedRealContent(real);
        field->SetFormattedContentAsOK(text);
    } else if (type == ITBFieldDefinition::kTabular && lua_type(state, 2) != LUA_TSTRING &&
               lua_type(state, 2) != LUA_TNUMBER) {
        ITBProject* project = data->GetProject();
        ITBRecord* record = data->GetRecord();
        if (!project || !record) FailArgument(1, "command called out of context");
        TBLUAData* table = TBLUACommandProcessor::l_CheckTABLE(state, 2);
        if (!table || !table->GetTable()) FailArgument(2, "invalid table");
        TBRefCountedPtr<ITBTabularData> tabular(NewTabularDataOf(project, record, field, table->GetTable()), kFalse);
        K2Vector<PMString> keys;
        keys.push_back(record->GetUniqueIdentifier());
        // The old table under this key is removed before the new one is stored, here for a single
        // record where settabular does it for the whole set.
        project->PurgePersistedTabularOf(field->GetName(), keys);
        project->CachePersistentTabularData(field->GetName(), keys, tabular.get());
    } else {
        const PMString text = ContentArgument(state, 2);
        // Text on a tabular field replaces its table, so the table kept for this record is purged
        // first. Without a record or a project there is no kept table to address, and only the
        // text is set.
        if (type == ITBFieldDefinition::kTabular && data->GetRecord() && data->GetProject()) {
            K2Vector<PMString> keys;
            keys.push_back(data->GetRecord()->GetUniqueIdentifier());
            data->GetProject()->PurgePersistedTabularOf(field->GetName(), keys);
        }
        field->SetFormattedContentAsOK(text);
    }
    return 0;
}

int FieldXML(lua_State* state)
{
    // Held in a local because the call below takes a bare pointer and length, which must stay
    // valid until it returns.
    const std::string utf8 = CheckFieldOf(state, "invalid field")->GetContent().GetUTF8String();
    return TBLUACommandProcessor::l_XML_constructor(state, utf8.data(), utf8.size());
}

int FieldToString(lua_State* state)
{
    ITBField* field = CheckData(state, kFieldType)->GetField();
    // A handle without a field prints as "nil" instead of failing, so printing it while debugging
    // works. A finalized one still raises an error in CheckData.
    if (!field) {
        lua_pushliteral(state, "nil");
        return 1;
    }
    TBLUAText::Push(state, field->GetFormattedContent());
    return 1;
}

// ---- RECORD: finding records

struct RecordQuery {
    // Separate from the key's text, so an empty string given as a key differs from no argument at
    // all. fNamed does the same for the data source name.
    bool fKeyed = false;
    PMString fKey;
    InterfacePtr<ITBProject> fNamedProject;
    bool fNamed = false;
};

RecordQuery ReadRecordQuery(lua_State* state)
{
    RecordQuery query;
    const int count = lua_gettop(state);
    if (count >= 1) {
        if (lua_type(state, 1) != LUA_TSTRING) FailArgument(1, "string expected");
        query.fKeyed = true;
        query.fKey = TBLUAText::At(state, 1);
    }
    if (count >= 2) {
        if (lua_type(state, 2) != LUA_TSTRING) FailArgument(2, "string expected");
        const PMString name = TBLUAText::At(state, 2);
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        if (!manager) Fail("exception at TBLUACommandProcessor, LINE " + std::to_string(__LINE__));
        query.fNamed = true;
        query.fNamedProject.reset(manager->QueryProjectByName(name, kTrue));
        // A data source that cannot be loaded is an error, whereas a key not found in it later
        // gives nil or false.
        if (!query.fNamedProject) Fail(Quoted("datasource could not be loaded: %s", name.GetUTF8String()));
    }
    return query;
}

int RecordGet(lua_State* state)
{
    RecordQuery query = ReadRecordQuery(state);
    TBLUACommandProcessor* processor = TBLUACommandProcessor::Get_this(state);
    ITBProject* current = processor ? processor->GetProject() : nullptr;
    // A named data source wins, then the run's own project if a key was given. Without arguments
    // the project stays null, which leads on to the run's current record.
    ITBProject* project = query.fNamed ? query.fNamedProject.get() : (query.fKeyed ? current : nullptr);
    if (project) {
        ITBRecord* record = project->FindRecord(query.fKey);
        if (!record) {
            lua_pushnil(state);
            return 1;
        }
        PushRecord(state, project, record);
        return 1;
    }
    ITBRecord* record = processor ? processor->GetRecord() : nullptr;
    if (!record) {
        lua_pushnil(state);
        return 1;
    }
    PushRecord(state, nullptr, record);
    return 1;
}

int RecordExists(lua_State* state)
{
    RecordQuery query = ReadRecordQuery(state);
    TBLUACommandProcessor* processor = TBLUACommandProcessor::Get_this(state);
    ITBProject* project = query.fNamed ? query.fNamedProject.get() : (processor ? processor->GetProject() : nullptr);
    // Without a key or a project the answer is false, and the search is not made.
    lua_pushboolean(state, query.fKeyed && project && project->FindRecord(query.fKey));
    return 1;
}

int RecordSelect(lua_State* state)
{
    TBLUAData* data = CheckData(state, kRecordType);
    if (!data) FailArgument(1, "record is nil");
    if (!data->GetRecord()) FailArgument(1, "invalid record");
    if (!data->GetProject()) FailArgument(1, "invalid datasource");
    // Selecting works only where the run has a text processor, since that is what keeps the
    // current product.
    TBLUATextProcessor* text = TBLUACommandProcessor::Get_TBLUATextProcessor(state);
    if (!text) FailArgument(1, "command called out of context");
    Utils<ITBClassFactory> factory;
    ITBProductGroupWrapper* wrapper =
        factory ? factory->NewProductWrapper(data->GetProject(), data->GetRecord(), 0) : nullptr;
    if (!wrapper) Fail("command called out of context");
    // Holds the new wrapper for the length of the call. The Release afterwards gives back only
    // this reference, so whether it lives on depends on the text processor.
    wrapper->AddRef();
    text->SetCurrentWrapper(wrapper);
    wrapper->Release();
    return 0;
}

int RecordGetDOM(lua_State* state)
{
    TBLUAData* data = CheckData(state, kRecordType);
    return TBLUACommandProcessor::PushScriptingProxy(state, "Tabrova RECORD", "Record", data->GetProject(),
                                                     data->GetRecord(), nullptr);
}

// ---- Registration

// A state that has the type already keeps it as it is.
void RegisterType(lua_State* state, const char* type, const char* global)
{
    // The global is the metatable itself. RECORD.get is thus the same function that objects find
    // as a method, and a function a script adds to RECORD becomes callable on every record.
    PushMetatable(state, type);
    lua_setglobal(state, global);
}

// Entries go through Guarded because the handlers throw; a handler registered bare would let its
// exception run into Lua. The two finalizing functions are bare since they do not throw by
// themselves. ChargingTables wraps the handlers that build tables from records and stands inside
// Guarded. The null pair at the end is where luaL_setfuncs stops.
const luaL_Reg kRecordSetFunctions[] = {
    {"new", Guarded<RecordSetNew>},
    {"sort", Guarded<RecordSetSort>},
    {"getrecord", Guarded<RecordSetGetRecord>},
    {"size", Guarded<RecordSetSize>},
    {"append", Guarded<RecordSetAppend>},
    {"tableof", Guarded<TBLUAObjectBytes::ChargingTables<RecordSetTableOf>>},
    {"matrixtableof", Guarded<TBLUAObjectBytes::ChargingTables<RecordSetMatrixTableOf>>},
    {"filter", Guarded<RecordSetFilter>},
    {"filterout", Guarded<RecordSetFilterOut>},
    {"removerecord", Guarded<RecordSetRemove>},
    {"duplicaterecord", Guarded<RecordSetDuplicateRecord>},
    {"relatedrecords", Guarded<RecordSetRelatedRecords>},
    {"callback", Guarded<RecordSetCallback>},
    {"settabular", Guarded<RecordSetSetTabular>},
    {"setfieldcontent", Guarded<RecordSetSetFieldContent>},
    {"addfield", Guarded<RecordSetAddField>},
    {"renamefield", Guarded<RecordSetRenameField>},
    {"removefield", Guarded<RecordSetRemoveField>},
    {"addrecord", Guarded<RecordSetAddRecord>},
    {"merge", Guarded<RecordSetMerge>},
    {"getcontent", Guarded<RecordSetGetContent>},
    {"getgroup", Guarded<RecordSetGetGroup>},
    {"__gc", RecordSetDestroy},
    {nullptr, nullptr},
};

// field and getfield share one handler, as do select and use, so a change to either handler shows
// under both names.
const luaL_Reg kRecordFunctions[] = {
    {"__tostring", Guarded<RecordToString>},
    {"get", Guarded<RecordGet>},
    {"exists", Guarded<RecordExists>},
    {"field", Guarded<RecordField>},
    {"fieldexists", Guarded<RecordFieldExists>},
    {"select", Guarded<RecordSelect>},
    {"key", Guarded<RecordKey>},
    {"size", Guarded<RecordSize>},
    {"use", Guarded<RecordSelect>},
    {"getfield", Guarded<RecordField>},
    {"getdom", Guarded<RecordGetDOM>},
    {"__gc", DataDestroy},
    {nullptr, nullptr},
};

// get is called with a dot and reads the run's context, while the other named functions expect a
// FIELD as argument 1.
const luaL_Reg kFieldFunctions[] = {
    {"__tostring", Guarded<FieldToString>},
    {"get", Guarded<FieldGet>},
    {"name", Guarded<FieldName>},
    {"content", Guarded<FieldContent>},
    {"xml", Guarded<FieldXML>},
    {"dimensions", Guarded<FieldDimensions>},
    {"getupdatestate", Guarded<FieldGetUpdateState>},
    {"setupdatestate", Guarded<FieldSetUpdateState>},
    {"getdatasource", Guarded<FieldGetDataSource>},
    {"setcontent", Guarded<FieldSetContent>},
    {"setformattedcontent", Guarded<FieldSetFormattedContent>},
    {"getrawcontent", Guarded<FieldRawContent>},
    {"__gc", DataDestroy},
    {nullptr, nullptr},
};

}  // namespace

void TBLUACommandProcessor::RegisterFIELD(lua_State* state)
{
    RegisterType(state, kFieldType, "FIELD");
}

void TBLUACommandProcessor::RegisterRECORD(lua_State* state)
{
    RegisterType(state, kRecordType, "RECORD");
}

void TBLUACommandProcessor::RegisterRECORDSET(lua_State* state)
{
    RegisterType(state, kRecordSetType, "RECORDSET");
}

int32 TBLUACommandProcessor::l_RECORDSET_constructor(lua_State* state, ITBProject* project, ITBRecordList* records,
                                                     ITBFieldDefinitionList* definitions)
{
    auto* set = new TBLUARECORDSET(project);
    PushRecordSet(state, set);  // owned by Lua from here on
    // The list is copied, so adding or removing records in the script's set does not alter the
    // caller's list.
    if (records && set->GetRecords()) set->GetRecords()->Copy(records, kFalse);
    set->SetFieldDefinitions(definitions);
    return 1;
}

int32 TBLUACommandProcessor::l_RECORDSET_constructor(lua_State* state, ITBProject* project,
                                                     const TBRefCountedList<ITBRecord>& records)
{
    auto* set = new TBLUARECORDSET(project);
    PushRecordSet(state, set);
    // Sets no definitions, unlike the overload above, so calls that need a set's own definitions
    // depend on what the new set starts with.
    if (set->GetRecords()) set->GetRecords()->Append(records);
    return 1;
}

int32 TBLUACommandProcessor::push_RECORD(lua_State* state, ITBProject* project, ITBRecord* record)
{
    // The return value is the number of results left on the stack, so a handler can return this
    // call directly.
    PushRecord(state, project, record);
    return 1;
}

ITBField* TBLUACommandProcessor::l_FIELD_setcontent_helper(ITBRecord* record, ITBField* field, lua_State* state,
                                                           int32 index)
{
    if (lua_type(state, index) == LUA_TSTRING || lua_type(state, index) == LUA_TNUMBER) {
        field->SetContent(TBLUAText::At(state, index), ITBField::kContentSourceDefault, nullptr);
        return field;
    }
    // Needed only for a table, which may replace the field in its record. Text was written above
    // without one.
    if (!record) Fail("invalid record");
    TBLUAData* table = l_CheckTABLE(state, index);
    if (!table || !table->GetTable()) FailArgument(index, "invalid table");
    ITBField* holder = field;
    auto* dataField = dynamic_cast<TBDataField*>(field);
    if (!dataField) {
        // Only a data field keeps a table; the record takes one in the plain field's place.
        TBRefCountedPtr<TBDataField> made(new TBDataField, kTrue);
        made->SetFieldDefinition(field->GetFieldDefinition());
        // `made` gives up its reference at the end of this block, while dataField and holder are
        // used after it. They stay valid because the record holds the new field.
        record->Replace(field, made.get());
        dataField = made.get();
        holder = made.get();
    }
    // Built without a project, as this path serves records that belong to none. The table is kept
    // in the field itself instead of the project's cache.
    TBRefCountedPtr<ITBTabularData> tabular(NewTabularDataOf(nullptr, record, holder, table->GetTable()), kFalse);
    dataField->SetTabularData(tabular.get());
    return holder;
}

TBLUAData* TBLUACommandProcessor::l_CheckTABLE(lua_State* state, int32 index)
{
    // luaL_checkudata raises the argument error for a wrong type itself. The pointer in the slot
    // is returned untested, so callers check it for null before use.
    return *static_cast<TBLUAData**>(luaL_checkudata(state, index, "Tabrova TABLE"));
}

int32 TBLUACommandProcessor::push_FIELD(lua_State* state, ITBProject* project, ITBRecord* record, ITBField* field)
{
    PushField(state, project, record, field);
    return 1;
}

ITBFieldDefinition* TBLUACommandProcessor::NewFieldDefintion(lua_State* state, int32 /*index*/)
{
    // The table must be on top of the stack on entry, whatever index is passed. Its absolute index
    // is kept, as the loop's pushes would shift a relative one.
    const int table = lua_gettop(state);
    Utils<ITBClassFactory> factory = Factory();
    TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
    TBRefCountedPtr<ITBXMLNode> node(factory->NewXMLNode(), kTrue);
    TBRefCountedPtr<ITBXMLClassMapper> mapper(
        node ? factory->NewXMLClassMapper(node.get(), ITBXMLClassMapper::eWrite) : nullptr, kTrue);
    if (!definition || !mapper) Fail("exception at TBLUACommandProcessor, LINE " + std::to_string(__LINE__));
    // The defaults first, so that what the table leaves out reads back as it was.
    definition->ReadWriteXML(mapper.get());
    lua_pushnil(state);
    while (lua_next(state, table) != 0) {
        const int type = lua_type(state, -1);
        if (type != LUA_TSTRING && type != LUA_TNUMBER) FailArgument(2, "invalid string");
        if (lua_type(state, -2) != LUA_TSTRING && lua_type(state, -2) != LUA_TNUMBER)
            FailArgument(lua_gettop(state) - 1, "invalid string");
        // A copy: converting the key itself in place would confuse lua_next.
        lua_pushvalue(state, -2);
        const PMString key = TBLUAText::At(state, -1);
        lua_pop(state, 1);
        const PMString value = TBLUAText::At(state, -1);
        const std::string name = key.GetUTF8String();
        // These two hold longer texts and are written as the content of child nodes. Every other
        // key becomes an attribute, so {name = "Price"} sets the attribute name.
        if (name == "tabularxsl" || name == "tabularlua") {
            TBRefCountedPtr<ITBXMLClassMapper> child(mapper->GetChildNodeMapper(key, kFalse), kFalse);
            if (child && child->GetNode()) child->GetNode()->SetContent(value);
        } else {
            node->SetAttribute(key, value);
        }
        lua_pop(state, 1);
    }
    // From here the mapper runs the other way: the definition reads itself from the node, defaults
    // overlaid with the table's values.
    mapper->SetReadMode();
    try {
        definition->ReadWriteXML(mapper.get());
    } catch (const TBError&) {
        // Passed on unchanged so that its own text reaches the script. Other exceptions are
        // replaced by a general message.
        throw;
    } catch (...) {
        // The mapper's own complaint about the element's structure.
        Fail("invalid field definition");
    }
    // Leaves one reference for the caller when the local pointer gives up its own. Callers adopt
    // it with kFalse.
    definition->AddRef();
    return definition.get();
}

ITBRecord* TBLUACommandProcessor::NewRecord(ITBFieldDefinitionList* definitions, lua_State* state, int32 index)
{
    // `index` is where the table is once the first key is pushed; the caller's -2 is the table
    // on top before the call.
    const int table = index < 0 ? lua_gettop(state) + 2 + index : index;
    TBRefCountedPtr<ITBRecord> record(Factory()->NewRecord(), kTrue);
    std::vector<std::pair<PMString, PMString>> named;
    std::vector<std::pair<lua_Integer, PMString>> positional;
    lua_pushnil(state);
    while (lua_next(state, table) != 0) {
        // Read before the key is examined, and it never fails on the value's type, so only a key
        // that is neither a string nor an integer stops the record.
        const PMString text = RecordValueText(state, -1);
        if (lua_type(state, -2) == LUA_TSTRING) {
            named.emplace_back(TBLUAText::At(state, -2), text);
        } else if (lua_isinteger(state, -2)) {
            // Lua counts from 1 and definitions from 0, so the entry at [1] belongs to definition
            // 0.
            positional.emplace_back(lua_tointeger(state, -2) - 1, text);
        } else {
            Fail("unexpected index type provided");
        }
        lua_pop(state, 1);
    }
    // Without definitions the record has no fields. Entries of the table that match no definition
    // are dropped silently.
    const int32 count = definitions ? definitions->Length() : 0;
    for (int32 i = 0; i < count; ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        TBRefCountedPtr<ITBField> field(Factory()->NewField(), kTrue);
        field->SetFieldDefinition(definition);
        const PMString* content = nullptr;
        // A name takes precedence over a position: for first field SKU, {"A1", SKU = "B2"} gives
        // B2.
        for (const auto& entry : named)
            if (entry.first == definition->GetName()) {
                content = &entry.second;
                break;
            }
        if (!content)
            for (const auto& entry : positional)
                if (entry.first == i) {
                    content = &entry.second;
                    break;
                }
        // A field without an entry is still added, only without content, so that field i keeps
        // belonging to definition i.
        if (content) field->SetContent(*content, ITBField::kContentSourceDefault, nullptr);
        record->AddField(field.get());
    }
    record->AddRef();
    return record.get();
}

bool16 TBLUACommandProcessor::GetRecordsAndDefinitionsList(ITBRecordList* records, ITBFieldDefinitionList* definitions,
                                                           PMString* error)
{
    lua_State* state = fL;
    // Returns kFalse so that a failure can be reported and returned in one statement. The error
    // text is optional for the caller.
    const auto fail = [error](const char* message) {
        if (error) *error = PMString(message, PMString::kDontTranslateDuringCall);
        return kFalse;
    };
    // A nil result gets a message of its own. Any other value that is not a live RECORDSET, or an
    // empty stack, falls to the second message.
    if (state && lua_isnil(state, -1)) return fail("Unexpected return from Script was NULL");
    TBLUARECORDSET* set = state && lua_gettop(state) > 0 ? l_CheckRECORDSET(state, -1) : nullptr;
    if (!set) return fail("Unexpected return from Script, expected new RECORDSET but was NULL");
    // Either output may be null if it is not wanted. The pointer comparison keeps a list from
    // being copied onto itself when the script hands back the very set it was given.
    if (records && set->GetRecords() && set->GetRecords() != records) records->Copy(set->GetRecords(), kFalse);
    if (definitions && set->GetFieldDefinitions() && set->GetFieldDefinitions() != definitions)
        definitions->Replace(set->GetFieldDefinitions());
    return kTrue;
}

void TBLUACommandProcessor::PushRecordSetObject(lua_State* state, TBLUARECORDSET* set)
{
    PushRecordSet(state, set);
}

TBLUARECORDSET* TBLUACommandProcessor::l_CheckRECORDSET(lua_State* state, int32 index)
{
    // Returns null for a value of another type and for a finalized set alike, and raises no error,
    // so callers outside a guarded handler can use it and report in their own way.
    auto** slot = static_cast<TBLUARECORDSET**>(luaL_testudata(state, index, kRecordSetType));
    return slot ? *slot : nullptr;
}
