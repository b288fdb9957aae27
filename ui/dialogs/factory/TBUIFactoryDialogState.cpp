/*
 * Hands out the one shared dialog state and judges link records by comparing their current parts
 * with their new ones. IsUnchanged is the test behind CountAffected, and Reset brings a record to
 * the point where that test succeeds, so a reset link drops out of the count.
 */
#include "TBUIFactoryDialogState.h"

TBUIFactoryDialogState& TBUIFactoryDialogState::Get()
{
    // Made on first use and gone with the library, whose records it holds the last references to.
    static TBUIFactoryDialogState state;
    return state;
}

bool16 TBUIFactoryDialogState::HasIDs(const TBCustomRelinkTagData& link)
{
    return !link.GetRecordID().IsEmpty() || !link.GetFieldID().IsEmpty() ? kTrue : kFalse;
}

// The state is left out of the comparison: a link whose five parts match counts as unchanged even
// if its new state differs.
bool16 TBUIFactoryDialogState::IsUnchanged(const TBCustomRelinkTagData& link)
{
    return link.GetNewProjectName() == link.GetProjectName() && link.GetNewKey() == link.GetKey() &&
                   link.GetNewFieldName() == link.GetFieldName() && link.GetNewRecordID() == link.GetRecordID() &&
                   link.GetNewFieldID() == link.GetFieldID()
               ? kTrue
               : kFalse;
}

void TBUIFactoryDialogState::Reset(TBCustomRelinkTagData& link)
{
    link.SetNewProjectName(link.GetProjectName());
    link.SetNewKey(link.GetKey());
    link.SetNewFieldName(link.GetFieldName());
    link.SetNewRecordID(link.GetRecordID());
    link.SetNewFieldID(link.GetFieldID());
    link.SetNewState(link.GetState());
}

int32 TBUIFactoryDialogState::CountAffected() const
{
    int32 count = 0;
    for (int32 i = 0; i < fLinks.Length(); ++i) {
        const TBCustomRelinkTagData* link = fLinks.GetAt(static_cast<uint32>(i));
        // Of four entries, one null, one failed, one unchanged and one with a new key, only the
        // last is counted.
        if (link && link->GetScriptFailed() == 0 && !IsUnchanged(*link)) ++count;
    }
    return count;
}
