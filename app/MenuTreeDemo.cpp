/*
 * Adds a few actions and menu items to the host's menus, then prints the menus twice, once with no
 * document in the active context and once with a newly built one. The two dumps differ through the
 * enabling rule each action was added with. Afterwards the context is set back, the document is
 * closed, and the demo's own actions and menus are taken out again.
 */
#include "MenuTreeDemo.h"

#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "base/PMRect.h"
#include "layout/DocumentManager.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IActiveContext.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"

#include <ostream>
#include <string>

namespace {

// The host program's own actions: items the demo puts into the menus to show their states.
constexpr ActionID kDemoCatalogueAction{0xF2F001};
constexpr ActionID kDemoUpdateAction{0xF2F002};
constexpr ActionID kDemoSeparatorAction{0xF2F003};

// The blocks of `dump` (a menu's name at the line's start, its items indented below it) of
// the main menu and the demo's own pop-up: the plug-ins' pop-ups are shown where they pop up.
std::string DemoMenus(const std::string& dump, const std::string& popUp)
{
    // Whether a line is kept is decided at each menu name and holds for the indented lines below
    // it. From "Main", "  Window", "Other", "  Item" the first two are kept, since "Other"
    // switches keeping off.
    std::string kept;
    bool keeping = false;
    size_t start = 0;
    while (start < dump.size()) {
        size_t end = dump.find('\n', start);
        // A last line without a line break runs to the end of the dump; start then passes the size
        // and the loop ends.
        if (end == std::string::npos) end = dump.size();
        const std::string line = dump.substr(start, end - start);
        if (!line.empty() && line[0] != ' ') keeping = line == "Main" || line == popUp;
        if (keeping) kept += line + "\n";
        start = end + 1;
    }
    return kept;
}

}  // namespace

bool ShowMenuTree(std::ostream& out)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    IActiveContext* context = session ? session->GetActiveContext() : nullptr;
    if (!actions || !menus || !context) {
        out << "The menus could not be shown: the application has no action or menu manager.\n";
        return false;
    }
    const PMString area("Tabrova Zodi", PMString::kDontTranslateDuringCall);
    actions->AddAction(kDemoCatalogueAction, PMString("Catalogue"), kInvalidClass, area, kAlwaysEnabled);
    // This is the one action that depends on a document, so its state is what changes between the
    // two dumps.
    actions->AddAction(kDemoUpdateAction, PMString("Update Document"), kInvalidClass, area, kDisableIfNoFrontDocument);
    actions->AddAction(kDemoSeparatorAction, PMString("-"), kInvalidClass, area, kAlwaysEnabled);
    const PMString window("Main:&Window:Tabrova Zodi");
    // With no valid action the entry stands for the submenu itself, placed at 900 in the Window
    // menu. The three items below are ordered by their own positions, 10, 15 and 20, which puts
    // the separator between the two commands.
    menus->AddMenuItem(kInvalidActionID, window, 900);
    menus->AddMenuItem(kDemoCatalogueAction, window, 10);
    menus->AddMenuItem(kDemoSeparatorAction, window, 15);
    menus->AddMenuItem(kDemoUpdateAction, window, 20);
    menus->AddMenuItem(kReplaceWithOriginalAssetActionID, PMString("Main:&Object:Links"), 100);
    const PMString contextMenu("TBDemoRecordMenu");
    menus->AddMenuItem(kDemoUpdateAction, contextMenu, 10);
    menus->AddMenuItem(kDemoCatalogueAction, contextMenu, 20);

    // Remembered because the demo replaces the context's document twice and has to put the
    // caller's back.
    const UIDRef before = context->GetContextDocumentRef();
    context->SetContextDocument(UIDRef());
    out << "Menus, no document in front:\n" << DemoMenus(menus->Dump(), "TBDemoRecordMenu");
    DocumentBuilder builder;
    const UIDRef document = builder.Name("Menus").Pages(1).Build();
    if (!document.GetDataBase()) {
        out << "The menus' document could not be built.\n";
        return false;
    }
    context->SetContextDocument(document);
    // The menus are dumped anew, since the first text shows the states from before the document
    // was set.
    out << "Menus, a document in front:\n" << DemoMenus(menus->Dump(), "TBDemoRecordMenu") << "\n";
    // The context is set back before the document is closed, so that it does not go on naming a
    // closed document.
    context->SetContextDocument(before);
    DocumentManager::Get().CloseDocument(document);

    for (ActionID action : {kDemoCatalogueAction, kDemoUpdateAction, kDemoSeparatorAction}) {
        // The menu item goes before the action it refers to.
        menus->RemoveMenuItem(action);
        actions->RemoveAction(action);
    }
    menus->RemoveMenu(window, kTrue);
    menus->RemoveMenu(contextMenu, kTrue);
    return true;
}
