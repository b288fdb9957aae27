// The record panel's data source drop-down: the workspace's data sources, then the creation
// of a new one per data provider and, with the enterprise data provider service, its manager
// and one creation per template.

#include "ITBEnterpriseDataProviders.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBUIUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUIRecordPanelObserver.h"
#include "base/K2Vector.h"
#include "drawing/StringUtils.h"
#include "layout/IDocument.h"
#include "layout/ILayoutUIUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "objectmodel/UtilsBoss.h"
#include "session/ISession.h"

#include <algorithm>

namespace {

constexpr const char* kRecordPanelPleaseSelectKey = "0x53500kTBRecordPanelPleaseSelectKey";
// Serves both to add the item and to recognise it in MatchTemplateMenuText, so the two must use
// the same key.
constexpr const char* kRecordPanelManageKey = "0x53500kTBUIManageEnterpriseDataProvidersTextKey";

PMString RecordPanelUntranslated(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// The translated new-data-source text with `name` for "~1", not translated again.
PMString RecordPanelNewDataSourceText(const PMString& name)
{
    PMString text("0x53500kTBNewDataSourceTextKey");
    // Translation has to come before the replacement: until then the string is only the key, which
    // holds no "~1" to replace.
    text.Translate();
    StringUtils::ReplaceStringParameters(&text, name);
    text.SetTranslatable(kFalse);
    return text;
}

// The service is optional, so its absence is an ordinary case that just leaves the enterprise
// items out of the menu.
bool RecordPanelHasEnterpriseService()
{
    return static_cast<bool>(Utils<ITBEnterpriseDataProviderService>());
}

}  // namespace

// Empties the list and fills it again in a fixed order. With two data sources and the enterprise
// service, items 0 and 1 are the data sources, 2 a separator, 3 the manager item, 4 a separator,
// and the providers and templates follow from 5. Only the texts are stored, so
// HandleDataSourceChoice has to find out from the text what was chosen.
void TBUIRecordPanelObserver::BuildDataSourceMenu()
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBUIUtils> utils(QueryUtils());
    if (!manager || !utils) return;
    const PMString remembered = GetRememberedName();
    K2Vector<PMString> names;
    manager->ListAllProjects(names, kFalse, kTrue);
    // Stays -1 when the remembered name is no longer listed; the first data source is then
    // selected instead.
    int32 position = -1;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == remembered) position = static_cast<int32>(i);
    const WidgetID& menu = kTBUIRecordPanelDataSourceWidgetID;
    utils->ClearList(menu);
    for (const PMString& name : names) {
        PMString item(name);
        // Data source names are shown as they are, so they must not be looked up as translation
        // keys.
        item.SetTranslatable(kFalse);
        utils->AddString(menu, item, kFalse, kFalse);
    }
    // Without data sources the prompt takes index 0, so the selection lands on it and not on a
    // separator or a creation item.
    if (names.empty()) {
        utils->AddString(menu, PMString(kRecordPanelPleaseSelectKey), kFalse, kFalse);
        position = 0;
    } else if (position < 0) {
        position = 0;
    }
    const bool enterprise = RecordPanelHasEnterpriseService();
    if (enterprise) {
        utils->AddString(menu, RecordPanelUntranslated("-"), kFalse, kFalse);
        utils->AddString(menu, PMString(kRecordPanelManageKey), kFalse, kFalse);
    }
    utils->AddString(menu, RecordPanelUntranslated("-"), kFalse, kFalse);
    K2Vector<PMString> providers;
    K2Vector<PMString> displayNames;
    manager->GetProviderNames(providers, displayNames);
    for (const PMString& display : displayNames)
        utils->AddString(menu, RecordPanelNewDataSourceText(display), kFalse, kFalse);
    if (enterprise)
        for (const PMString& text : GetTemplateMenuTexts()) utils->AddString(menu, text, kFalse, kFalse);
    // The data sources were added first, so an index into `names` is also the index in the menu.
    utils->SelectIndex(menu, position, kTrue, kTrue);
}

