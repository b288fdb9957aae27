#include "TBUIDynamicFmtActionComponent.h"

#include "ITBDSV.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBUIDialogs.h"
#include "ITBUIPanelMenuUtils.h"
#include "TBUIID.h"
#include "actions/IActionStateList.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <algorithm>

REGISTER_IMPLEMENTATION(TBUIDynamicFmtActionComponent, kTBUIDynamicFmtActionComponentImpl)

ITBFieldDefinition* TBUIDynamicFmtActionComponent::FindDefinition(ActionID action, IPMUnknown* widget) const
{
    if (action.Get() < kTBUIFirstTableFormatAction.Get() || action.Get() > kTBUILastTableFormatAction.Get())
        return nullptr;
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    InterfacePtr<ITBDSV> view(panelMenus ? panelMenus->QueryPanelDSV(widget) : nullptr);
    InterfacePtr<ITBFieldDefinitionList> definitions(view ? view->QueryFieldDefinitions() : nullptr);
    const uint32 index = action.Get() - kTBUIFirstTableFormatAction.Get();
    if (!definitions || index >= static_cast<uint32>(std::max(definitions->Length(), 0))) return nullptr;
    // The list is kept by the data source: the definition outlives this reference.
    return definitions->GetByIndex(index);
}

void TBUIDynamicFmtActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&,
                                                       IPMUnknown* widget)
{
    if (!states) return;
    for (int32 n = 0; n < states->Length(); ++n)
        if (FindDefinition(states->GetNthAction(n), widget)) states->SetNthActionState(n, kEnabledAction);
}

void TBUIDynamicFmtActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown* widget)
{
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    InterfacePtr<ITBProject> project(panelMenus ? panelMenus->QueryProject(widget) : nullptr);
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    ITBFieldDefinition* definition = definitions ? FindDefinition(action, widget) : nullptr;
    Utils<ITBUIDialogs> dialogs;
    if (!definition || !dialogs) return;
    dialogs->ShowFieldOptionsDialog(project, definitions, definition, K2Vector<ITBFieldDefinition*>(), nullptr, nullptr);
}
