/*
 * Offers the names of the other projects in a list and hands the chosen one back through the
 * dialog's string data. That string data carries the current name in and the result out, so
 * InitializeDialogFields has to read it before emptying it, and ApplyDialogFields fills it again.
 * The window title is a translated string with its dots removed.
 */
#include "TBUIImportFieldOptionsFromDataSourceDialogController.h"

#include "ITBProjectManager.h"
#include "ITBUIUtils.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModelIDs.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "ui/IWidgetParent.h"
#include "ui/IWindow.h"

#include <algorithm>

REGISTER_IMPLEMENTATION(TBUIImportFieldOptionsFromDataSourceDialogController,
                        kTBUIImportFieldOptionsFromDataSourceDialogControllerImpl)

namespace {

constexpr WidgetID kImportFieldOptionsDataSources{0x8cc41};

}  // namespace

void TBUIImportFieldOptionsFromDataSourceDialogController::InitializeDialogFields(IActiveContext* context)
{
    CDialogController::InitializeDialogFields(context);
    InterfacePtr<IStringData> name(this, IID_ISTRINGDATA);
    if (!name) return;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> projects(workspace, IID_ITBPROJECTMANAGER);
    if (!projects) return;
    K2Vector<PMString> names;
    projects->ListAllProjects(names, kTrue, kFalse);
    // This has to run before the name is emptied below; otherwise the current source would stay in
    // the list and could be chosen as its own origin.
    const auto current = std::find(names.begin(), names.end(), name->Get());
    if (current != names.end()) names.erase(current);

    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (utils) {
        utils->ClearList(kImportFieldOptionsDataSources);
        if (!names.empty()) {
            K2Vector<PMString> shown;
            for (const PMString& each : names) shown.push_back(TBUIUntranslated(each));
            utils->AddStrings(kImportFieldOptionsDataSources, shown, kFalse);
            // The first name is preselected, so OK without a choice returns it; with no other
            // project the list stays empty.
            utils->SelectIndex(kImportFieldOptionsDataSources, 0, kTrue, kFalse);
        }
    }
    // Closing without OK hands nothing back.
    name->Set(TBUIUntranslated(PMString()));

    PMString title("0x53500kTBImportFromDataSourceMenuStringKey");
    title.Translate();
    std::u16string units = title.Units();
    // Each search starts from the front again, so "Import..." becomes "Import" and a run of six
    // dots goes completely. The single ellipsis character is not matched. Translation has to come
    // first, since the dots to remove are those of the translated text.
    for (size_t at = units.find(u"..."); at != std::u16string::npos; at = units.find(u"...")) units.erase(at, 3);
    title = TBUIUntranslated(PMString(units));
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<IWindow> window(parent ? static_cast<IWindow*>(parent->QueryParentFor(IID_IWINDOW)) : nullptr);
    if (window) window->SetTitle(title);
}

void TBUIImportFieldOptionsFromDataSourceDialogController::ApplyDialogFields(IActiveContext*, const WidgetID&)
{
    InterfacePtr<IStringData> name(this, IID_ISTRINGDATA);
    InterfacePtr<ITBUIUtils> utils(this, IID_ITBUIUTILS);
    if (name && utils) name->Set(TBUIUntranslated(utils->GetSelectedString(kImportFieldOptionsDataSources)));
}
