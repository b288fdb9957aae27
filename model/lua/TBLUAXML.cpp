// The XML object: a text parsed once by the XPath utilities of the XML module, queried by
// XPath as nodes, as a one-column table or as a pivot table.

#include "ITBHTMLTable.h"
#include "ITBXPathUtils.h"
#include "TBLUACommandProcessor.h"
#include "TBLUAGuarded.h"
#include "TBLUAObjectBytes.h"
#include "TBLUAText.h"
#include "TBLUAXMLNODE.h"
#include "TBRefCountedPtr.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/UtilsBoss.h"

#include <lua.hpp>

#include <cstring>
#include <string>
#include <vector>

namespace scriptxmlobject {

// Lua keeps the metatable in its registry under this string, and luaL_testudata accepts a userdata
// only when its metatable is the one stored there.
constexpr const char* kXMLType = "Tabrova XML";
// Must stay equal to the kNodeType in TBLUAXMLNODE.cpp, which fills the metatable of that name;
// with a different string ContextNode would refuse every node.
constexpr const char* kNodeType = "Tabrova XMLNODE";

using NodeList = TBRefCountedList<ITBXPathUtils::INodeWrapper>;

// The parsed text and the utilities that parsed it, held as long as the object.
class TBLUAXML {
public:
    explicit TBLUAXML(ITBXPathUtils* utilities) : fUtilities(utilities) {}
    // The body runs before the members are destroyed, so the utilities are still there to release
    // the document. After a failed Parse the pointer is null and nothing is released.
    ~TBLUAXML()
    {
        if (fDocument) fUtilities->ReleaseDocument(fDocument);
    }
    // A copy would release the same document a second time.
    TBLUAXML(const TBLUAXML&) = delete;
    TBLUAXML& operator=(const TBLUAXML&) = delete;

