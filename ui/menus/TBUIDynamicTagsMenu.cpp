#include "TBUIDynamicTagsMenu.h"

#include "ITBDSV.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBSelectionSuite.h"
#include "ITBTextUtils.h"
#include "ITBUIPanelMenuUtils.h"
#include "TBUIID.h"
#include "TBUIMenuNameOrder.h"
#include "actions/ActionsIDs.h"
#include "actions/IActionComponent.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IApplication.h"
#include "session/ISession.h"

#include <vector>

REGISTER_IMPLEMENTATION(TBUIDynamicTagsMenu, kTBUIDynamicTagsMenuImpl)

PMString TBUIDynamicTagsMenu::ItemText(const PMString& name, bool picture)
{
    PMString text(picture ? "0x53500kTBInsertPictureSpecifierStringKey" : "0x53500kTBInsertTextSpecifierStringKey");
    text.Translate();
    const int32 at = text.IndexOfString(PMString("^1", PMString::kDontTranslateDuringCall));
    if (at >= 0) {
        text.Remove(at, 2);
        text.Insert(name, at);
    } else {
        text.Append(name);
    }
    text.SetTranslatable(kFalse);
    return text;
}

void TBUIDynamicTagsMenu::RebuildMenu(ActionID, IPMUnknown* widget)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    InterfacePtr<IActionComponent> component(this, IID_IACTIONCOMPONENT);
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    InterfacePtr<ITBDSV> view(panelMenus ? panelMenus->QueryPanelDSV(widget) : nullptr);
    InterfacePtr<ITBFieldDefinitionList> definitions(view ? view->QueryFieldDefinitions() : nullptr);
    if (!actions || !menus || !component || !definitions) return;
    // The selection is asked only for a menu of a panel: a menu shown elsewhere has no fields.
    Utils<ITBTextUtils> textUtils;
    InterfacePtr<ITBSelectionSuite> suite(textUtils ? textUtils->QueryOvtarSelectionSuite() : nullptr);
    ITBSelectionSuite::eSpecifierType type = ITBSelectionSuite::kTextSpecifier;
    if (suite) {
        // The forwarded question leaves its answer as the global error code: a selection that
        // takes no specifier is no failure, and left standing it would fail the first command
        // of whatever the user chooses from the menu next.
        GlobalErrorStatePreserver kept;
        suite->GetFieldSpecifierType(type);
    }
    const bool picture = suite && type != ITBSelectionSuite::kTextSpecifier;

    panelMenus->RemoveDynamicActions(kTBUIFirstTagsAction, kTBUILastTagsAction);
    const int32 count = definitions->Length();
    const std::vector<int32> position = TBUIMenuNameOrder::Places(TBUIMenuNameOrder::DefinitionNames(definitions));

    PMString path = view->GetBaseMenuName();
    path.Append(PMString(":0x53500kTBTagsMenuName", PMString::kDontTranslateDuringCall));
    path.SetTranslatable(kFalse);
    const PMString area("VADAR Other", PMString::kDontTranslateDuringCall);
    for (int32 i = 0; i < count; ++i) {
        const uint32 id = kTBUIFirstTagsAction.Get() + static_cast<uint32>(i);
        if (id > kTBUILastTagsAction.Get()) break;
        ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (!definition) break;
        actions->AddAction(ActionID(id), ItemText(definition->GetName(), picture), ::GetClass(this), area,
                           kDefaultPlugInEnabling);
        menus->AddMenuItem(ActionID(id), path, PMReal(static_cast<double>(position[static_cast<size_t>(i)])));
    }
}
