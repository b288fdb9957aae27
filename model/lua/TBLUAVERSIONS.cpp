// VERSIONS: what a script may read of the front document's versions (the versions and slots
// chosen in the versions panel, the frames and records of a slot of a version) and the layer
// operations it may run on that document. A table of functions, no objects: every call looks
// at the document in front when it runs.

#include "TBLUACommandProcessor.h"
#include "TBLUAText.h"
#include "TBLUAFRAME.h"
#include "TBLUAGuarded.h"

#include "ITBLayoutUtils.h"
#include "ITBRecord.h"
#include "ITBVersionData.h"

#include "commands/ErrorUtils.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <lua.hpp>

#include <string>
#include <string_view>

namespace {
namespace scriptversions {

constexpr const char* kVersionsType = "Tabrova VERSIONS";
// luaL_testudata compares against the metatable registered under this name, so it has to match the
// one FRAME objects are created with.
constexpr const char* kFrameType = "Tabrova FRAME";

// The front document (null without one).
UIDRef FrontDocument()
{
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    return front ? ::GetUIDRef(front.get()) : UIDRef::gNull;
}

// The front document's version data (one reference), or nil.
ITBVersionData* QueryFrontVersionData()
{
    const UIDRef document = FrontDocument();
    // A null reference has no database; the layer functions below use the same test to recognise
    // that no document is open.
    if (!document.GetDataBase()) return nullptr;
    InterfacePtr<ITBVersionData> data(document, IID_ITBVERSIONDATA);
    // Hands the reference over to the caller; otherwise the InterfacePtr would release it on
    // return. Callers take it into an InterfacePtr of their own.
    return data.forget();
}

// Names at keys 1..n; an empty list as the text "nil" at key 1 when `nilText`.
void PushNames(lua_State* state, const K2Vector<PMString>& names, bool nilText)
{
    lua_createtable(state, names.empty() ? 1 : static_cast<int>(names.size()), 0);
    // An empty list then has length 1, not 0: a document without slots gives `{"nil"}`, and a
    // script has to compare the first entry with the text.
    if (names.empty() && nilText) {
        lua_pushstring(state, "nil");
        lua_rawseti(state, -2, 1);
    }
    lua_Integer key = 0;
    for (const PMString& name : names) {
        TBLUAText::Push(state, name);
        lua_rawseti(state, -2, ++key);
    }
}

// Names keep the order of the active versions, which are numbered from 0 here.
K2Vector<PMString> ActiveVersionNames(ITBVersionData& data)
{
    K2Vector<PMString> names;
    for (int32 i = 0; i < data.CountActive(); ++i) names.push_back(data.GetNthActive(i).fName);
    return names;
}

// The frames occupying the slot as FRAMEs at 1..n, or nil when none does.
void PushSlotFrames(lua_State* state, ITBVersionData& data, const VersionSlot& slot)
{
    UIDList frames(::GetDataBase(&data));
    data.GetFramesOccupyingSlot(slot, frames, kFalse);
    if (frames.Length() == 0) {
        lua_pushnil(state);
        return;
    }
    lua_createtable(state, frames.Length(), 0);
    for (int32 i = 0; i < frames.Length(); ++i) {
        // The constructor leaves the new FRAME on top of the stack, and lua_rawseti pops it into
        // the table. List index 0 becomes Lua key 1.
        TBLUACommandProcessor::l_FRAME_constructor(state, frames.GetRef(i));
        lua_rawseti(state, -2, i + 1);
    }
}

// Returns two numbers, row and column. Both are 0 without a document, without version data or
// without an active version, so a script can unpack them without a nil check.
int GetSelected(lua_State* state)
{
    InterfacePtr<ITBVersionData> data(QueryFrontVersionData());
    const bool any = data && data->CountActive() > 0;
    lua_pushinteger(state, any ? data->GetSelectedRow() : 0);
    lua_pushinteger(state, any ? data->GetSelectedColumn() : 0);
    return 2;
}

int GetAllVersions(lua_State* state)
{
    InterfacePtr<ITBVersionData> data(QueryFrontVersionData());
    const K2Vector<PMString> names = data ? ActiveVersionNames(*data) : K2Vector<PMString>();
    // No versions is reported as nil, not as an empty table, unlike the lists of GetInfo.
    if (names.empty())
        lua_pushnil(state);
    else
        PushNames(state, names, false);
    return 1;
}

int GetSelectedVersion(lua_State* state)
{
    InterfacePtr<ITBVersionData> data(QueryFrontVersionData());
    // Row 0 stands for no selection, in keeping with the 0 that GetSelected returns.
    if (data && data->GetSelectedRow() > 0)
        TBLUAText::Push(state, data->GetSelectedVersionName());
    else
        lua_pushnil(state);
    return 1;
}

int GetSlotNames(lua_State* state)
{
    InterfacePtr<ITBVersionData> data(QueryFrontVersionData());
    if (data && !data->GetSlotNames().empty())
        PushNames(state, data->GetSlotNames(), false);
    else
        lua_pushnil(state);
    return 1;
}

int GetFrames(lua_State* state)
{
    // Arguments are checked before the document is looked at, so a bad argument raises an error
    // even when no document is open.
    const PMString version = TBLUAText::CheckAt(state, 1);
    const PMString slot = TBLUAText::CheckAt(state, 2);
    InterfacePtr<ITBVersionData> data(QueryFrontVersionData());
    if (!data) {
        lua_pushnil(state);
        return 1;
    }
    PushSlotFrames(state, *data, VersionSlot(version, slot));
    return 1;
}

// The page item of the FRAME at `index`; anything else is no frame of a frames table.
UIDRef FrameItemAt(lua_State* state, int index)
{
    // luaL_testudata returns null for a foreign value instead of raising its own error. The
    // userdata holds a pointer, which can itself be nil, hence the two checks. The error names
    // argument 1, the frames table, because `index` is only the stack position of the current
    // element.
    auto** frame = static_cast<TBLUAFRAMEData**>(luaL_testudata(state, index, kFrameType));
    if (!frame || !*frame) FailArgument(1, "invalid frames parameter");
    return (*frame)->fItem;
}

// Works in two passes: the whole table and the layer name are checked first, and only then are
// frames moved. A value that is no FRAME therefore stops the call before the document is touched.
int MoveToLayer(lua_State* state)
{
    if (!lua_istable(state, 1)) FailArgument(1, "invalid frames parameter");
    UIDList frames;
    // lua_next starts from a nil key and then pushes key and value on each round. It gives no
    // fixed order, so frames need not be moved in the order the script listed them.
    lua_pushnil(state);
    while (lua_next(state, 1) != 0) {
        const int keyType = lua_type(state, -2);
        // Text keys pass as well, so `{a = frame}` is accepted like `{frame}`. lua_type only looks
        // at the key; converting it in place would confuse the next lua_next.
        if (keyType != LUA_TNUMBER && keyType != LUA_TSTRING) Fail("unsupported array index type");
        const UIDRef item = FrameItemAt(state, -1);
        if (frames.Length() == 0) frames = UIDList(item.GetDataBase());
        frames.Append(item.GetUID());
        // Removes the value and leaves the key, which lua_next needs to find the following entry.
        lua_pop(state, 1);
    }
    // An empty table is refused with the same message as a wrong element.
    if (frames.Length() == 0) FailArgument(1, "invalid frames parameter");
    const PMString layer = TBLUAText::CheckAt(state, 2);
    Utils<ITBLayoutUtils> layout;
    if (!layout) Fail("movetolayer failed");
    for (int32 i = 0; i < frames.Length(); ++i) {
        PMString error;
        // The first frame that cannot be moved ends the loop, with the layout's own message when
        // it gives one.
        if (layout->MoveToLayer(frames.GetRef(i), layer, &error) != kSuccess)
            Fail(error.IsEmpty() ? std::string("movetolayer failed") : error.GetUTF8String());
    }
    return 0;
}

int ThreadFrames(lua_State* state)
{
    // Unlike FrameItemAt, this reports the position it was given, so the script learns which of
    // the two frames is wrong.
    const auto frameAt = [state](int index) {
        auto** frame = static_cast<TBLUAFRAMEData**>(luaL_testudata(state, index, kFrameType));
        if (!frame || !*frame) FailArgument(index, "FRAME expected");
        return (*frame)->fItem;
    };
    const UIDRef first = frameAt(1);
    const UIDRef second = frameAt(2);
    if (first.GetDataBase() != second.GetDataBase()) Fail("threadframes failed, the frames are in two documents");
    // The version data comes from the document that holds the frames, reached through its database
    // root, and not from the front document as in the other functions.
    const UIDRef document(first.GetDataBase(), first.GetDataBase() ? first.GetDataBase()->GetRootUID() : kInvalidUID);
    InterfacePtr<ITBVersionData> versions(document, IID_ITBVERSIONDATA);
    if (!versions) Fail("threadframes failed");
    const ErrorCode result = versions->ThreadTextFrames(first.GetDataBase(), first.GetUID(), second.GetUID());
    // The script is told; the host's error code would stop the next command it runs.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    // `result` was saved before the global error code was cleared, so the outcome can still be
    // told apart here. Code 1 gets a message of its own, other failures the general one.
    if (result == 1) Fail("threadframes failed, the frames must be text frames of two stories");
    if (result != kSuccess) Fail("threadframes failed");
    return 0;
}

int AddLayer(lua_State* state)
{
    const PMString name = TBLUAText::CheckAt(state, 1);
    const UIDRef document = FrontDocument();
    if (!document.GetDataBase()) Fail("addlayer failed, no document");
    Utils<ITBLayoutUtils> layout;
    if (!layout) Fail("addlayer failed");
    // Asking first gives an existing name its own message. Adding the same layer twice raises an
    // error the second time, so a script that may run again should call `layerexists` beforehand.
    if (layout->DoesLayerExist(document, name)) Fail("addlayer failed, layer already exists");
    if (!layout->CreateNewLayer(document, name, nullptr)) Fail("addlayer failed");
    return 0;
}

int RemoveLayer(lua_State* state)
{
    const PMString name = TBLUAText::CheckAt(state, 1);
    const UIDRef document = FrontDocument();
    if (!document.GetDataBase()) Fail("removelayer failed, no document");
    Utils<ITBLayoutUtils> layout;
    if (!layout) Fail("removelayer failed");
    // The mirror of AddLayer: removing a layer that is not there is an error, not a silent
    // success.
    if (!layout->DoesLayerExist(document, name)) Fail("removelayer failed, layer does not exist");
    if (!layout->RemoveLayer(document, name)) Fail("removelayer failed");
    return 0;
}

int LayerExists(lua_State* state)
{
    const PMString name = TBLUAText::CheckAt(state, 1);
    const UIDRef document = FrontDocument();
    // The message is the one scripts have always been given.
    if (!document.GetDataBase()) Fail("layerexits failed, no document");
    Utils<ITBLayoutUtils> layout;
    // A missing layout utility yields false, whereas a missing document raises an error above.
    lua_pushboolean(state, layout && layout->DoesLayerExist(document, name));
    return 1;
}

int GetInfo(lua_State* state)
{
    InterfacePtr<ITBVersionData> data(QueryFrontVersionData());
    if (!data) {
        lua_pushnil(state);
        return 1;
    }
    // With version data present the four keys are always set, each to a list with at least one
    // entry. lua_setfield pops the list, so the result table is back on top before the next one is
    // pushed.
    lua_createtable(state, 0, 4);
    PushNames(state, data->GetSlotNames(), true);
    lua_setfield(state, -2, "slots");
    PushNames(state, ActiveVersionNames(*data), true);
    lua_setfield(state, -2, "versions");
    PushNames(state, data->GetSelectedSlots(), true);
    lua_setfield(state, -2, "selectedslots");
    PushNames(state, data->GetSelectedVersions(), true);
    lua_setfield(state, -2, "selectedversions");
    return 1;
}

const char* FillStateText(int32 state)
{
    switch (state) {
        case 0:
            return "slot empty";
        case 2:
            return "slot occupied partially";
        case 3:
            return "slot occupied error";
        // Code 1 lands here along with any value not listed, so a script reads "no error" for all
        // of them.
        default:
            return "no error";
    }
}

// Builds one table for each pair of a selected slot and a selected active version, slots in the
// outer loop. Slots A and B with V1 and V3 selected out of V1 to V3 give A/V1, A/V3, B/V1, B/V3 at
// keys 1 to 4. With nothing selected the result is an empty table; nil means there is no version
// data.
int GetSelectedSlots(lua_State* state)
{
    InterfacePtr<ITBVersionData> data(QueryFrontVersionData());
    if (!data) {
        lua_pushnil(state);
        return 1;
    }
    ITBProject* project = data->GetDataSourceProject();
    const K2Vector<PMString> versions = ActiveVersionNames(*data);
    const K2Vector<PMString> slots = data->GetSelectedSlots();
    lua_newtable(state);
    lua_Integer key = 0;
    for (const PMString& slotName : slots) {
        for (const PMString& version : versions) {
            if (!data->isVersionSelected(version)) continue;
            const VersionSlot slot(version, slotName);
            lua_createtable(state, 0, 5);
            TBLUAText::Push(state, slotName);
            lua_setfield(state, -2, "slot");
            TBLUAText::Push(state, version);
            lua_setfield(state, -2, "version");
            // When no frame occupies the slot this pushes nil, and setting a field to nil leaves
            // the "frames" key absent.
            PushSlotFrames(state, *data, slot);
            lua_setfield(state, -2, "frames");
            int32 members = 0, creates = 0;
            K2Vector<int32> positions;
            bool16 hasCreate = kFalse, allCreate = kFalse, hasOverride = kFalse;
            // Only the returned state is used; the other values are there because the call fills
            // them in.
            const int32 fill =
                data->GetSlotError2(version, slotName, members, positions, hasCreate, allCreate, creates, hasOverride);
            lua_pushstring(state, FillStateText(fill));
            lua_setfield(state, -2, "error");
            TBRefCountedList<ITBRecord> records;
            data->GetSlotRecords(slot, records);
            // Without a project or without records the "records" key stays absent, so scripts have
            // to test for it.
            if (project && records.Length() > 0) {
                TBLUACommandProcessor::l_RECORDSET_constructor(state, project, records);
                lua_setfield(state, -2, "records");
            }
            // The key grows only when an entry is stored, so skipped versions leave no gaps and
            // `#` counts the entries.
            lua_rawseti(state, -2, ++key);
        }
    }
    return 1;
}

int IsActiveDocumentVersioned(lua_State* state)
{
    InterfacePtr<ITBVersionData> data(QueryFrontVersionData());
    // Answers false, not nil, when there is no document or no version data.
    lua_pushboolean(state, data && data->IsVersioned());
    return 1;
}

int ToText(lua_State* state)
{
    lua_pushstring(state, "VERSIONS");
    return 1;
}

// Nothing is owned on the Lua side, so there is nothing to release.
int Collect(lua_State*)
{
    return 0;
}

}  // namespace scriptversions
}  // namespace

