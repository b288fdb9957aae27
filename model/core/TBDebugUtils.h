#pragma once
// ITBDebugUtils on the utility boss.
//
// Threads: the state is decided only on the thread that made the service (the host's main
// thread), through the object model (the workspace's preferences, the file utilities).
// Any thread may write once logging is on; writing touches nothing but the log file, under
// the lock. The lock is never held while the object model is asked anything, so no call
// made while deciding can come back and take it a second time.

#include "ITBDebugUtils.h"
#include "base/IDFile.h"
#include "base/PMString.h"
#include "objectmodel/CPMUnknown.h"

#include <atomic>
#include <cstdarg>
#include <mutex>
#include <thread>

// The source file name of a path: the text after the last "/", without an extension of
// more than one letter ("a/TBProject.cpp" gives TBProject, "TBProject.h" stays).
PMString TrimFilePath(const char* path);

class TBDebugUtils : public CPMUnknown<ITBDebugUtils> {
public:
    enum LogState : int32 { kUndecided = 0, kOff = 1, kOn = 2 };

    explicit TBDebugUtils(IPMUnknown* boss);

    void LogReturnValue(const char* file, const char* function, int32 line, int32 value) override;
    void LogReturnValue(const char* file, const char* function, int32 line, const PMString& value) override;
    void LogReturnValue(const char* file, const char* function, int32 line, void* value) override;
    void LogBoolReturnValue(const char* file, const char* function, int32 line, bool16 value) override;
    void LogHere(const char* file, const char* function, int32 line) override;
    void SuperLog(eSeverityLevel level, const char* format, ...) override TB_PRINTF_FORMAT(3, 4);
    void SuperLogTimestamp(const char* format, ...) override TB_PRINTF_FORMAT(2, 3);
    void SuperLog(const char* format, ...) override TB_PRINTF_FORMAT(2, 3);
    void LogAction(ActionID action) override;
    bool16 IsLogging() override;
    void SetLogging(bool16 on) override;
    int16 Indent() override;
    int16 Outdent() override;
    void SetLogFileName(const PMString& name) override;
    void DisableLogging() override;
    void LogStringVector(const K2Vector<PMString>& list) override;

    // Decides the state when undecided, or again when `force`. Main thread only; on any
    // other thread it does nothing.
    void UpdateLogState(bool16 force);
    // The log file := the workspace folder last found + `name`. Call with the lock held.
    void BuildLogPath(const PMString& name);
    void SuperLogV(eSeverityLevel level, const char* format, va_list args) TB_PRINTF_FORMAT(3, 0);
    void SuperLogVTimestamp(const char* format, va_list args) TB_PRINTF_FORMAT(2, 0);

    LogState GetLogState() const { return static_cast<LogState>(fLogState.load()); }
    IDFile GetLogFile();

    // A new run of the host in the same process (tests): the banner is due again and the
    // tracing depth starts at 0.
    static void ResetProcessState();

    // The build text of the banner line.
    static const char* BuildText();

private:
    bool IsMainThread() const { return std::this_thread::get_id() == fMainThread; }

    std::atomic<int32> fLogState{kUndecided};
    IDFile fLogFile;
    PMString fWorkspacePath;
    bool16 fAtLineStart = kTrue;
    eSeverityLevel fLastSeverity = kLogNormal;
    PMString fComputerLogName;
    const PMString fBaseLogName;
    std::mutex fLock;
    const std::thread::id fMainThread;

    static std::atomic<int16> fIndent;
    static std::atomic<bool> fBannerPending;
};
