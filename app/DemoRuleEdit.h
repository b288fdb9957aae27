#pragma once
// Editing a formatting rule of a demo's document as the rule editor saves it.

#include "ITBFormattingRulesMgr.h"
#include "ITBRuleData.h"
#include "TBID.h"
#include "base/WideString.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"

// The rule takes a copy of its data changed by `change`.
template <class Change>
bool EditRule(ITBFormattingRulesMgr* rules, const char* name, Change change)
{
    const UIDRef rule = rules->P_GetRuleUIDRef(WideString(name));
    InterfacePtr<ITBRuleData> current(rule, IID_ITBRULEDATA);
    InterfacePtr<ITBRuleData> data(static_cast<ITBRuleData*>(CreateObject(kTBFreeRuleBoss, IID_ITBRULEDATA)));
    if (!current || !data) return false;
    data->Copy(current);
    change(data.get());
    return rules->P_ProcessUpdateRuleDataCmd(rule, data, nullptr) == kSuccess;
}