void TBLUACommandProcessor::RegisterVERSIONS(lua_State* state)
{
    using namespace scriptversions;
    static const luaL_Reg kMethods[] = {
        {"__tostring", ToText},
        {"__gc", Collect},
        {"getselected", Guarded<GetSelected>},
        {"getallversions", Guarded<GetAllVersions>},
        {"getselectedversion", Guarded<GetSelectedVersion>},
        {"getslotnames", Guarded<GetSlotNames>},
        {"getframes", Guarded<GetFrames>},
        {"movetolayer", Guarded<MoveToLayer>},
        {"addlayer", Guarded<AddLayer>},
        {"threadframes", Guarded<ThreadFrames>},
        {"removelayer", Guarded<RemoveLayer>},
        {"layerexists", Guarded<LayerExists>},
        {"getinfo", Guarded<GetInfo>},
        {"getselectedslots", Guarded<GetSelectedSlots>},
        {"isactivedocumentversioned", Guarded<IsActiveDocumentVersioned>},
        {nullptr, nullptr},
    };
    luaL_newmetatable(state, kVersionsType);
    luaL_setfuncs(state, kMethods, 0);
    // lua_setfield pops what it stores, so a copy is pushed to let the table become its own
    // "__index" and still remain on the stack.
    lua_pushvalue(state, -1);
    lua_setfield(state, -2, "__index");
    // The global is the method table itself; a metatable of its own names it.
    lua_createtable(state, 0, 1);
    // `tostring(VERSIONS)` looks in the metatable of the value, not among its own fields, so the
    // "__tostring" entry in the method list would not be found for the global itself.
    lua_pushcfunction(state, ToText);
    lua_setfield(state, -2, "__tostring");
    lua_setmetatable(state, -2);
    // Pops the method table, which leaves the stack as it was on entry.
    lua_setglobal(state, "VERSIONS");
}
