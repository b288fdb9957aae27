#include "TBLazyStartupShutdownService.h"

#include "ITBDebugUtils.h"
#include "ITBPreferences.h"
#include "ITBUtils.h"
#include "TBError.h"
#include "TBID.h"
#include "base/AFile.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "base/PMString.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"

#include <exception>

REGISTER_IMPLEMENTATION(TBLazyStartupShutdownService, kTBLazyStartupShutdownServiceImpl)

namespace {

void LogFailedScripts(const char* what)
{
    Utils<ITBDebugUtils> log;
    if (!log || !log->IsLogging()) return;
    log->SuperLog(ITBDebugUtils::kLogError, "Start-up scripts failed: %s\n", what);
}

}  // namespace

TBLazyStartupShutdownService::TBLazyStartupShutdownService(IPMUnknown* boss) : CPMUnknown<IStartupShutdownService>(boss)
{
}

void TBLazyStartupShutdownService::Startup()
{
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    if (!preferences) return;
    const PMString& home = preferences->GetProjectHome();
    if (home.empty()) return;

    // Joined as components rather than as text, so that a home written with a closing
    // colon or as a POSIX path names the same folder.
    AFile folder(FileUtils::PMStringToSysFile(home));
    if (!folder.HasPath()) return;
    folder.AppendName(PMString("Scripts")).AppendName(PMString("Startup Scripts"));
    if (!folder.Exists()) return;
    IDFile scripts = folder.GetPath();
    Utils<ITBUtils> utils;
    if (!utils) return;
    // The scripts' failures are theirs; none may reach the host's idle processing.
    try {
        utils->ExecuteAllScriptsInFolder(scripts);
    } catch (const TBError& error) {
        LogFailedScripts(error.GetErrorText().GetUTF8String().c_str());
    } catch (const std::exception& error) {
        LogFailedScripts(error.what());
    }
}
