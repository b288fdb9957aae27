#pragma once
// What one stand-alone run writes, in the order the script writes it, handed to the host's
// script output as it goes: each row that `print` adds to the processor's console (its cells
// joined by tabs) and the lines the script writes to standard output with `io.write` or
// `io.stdout:write`. A line `io.write` leaves open takes the next printed row, as a terminal
// shows it; what is still open when the run ends is a line of its own. The console keeps
// every row for the callers that read it after the run.
//
// Made on the run's state before the script runs and gone before the state is closed: it
// wraps the state's `print` and points the state's standard output at itself, and puts the
// standard output back when it goes.

#include "base/BaseTypes.h"

#include <cstdio>
#include <string>

class ITBHTMLTable;
class TBLUACommandProcessor;
struct lua_State;

class TBLUAScriptOutput {
public:
    TBLUAScriptOutput(TBLUACommandProcessor& processor, lua_State* state);
    ~TBLUAScriptOutput();
    TBLUAScriptOutput(const TBLUAScriptOutput&) = delete;
    TBLUAScriptOutput& operator=(const TBLUAScriptOutput&) = delete;

    // Hands over the console rows not yet sent and the open line: the run has ended.
    void Finish();

private:
    static int WrappedPrint(lua_State* state);
    static ssize_t WriteStandardOutput(void* cookie, const char* bytes, size_t size);

    void SendNewRows();
    void SendLine(const std::string& line);

    TBLUACommandProcessor& fProcessor;
    lua_State* fState;
    // The console whose rows were sent, with a reference held so that a new one is never
    // taken for it.
    ITBHTMLTable* fConsole = nullptr;
    int32 fSentRows = 0;
    // What io.write wrote after the last line end.
    std::string fOpenLine;
    // The state's standard output while the run lasts, and the file it named before.
    FILE* fCapture = nullptr;
    FILE* fStandardOutput = nullptr;
};
