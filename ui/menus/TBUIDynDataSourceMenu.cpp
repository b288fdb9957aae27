#include "TBUIDynDataSourceMenu.h"

#include "TBUIDynDataSourceEntries.h"
#include "TBUIDynamicActionRange.h"

#include "ITBEnterpriseDataProviders.h"
#include "ITBProjectManager.h"
#include "ITBUIPanelMenuUtils.h"
#include "TBUIID.h"
#include "actions/IActionComponent.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

#include <algorithm>
#include <set>
#include <string>

REGISTER_IMPLEMENTATION(TBUIDynDataSourceMenu, kTBUIDynDataSourceMenuImpl)

namespace {

constexpr uint32 kDynDataSourceFolderEnabling = 2;

PMString DynDataSourceLiteral(const PMString& text)
{
    PMString literal(text);
    literal.SetTranslatable(kFalse);
    return literal;
}

PMString DynDataSourceLiteral(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// An item's name as its text: the names of the items are what the user's record and the
// action list show, as the data source items' are.
PMString DynDataSourceText(const char* key)
{
    PMString text(key);
    text.Translate();
    text.SetTranslatable(kFalse);
    return text;
}

// The folder submenus the last rebuild made: the host removes a submenu by its path only.
std::vector<PMString>& DynDataSourceFolderMenus()
{
    static std::vector<PMString> paths;
    return paths;
}

std::u16string DynDataSourceFolded(const PMString& text)
{
    std::u16string folded = text.Units();
    for (char16_t& unit : folded)
        if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
    return folded;
}

bool DynDataSourceContains(const K2Vector<PMString>& names, const PMString& name)
{
    return std::any_of(names.begin(), names.end(), [&](const PMString& n) { return n.Units() == name.Units(); });
}

// The names of the "new" items: the provider kinds the enterprise module does not hide, and
// the templates (the Lua ones only with that module), sorted ignoring case.
std::vector<PMString> DynDataSourceKindNames(ITBProjectManager* manager)
{
    K2Vector<PMString> providers;
    K2Vector<PMString> displayNames;
    manager->GetProviderNames(providers, displayNames);
    Utils<ITBEnterpriseDataProviderService> enterprise;
    K2Vector<PMString> hidden;
    K2Vector<PMString> shown;
    if (enterprise) {
        enterprise->GetHiddenProviderNames(hidden);
        enterprise->GetShownProviderNames(shown);
    }
    std::vector<PMString> names;
    for (const PMString& name : displayNames)
        if (!DynDataSourceContains(hidden, name) || DynDataSourceContains(shown, name)) names.push_back(name);
    K2Vector<PMString> templates;
    K2Vector<PMString> luaTemplates;
    manager->GetTemplates(templates, &luaTemplates);
    for (const PMString& name : templates)
        if (enterprise || !DynDataSourceContains(luaTemplates, name)) names.push_back(name);
    std::stable_sort(names.begin(), names.end(), [](const PMString& a, const PMString& b) {
        return DynDataSourceFolded(a) < DynDataSourceFolded(b);
    });
    return names;
}

}  // namespace

PMString TBUIDynDataSourceMenu::NewItemText(const PMString& name)
{
    PMString text("0x53500kTBNewDataSourceTextKey");
    text.Translate();
    const int32 at = text.IndexOfString(PMString("~1", PMString::kDontTranslateDuringCall));
    if (at >= 0) {
        text.Remove(at, 2);
        text.Insert(name, at);
    }
    text.SetTranslatable(kFalse);
    return text;
}

void TBUIDynDataSourceMenu::RebuildMenu(ActionID, IPMUnknown*)
{
    TBUIDynDataSourceEntries::ClearDataSourceMenuEntries();
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    InterfacePtr<IActionComponent> component(this, IID_IACTIONCOMPONENT);
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> manager(workspace, IID_ITBPROJECTMANAGER);
    if (!actions || !menus || !component || !panelMenus || !manager) return;

    TBUIDynamicActionRange range(kTBUIFirstNewDataSourceAction, kTBUILastNewDataSourceAction);
    range.Clear(panelMenus.get());
    menus->RemoveMenuItem(kTBUINewDataSourceSeparatorAction);
    for (const PMString& folder : DynDataSourceFolderMenus()) menus->RemoveMenu(folder, kTrue);
    DynDataSourceFolderMenus().clear();

    const ClassID boss = ::GetClass(this);
    const PMString area = DynDataSourceLiteral("VADAR Other");
    const PMString path = DynDataSourceLiteral(kTBUINewDataSourceMenuPath);
    const PMString separatorPath = DynDataSourceLiteral(std::string(kTBUINewDataSourceMenuPath) + ":-");
    ActionID id;

    const std::vector<PMString> kinds = DynDataSourceKindNames(manager.get());
    double position = 0;
    for (size_t n = 0; n < kinds.size() && range.Take(id); ++n) {
        actions->AddAction(id, NewItemText(kinds[n]), boss, area, kDefaultPlugInEnabling);
        menus->AddMenuItem(id, path, PMReal(static_cast<double>(n) * 0.0001));
        TBUIDynDataSourceEntries::AddNewItemEntry(id, kinds[n]);
    }
    position = static_cast<double>(kinds.size());
    if (range.Take(id)) menus->AddMenuItem(id, separatorPath, PMReal(position++));
    if (range.Take(id)) {
        actions->AddAction(id, DynDataSourceText("0x53500kTBImportWorkspaceFromPackageMenuStringKey"), boss, area,
                           kDefaultPlugInEnabling);
        menus->AddMenuItem(id, path, PMReal(position++));
    }
    if (Utils<ITBEnterpriseDataProviderService> enterprise; enterprise && range.Take(id)) {
        actions->AddAction(id, DynDataSourceText("0x53500kTBUIManageEnterpriseDataProvidersTextKey"), boss, area,
                           kDefaultPlugInEnabling);
        menus->AddMenuItem(id, path, PMReal(position++));
    }
    if (range.Take(id)) menus->AddMenuItem(id, separatorPath, PMReal(position++));
    const double kindPositions = position;

    K2Vector<PMString> sources;
    if (!manager->ListAllProjects(sources, kTrue, kTrue)) {
        if (!range.HasRoom()) return;
        menus->AddMenuItem(kTBUINewDataSourceSeparatorAction, separatorPath, PMReal(kindPositions - 0.5));
        range.Take(id);
        actions->AddAction(id, DynDataSourceText("0x53500kTBPleaseSetYourTBPreferences"), boss, area, kDefaultPlugInEnabling);
        menus->AddMenuItem(id, path, PMReal(kindPositions));
        return;
    }
    position = kindPositions + 3;
    std::set<std::u16string> folders;
    bool first = true;
    for (const PMString& source : sources) {
        if (!range.HasRoom()) break;
        K2Vector<PMString> parts;
        PMString leaf;
        manager->GetPathedProjectNameParts(source, parts, leaf);
        PMString entryPath = path;
        bool room = true;
        for (const PMString& folder : parts) {
            entryPath.Append(DynDataSourceLiteral(":."));
            entryPath.Append(folder);
            entryPath.SetTranslatable(kFalse);
            if (folders.count(entryPath.Units())) continue;
            if (!range.Take(id)) {
                room = false;
                break;
            }
            folders.insert(entryPath.Units());
            // The folder's ID is taken, unnamed, so that the range accounts for it; the host
            // places a submenu through the item of no action.
            actions->AddAction(id, DynDataSourceLiteral(""), boss, area, kDynDataSourceFolderEnabling);
            menus->AddMenuItem(kInvalidActionID, entryPath, PMReal(position + 0.0001));
            DynDataSourceFolderMenus().push_back(entryPath);
            position += 0.0001;
        }
        if (!room || !range.Take(id)) break;
        if (first) {
            menus->AddMenuItem(kTBUINewDataSourceSeparatorAction, separatorPath, PMReal(kindPositions + 2));
            first = false;
        }
        actions->AddAction(id, DynDataSourceLiteral(leaf), boss, area, kDefaultPlugInEnabling);
        menus->AddMenuItem(id, entryPath, PMReal(position));
        TBUIDynDataSourceEntries::AddDataSourceEntry(id, source);
        position += 0.0001;
    }
}
