#include "testing/HeadlessHost.h"

#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "commands/CommandsSetup.h"
#include "database/IDataBase.h"
#include "layout/DocumentManager.h"
#include "layout/IDocument.h"
#include "links/IDocumentPlacePrefs.h"
#include "links/IPDFPlacePrefs.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelStartup.h"
#include "objectmodel/PlugInManager.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionManager.h"
#include "selection/ISelectionUtils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/IdlePump.h"
#include "session/SessionSetup.h"
#include "session/StartupShutdown.h"
#include "ui/IPanelMgr.h"
#include "ui/UIDiagnostics.h"
#include "user/HeadlessUser.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <system_error>

namespace {

std::string HexID(uint32 value)
{
    std::ostringstream out;
    out << "0x" << std::uppercase << std::hex << value;
    return out.str();
}

// How the workspace places PDF files and documents, when the session has a workspace.
std::string DescribePlacePreferences()
{
    ISession* session = GetExecutionContextSession();
    IDataBase* workspace = session ? session->GetWorkspaceDataBase() : nullptr;
    if (!workspace) return {};
    InterfacePtr<IPDFPlacePrefs> pdf(workspace, workspace->GetRootUID(), IID_IPDFPLACEPREFS);
    InterfacePtr<IDocumentPlacePrefs> document(workspace, workspace->GetRootUID(), IID_IDOCUMENTPLACEPREFS);
    if (!pdf || !document) return {};
    std::ostringstream out;
    out << "Place preferences: PDF page " << pdf->GetPageNumber() << ", crop " << pdf->GetCrop() << ", "
        << (pdf->GetTransparentBackground() ? "transparent" : "opaque") << " background; document page index "
        << document->GetPageIndex() << "\n";
    return out.str();
}

}  // namespace

HeadlessHost::HeadlessHost(HeadlessHostOptions options) : fOptions(std::move(options)) {}

HeadlessHost::~HeadlessHost()
{
    Quit();
}

ErrorCode HeadlessHost::Start()
{
    if (fRunning) return kSuccess;
    fErrors.clear();
    if (!fOptions.fSandboxRoot.empty()) FileUtils::SetSandboxRoot(fOptions.fSandboxRoot);

    SetHostUserInterface(!fOptions.fNoUserInterface);
    StartObjectModel();
    fObjectModelStarted = true;
    // The model plug-in loads first: its start-up services run before the UI plug-in's.
    for (const auto& library : fOptions.fPlugInLibraries) {
        if (PlugInManager::Get().LoadPlugIn(library) != kSuccess) {
            fErrors.push_back(PlugInManager::Get().GetLastErrorText());
        }
    }
    for (PlugIn* plugIn : fOptions.fStaticPlugIns) {
        if (PlugInManager::Get().RegisterStaticPlugIn(plugIn) != kSuccess) {
            fErrors.push_back(PlugInManager::Get().GetLastErrorText());
        }
    }
    for (const auto& library : fOptions.fCompanionLibraries) {
        std::error_code missing;
        if (!std::filesystem::is_regular_file(library, missing)) continue;
        if (PlugInManager::Get().LoadPlugIn(library) != kSuccess) {
            fErrors.push_back(PlugInManager::Get().GetLastErrorText());
        }
    }
    // Files remember which plug-ins were loaded when they were saved.
    DataBaseFactory::SetLoadedPlugInsProvider([] { return PlugInManager::Get().GetLoadedPlugInIDs(); });

    ISession* session = SessionSetup::CreateSession();
    if (!session) {
        fErrors.push_back("no session could be made: the session classes are not registered");
        return kFailure;
    }
    if (ErrorCode error = session->OpenWorkspace(SessionSetup::GetDefaultWorkspaceFile()); error != kSuccess) {
        fErrors.push_back("the workspace could not be opened (error " + HexID(static_cast<uint32>(error)) + ")");
        SessionSetup::EndSession();
        return kFailure;
    }
    fRunning = true;
    if (fOptions.fBeforeStartup) fOptions.fBeforeStartup();
    StartupShutdown::RunStartup();
    // The panels live in the session only: the plug-ins make them again at every start.
    InterfacePtr<IApplication> application(session->QueryApplication());
    InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
    if (panels) panels->RunPanelRegisters();
    return fErrors.empty() ? kSuccess : kFailure;
}

