/*
 * Merges two streams of a script's output into one sequence of host lines. The constructor
 * replaces print with a closure that sends new console rows after each call, and swaps the FILE of
 * io.stdout for one whose writes come back here. Both paths share fOpenLine, the text still
 * waiting for its line end, which is how their order is kept. Finish must come after the script
 * and before the destructor, which only restores and releases.
 */
#include "TBLUAScriptOutput.h"

#include "ITBHTMLTable.h"
#include "TBHTMLTableRow.h"
#include "TBLUACommandProcessor.h"

#include "base/PMString.h"
#include "scripting/ScriptOutput.h"

#include <lua.hpp>

namespace TBLUAScriptOutputParts {
namespace {

// The state's io.stdout when the state has the io library and the file is open; else null.
luaL_Stream* OpenStandardOutputOf(lua_State* state)
{
    // The lookups leave one to three values behind, depending on where they stop; resetting the
    // top drops them all.
    const int top = lua_gettop(state);
    luaL_Stream* stream = nullptr;
    if (lua_getfield(state, LUA_REGISTRYINDEX, LUA_LOADED_TABLE) == LUA_TTABLE &&
        lua_getfield(state, -1, "io") == LUA_TTABLE) {
        lua_getfield(state, -1, "stdout");
        stream = static_cast<luaL_Stream*>(luaL_testudata(state, -1, LUA_FILEHANDLE));
    }
    lua_settop(state, top);
    // Lua marks a closed file handle by a null closef, and its FILE must not be used then.
    return stream && stream->closef ? stream : nullptr;
}

}  // namespace
}  // namespace TBLUAScriptOutputParts

using namespace TBLUAScriptOutputParts;

TBLUAScriptOutput::TBLUAScriptOutput(TBLUACommandProcessor& processor, lua_State* state)
    : fProcessor(processor), fState(state)
{
    // Rows the console holds already are not this run's: an outer run sends them.
    if (ITBHTMLTable* console = processor.PeekConsole()) {
        console->AddRef();
        fConsole = console;
        fSentRows = console->GetRowCount();
    }
    lua_getglobal(state, "print");
    if (lua_isfunction(state, -1)) {
        // Upvalue 1 is the original print, still on the stack, and upvalue 2 is this object. The
        // closure keeps that pointer after the destructor, so the state must run no script from
        // then on.
        lua_pushlightuserdata(state, this);
        lua_pushcclosure(state, &TBLUAScriptOutput::WrappedPrint, 2);
        lua_setglobal(state, "print");
    } else {
        lua_pop(state, 1);
    }
    luaL_Stream* standardOutput = OpenStandardOutputOf(state);
    // Without an open io.stdout only print is followed, and fCapture stays null.
    if (!standardOutput) return;
    const cookie_io_functions_t functions{nullptr, &TBLUAScriptOutput::WriteStandardOutput, nullptr, nullptr};
    fCapture = fopencookie(this, "w", functions);
    if (!fCapture) return;
    // Unbuffered: each write reaches the output at once, in its place among the printed rows.
    std::setvbuf(fCapture, nullptr, _IONBF, 0);
    fStandardOutput = standardOutput->f;
    standardOutput->f = fCapture;
}

TBLUAScriptOutput::~TBLUAScriptOutput()
{
    if (fCapture) {
        // The state's file goes back to what it named before, wherever the script left it.
        if (luaL_Stream* standardOutput = OpenStandardOutputOf(fState); standardOutput && standardOutput->f == fCapture)
            standardOutput->f = fStandardOutput;
        std::fclose(fCapture);
    }
    if (fConsole) fConsole->Release();
}

void TBLUAScriptOutput::Finish()
{
    if (fCapture) std::fflush(fCapture);
    // Rows go first because the open line becomes the start of the first unsent one; only when no
    // row is waiting does it make a line of its own.
    SendNewRows();
    if (!fOpenLine.empty()) {
        const std::string line = std::move(fOpenLine);
        fOpenLine.clear();
        SendLine(line);
    }
}

int TBLUAScriptOutput::WrappedPrint(lua_State* state)
{
    auto* output = static_cast<TBLUAScriptOutput*>(lua_touserdata(state, lua_upvalueindex(2)));
    lua_pushvalue(state, lua_upvalueindex(1));
    // Puts the original print below its arguments, so the count passed on is the stack size less
    // one.
    lua_insert(state, 1);
    lua_call(state, lua_gettop(state) - 1, 0);
    if (output) output->SendNewRows();
    return 0;
}

// With "x" left open, writing "a\nb" sends "xa" and keeps "b". The full size is returned because a
// smaller count would tell the stream that the write failed.
ssize_t TBLUAScriptOutput::WriteStandardOutput(void* cookie, const char* bytes, size_t size)
{
    auto* output = static_cast<TBLUAScriptOutput*>(cookie);
    for (size_t at = 0; at < size; ++at) {
        if (bytes[at] != '\n') {
            output->fOpenLine.push_back(bytes[at]);
            continue;
        }
        const std::string line = std::move(output->fOpenLine);
        output->fOpenLine.clear();
        output->SendLine(line);
    }
    return static_cast<ssize_t>(size);
}

void TBLUAScriptOutput::SendNewRows()
{
    ITBHTMLTable* console = fProcessor.PeekConsole();
    if (!console) return;
    // TABLE:present() lets the console go; a print after it starts a new one.
    if (console != fConsole) {
        // The new console is referenced before the old one is released, and its rows are counted
        // from the start.
        console->AddRef();
        if (fConsole) fConsole->Release();
        fConsole = console;
        fSentRows = 0;
    }
    for (; fSentRows < console->GetRowCount(); ++fSentRows) {
        // Only the first new row finds an open line: after io.write("Sum: "), a row with the cells
        // "a" and "5" goes out as "Sum: a", a tab and "5". A null row still sends a line.
        std::string line = std::move(fOpenLine);
        fOpenLine.clear();
        TBHTMLTableRow* cells = console->GetRow(fSentRows);
        for (int32 column = 0; cells && column < cells->GetCellCount(); ++column) {
            if (column > 0) line += '\t';
            line += cells->GetCell(column).fText.GetUTF8String();
        }
        SendLine(line);
    }
}

void TBLUAScriptOutput::SendLine(const std::string& line)
{
    PMString text;
    text.SetUTF8String(line);
    text.SetTranslatable(kFalse);
    ScriptOutput::WriteLine(text);
}
