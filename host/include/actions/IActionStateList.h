#pragma once
// The actions a menu (or a shortcut) is about to offer, with the state each is to show in:
// kEnabledAction, kSelectedAction (checked) or neither (disabled), and the item text when
// the component gives one. Components set the entries they know and leave the others.

#include "actions/ActionsIDs.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"

#include <vector>

class IActionStateList {
public:
    struct Entry {
        ActionID fAction;
        int16 fState = kEnabledAction;
        PMString fName;  // empty: the action's own name
    };

    IActionStateList() = default;
    explicit IActionStateList(std::vector<ActionID> actions);

    int32 Length() const { return static_cast<int32>(fEntries.size()); }
    ActionID GetNthAction(int32 n) const;
    int16 GetNthActionState(int32 n) const;
    void SetNthActionState(int32 n, int16 state);
    PMString GetNthActionName(int32 n) const;
    void SetNthActionName(int32 n, const PMString& name);
    void AddAction(ActionID action, int16 state = kEnabledAction);
    // -1 when the action is not in the list.
    int32 FindAction(ActionID action) const;
    bool16 IsEnabled(ActionID action) const;

private:
    std::vector<Entry> fEntries;
};
