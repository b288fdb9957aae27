// The CONTENT object: a range of the story of the Lua text processor's run.

#include "TBLUACONTENT.h"

#include "TBLUACommandProcessor.h"
#include "TBLUAGuarded.h"
#include "TBLUATextProcessor.h"
#include "text/ITextModel.h"

#include <lua.hpp>

#include <string>

namespace scriptcontent {

// Lets scripts make a CONTENT and lets host code get the native object back from a Lua argument.
// The story comes from the text processor of the current run, and the object holds a reference to
// it until Collect deletes it.
constexpr const char* kContentType = "Tabrova CONTENT";

// 0 when the value reads as no integer of 32 bits.
int32 IntegerOr0(lua_State* state, int index)
{
    int isInteger = 0;
    const lua_Integer value = lua_tointegerx(state, index, &isInteger);
    if (!isInteger || value < INT32_MIN || value > INT32_MAX) return 0;
    return static_cast<int32>(value);
}

// Called with a dot, as CONTENT.new(5, 3): with a colon the type table would be argument 1 and the
// start would read as 0. The range is not checked against the story.
int NewContent(lua_State* state)
{
    const int32 start = IntegerOr0(state, 1);
    const int32 length = IntegerOr0(state, 2);
    // Outside a text processor's run there is no story: the range names none.
    TBLUATextProcessor* processor = TBLUACommandProcessor::Get_TBLUATextProcessor(state);
    auto* content = new TBLUACONTENT(processor ? processor->GetModel() : nullptr, start, length);
    auto** slot = static_cast<TBLUACONTENT**>(lua_newuserdata(state, sizeof(TBLUACONTENT*)));
    *slot = content;
    luaL_getmetatable(state, kContentType);
    lua_setmetatable(state, -2);
    return 1;
}

int Collect(lua_State* state)
{
    auto** slot = static_cast<TBLUACONTENT**>(luaL_testudata(state, 1, kContentType));
    if (slot && *slot) {
        // The destructor releases the story; the null then stops a second delete.
        delete *slot;
        *slot = nullptr;
    }
    return 0;
}

const luaL_Reg kContentFunctions[] = {{"new", Guarded<NewContent>}, {"__gc", Collect}, {nullptr, nullptr}};

}  // namespace scriptcontent

TBLUACONTENT::TBLUACONTENT(ITextModel* model, int32 start, int32 length) : fModel(model), fStart(start), fLength(length)
{
    // Pairs with the Release in the destructor. Copying is deleted, so the count stays balanced.
    if (fModel) fModel->AddRef();
}

TBLUACONTENT::~TBLUACONTENT()
{
    if (fModel) fModel->Release();
}

// The pointer is borrowed from the userdata and lasts only while that does. Its model may still be
// null.
TBLUACONTENT* TBLUACommandProcessor::l_CheckCONTENT(lua_State* state, int32 index)
{
    auto** slot = static_cast<TBLUACONTENT**>(luaL_testudata(state, index, scriptcontent::kContentType));
    if (!slot)
        FailArgument(index, std::string(scriptcontent::kContentType) + " expected, got " + luaL_typename(state, index));
    if (!*slot) FailArgument(index, "invalid content");
    return *slot;
}

void TBLUACommandProcessor::RegisterCONTENT(lua_State* state)
{
    // luaL_newmetatable pushes the table whether it is new or not, so setting the global below
    // works on repeated calls too.
    if (luaL_newmetatable(state, scriptcontent::kContentType)) {
        luaL_setfuncs(state, scriptcontent::kContentFunctions, 0);
        // The metatable serves as its own __index, so objects find their methods in it.
        lua_pushvalue(state, -1);
        lua_setfield(state, -2, "__index");
    }
    lua_setglobal(state, "CONTENT");
}
