/*
 * Opens a library file through the host's library service, creates and registers the host's
 * library panel, and gives the library to the panel's list widget. Showing and printing each look
 * that list up afresh through the application's panel manager and the panel's widget ID, so
 * nothing is held here between the two calls. Printing therefore reports a library only once a
 * panel has been registered and its list has been given one.
 */
#include "LibraryPanelPrint.h"

#include "ITBLibraryUtils.h"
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

namespace {

// The flyout menu the user-interface plug-in puts its library item in.
constexpr const char* kLibraryPanelFlyout = "LibraryPanelPopup";

InterfacePtr<IPanelMgr> LibraryPanelManager()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    return InterfacePtr<IPanelMgr>(application, IID_IPANELMGR);
}

// Goes from the manager to the panel, from the panel to its child widgets, and from the list
// widget to its data interface. A null result means that one of these was not found, so both
// callers test it before use.
InterfacePtr<ILibraryPanelData> LibraryPanelList()
{
    InterfacePtr<IPanelMgr> panels = LibraryPanelManager();
    IControlView* panel = panels ? panels->GetPanelFromWidgetID(kLibraryPanelWidgetID) : nullptr;
    InterfacePtr<IPanelControlData> children(panel, IID_IPANELCONTROLDATA);
    IControlView* list = children ? children->FindWidget(kLibraryPanelListWidgetID) : nullptr;
    return InterfacePtr<ILibraryPanelData>(list, IID_ILIBRARYPANELDATA);
}

}  // namespace

bool IsLibraryFile(const std::filesystem::path& file)
{
    // The comparison is exact and includes the dot: "Shelf.indl" is a library, while "Shelf.INDL"
    // and a file with no extension are not.
    return file.extension() == ".indl";
}

bool ShowLibraryPanel(const std::filesystem::path& file, std::ostream& out)
{
    InterfacePtr<IK2ServiceProvider> provider(ServiceRegistry::Get().QueryDefaultServiceProvider(kLibraryService));
    InterfacePtr<ILibraryService> service(provider, IID_ILIBRARYSERVICE);
    InterfacePtr<IPanelMgr> panels = LibraryPanelManager();
    if (!service || !panels) {
        out << "The host has no library service or panels.\n";
        return false;
    }
    ILibrary* opened = nullptr;
    // The status and the pointer are both tested, because the code below uses the library without
    // asking again.
    if (service->OpenLibrary(IDFile(file), &opened) != kSuccess || !opened) {
        out << file.string() << " holds no library.\n";
        return false;
    }
    InterfacePtr<ILibrary> library(opened);
    InterfacePtr<IControlView> panel(
        panels->CreatePanelControlView(RsrcSpec("", kHostPluginID, kViewRsrcType, kLibraryPanelRsrcID)));
    // Registration has to come before the flyout and the list lookup, since both address the panel
    // by kLibraryPanelWidgetID. The panel's action ID is made from the same number.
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
    list->SetLibrary(library);
    out << "The library panel shows \"" << library->GetName().GetUTF8String() << "\""
        << (library->IsLocked() ? ", locked" : "") << "\n";
    return true;
}

void PrintLibraryPanel(std::ostream& out)
{
    InterfacePtr<ILibraryPanelData> list = LibraryPanelList();
    ILibrary* library = list ? list->GetLibrary() : nullptr;
    Utils<ITBLibraryUtils> libraries;
    // A missing panel, an empty list and a missing utility interface all end in the same line.
    if (!library || !libraries) {
        out << "  library panel: no library\n";
        return;
    }
    out << "  library panel: \"" << library->GetName().GetUTF8String() << "\", "
        << (libraries->GetOvtarLibrary(library) ? "a catalogue library" : "not a catalogue library") << "\n";
}
