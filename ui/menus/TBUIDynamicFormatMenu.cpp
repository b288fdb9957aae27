#include "TBUIDynamicFormatMenu.h"

#include "ITBDSV.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBUIPanelMenuUtils.h"
#include "TBUIID.h"
#include "TBUIMenuNameOrder.h"
#include "actions/ActionsIDs.h"
#include "actions/IActionComponent.h"
#include "actions/IActionManager.h"
#include "actions/IMenuManager.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/IApplication.h"
#include "session/ISession.h"

#include <vector>

REGISTER_IMPLEMENTATION(TBUIDynamicFormatMenu, kTBUIDynamicFormatMenuImpl)

PMString TBUIDynamicFormatMenu::ItemText(const ITBFieldDefinition* definition)
{
    const char* kind = "0x53500kTBAlphaNumericTextKey";
    if (definition->GetType() == ITBFieldDefinition::kNumeric) kind = "0x53500kTBNumericTextKey";
    if (definition->GetType() == ITBFieldDefinition::kHyperlink) kind = "0x53500kTBHyperlinkTextKey";
    PMString translated(kind);
    translated.Translate();
    PMString text = definition->GetName();
    text.Append(PMString(" (", PMString::kDontTranslateDuringCall));
    text.Append(translated);
    text.Append(PMString(")", PMString::kDontTranslateDuringCall));
    text.SetTranslatable(kFalse);
    return text;
}

void TBUIDynamicFormatMenu::RebuildMenu(ActionID, IPMUnknown* widget)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    InterfacePtr<IActionComponent> component(this, IID_IACTIONCOMPONENT);
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    if (!actions || !menus || !component || !panelMenus) return;
    InterfacePtr<ITBDSV> view(panelMenus->QueryPanelDSV(widget));
    InterfacePtr<ITBFieldDefinitionList> definitions(view ? view->QueryFieldDefinitions() : nullptr);
    if (!definitions) return;

    panelMenus->RemoveDynamicActions(kTBUIFirstTableFormatAction, kTBUILastTableFormatAction);
    const int32 count = definitions->Length();
    const std::vector<int32> places = TBUIMenuNameOrder::Places(TBUIMenuNameOrder::DefinitionNames(definitions));

    PMString path = view->GetBaseMenuName();
    path.Append(PMString(":0x53500kTBTableFormatMenuName", PMString::kDontTranslateDuringCall));
    path.SetTranslatable(kFalse);
    const PMString area("VADAR Other", PMString::kDontTranslateDuringCall);
    for (int32 i = 0; i < count; ++i) {
        const uint32 id = kTBUIFirstTableFormatAction.Get() + static_cast<uint32>(i);
        if (id > kTBUILastTableFormatAction.Get()) break;
        const ITBFieldDefinition* definition = definitions->GetByIndex(static_cast<uint32>(i));
        if (!definition) continue;
        actions->AddAction(ActionID(id), ItemText(definition), ::GetClass(this), area, kDefaultPlugInEnabling);
        menus->AddMenuItem(ActionID(id), path,
                           PMReal(static_cast<double>(places[static_cast<size_t>(i)]) / 1000.0 + 5.0));
    }
}
