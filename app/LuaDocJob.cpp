#include "Workspace.h"
#include "HostRun.h"
#include "Jobs.h"

#include "ITBLUARuns.h"

#include "objectmodel/Utils.h"

#include <ostream>

int RunLuaDocJob(const std::filesystem::path& folder, const JobOptions& options, std::ostream& out, std::ostream& err)
{
    auto host = StartHostForJob(options, err, folder);
    if (!host->IsRunning()) return 1;
    const std::filesystem::path workspace = std::filesystem::absolute(folder);
    if (!UseWorkspace(workspace, err)) return 1;
    bool written = false;
    {
        // The same writer as the preferences' Lua reference button: the page and its
        // stylesheet into the workspace's reports folder, the page then handed to the
        // browser. The service is the plug-in's: let it go before the host unloads it.
        Utils<ITBLUARuns> runs;
        written = runs && runs->ReportLUA();
    }
    host->Quit();
    const std::filesystem::path reports = workspace / "Tabrova Zodi Reports";
    if (!written) {
        err << "tabrova-host: the Lua reference could not be written into " << reports.string() << "\n";
        return 1;
    }
    out << "The Lua reference: " << (reports / "LUADOC.HTML").string() << " with its stylesheet "
        << (reports / "ldoc.css").string() << "\n";
    return 0;
}