    // To be called once per object, as l_XML_constructor does, because fDocument is simply
    // assigned. On false the reason is in `error` and the object is only fit to be deleted.
    bool Parse(const char* bytes, size_t length, PMString& error)
    {
        // The bytes belong to a Lua string that may be collected later, so they are copied first
        // and the copy is what gets parsed and what __tostring returns.
        fText.assign(bytes, length);
        fDocument = fUtilities->ParseDocument(fText.data(), static_cast<int32>(fText.size()), error);
        return fDocument != nullptr;
    }
    const std::string& GetText() const { return fText; }
    ITBXPathUtils* GetUtilities() const { return fUtilities.get(); }
    // Starts from `context` when there is one; a null context leaves only the document to start
    // from. The nodes stay referenced by the list, so a caller that needs them longer must take
    // references of its own.
    bool Evaluate(const PMString& path, ITBXPathUtils::INodeWrapper* context, NodeList& nodes, PMString& error) const
    {
        return fUtilities->EvaluateNodes(fDocument, path, context, nodes, error) != kFalse;
    }

private:
    InterfacePtr<ITBXPathUtils> fUtilities;
    std::string fText;
    // Owned by this object; null until Parse succeeds.
    void* fDocument = nullptr;
};

// The userdata holds a pointer to the object, not the object itself. For another type the result
// is null and no error is raised, which lets CollectXML use it too.
TBLUAXML** Slot(lua_State* state)
{
    return static_cast<TBLUAXML**>(luaL_testudata(state, 1, kXMLType));
}

// Each check relies on Fail and FailArgument not returning, since the next line dereferences what
// was just tested. "invalid xml" is what a script gets after CollectXML has emptied the slot.
TBLUAXML* XMLAt(lua_State* state)
{
    TBLUAXML** slot = Slot(state);
    if (!slot) FailArgument(1, std::string(kXMLType) + " expected, got " + luaL_typename(state, 1));
    if (!*slot) Fail("invalid xml");
    if (!(*slot)->GetUtilities()) Fail("xml data provider not available");
    return *slot;
}

// Tests the exact Lua type, so a number is refused here although lua_tostring would convert it.
// The path is marked untranslatable so that it is taken as literal text and not as a string key.
PMString CheckPath(lua_State* state, int index)
{
    if (lua_type(state, index) != LUA_TSTRING) FailArgument(index, "invalid string");
    PMString path;
    path.SetUTF8String(lua_tostring(state, index));
    path.SetTranslatable(kFalse);
    return path;
}

// The optional context node at argument 3, read only when the call has more than two.
ITBXPathUtils::INodeWrapper* ContextNode(lua_State* state)
{
    // The count decides, not the value: getnodes(path, nil) called on an object has three
    // arguments and fails with "got nil". An XMLNODE whose node is null gives nullptr, the same as
    // leaving the argument out. The pointer is borrowed from the userdata on the stack.
    if (lua_gettop(state) <= 2) return nullptr;
    auto** slot = static_cast<TBLUAXMLNODE**>(luaL_testudata(state, 3, kNodeType));
    if (!slot) FailArgument(3, std::string(kNodeType) + " expected, got " + luaL_typename(state, 3));
    if (!*slot) Fail("invalid xmlnode");
    return (*slot)->GetNode();
}

// The metatable is its own __index, so a script can also call this as xml:__gc(). Emptying the
// slot makes the later call by the collector do nothing and lets the methods report an invalid
// object.
int CollectXML(lua_State* state)
{
    TBLUAXML** slot = Slot(state);
    if (slot && *slot) {
        delete *slot;
        *slot = nullptr;
    }
    return 0;
}

// Gives back the text as it was passed in, not a new serialization of the tree, and so needs no
// utilities.
int XMLToString(lua_State* state)
{
    TBLUAXML** slot = Slot(state);
    if (!slot || !*slot) FailArgument(1, "invalid xml");
    lua_pushlstring(state, (*slot)->GetText().data(), (*slot)->GetText().size());
    return 1;
}

int NewXML(lua_State* state)
{
    if (lua_type(state, 1) != LUA_TSTRING && lua_type(state, 1) != LUA_TNUMBER)
        FailArgument(1, std::string("string expected, got ") + luaL_typename(state, 1));
    // A number is turned into a string in place at index 1, which keeps the pointer valid. The
    // length is taken with strlen, so the text ends at its first zero byte. The charge comes
    // before the parse: 1000 bytes of text are charged as 4000.
    const char* bytes = lua_tostring(state, 1);
    // The parsed tree holds several times its text.
    TBLUAObjectBytes::Charge(state, 4 * static_cast<int64>(std::strlen(bytes)));
    return TBLUACommandProcessor::l_XML_constructor(state, bytes, std::strlen(bytes));
}

// A path that cannot be evaluated returns no result and drops the message, where gettable and
// pivottable raise an error. A path that finds nothing returns an empty Lua table.
int GetNodes(lua_State* state)
{
    TBLUAXML* xml = XMLAt(state);
    const PMString path = CheckPath(state, 2);
    ITBXPathUtils::INodeWrapper* context = ContextNode(state);
    NodeList nodes;
    PMString error;
    if (!xml->Evaluate(path, context, nodes, error)) return 0;
    lua_createtable(state, nodes.Length(), 0);
    for (int32 i = 0; i < nodes.Length(); ++i) {
        // Leaves the new XMLNODE on top with the result table just below it; lua_rawseti at -2
        // then pops it into the table. The XMLNODE takes its own reference, so it outlives
        // `nodes`. Lua arrays begin at 1, hence i + 1.
        TBLUACommandProcessor::l_XMLNODE_constructor(state, xml->GetUtilities(), nodes.GetAt(static_cast<uint32>(i)));
        lua_rawseti(state, -2, i + 1);
    }
    return 1;
}

// A new empty TABLE pushed; its table.
ITBHTMLTable* PushNewTable(lua_State* state)
{
    // The pushed object stays on the stack while the callers fill it, and they hand it to the
    // script by returning 1.
    ITBHTMLTable* table = TBLUACommandProcessor::Push_TBHTMLTable(state, nullptr, nullptr);
    if (!table) Fail("failed to create new table");
    return table;
}

// The cell's text and node (nil: none).
void SetCell(ITBHTMLTable* table, int32 column, int32 row, const PMString& text, ITBXPathUtils* utilities,
             ITBXPathUtils::INodeWrapper* node)
{
    // The order is column, then row. A node object is attached even when `node` is null, so
    // PushNodeOfCell can still give the script an XMLNODE, one with empty texts.
    ITBHTMLTable::Cell& cell = table->GetCell(column, row);
    cell.fText = text;
    cell.SetXMLNode(new TBLUAXMLNODE(utilities, node));
}

int GetTable(lua_State* state)
{
    TBLUAXML* xml = XMLAt(state);
    const PMString path = CheckPath(state, 2);
    ITBXPathUtils::INodeWrapper* context = ContextNode(state);
    NodeList nodes;
    PMString error;
    if (!xml->Evaluate(path, context, nodes, error)) Fail("error processing xpath: " + error.GetUTF8String());
    // Made only after the path has been evaluated, so a bad path raises before a table is built.
    // Three nodes fill cells (0,0), (0,1) and (0,2).
    ITBHTMLTable* table = PushNewTable(state);
    for (int32 i = 0; i < nodes.Length(); ++i) {
        ITBXPathUtils::INodeWrapper* node = nodes.GetAt(static_cast<uint32>(i));
        SetCell(table, 0, i, node->GetContent(), xml->GetUtilities(), node);
    }
    return 1;
}

// Row 0 holds the column keys and column 0 the row keys, each in order of first appearance; cell
// (0,0) is not written. Records (2023, A, 10), (2024, A, 12) and (2023, B, 7) give the headers
// 2023 and 2024 in columns 1 and 2, A and B in rows 1 and 2, and the values 10 at (1,1), 12 at
// (2,1) and 7 at (1,2).
int PivotTable(lua_State* state)
{
    TBLUAXML* xml = XMLAt(state);
    const PMString recordPath = CheckPath(state, 2);
    const PMString columnPath = CheckPath(state, 3);
    const PMString rowPath = CheckPath(state, 4);
    const PMString valuePath = CheckPath(state, 5);
    NodeList records;
    PMString error;
    if (!xml->Evaluate(recordPath, nullptr, records, error)) Fail("error processing xpath: " + error.GetUTF8String());
    ITBHTMLTable* table = PushNewTable(state);
    std::vector<PMString> columnKeys;
    std::vector<PMString> rowKeys;
    // Finds a key by linear search or appends it, and sets `added` either way, so the flag can be
    // reused for columns and rows. The index never changes afterwards, which keeps cells already
    // written in their place.
    const auto indexOf = [](std::vector<PMString>& keys, const PMString& key, bool& added) {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key) {
                added = false;
                return static_cast<int32>(i);
            }
        added = true;
        keys.push_back(key);
        return static_cast<int32>(keys.size() - 1);
    };
    for (int32 i = 0; i < records.Length(); ++i) {
        ITBXPathUtils::INodeWrapper* record = records.GetAt(static_cast<uint32>(i));
        // Fresh lists for each record: they hold the references behind the pointers in `first` and
        // must live until the cells are set.
        NodeList found[3];
        const PMString* paths[3] = {&columnPath, &rowPath, &valuePath};
        for (int k = 0; k < 3; ++k)
            if (!xml->Evaluate(*paths[k], record, found[k], error))
                Fail("error processing xpath: " + error.GetUTF8String());
        ITBXPathUtils::INodeWrapper* first[3];
        PMString text[3];
        for (int k = 0; k < 3; ++k) {
            // Only the first match of each path counts. An empty list is expected to give null
            // here, which leaves the text empty.
            first[k] = found[k].GetAt(0);
            if (first[k]) text[k] = first[k]->GetContent();
        }
        // Skipped before indexOf is called, so a record without a column or row key leaves no
        // header behind. A missing value is no reason to skip: its cell is written with empty
        // text.
        if (text[0].IsEmpty() || text[1].IsEmpty()) continue;
        bool added = false;
        const int32 column = indexOf(columnKeys, text[0], added);
        if (added) SetCell(table, column + 1, 0, text[0], xml->GetUtilities(), first[0]);
        const int32 row = indexOf(rowKeys, text[1], added);
        if (added) SetCell(table, 0, row + 1, text[1], xml->GetUtilities(), first[1]);
        // Two records with the same column and row key write the same cell, and the later one
        // wins; nothing is added up.
        SetCell(table, column + 1, row + 1, text[2], xml->GetUtilities(), first[2]);
    }
    return 1;
}

