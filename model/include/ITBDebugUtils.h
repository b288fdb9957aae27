#pragma once
// The debug log, on the utility boss. Logging is on for the whole run when the file
// "Tabrova Zodi Log.txt" lies in the workspace folder when the state is first decided;
// the log then goes to that file (or, in a multi-user workspace, to a file named after
// the computer beside it). Every write returns at once while logging is off, but
// callers test IsLogging before building expensive arguments.
//
// The state is decided on the main thread only. A worker thread handed this service may
// write while logging is on; its messages are dropped while the state is undecided.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "objectmodel/IPMUnknown.h"

class PMString;

#if defined(__GNUC__)
#define TB_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))
#else
#define TB_PRINTF_FORMAT(formatIndex, firstArgument)
#endif

class ITBDebugUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBDEBUGUTILS;

    // Chooses the eight-character prefix of a new line; a change of level ends an
    // unfinished line.
    enum eSeverityLevel : int32 { kLogNormal = 0, kLogWarning = 1, kLogError = 2 };

    // Tracing lines: the source file (without folders and a long extension), the function
    // and the line.
    virtual void LogReturnValue(const char* file, const char* function, int32 line, int32 value) = 0;
    virtual void LogReturnValue(const char* file, const char* function, int32 line, const PMString& value) = 0;
    virtual void LogReturnValue(const char* file, const char* function, int32 line, void* value) = 0;
    virtual void LogBoolReturnValue(const char* file, const char* function, int32 line, bool16 value) = 0;
    virtual void LogHere(const char* file, const char* function, int32 line) = 0;

    // printf-style messages. A message without a line end is continued by the next one of
    // the same level.
    virtual void SuperLog(eSeverityLevel level, const char* format, ...) TB_PRINTF_FORMAT(3, 4) = 0;
    // The UTC date and time, "::" and the message; no prefix, no indentation.
    virtual void SuperLogTimestamp(const char* format, ...) TB_PRINTF_FORMAT(2, 3) = 0;
    virtual void SuperLog(const char* format, ...) TB_PRINTF_FORMAT(2, 3) = 0;
    // "User selected '<the action's name>'".
    virtual void LogAction(ActionID action) = 0;

    // Decides the state when it is still undecided.
    virtual bool16 IsLogging() = 0;
    // On starts a fresh log (the current one is deleted); off stops logging.
    virtual void SetLogging(bool16 on) = 0;
    // The tracing depth, shared by the whole process: each new line is indented by one
    // tab per level. Both answer the new depth.
    virtual int16 Indent() = 0;
    virtual int16 Outdent() = 0;
    // The log file's name in a multi-user workspace.
    virtual void SetLogFileName(const PMString& name) = 0;
    // Off until the application quits, without touching any file.
    virtual void DisableLogging() = 0;
    // 'a', 'b', 'c' on the current line, or "{list is empty}"; the caller ends the line.
    virtual void LogStringVector(const K2Vector<PMString>& list) = 0;
};