void HeadlessHost::Quit()
{
    if (fRunning) {
        fRunning = false;
        // The palettes' places go into the workspace while the panels are all still there.
        if (ISession* session = GetExecutionContextSession()) {
            InterfacePtr<IApplication> application(session->QueryApplication());
            InterfacePtr<IPanelMgr> panels(application, IID_IPANELMGR);
            if (panels) panels->RememberPalettePlaces();
        }
        StartupShutdown::RunShutdown();
        DocumentManager::Get().Reset();
        if (ISession* session = GetExecutionContextSession()) session->SaveWorkspace();
        CommandsSetup::Reset();
        SessionSetup::EndSession();
    }
    if (fObjectModelStarted) {
        fObjectModelStarted = false;
        DataBaseFactory::SetLoadedPlugInsProvider({});
        StopObjectModel();
        SetHostUserInterface(true);
    }
}

int32 HeadlessHost::RunIdle(int32 maxSlices)
{
    if (!fRunning) return 0;
    return IdlePump::RunUntilQuiet(maxSlices);
}

std::string HeadlessHost::Summary() const
{
    std::ostringstream out;
    const auto plugIns = PlugInManager::Get().GetLoadedPlugIns();
    out << "Plug-ins loaded: " << plugIns.size() << "\n";
    for (const auto& p : plugIns) {
        out << "  " << p.fName << " (" << HexID(p.fID.Get()) << "): " << p.fImplementationCount
            << " implementations registered\n";
    }
    for (const auto& e : fErrors) out << "  error: " << e << "\n";

    auto& documents = DocumentManager::Get();
    out << "Documents open: " << documents.GetDocumentCount() << "\n";
    for (int32 i = 0; i < documents.GetDocumentCount(); ++i) {
        InterfacePtr<IDocument> document(documents.GetNthDocument(i), IID_IDOCUMENT);
        out << "  " << (document ? document->GetName().GetUTF8String() : std::string("?"));
        Utils<ISelectionUtils> selections;
        InterfacePtr<ISelectionManager> selection(
            selections ? selections->QuerySelection(documents.GetNthDocument(i), kFalse) : nullptr);
        if (selection && selection->GetSelectionKind() != ISelectionManager::kNothingSelected)
            out << ", selected: " << DescribeSelection(selection.get());
        out << "\n";
    }

    out << DescribePlacePreferences();

    const std::string asked = HeadlessUser::Get().Dump();
    out << "Asked of the user:" << (asked.empty() ? " nothing\n" : "\n");
    std::istringstream lines(asked);
    for (std::string line; std::getline(lines, line);) out << "  " << line << "\n";
    const std::vector<std::string>& left = UIDiagnostics::GetLeftAttachments();
    if (!left.empty()) out << "Observers left attached to widgets that went away:\n";
    for (const std::string& report : left) out << "  " << report << "\n";
    return out.str();
}

std::filesystem::path HeadlessHost::DefaultPlugInFolder()
{
    if (const char* dir = std::getenv("TZ_PLUGIN_DIR"); dir && *dir) return dir;
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "plugins";
    return self.parent_path().parent_path() / "plugins";
}

std::vector<std::filesystem::path> HeadlessHost::DefaultPlugInLibraries()
{
    const auto folder = DefaultPlugInFolder();
    return {folder / "Tabrova Zodi.so", folder / "Tabrova Zodi UI.so", folder / "Tabrova Zodi File Provider.so"};
}

std::vector<std::filesystem::path> HeadlessHost::DefaultCompanionLibraries()
{
    return {DefaultPlugInFolder() / "Tabrova Zodi XML Module.so",
            DefaultPlugInFolder() / "Tabrova Zodi Pagination Module.so",
            DefaultPlugInFolder() / "Tabrova Zodi Spreadsheet Provider.so",
            DefaultPlugInFolder() / "Tabrova Zodi Lua Provider.so"};
}
