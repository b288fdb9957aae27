#include "TBUIDynamicFieldMenu.h"

#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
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

REGISTER_IMPLEMENTATION(TBUIDynamicFieldMenu, kTBUIDynamicFieldMenuImpl)

void TBUIDynamicFieldMenu::RebuildMenu(ActionID, IPMUnknown* widget)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IActionManager> actions(application, IID_IACTIONMANAGER);
    InterfacePtr<IMenuManager> menus(application, IID_IMENUMANAGER);
    InterfacePtr<IActionComponent> component(this, IID_IACTIONCOMPONENT);
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    if (!actions || !menus || !component || !panelMenus) return;
    const UIDRef viewRef = panelMenus->GetPanelDSVRef(widget);
    InterfacePtr<ITBDSVFieldViewList> columns(viewRef.GetDataBase() ? viewRef : UIDRef(), IID_ITBDSVFIELDVIEWLIST);
    if (!columns) return;

    panelMenus->RemoveDynamicActions(kTBUIFirstTableFieldAction, kTBUILastTableFieldAction);
    const int32 count = columns->Length();
    std::vector<PMString> names;
    for (int32 i = 0; i < count; ++i) {
        const ITBDSVFieldView* column = columns->GetByIndex(i);
        names.push_back(column ? column->GetName() : PMString());
    }
    const std::vector<int32> places = TBUIMenuNameOrder::Places(names);

    const PMString path(kTBUITableFieldsMenuPath, PMString::kDontTranslateDuringCall);
    const PMString area("VADAR Other", PMString::kDontTranslateDuringCall);
    for (int32 i = 0; i < count; ++i) {
        const uint32 id = kTBUIFirstTableFieldAction.Get() + static_cast<uint32>(i);
        if (id > kTBUILastTableFieldAction.Get()) break;
        PMString name = names[static_cast<size_t>(i)];
        name.SetTranslatable(kFalse);
        actions->AddAction(ActionID(id), name, ::GetClass(this), area, kDefaultPlugInEnabling);
        menus->AddMenuItem(ActionID(id), path, PMReal(static_cast<double>(places[static_cast<size_t>(i)] + 5)));
    }
}
