/*
 * Opens a library file in the host's library panel and reports which library the panel holds.
 * ShowLibraryPanel makes the file if it is missing, swaps in a write-protected copy when asked,
 * opens the library, registers the panel and gives the library to the panel's list.
 * PrintLibraryPanel can be called later without any handle from that run: both functions find the
 * list again through the panel manager by widget ID. No state is kept in this code itself, so what
 * is printed is what the panel holds at that moment.
 */
#include "LibraryPanelDemo.h"

#include "ITBLibraryUtils.h"
#include "ITBPreferences.h"
#include "base/FileUtils.h"
#include "base/IDFile.h"
#include "libraries/ILibrary.h"
#include "libraries/ILibraryService.h"
#include "objectmodel/IK2ServiceProvider.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ServiceRegistry.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "ui/IControlView.h"
#include "ui/ILibraryPanelData.h"
#include "ui/IPanelControlData.h"
#include "ui/IPanelMgr.h"
#include "ui/RsrcSpec.h"
#include "objectmodel/ObjectModelIDs.h"
#include "ui/UIIDs.h"

#include <ostream>
#include <system_error>

namespace {

// The flyout menu the user-interface plug-in puts its library item in.
constexpr const char* kLibraryPanelFlyout = "LibraryPanelPopup";

// Without a session or an application the result is a nil pointer, which callers test before use.
InterfacePtr<IPanelMgr> LibraryPanelManager()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    return InterfacePtr<IPanelMgr>(application, IID_IPANELMGR);
}

// Walks from the panel manager to the panel, then its children, then the list widget, and gives
// nil as soon as one step finds nothing. The panel must already be registered, because it is
// looked up by its widget ID.
InterfacePtr<ILibraryPanelData> LibraryPanelList()
{
    InterfacePtr<IPanelMgr> panels = LibraryPanelManager();
    IControlView* panel = panels ? panels->GetPanelFromWidgetID(kLibraryPanelWidgetID) : nullptr;
    InterfacePtr<IPanelControlData> children(panel, IID_IPANELCONTROLDATA);
    IControlView* list = children ? children->FindWidget(kLibraryPanelListWidgetID) : nullptr;
    return InterfacePtr<ILibraryPanelData>(list, IID_ILIBRARYPANELDATA);
}

// The copy of `file` shown locked: in the workspace's "Locked Libraries" folder, write
// permission taken away.
bool LockedCopy(const std::filesystem::path& file, std::filesystem::path& copy, std::ostream& out)
{
    // The workspace must resolve to a real path, since the copy's folder is created beneath it.
    InterfacePtr<ITBPreferences> preferences(QuerySessionPreferences<ITBPreferences>());
    IDFile workspace;
    if (!preferences || !FileUtils::PMStringToIDFile(preferences->GetProjectHome(), workspace) || !workspace.HasPath()) {
        out << "The library cannot be copied: the workspace has no folder.\n";
        return false;
    }
    const std::filesystem::path folder = workspace.GetPath() / "Locked Libraries";
    std::error_code failed;
    std::filesystem::create_directories(folder, failed);
    // Set before the copy is attempted, so the failure message below can name the target. One
    // error code serves all three file steps: each runs only if those before it succeeded, and the
    // first error is the one reported.
    copy = folder / file.filename();
    if (!failed) std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing, failed);
    if (!failed)
        std::filesystem::permissions(copy,
                                     std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove, failed);
    if (failed) out << "The library could not be copied to " << copy.string() << ": " << failed.message() << "\n";
    return !failed;
}

}  // namespace

// False, with the reason printed, at the first step that fails; the list receives its library
// last, once everything before it has worked.
bool ShowLibraryPanel(const std::filesystem::path& file, bool locked, std::ostream& out)
{
    InterfacePtr<IK2ServiceProvider> provider(ServiceRegistry::Get().QueryDefaultServiceProvider(kLibraryService));
    InterfacePtr<ILibraryService> service(provider, IID_ILIBRARYSERVICE);
    InterfacePtr<IPanelMgr> panels = LibraryPanelManager();
    if (!service || !panels) {
        out << "The host has no library service or panels.\n";
        return false;
    }
    std::error_code missing;
    // With an error code given, exists answers false instead of throwing when the path cannot be
    // examined, so that case also goes on to creating a library.
    if (!std::filesystem::exists(file, missing)) {
        ILibrary* made = nullptr;
        if (service->CreateLibrary(IDFile(file), &made) != kSuccess || !made) {
            out << "No library could be made at " << file.string() << "\n";
            return false;
        }
        // Takes over the reference CreateLibrary returned and releases it at the end of this
        // block. The new library is closed here so that new and existing files take the same route
        // below, through the optional copy and OpenLibrary.
        InterfacePtr<ILibrary> release(made);
        service->CloseLibrary(made);
        out << "A new library was made at " << file.string() << "\n";
    }
    // The file itself, unless a locked copy replaces it; the copy has to exist before the library
    // is opened, so that the service opens the protected file.
    std::filesystem::path shown = file;
    if (locked && !LockedCopy(file, shown, out)) return false;
    ILibrary* opened = nullptr;
    if (service->OpenLibrary(IDFile(shown), &opened) != kSuccess || !opened) {
        out << shown.string() << " holds no library.\n";
        return false;
    }
    InterfacePtr<ILibrary> library(opened);
    InterfacePtr<IControlView> panel(
        panels->CreatePanelControlView(RsrcSpec("", kHostPluginID, kViewRsrcType, kLibraryPanelRsrcID)));
    // A nil panel ends the test before registration is tried. Registration has to come before the
    // flyout menu and the list lookup, as both reach the panel by its widget ID.
    if (!panel || panels->RegisterPanel(8, panel, kTrue, PMString("Library", PMString::kDontTranslateDuringCall),
                                        ActionID(kLibraryPanelWidgetID.Get()), 700.0, PMString(), 0, kHostPluginID,
                                        0) != kSuccess) {
        out << "The library panel could not be made.\n";
        return false;
    }
    panels->SetPanelFlyoutMenu(kLibraryPanelWidgetID, PMString(kLibraryPanelFlyout, PMString::kDontTranslateDuringCall));
    InterfacePtr<ILibraryPanelData> list = LibraryPanelList();
    if (!list) {
        out << "The library panel has no list.\n";
        return false;
    }
    // From here on PrintLibraryPanel finds this library through the list.
    list->SetLibrary(library);
    out << "The library panel shows \"" << library->GetName().GetUTF8String() << "\"" << (locked ? ", locked" : "")
        << "\n";
    return true;
}

// Prints a single line in every case; a missing panel, list or library all read as "no library".
void PrintLibraryPanel(std::ostream& out)
{
    InterfacePtr<ILibraryPanelData> list = LibraryPanelList();
    ILibrary* library = list ? list->GetLibrary() : nullptr;
    Utils<ITBLibraryUtils> libraries;
    if (!library || !libraries) {
        out << "  library panel: no library\n";
        return;
    }
    // The kind is decided by whether GetOvtarLibrary gives a result for the library, not by its
    // name or file.
    out << "  library panel: \"" << library->GetName().GetUTF8String() << "\", "
        << (libraries->GetOvtarLibrary(library) ? "a catalogue library" : "not a catalogue library") << "\n";
}
