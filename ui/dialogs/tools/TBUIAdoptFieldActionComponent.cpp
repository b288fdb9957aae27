/*
 * Runs the script behind a chosen submenu entry against the front document. Both overrides start
 * from the panel menu utilities on the component's own boss and the application's action manager,
 * and do nothing without them. DoAction turns the action ID into a position, reads the project's
 * script list afresh, reconciles it with the name the menu item shows, and then takes one of two
 * routes by that name. Nothing is kept between calls, so the list is as current as the moment of
 * the click.
 */
#include "TBUIAdoptFieldActionComponent.h"

#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBProjectUtils.h"
#include "ITBTableController.h"
#include "ITBTagUtils.h"
#include "ITBUIPanelMenuUtils.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "actions/IActionManager.h"
#include "actions/IActionStateList.h"
#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "user/CAlert.h"

#include <filesystem>

REGISTER_IMPLEMENTATION(TBUIAdoptFieldActionComponent, kTBUIAdoptFieldActionComponentImpl)

namespace {

InterfacePtr<IActionManager> AdoptFieldActionManager()
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    return InterfacePtr<IActionManager>(application, IID_IACTIONMANAGER);
}

InterfacePtr<IDocument> AdoptFieldFrontDocument()
{
    Utils<ILayoutUIUtils> layout;
    return InterfacePtr<IDocument>(layout ? layout->QueryFrontDocument() : nullptr);
}

// The marker is looked up after Translate because its position depends on the translated text. A
// text without "~1" is shown as it is, without the script's name.
void AdoptFieldScriptGone(const PMString& name)
{
    PMString text("0x53500kTBAdoptFieldsScriptGoneKey");
    text.Translate();
    const PMString marker("~1", PMString::kDontTranslateDuringCall);
    const int32 at = text.IndexOfString(marker);
    if (at >= 0) {
        // Two is the length of "~1". The name goes in where the marker stood, so "Script ~1 is
        // gone" with "Prices" becomes "Script Prices is gone".
        text.Remove(at, 2);
        text.Insert(name, at);
    }
    CAlert::WarningAlert(TBUIUntranslated(text));
}

}  // namespace

void TBUIAdoptFieldActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&,
                                                       IPMUnknown*)
{
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    InterfacePtr<IActionManager> actions = AdoptFieldActionManager();
    if (!states || !panelMenus || !actions) return;
    // One state serves the whole list, since the entries differ only in their script and share the
    // need for a front document.
    const int16 state = AdoptFieldFrontDocument() ? kEnabledAction : kDisabledAction;
    for (int32 n = 0; n < states->Length(); ++n) states->SetNthActionState(n, state);
}

void TBUIAdoptFieldActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown* widget)
{
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    InterfacePtr<IActionManager> actions = AdoptFieldActionManager();
    if (!panelMenus || !actions) return;
    InterfacePtr<ITBProject> project(panelMenus->QueryProject(widget));
    InterfacePtr<ITBProjectUtils> projectUtils(project, IID_ITBPROJECTUTILS);
    InterfacePtr<ITBDSVUtils> viewUtils(panelMenus->QueryPanelDSVUtils(widget));
    InterfacePtr<ITBTableController> table(viewUtils ? viewUtils->QueryTableController() : nullptr);
    if (!project || !projectUtils || !table) return;
    // The offset from the first ID is the script's position: 0x146c78 gives 2. Both sides are made
    // signed first, so that a lower ID gives a negative number for the next line to reject instead
    // of a huge unsigned one.
    const int32 index = static_cast<int32>(action.Get()) - static_cast<int32>(kFirstScriptAction);
    if (index < 0) return;

    K2Vector<PMString> names;
    K2Vector<IDFile> files;
    project->GetDynamicMenus(TBUIUntranslated(PMString("Adopt Fields")), names, files);
    // The menu named its item after the script the user saw: when the folder changed since
    // the menu was built, that script is found by its name, and one that went is said to
    // have gone rather than another run in its place.
    const PMString shown = actions->GetActionName(action);
    // Take a menu built from A, B, C and a click on B, position 1. If A has gone, position 1 now
    // holds C, and the search finds B at 0. If B has gone, nothing matches and -1 remains. An
    // empty shown name leaves the position alone to decide.
    int32 chosen = index < static_cast<int32>(names.size()) ? index : -1;
    if (!shown.IsEmpty() && (chosen < 0 || names[static_cast<size_t>(chosen)] != shown)) {
        chosen = -1;
        // There is no break, so of two equal names the later one is taken.
        for (size_t i = 0; i < names.size() && i < files.size(); ++i)
            if (names[i] == shown) chosen = static_cast<int32>(i);
    }
    if (chosen < 0 || chosen >= static_cast<int32>(files.size())) {
        if (!shown.IsEmpty()) AdoptFieldScriptGone(shown);
        return;
    }
    const PMString& name = names[static_cast<size_t>(chosen)];
    const IDFile& file = files[static_cast<size_t>(chosen)];
    std::error_code error;
    // The error_code overload returns false instead of throwing, so a path that cannot be examined
    // ends in the same alert as a deleted file.
    if (!std::filesystem::is_regular_file(file.GetPath(), error)) {
        AdoptFieldScriptGone(name);
        return;
    }

    InterfacePtr<IDocument> front = AdoptFieldFrontDocument();
    const PMString xml("XML", PMString::kDontTranslateDuringCall);
    // Greater than zero leaves out a name that begins with the marker: "Import XML" goes this way,
    // "XML import" goes to the relink below. This route also runs without a front document,
    // passing an empty UIDRef.
    if (name.IndexOfString(xml) > 0) {
        projectUtils->AdoptXMLTags(front ? ::GetUIDRef(front.get()) : UIDRef(), kTrue, kTrue, nullptr, file);
        return;
    }
    Utils<ITBTagUtils> tags;
    if (!front || !tags) return;
    const UIDRef document = ::GetUIDRef(front.get());
    tags->DoCustomRelinkMenuOption(project, document, file);
    // Synchronising follows the relink so that it works on the re-pointed markers, and the redraw
    // comes last so that the panels show the result.
    projectUtils->NewSynchroniseWithDocument(document);
    projectUtils->RedrawDSVs(32);
}