// Tries the chosen text as a data source name first, then as a provider item, then as a template
// or manager item. The order matters: a data source named exactly like one of the other items
// wins.
void TBUIRecordPanelObserver::HandleDataSourceChoice()
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBUIUtils> utils(QueryUtils());
    if (!manager || !utils) return;
    const PMString text = utils->GetSelectedString(kTBUIRecordPanelDataSourceWidgetID);
    InterfacePtr<ITBProject> project(text.IsEmpty() ? nullptr : manager->QueryProjectByName(text, kTrue));
    if (project) {
        project->LoadFromWorkspaceIfNeeded(kFalse);
        RunSearch(GetSearchMode());
        UpdateHitNavigator();
        ShowCurrentHit();
        return;
    }
    PMString provider;
    if (MatchProviderMenuText(text, provider)) {
        // An invalid UID means nothing was created. The menu then goes back to the remembered data
        // source, so that the creation item does not stay selected.
        if (CreateProjectWithProvider(provider).GetUID() == kInvalidUID) ReselectRememberedName();
        return;
    }
    PMString leaf;
    bool16 isTemplate = kFalse;
    if (!MatchTemplateMenuText(text, leaf, isTemplate)) {
        // The text matches nothing, as with a separator or the prompt: the rows are filled without
        // a project.
        PopulateRows(nullptr, kFalse, nullptr, -1, -1, kTrue);
    } else if (isTemplate) {
        if (CreateProjectFromTemplate(leaf).GetUID() == kInvalidUID) ReselectRememberedName();
    } else {
        ManageEnterpriseProviders();
        // The list is rebuilt before the name is looked up, because an index is good only for the
        // list it was found in.
        BuildDataSourceMenu();
        ReselectRememberedName();
    }
}

// Falls back to the first item when the remembered name is not in the menu.
void TBUIRecordPanelObserver::ReselectRememberedName()
{
    InterfacePtr<ITBUIUtils> utils(QueryUtils());
    if (!utils) return;
    const WidgetID& menu = kTBUIRecordPanelDataSourceWidgetID;
    const int32 index = utils->FindString(menu, GetRememberedName(), 0);
    utils->SelectIndex(menu, index >= 0 ? index : 0, kTrue, kTrue);
}

// Returns kTrue when the named data source is the current one or could be found and selected. It
// sets the menu item but runs no search itself; SwitchToSpreadDataSource calls
// HandleDataSourceChoice afterwards for that.
bool16 TBUIRecordPanelObserver::SelectDataSource(const PMString& name)
{
    InterfacePtr<ITBProject> current(QueryCurrentProject());
    // Already current: neither the workspace load nor the menu selection is repeated.
    if (current && current->GetProjectName() == name) return kTrue;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    InterfacePtr<ITBUIUtils> utils(QueryUtils());
    if (!utils) return kFalse;
    InterfacePtr<ITBProject> project(manager && !name.IsEmpty() ? manager->QueryProjectByName(name, kTrue) : nullptr);
    if (project) {
        project->LoadFromWorkspaceIfNeeded(kTrue);
        const int32 index = utils->FindString(kTBUIRecordPanelDataSourceWidgetID, project->GetProjectName(), 0);
        utils->SelectIndex(kTBUIRecordPanelDataSourceWidgetID, index, kTrue, kFalse);
        return kTrue;
    }
    // An unknown name, an empty one or a missing manager ends here: index -1 is selected in place
    // of an item, and the caller gets kFalse.
    utils->SelectIndex(kTBUIRecordPanelDataSourceWidgetID, -1, kTrue, kTrue);
    return kFalse;
}

// Unlike SelectDataSource this looks only at the menu: a name that is not listed leaves the
// selection as it was.
void TBUIRecordPanelObserver::SelectDataSourceItem(const PMString& name)
{
    InterfacePtr<ITBUIUtils> utils(QueryUtils());
    if (!utils) return;
    const int32 index = utils->FindString(kTBUIRecordPanelDataSourceWidgetID, name, 0);
    if (index >= 0 && index < utils->GetListLength(kTBUIRecordPanelDataSourceWidgetID))
        utils->SelectIndex(kTBUIRecordPanelDataSourceWidgetID, index, kTrue, kTrue);
}

// Rebuilds each provider's menu text and compares it with the chosen one. `provider` is
// overwritten on every pass, so it has a meaning only when the result is kTrue.
bool16 TBUIRecordPanelObserver::MatchProviderMenuText(const PMString& text, PMString& provider) const
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return kFalse;
    K2Vector<PMString> names;
    K2Vector<PMString> displayNames;
    manager->GetProviderNames(names, displayNames);
    // The two lists run in parallel and the shorter one sets the end: three names with two display
    // names give two comparisons.
    for (size_t i = 0; i < names.size() && i < displayNames.size(); ++i) {
        provider = names[i];
        if (RecordPanelNewDataSourceText(displayNames[i]) == text) return kTrue;
    }
    return kFalse;
}

