// The XMLNODE object: a node's name, its text and the text an XPath finds from it.

#include "TBLUAXMLNODE.h"
#include "TBLUAText.h"

#include "TBLUACommandProcessor.h"
#include "TBLUAGuarded.h"

#include <lua.hpp>

#include <string>

namespace scriptxmlnode {

// The same string as in TBLUAXML.cpp, which checks context nodes against it.
constexpr const char* kNodeType = "Tabrova XMLNODE";

// The callers use the result at once, so Fail and FailArgument must not return. The slot is null
// after Collect has run, which a script can cause by calling __gc itself.
TBLUAXMLNODE* NodeAt(lua_State* state, int index)
{
    auto** slot = static_cast<TBLUAXMLNODE**>(luaL_testudata(state, index, kNodeType));
    if (!slot) FailArgument(index, std::string(kNodeType) + " expected, got " + luaL_typename(state, index));
    if (!*slot) Fail("invalid xmlnode");
    return *slot;
}

// Gives the content of the first match, or "" when there is none. Unlike the paths of the XML
// object, a number is accepted here and converted by lua_tostring.
int ValueOf(lua_State* state)
{
    TBLUAXMLNODE* node = NodeAt(state, 1);
    if (!node->GetUtilities()) Fail("xml data provider not available");
    if (lua_type(state, 2) != LUA_TSTRING && lua_type(state, 2) != LUA_TNUMBER) FailArgument(2, "invalid string");
    PMString path;
    path.SetUTF8String(lua_tostring(state, 2));
    path.SetTranslatable(kFalse);
    // A node that an XPath did not find has nothing below it.
    if (!node->GetNode()) {
        lua_pushliteral(state, "");
        return 1;
    }
    // Keeps the found nodes referenced until the text has been pushed.
    TBRefCountedList<ITBXPathUtils::INodeWrapper> found;
    PMString error;
    // No document is passed; the node alone is the starting point, which is why a null node had to
    // be answered above.
    if (!node->GetUtilities()->EvaluateNodes(nullptr, path, node->GetNode(), found, error))
        Fail("error processing xpath: " + error.GetUTF8String());
    if (found.Length() == 0)
        lua_pushliteral(state, "");
    else
        TBLUAText::Push(state, found.GetAt(0)->GetContent());
    return 1;
}

// Also serves as __tostring, so tostring(node) gives the node's text; a null node gives an empty
// one.
int Content(lua_State* state)
{
    TBLUAXMLNODE* node = NodeAt(state, 1);
    TBLUAText::Push(state, node->GetNode() ? node->GetNode()->GetContent() : PMString());
    return 1;
}

int Name(lua_State* state)
{
    TBLUAXMLNODE* node = NodeAt(state, 1);
    TBLUAText::Push(state, node->GetNode() ? node->GetNode()->GetName() : PMString());
    return 1;
}

// Gives up the reference that l_XMLNODE_constructor took and does not delete directly, since the
// object is reference counted. Emptying the slot keeps a second call from releasing twice.
int Collect(lua_State* state)
{
    auto** slot = static_cast<TBLUAXMLNODE**>(luaL_testudata(state, 1, kNodeType));
    if (slot && *slot) {
        (*slot)->Release();
        *slot = nullptr;
    }
    return 0;
}

const luaL_Reg kNodeFunctions[] = {
    {"valueof", Guarded<ValueOf>},
    {"content", Guarded<Content>},
    {"name", Guarded<Name>},
    {"__tostring", Guarded<Content>},
    {"__gc", Collect},
    {nullptr, nullptr},
};

// The metatable on the stack, made and filled the first time.
void PushNodeMetatable(lua_State* state)
{
    if (luaL_newmetatable(state, kNodeType)) {
        luaL_setfuncs(state, kNodeFunctions, 0);
        lua_pushvalue(state, -1);
        lua_setfield(state, -2, "__index");
    }
}

}  // namespace scriptxmlnode

// Takes a reference of its own on each pointer, so the caller keeps its own to release. Either may
// be null.
TBLUAXMLNODE::TBLUAXMLNODE(ITBXPathUtils* utilities, ITBXPathUtils::INodeWrapper* node)
    : fUtilities(utilities), fNode(node)
{
    if (fUtilities) fUtilities->AddRef();
    if (fNode) fNode->AddRef();
}

// The node goes first, while the utilities it belongs to are still held.
TBLUAXMLNODE::~TBLUAXMLNODE()
{
    if (fNode) fNode->Release();
    if (fUtilities) fUtilities->Release();
}

int32 TBLUACommandProcessor::l_XMLNODE_constructor(lua_State* state, ITBXPathUtils* utilities,
                                                   ITBXPathUtils::INodeWrapper* node)
{
    auto* made = new TBLUAXMLNODE(utilities, node);
    // This reference belongs to the userdata and is paired with the Release in Collect.
    made->AddRef();
    auto** slot = static_cast<TBLUAXMLNODE**>(lua_newuserdata(state, sizeof(TBLUAXMLNODE*)));
    *slot = made;
    // Set only once the slot is filled, as __gc reads the slot.
    scriptxmlnode::PushNodeMetatable(state);
    lua_setmetatable(state, -2);
    return 1;
}

void TBLUACommandProcessor::RegisterXMLNODE(lua_State* state)
{
    scriptxmlnode::PushNodeMetatable(state);
    lua_setglobal(state, "XMLNODE");
}

// The cast gives null both for a cell without a node and for one carrying another type. The script
// gets a new XMLNODE over the same node, with its own references, so it stays valid when the cell
// is changed or its table is gone.
int scriptxml::PushNodeOfCell(lua_State* state, const ITBHTMLTable::Cell& cell)
{
    auto* node = dynamic_cast<TBLUAXMLNODE*>(cell.GetXMLNode());
    if (!node) return 0;
    return TBLUACommandProcessor::l_XMLNODE_constructor(state, node->GetUtilities(), node->GetNode());
}