// CollectXML goes in without Guarded, as it calls neither Fail nor FailArgument. The two functions
// that build a TABLE are also wrapped in ChargingTables.
const luaL_Reg kXMLFunctions[] = {
    {"new", Guarded<NewXML>},
    {"__gc", CollectXML},
    {"getnodes", Guarded<GetNodes>},
    {"gettable", Guarded<TBLUAObjectBytes::ChargingTables<GetTable>>},
    {"pivottable", Guarded<TBLUAObjectBytes::ChargingTables<PivotTable>>},
    {"__tostring", Guarded<XMLToString>},
    {nullptr, nullptr},
};

// The type's metatable on the stack, made and filled the first time.
void PushXMLMetatable(lua_State* state)
{
    // luaL_newmetatable pushes the table whether or not it made it, so the stack grows by one in
    // both cases.
    if (luaL_newmetatable(state, kXMLType)) {
        luaL_setfuncs(state, kXMLFunctions, 0);
        // Being its own __index, the metatable serves the methods of the objects and, as the
        // global XML, the function XML.new.
        lua_pushvalue(state, -1);
        lua_setfield(state, -2, "__index");
    }
}

}  // namespace scriptxmlobject

int32 TBLUACommandProcessor::l_XML_constructor(lua_State* state, const char* bytes, size_t length)
{
    auto* utilities = static_cast<ITBXPathUtils*>(UtilsBoss::QueryUtils(IID_ITBXPATHUTILS));
    if (!utilities) Fail("xml data provider not available");
    auto* xml = new scriptxmlobject::TBLUAXML(utilities);
    PMString error;
    // The object is deleted before Fail because Fail does not return. Nothing has been pushed yet,
    // so a failed parse leaves the stack as it was.
    if (!xml->Parse(bytes, length, error)) {
        delete xml;
        Fail("error parsing xml - " + error.GetUTF8String());
    }
    // The slot is filled before the metatable is set, so __gc never meets a pointer that was not
    // initialised.
    auto** slot = static_cast<scriptxmlobject::TBLUAXML**>(lua_newuserdata(state, sizeof(scriptxmlobject::TBLUAXML*)));
    *slot = xml;
    scriptxmlobject::PushXMLMetatable(state);
    lua_setmetatable(state, -2);
    return 1;
}

void TBLUACommandProcessor::RegisterXML(lua_State* state)
{
    scriptxmlobject::PushXMLMetatable(state);
    lua_setglobal(state, "XML");
}
