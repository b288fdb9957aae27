#include "TBDebugUtils.h"

#include "ITBFileUtils.h"
#include "ITBPreferences.h"
#include "TBID.h"
#include "actions/IActionManager.h"
#include "base/FileUtils.h"
#include "base/HostClock.h"
#include "base/IDTime.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

REGISTER_IMPLEMENTATION(TBDebugUtils, kTBDebugUtilsImpl)

std::atomic<int16> TBDebugUtils::fIndent{0};
std::atomic<bool> TBDebugUtils::fBannerPending{true};

namespace {

constexpr const char* kBaseLogName = "Tabrova Zodi Log.txt";
constexpr const char* kBuildText = "17.0.0 Build 20211027(24841), Tabrova Zodi diagnostic log";
// A timestamped message into a log larger than this starts the log afresh.
constexpr std::uintmax_t kTimestampedLogLimit = 104'857'600;

// Set while this thread decides the state, so that nothing it calls can start deciding again.
thread_local bool tDeciding = false;

struct FreeDeleter {
    void operator()(char* text) const { std::free(text); }
};
using FormattedText = std::unique_ptr<char, FreeDeleter>;

FormattedText Format(const char* format, va_list args)
{
    char* text = nullptr;
    if (!format || vasprintf(&text, format, args) < 0) return nullptr;
    return FormattedText(text);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

// The name the application's action manager gives the action, untranslated; empty when it
// knows none.
PMString ActionName(ActionID action)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    return actions ? actions->GetActionName(action) : PMString();
}

OpenFile OpenForAppending(const IDFile& file, bool truncate = false)
{
    if (file.IsEmpty()) return nullptr;
    return OpenFile(std::fopen(file.GetPath().c_str(), truncate ? "wb" : "ab"));
}

void Write(std::FILE* file, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), file);
}

// Day/month/year hours:minutes:seconds, UTC, from the host's clock.
std::string CurrentTimeText()
{
    int32 year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    HostClock::Now().GetTime(year, month, day, hour, minute, second);
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d/%d %02d:%02d:%02d", day, month, year, hour, minute, second);
    return text;
}

const char* SeverityPrefix(ITBDebugUtils::eSeverityLevel level)
{
    switch (level) {
    case ITBDebugUtils::kLogWarning:
        return "****    ";
    case ITBDebugUtils::kLogError:
        return "********";
    default:
        return "        ";
    }
}

// What deciding the state needs from the object model, gathered before the lock is taken.
struct Workspace {
    PMString fFolder;
    bool fMultiUser = false;
    PMString fSafeComputerName;
};

bool FindWorkspace(Workspace& workspace)
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (!preferences) return false;
    Utils<ITBFileUtils> fileUtils;
    workspace.fFolder = preferences->GetProjectHome();
    if (workspace.fFolder.IsEmpty() && (!fileUtils || !fileUtils->GetDefaultWorkspaceFolderLocation(workspace.fFolder)))
        return false;
    workspace.fMultiUser = preferences->GetIsMultiUserWorkspace() != kFalse;
    if (workspace.fMultiUser && fileUtils) workspace.fSafeComputerName = fileUtils->MakeFilenameSafe(FileUtils::GetComputerName());
    return true;
}

}  // namespace

PMString TrimFilePath(const char* path)
{
    std::string name = path ? path : "";
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && name.size() - dot > 2) name.erase(dot);
    PMString trimmed(name);
    trimmed.SetTranslatable(kFalse);
    return trimmed;
}

TBDebugUtils::TBDebugUtils(IPMUnknown* boss)
    : CPMUnknown<ITBDebugUtils>(boss), fBaseLogName(kBaseLogName), fMainThread(std::this_thread::get_id())
{
}

const char* TBDebugUtils::BuildText()
{
    return kBuildText;
}

void TBDebugUtils::ResetProcessState()
{
    fIndent.store(0);
    fBannerPending.store(true);
}

IDFile TBDebugUtils::GetLogFile()
{
    std::lock_guard<std::mutex> lock(fLock);
    return fLogFile;
}

void TBDebugUtils::UpdateLogState(bool16 force)
{
    if (!IsMainThread() || tDeciding) return;
    if (!force && fLogState.load() != kUndecided) return;
    tDeciding = true;
    Workspace workspace;
    const bool found = FindWorkspace(workspace);
    tDeciding = false;
    // Without a workspace folder the state stays as it was, and an undecided state is
    // decided again at the next call.
    if (!found) return;

    std::lock_guard<std::mutex> lock(fLock);
    fWorkspacePath = workspace.fFolder;
    BuildLogPath(fBaseLogName);
    std::error_code ec;
    if (fLogState.load() != kOn) fLogState.store(std::filesystem::exists(fLogFile.GetPath(), ec) ? kOn : kOff);
    if (fLogState.load() == kOn && workspace.fMultiUser) {
        fComputerLogName = PMString("Tabrova Zodi(");
        fComputerLogName.Append(workspace.fSafeComputerName);
        fComputerLogName.Append(") Log.txt");
        BuildLogPath(fComputerLogName);
    }
    // In a single-user workspace this removes the switch file itself: logging stays on at
    // the next start only when something was written.
    if (!fLogFile.IsEmpty()) std::filesystem::remove(fLogFile.GetPath(), ec);
}

void TBDebugUtils::BuildLogPath(const PMString& name)
{
    if (fWorkspacePath.IsEmpty()) return;
    PMString path = fWorkspacePath;
    const textchar separator = path[0] == u'/' ? u'/' : u':';
    if (path[path.CharCount() - 1] != separator) path.AppendW(separator);
    path.Append(name);
    IDFile file;
    if (FileUtils::PMStringToIDFile(path, file)) fLogFile = file;
}

