/*
 * Keeps a list of actions, each with a state and a name, addressed by index. For an index out of
 * range the getters answer with an invalid ID, a disabled state or an empty name, and the setters
 * do nothing.
 */
#include "actions/IActionStateList.h"

IActionStateList::IActionStateList(std::vector<ActionID> actions)
{
    for (ActionID action : actions) AddAction(action);
}

ActionID IActionStateList::GetNthAction(int32 n) const
{
    return n >= 0 && n < Length() ? fEntries[static_cast<size_t>(n)].fAction : kInvalidActionID;
}

int16 IActionStateList::GetNthActionState(int32 n) const
{
    return n >= 0 && n < Length() ? fEntries[static_cast<size_t>(n)].fState : kDisabledAction;
}

void IActionStateList::SetNthActionState(int32 n, int16 state)
{
    if (n >= 0 && n < Length()) fEntries[static_cast<size_t>(n)].fState = state;
}

PMString IActionStateList::GetNthActionName(int32 n) const
{
    return n >= 0 && n < Length() ? fEntries[static_cast<size_t>(n)].fName : PMString();
}

void IActionStateList::SetNthActionName(int32 n, const PMString& name)
{
    if (n >= 0 && n < Length()) fEntries[static_cast<size_t>(n)].fName = name;
}

void IActionStateList::AddAction(ActionID action, int16 state)
{
    fEntries.push_back({action, state, PMString()});
}

int32 IActionStateList::FindAction(ActionID action) const
{
    // AddAction accepts duplicates; the first entry answers for them all, in IsEnabled too.
    for (int32 i = 0; i < Length(); ++i)
        if (fEntries[static_cast<size_t>(i)].fAction == action) return i;
    return -1;
}

bool16 IActionStateList::IsEnabled(ActionID action) const
{
    const int32 at = FindAction(action);
    // Tests the bit, not equality, so other bits may be set beside it.
    return at >= 0 && (GetNthActionState(at) & kEnabledAction) ? kTrue : kFalse;
}
