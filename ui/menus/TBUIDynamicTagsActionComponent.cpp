#include "TBUIDynamicTagsActionComponent.h"

#include "ITBDSV.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBSelectionSuite.h"
#include "ITBTextUtils.h"
#include "ITBUIPanelMenuUtils.h"
#include "TBUIID.h"
#include "actions/IActionStateList.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <algorithm>

REGISTER_IMPLEMENTATION(TBUIDynamicTagsActionComponent, kTBUIDynamicTagsActionComponentImpl)

namespace {

InterfacePtr<ITBSelectionSuite> TagsActionSelectionSuite()
{
    Utils<ITBTextUtils> text;
    return InterfacePtr<ITBSelectionSuite>(text ? text->QueryOvtarSelectionSuite() : nullptr);
}

}  // namespace

ITBFieldDefinition* TBUIDynamicTagsActionComponent::FindDefinition(ActionID action, IPMUnknown* widget) const
{
    if (action.Get() < kTBUIFirstTagsAction.Get() || action.Get() > kTBUILastTagsAction.Get()) return nullptr;
    InterfacePtr<ITBUIPanelMenuUtils> panelMenus(this, IID_ITBUIPANELMENUUTILS);
    InterfacePtr<ITBDSV> view(panelMenus ? panelMenus->QueryPanelDSV(widget) : nullptr);
    InterfacePtr<ITBFieldDefinitionList> definitions(view ? view->QueryFieldDefinitions() : nullptr);
    const uint32 index = action.Get() - kTBUIFirstTagsAction.Get();
    if (!definitions || index >= static_cast<uint32>(std::max(definitions->Length(), 0))) return nullptr;
    // The list is kept by the data source: the definition outlives this reference.
    return definitions->GetByIndex(index);
}

void TBUIDynamicTagsActionComponent::UpdateActionStates(IActiveContext*, IActionStateList* states, const PMPoint&,
                                                        IPMUnknown* widget)
{
    if (!states) return;
    InterfacePtr<ITBSelectionSuite> suite = TagsActionSelectionSuite();
    const bool canInsert = suite && suite->CanInsertFieldSpecifier();
    for (int32 n = 0; n < states->Length(); ++n)
        states->SetNthActionState(
            n, canInsert && FindDefinition(states->GetNthAction(n), widget) ? kEnabledAction : kDisabledAction);
}

void TBUIDynamicTagsActionComponent::DoAction(IActiveContext*, ActionID action, const PMPoint&, IPMUnknown* widget)
{
    ITBFieldDefinition* definition = FindDefinition(action, widget);
    if (!definition) return;
    InterfacePtr<ITBSelectionSuite> suite = TagsActionSelectionSuite();
    if (suite) suite->InsertFieldSpecifier(definition);
}