void TBDebugUtils::SuperLogV(eSeverityLevel level, const char* format, va_list args)
{
    UpdateLogState(kFalse);
    if (fLogState.load() != kOn) return;
    FormattedText message = Format(format, args);
    if (!message) return;

    std::lock_guard<std::mutex> lock(fLock);
    OpenFile file = OpenForAppending(fLogFile);
    if (!file) return;
    if (fBannerPending.exchange(false)) {
        Write(file.get(), std::string("*** Starting up: ") + kBuildText + ", " + CurrentTimeText() + "\r\n");
    }
    if (level != fLastSeverity && !fAtLineStart) {
        Write(file.get(), "\r\n");
        fAtLineStart = kTrue;
    }
    if (fAtLineStart) {
        Write(file.get(), SeverityPrefix(level));
        const int16 depth = fIndent.load();
        if (depth > 0) Write(file.get(), std::string(static_cast<size_t>(depth), '\t'));
        fLastSeverity = level;
    }
    const size_t length = std::strlen(message.get());
    std::fwrite(message.get(), 1, length, file.get());
    fAtLineStart = length > 0 && (message.get()[length - 1] == '\n' || message.get()[length - 1] == '\r');
}

void TBDebugUtils::SuperLogVTimestamp(const char* format, va_list args)
{
    UpdateLogState(kFalse);
    if (fLogState.load() != kOn) return;
    FormattedText message = Format(format, args);
    if (!message) return;

    std::lock_guard<std::mutex> lock(fLock);
    if (fLogFile.IsEmpty()) return;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(fLogFile.GetPath(), ec);
    OpenFile file = OpenForAppending(fLogFile, !ec && size > kTimestampedLogLimit);
    if (!file) return;
    Write(file.get(), CurrentTimeText() + "::" + message.get());
}

void TBDebugUtils::SuperLog(eSeverityLevel level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    SuperLogV(level, format, args);
    va_end(args);
}

void TBDebugUtils::SuperLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    SuperLogV(kLogNormal, format, args);
    va_end(args);
}

void TBDebugUtils::SuperLogTimestamp(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    SuperLogVTimestamp(format, args);
    va_end(args);
}

void TBDebugUtils::LogReturnValue(const char* file, const char* function, int32 line, int32 value)
{
    if (!IsLogging()) return;
    SuperLog(kLogNormal, "Returning %ld from %s::%s @ line %d\n", static_cast<long>(value),
             TrimFilePath(file).GetPlatformString().c_str(), function ? function : "", line);
}

void TBDebugUtils::LogReturnValue(const char* file, const char* function, int32 line, const PMString& value)
{
    if (!IsLogging()) return;
    SuperLog(kLogNormal, "Returning '%s' from %s::%s @ line %d\n", value.GetPlatformString().c_str(),
             TrimFilePath(file).GetPlatformString().c_str(), function ? function : "", line);
}

void TBDebugUtils::LogReturnValue(const char* file, const char* function, int32 line, void* value)
{
    if (!IsLogging()) return;
    SuperLog(kLogNormal, "Returning 0x%lx from %s::%s @ line %d\n",
             static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(value)),
             TrimFilePath(file).GetPlatformString().c_str(), function ? function : "", line);
}

void TBDebugUtils::LogBoolReturnValue(const char* file, const char* function, int32 line, bool16 value)
{
    if (!IsLogging()) return;
    SuperLog(kLogNormal, "Returning %s from %s::%s @ line %d\n", value ? "kTrue" : "kFalse",
             TrimFilePath(file).GetPlatformString().c_str(), function ? function : "", line);
}

void TBDebugUtils::LogHere(const char* file, const char* function, int32 line)
{
    if (!IsLogging()) return;
    SuperLog(kLogNormal, "%s::%s @ line %ld\n", TrimFilePath(file).GetPlatformString().c_str(),
             function ? function : "", static_cast<long>(line));
}

void TBDebugUtils::LogAction(ActionID action)
{
    if (!IsLogging()) return;
    PMString name = ActionName(action);
    name.Translate();
    // An action the manager does not know would leave an empty name: its number says more.
    if (name.IsEmpty()) {
        SuperLog(kLogNormal, "User selected '0x%lx'\r\n", static_cast<unsigned long>(action.Get()));
        return;
    }
    SuperLog(kLogNormal, "User selected '%s'\r\n", name.GetPlatformString().c_str());
}

bool16 TBDebugUtils::IsLogging()
{
    UpdateLogState(kFalse);
    return fLogState.load() == kOn ? kTrue : kFalse;
}

void TBDebugUtils::SetLogging(bool16 on)
{
    if (!on) {
        fLogState.store(kOff);
        return;
    }
    fLogState.store(kOn);
    UpdateLogState(kTrue);
}

int16 TBDebugUtils::Indent()
{
    return static_cast<int16>(fIndent.fetch_add(1) + 1);
}

int16 TBDebugUtils::Outdent()
{
    return static_cast<int16>(fIndent.fetch_sub(1) - 1);
}

void TBDebugUtils::SetLogFileName(const PMString& name)
{
    std::lock_guard<std::mutex> lock(fLock);
    fComputerLogName = name;
}

void TBDebugUtils::DisableLogging()
{
    fLogState.store(kOff);
}

void TBDebugUtils::LogStringVector(const K2Vector<PMString>& list)
{
    if (!IsLogging()) return;
    if (list.empty()) {
        SuperLog(kLogNormal, "{list is empty}");
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (!IsLogging()) return;
        SuperLog(kLogNormal, i == 0 ? "'%s'" : ", '%s'", list[i].GetPlatformString().c_str());
    }
}