// The result and `isTemplate` are read together: kTrue with `isTemplate` set is a template, whose
// name is in `leaf`; kTrue without it is the manager item; kFalse is neither.
bool16 TBUIRecordPanelObserver::MatchTemplateMenuText(const PMString& text, PMString& leaf, bool16& isTemplate) const
{
    leaf = PMString();
    isTemplate = kFalse;
    if (!RecordPanelHasEnterpriseService()) return kFalse;
    PMString manage(kRecordPanelManageKey);
    manage.Translate();
    // The item was added by its key, so both the key and its translation are accepted as the text
    // read back.
    if (text == manage || text == PMString(kRecordPanelManageKey)) return kTrue;
    for (const PMString& item : GetTemplateMenuTexts())
        if (item == text) {
            isTemplate = kTrue;
            leaf = FindTemplateForMenuText(text);
            return kTrue;
        }
    return kFalse;
}

// Yields the template items in the manager's order. The texts carry only the leaf name, so two
// templates called "Base" in different folders share one item.
std::vector<PMString> TBUIRecordPanelObserver::GetTemplateMenuTexts() const
{
    std::vector<PMString> texts;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    K2Vector<PMString> names;
    if (!manager || !manager->GetTemplates(names, nullptr)) return texts;
    for (const PMString& name : names) {
        PMString folders;
        PMString leaf;
        manager->GetPathedProjectNameParts(name, folders, leaf);
        const PMString text = RecordPanelNewDataSourceText(leaf);
        if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
    }
    return texts;
}

// Walks the templates in the same order as GetTemplateMenuTexts and stops at the first match, so a
// shared text leads to the template that gave the item. The leaf comes back without its folders.
PMString TBUIRecordPanelObserver::FindTemplateForMenuText(const PMString& text) const
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    K2Vector<PMString> names;
    if (!manager || !manager->GetTemplates(names, nullptr)) return PMString();
    for (const PMString& name : names) {
        PMString folders;
        PMString leaf;
        manager->GetPathedProjectNameParts(name, folders, leaf);
        if (RecordPanelNewDataSourceText(leaf) == text) return leaf;
    }
    return PMString();
}

// Without a manager the default UIDRef is returned; its UID is kInvalidUID, which the caller tests
// for.
UIDRef TBUIRecordPanelObserver::CreateProjectWithProvider(const PMString& provider) const
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    return manager ? manager->CreateProject(provider, PMString(), PMString()) : UIDRef();
}

// Creates the project, then a view for it, then ties it to the front document. An invalid result
// makes HandleDataSourceChoice reselect the remembered name.
UIDRef TBUIRecordPanelObserver::CreateProjectFromTemplate(const PMString& leaf) const
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return UIDRef();
    const UIDRef created = manager->CreateProject(RecordPanelUntranslated("Lua"), PMString(), leaf);
    InterfacePtr<ITBProject> project(created, IID_ITBPROJECT);
    InterfacePtr<ITBProjectUtils> projectUtils(created, IID_ITBPROJECTUTILS);
    // Also catches a failed creation, since an invalid reference yields neither interface.
    if (!project || !projectUtils) return UIDRef();
    if (projectUtils->NewDSV(project->GetProjectName(), kTrue, kTrue).GetUID() == kInvalidUID) return UIDRef();
    Utils<ILayoutUIUtils> layout;
    InterfacePtr<IDocument> front(layout ? layout->QueryFrontDocument() : nullptr);
    // Having no document open is no failure: the synchronising is skipped and the new project is
    // still returned.
    if (front) {
        const UIDRef document = ::GetUIDRef(front.get());
        if (document.GetUID() == kInvalidUID) return UIDRef();
        projectUtils->NewSynchroniseWithDocument(document);
    }
    return created;
}

void TBUIRecordPanelObserver::ManageEnterpriseProviders() const
{
    // The manager belongs to the optional module: without it the item never shows.
    if (Utils<ITBEnterpriseDataProviderManager> manager; manager) manager->ShowManager();
}
