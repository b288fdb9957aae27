// The SELECTION object of scripts: a view of a product-group wrapper tree. Scripts walk it,
// read its records and fields, cut children into a new tree, and choose which node the Lua
// text processor of the run takes as its current record. The DOCUMENT object is
// TBLUADOCUMENT.cpp's.

#include "TBLUACommandProcessor.h"
#include "TBLUAText.h"
#include "TBLUAGuarded.h"
#include "TBLUARECORDSET.h"
#include "TBLUATextProcessor.h"

#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBRefCountedList.h"
#include "objectmodel/Utils.h"

#include <lua.hpp>

#include <new>
#include <string>
#include <vector>

namespace {

constexpr const char* kSelectionType = "Tabrova SELECTION";

// A SELECTION's userdata: its wrapper first (nil for a selection of nothing), and whether a
// script called its finalizer, after which it refuses every call.
struct SelectionSlot {
    ITBProductGroupWrapper* fWrapper;
    bool fFinalized;
};

int CollectSelection(lua_State* state)
{
    auto* slot = static_cast<SelectionSlot*>(luaL_checkudata(state, 1, kSelectionType));
    if (slot->fWrapper) slot->fWrapper->Release();
    slot->fWrapper = nullptr;
    slot->fFinalized = true;
    return 0;
}

ITBProductGroupWrapper* SelWrapperAt(lua_State* state, int index)
{
    auto* slot = static_cast<SelectionSlot*>(luaL_testudata(state, index, kSelectionType));
    if (!slot) FailArgument(index, std::string("Tabrova SELECTION expected, got ") + luaL_typename(state, index));
    if (slot->fFinalized) FailArgument(index, "the SELECTION was finalized");
    return slot->fWrapper;
}

ITBProductGroupWrapper* SelValidAt(lua_State* state, int index)
{
    ITBProductGroupWrapper* wrapper = SelWrapperAt(state, index);
    if (!wrapper) Fail("invalid selection");
    return wrapper;
}

TBLUATextProcessor* SelTextProcessor(lua_State* state)
{
    return TBLUACommandProcessor::Get_TBLUATextProcessor(state);
}

TBLUACommandProcessor* SelRun(lua_State* state)
{
    TBLUACommandProcessor* run = TBLUACommandProcessor::Get_this(state);
    if (!run) Fail("command called out of context");
    return run;
}

int SelPush(lua_State* state, ITBProductGroupWrapper* wrapper)
{
    if (!TBLUACommandProcessor::PushSelection(state, wrapper)) Fail("command called out of context");
    return 1;
}

PMString SelNameArg(lua_State* state, int index)
{
    const int type = lua_type(state, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        FailArgument(index, std::string("string expected, got ") + luaL_typename(state, index));
    size_t length = 0;
    const char* bytes = lua_tolstring(state, index, &length);
    PMString text;
    text.SetUTF8String(std::string_view(bytes, length));
    text.SetTranslatable(kFalse);
    return text;
}

// The distinct records of the tree, depth first, each node before its children, with the
// data source of each.
void SelGetRecords(ITBProductGroupWrapper* wrapper, std::vector<ITBRecord*>& records,
                   std::vector<ITBProject*>& projects)
{
    for (int32 i = 0; i < wrapper->GetNumberOfFields(); ++i) {
        ITBRecord* record = wrapper->GetRecordForFieldByIndex(static_cast<uint32>(i));
        if (!record) continue;
        bool known = false;
        for (ITBRecord* seen : records) known = known || seen == record;
        if (known) continue;
        records.push_back(record);
        projects.push_back(wrapper->GetProjectForFieldByIndex(static_cast<uint32>(i)));
    }
    for (ITBProductGroupWrapper* child : *wrapper) SelGetRecords(child, records, projects);
}

ITBProductGroupWrapper* SelChildGroupByName(ITBProductGroupWrapper* wrapper, const PMString& name)
{
    for (ITBProductGroupWrapper* child : *wrapper) {
        const int32 type = child->GetType();
        if ((type == 1 || type == 2) && child->GetGroupName() == name) return child;
        if (ITBProductGroupWrapper* found = SelChildGroupByName(child, name)) return found;
    }
    return nullptr;
}

int SelNew(lua_State* state)
{
    TBLUARECORDSET* set = TBLUACommandProcessor::l_CheckRECORDSET(state, 1);
    if (!set) FailArgument(1, std::string("Tabrova RECORDSET expected, got ") + luaL_typename(state, 1));
    Utils<ITBClassFactory> factory;
    ITBProductGroupWrapper* group = factory ? factory->NewTopLevelGroupWrapper(set->GetProject()) : nullptr;
    if (!group) Fail("Selection Invalid");
    group->AddRef();
    if (ITBRecordList* records = set->GetRecords()) {
        for (int32 i = 0; i < records->Length(); ++i) {
            ITBProductGroupWrapper* product = factory->NewProductWrapper(set->GetProject(), records->GetAt(i), 0);
            if (!product) continue;
            product->SetSelected(kTrue);
            product->SetIndexInParent(i);
            group->Append(product);
        }
    }
    const bool pushed = TBLUACommandProcessor::PushSelection(state, group);
    group->Release();
    if (!pushed) Fail("command called out of context");
    return 1;
}

int SelName(lua_State* state)
{
    ITBProductGroupWrapper* wrapper = SelValidAt(state, 1);
    const int32 type = wrapper->GetType();
    if (type == 1 || type == 2) {
        TBLUAText::Push(state, wrapper->GetGroupName());
    } else if (type == 0 || type == 3) {
        ITBRecord* record = wrapper->GetRecordForFieldByIndex(0);
        TBLUAText::Push(state, record ? record->GetUniqueIdentifier() : PMString("unknown"));
    } else {
        Fail("Unexpected record type in selection");
    }
    return 1;
}

int SelType(lua_State* state)
{
    static const char* const kNames[] = {"record", "group", "relationalgroup", "relationalrecord"};
    const int32 type = SelValidAt(state, 1)->GetType();
    lua_pushstring(state, type >= 0 && type <= 3 ? kNames[type] : "unknown");
    return 1;
}

int SelSize(lua_State* state)
{
    ITBProductGroupWrapper* wrapper = SelWrapperAt(state, 1);
    if (wrapper) {
        const int32 type = wrapper->GetType();
        lua_pushinteger(state, type == 0 || type == 3 ? 0 : wrapper->Length());
        return 1;
    }
    TBLUATextProcessor* text = SelTextProcessor(state);
    if (!text) Fail("command called out of context");
    lua_pushinteger(state, static_cast<lua_Integer>(text->GetRecordList().size()));
    return 1;
}

int SelRoot(lua_State* state)
{
    TBLUACommandProcessor* run = SelRun(state);
    ITBProductGroupWrapper* wrapper = run->GetContextWrapper();
    if (!wrapper) {
        TBLUATextProcessor* text = SelTextProcessor(state);
        if (!text) Fail("command called out of context");
        wrapper = text->GetWrapper();
        if (!wrapper) Fail("Selection Invalid");
        text->SetCurrentWrapper(wrapper);
    }
    return SelPush(state, wrapper);
}

int SelSetRoot(lua_State* state)
{
    TBLUACommandProcessor* run = SelRun(state);
    if (ITBProductGroupWrapper* wrapper = SelWrapperAt(state, 1)) run->AddToContext(wrapper);
    return 0;
}

int SelSelect(lua_State* state)
{
    ITBProductGroupWrapper* wrapper = SelValidAt(state, 1);
    if (lua_gettop(state) > 1) {
        int isInteger = 0;
        const lua_Integer index = lua_tointegerx(state, 2, &isInteger);
        if (!isInteger) FailArgument(2, std::string("number has no integer representation"));
        const int32 type = wrapper->GetType();
        ITBProductGroupWrapper* child = nullptr;
        if (type != 0 && type != 3 && index >= 1 && index <= wrapper->Length())
            child = wrapper->GetByIndex(static_cast<uint32>(index - 1));
        if (!child) Fail("index of of range");
        wrapper = child;
    }
    if (TBLUATextProcessor* text = SelTextProcessor(state)) text->SetCurrentWrapper(wrapper);
    return SelPush(state, wrapper);
}

int SelGetGroup(lua_State* state)
{
    ITBProductGroupWrapper* wrapper = SelValidAt(state, 1);
    const PMString name = SelNameArg(state, 2);
    ITBProductGroupWrapper* group = SelChildGroupByName(wrapper, name);
    if (!group) Fail("Group '" + name.GetUTF8String() + "' not found");
    return SelPush(state, group);
}

int SelGetContent(lua_State* state)
{
    ITBProductGroupWrapper* wrapper = nullptr;
    PMString name;
    const int first = lua_type(state, 1);
    if (first == LUA_TSTRING || first == LUA_TNUMBER) {
        TBLUACommandProcessor* run = SelRun(state);
        wrapper = run->GetContextWrapper();
        if (!wrapper) {
            TBLUATextProcessor* text = SelTextProcessor(state);
            if (!text) Fail("command called out of context");
            wrapper = text->GetWrapper();
        }
        if (!wrapper) Fail("Selection Invalid");
        name = SelNameArg(state, 1);
    } else {
        wrapper = SelWrapperAt(state, 1);
        if (!wrapper) FailArgument(1, "invalid selection");
        name = SelNameArg(state, 2);
    }
    ITBField* field = wrapper->GetFieldByName(name);
    if (!field) Fail("field '" + name.GetUTF8String() + "' not found");
    TBLUAText::Push(state, field->GetFormattedContent());
    return 1;
}

int SelGetField(lua_State* state)
{
    ITBProductGroupWrapper* wrapper = SelWrapperAt(state, 1);
    if (!wrapper) FailArgument(1, "invalid selection");
    if (!TBLUACommandProcessor::Get_this(state)) FailArgument(1, "command called out of context");
    const PMString name = SelNameArg(state, 2);
    ITBField* field = wrapper->GetFieldByName(name);
    if (!field) FailArgument(2, "field not found");
    return TBLUACommandProcessor::push_FIELD(state, wrapper->GetProjectForField(name), wrapper->GetRecordForField(name),
                                             field);
}

int SelGetRecords(lua_State* state)
{
    SelValidAt(state, 1);
    SelRun(state);
    TBLUATextProcessor* text = SelTextProcessor(state);
    if (!text || !text->GetCurrentWrapper()) Fail("command called out of context");
    std::vector<ITBRecord*> records;
    std::vector<ITBProject*> projects;
    SelGetRecords(text->GetCurrentWrapper(), records, projects);
    lua_createtable(state, static_cast<int>(records.size()), 0);
    for (size_t i = 0; i < records.size(); ++i) {
        TBLUACommandProcessor::push_RECORD(state, projects[i], records[i]);
        lua_rawseti(state, -2, static_cast<lua_Integer>(i + 1));
    }
    return 1;
}

int SelGetRecordSet(lua_State* state)
{
    TBLUACommandProcessor* run = SelRun(state);
    ITBProductGroupWrapper* wrapper = nullptr;
    if (lua_gettop(state) >= 1) {
        wrapper = SelValidAt(state, 1);
    } else if (TBLUATextProcessor* text = SelTextProcessor(state)) {
        wrapper = text->GetWrapper();
    } else {
        wrapper = run->GetContextWrapper();
    }
    if (!wrapper) Fail("Selection Invalid");
    std::vector<ITBRecord*> records;
    std::vector<ITBProject*> projects;
    SelGetRecords(wrapper, records, projects);
    for (ITBProject* project : projects)
        if (project != projects.front()) Fail("cannot create recordset of unrelated records");
    TBRefCountedList<ITBRecord> list;
    for (ITBRecord* record : records) list.Append(record);
    return TBLUACommandProcessor::l_RECORDSET_constructor(state, projects.empty() ? nullptr : projects.front(), list);
}

int SelCut(lua_State* state)
{
    ITBProductGroupWrapper* wrapper = SelValidAt(state, 1);
    int isInteger = 0;
    const lua_Integer from = lua_tointegerx(state, 2, &isInteger);
    if (!isInteger) FailArgument(2, "number expected");
    const lua_Integer to = lua_tointegerx(state, 3, &isInteger);
    if (!isInteger) FailArgument(3, "number expected");
    const lua_Integer n = wrapper->GetType() == 0 || wrapper->GetType() == 3 ? 0 : wrapper->Length();
    if (from < 1 || from > n) FailArgument(2, "index out of range");
    if (to < 1 || to > n || to < from) FailArgument(3, "index out of range");
    ITBProject* project = wrapper->GetRootProject();
    if (!project) Fail("exception at TBLUADocumentSelection.cpp, LINE " + std::to_string(__LINE__));
    Utils<ITBClassFactory> factory;
    ITBProductGroupWrapper* group = factory ? factory->NewTopLevelGroupWrapper(project) : nullptr;
    if (!group) Fail("exception at TBLUADocumentSelection.cpp, LINE " + std::to_string(__LINE__));
    group->AddRef();
    const bool pushed = TBLUACommandProcessor::PushSelection(state, group);
    group->Release();
    if (!pushed) Fail("command called out of context");
    for (lua_Integer i = 0; i <= to - from; ++i) {
        ITBProductGroupWrapper* child = wrapper->GetByIndex(static_cast<uint32>(from - 1));
        if (!child) Fail("exception at TBLUADocumentSelection.cpp, LINE " + std::to_string(__LINE__));
        group->Append(child);
        wrapper->RemoveByIndex(static_cast<int32>(from - 1));
        child->SetSelected(kTrue);
        child->SetIndexInParent(static_cast<int32>(i));
    }
    return 1;
}

const luaL_Reg kSelectionFunctions[] = {
    {"new", Guarded<SelNew>},
    {"__tostring", Guarded<SelName>},
    {"getrecords", Guarded<SelGetRecords>},
    {"getrecordset", Guarded<SelGetRecordSet>},
    {"size", Guarded<SelSize>},
    {"getcontent", Guarded<SelGetContent>},
    {"getfield", Guarded<SelGetField>},
    {"getgroup", Guarded<SelGetGroup>},
    {"root", Guarded<SelRoot>},
    {"setroot", Guarded<SelSetRoot>},
    {"type", Guarded<SelType>},
    {"name", Guarded<SelName>},
    {"__gc", CollectSelection},
    {"get", Guarded<SelSelect>},
    {"cut", Guarded<SelCut>},
    {"select", Guarded<SelSelect>},
    {"make", Guarded<SelSelect>},
    {nullptr, nullptr},
};

}  // namespace

void TBLUACommandProcessor::RegisterSELECTION(lua_State* state)
{
    if (luaL_newmetatable(state, kSelectionType)) {
        luaL_setfuncs(state, kSelectionFunctions, 0);
        lua_pushvalue(state, -1);
        lua_setfield(state, -2, "__index");
    }
    lua_setglobal(state, "SELECTION");
}

bool16 TBLUACommandProcessor::PushSelection(lua_State* state, ITBProductGroupWrapper* wrapper)
{
    // A confined state may hold the type's metatable without offering it: the run tells.
    if (const TBLUACommandProcessor* run = Get_this(state); run && !run->Offers(kSelectionBit)) return kFalse;
    if (luaL_getmetatable(state, kSelectionType) == LUA_TNIL) {
        lua_pop(state, 1);
        return kFalse;
    }
    lua_pop(state, 1);
    auto* slot = static_cast<SelectionSlot*>(lua_newuserdata(state, sizeof(SelectionSlot)));
    slot->fWrapper = wrapper;
    slot->fFinalized = false;
    if (wrapper) wrapper->AddRef();
    luaL_setmetatable(state, kSelectionType);
    return kTrue;
}

ITBProductGroupWrapper* TBLUACommandProcessor::l_CheckSELECTION(lua_State* state, int32 index)
{
    auto* slot = static_cast<SelectionSlot*>(luaL_testudata(state, index, kSelectionType));
    return slot ? slot->fWrapper : nullptr;
}
