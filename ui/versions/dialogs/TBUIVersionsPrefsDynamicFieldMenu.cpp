#include "TBUIVersionsPrefsDynamicFieldMenu.h"

#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBUIPanelMenuUtils.h"
#include "TBID.h"
#include "TBUIID.h"
#include "TBUIUntranslated.h"
#include "actions/IActionComponent.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"

#include <algorithm>

REGISTER_IMPLEMENTATION(TBUIVersionsPrefsDynamicFieldMenu, kTBUIVersionsPrefsDynamicFieldMenuImpl)

namespace {

constexpr uint32 kPrefsMenuItems = TBUIVersionsPrefsDynamicFieldMenu::kLastAction -
                                   TBUIVersionsPrefsDynamicFieldMenu::kFirstAction + 1;

int32 PrefsMenuFieldCount(IPMUnknown* owner)
{
    InterfacePtr<ITBUIPanelMenuUtils> utils(owner, IID_ITBUIPANELMENUUTILS);
    InterfacePtr<ITBProject> project(utils ? utils->QueryProject(nullptr) : nullptr);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    return definitions ? definitions->Length() : 0;
}

}  // namespace

bool TBUIVersionsPrefsDynamicFieldMenu::HasMoreFields(IPMUnknown* owner)
{
    return PrefsMenuFieldCount(owner) > static_cast<int32>(kPrefsMenuItems);
}

void TBUIVersionsPrefsDynamicFieldMenu::RebuildMenu(ActionID, IPMUnknown* widget)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    InterfacePtr<IActionComponent> component(this, IID_IACTIONCOMPONENT);
    InterfacePtr<ITBUIPanelMenuUtils> utils(this, IID_ITBUIPANELMENUUTILS);
    if (!actions || !menus || !component || !utils) return;
    InterfacePtr<ITBProject> project(utils->QueryProject(widget));
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!definitions) return;
    utils->RemoveDynamicActions(ActionID(kFirstAction), ActionID(kLastAction));
    K2Vector<PMString> names;
    for (int32 i = 0; i < definitions->Length(); ++i) {
        ITBFieldDefinition* definition = definitions->GetByIndex(i);
        if (!definition) break;
        names.push_back(TBUIUntranslated(definition->GetName()));
    }
    std::sort(names.begin(), names.end(), [](const PMString& a, const PMString& b) { return a < b; });
    // No name goes unsaid: the last item counts those the menu has no room for.
    const bool more = names.size() > kPrefsMenuItems;
    const size_t shown = more ? kPrefsMenuItems - 1 : names.size();
    const PMString path(kTBUIVersionsPrefsFieldMenuPath, PMString::kDontTranslateDuringCall);
    const PMString area("VADAR Other", PMString::kDontTranslateDuringCall);
    for (size_t i = 0; i <= shown && i < kPrefsMenuItems; ++i) {
        PMString name;
        if (i < shown) {
            name = names[i];
        } else if (more) {
            name = TBUIUntranslated(PMString(""));
            name.AppendNumber(static_cast<int32>(names.size() - shown));
            name.Append(TBUIUntranslated(PMString(" more fields")));
        } else {
            break;
        }
        const ActionID id(kFirstAction + static_cast<uint32>(i));
        actions->AddAction(id, name, ::GetClass(this), area, 258);
        menus->AddMenuItem(id, path, PMReal(static_cast<double>(i + 1)));
    }
}
