#pragma once
// What the project commands share: the workspace's project manager, and a failure turned
// into the host's global error code, as every command reports its outcome.

#include "ITBProjectManager.h"
#include "TBError.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISubject.h"

namespace TBProjectCmdUtils {

// The manager of the session workspace; raises the internal error without one.
inline InterfacePtr<ITBProjectManager> QueryManager()
{
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) throw TBError(__FILE__, __LINE__);
    return manager;
}

// Raises a manager operation's failure with its text.
inline void ThrowIfFailed(ErrorCode code, const PMString& message)
{
    if (code != kSuccess) throw TBError(code, message, kTrue);
}

// The first item of a command's item list when it names a live object; the null reference
// otherwise (no list, an empty one, no database or a deleted UID).
inline UIDRef FirstLiveItem(const UIDList* items)
{
    if (!items || items->IsEmpty()) return UIDRef::gNull;
    const UIDRef ref = items->GetRef(0);
    IDataBase* db = ref.GetDataBase();
    if (!db || ref.GetUID() == kInvalidUID || !db->IsValidUID(ref.GetUID())) return UIDRef::gNull;
    return ref;
}

inline void Report(const TBError& failure)
{
    const PMString message = failure.GetErrorText();
    ErrorUtils::PMSetGlobalErrorCode(failure.GetErrorCode(), &message);
}

// Tells the workspace's observers, on the project manager's protocol, that `change` happened.
inline void Broadcast(ClassID change, void* changedBy)
{
    InterfacePtr<ISubject> subject(QuerySessionPreferences<ISubject>());
    if (subject) subject->Change(MessageID{change.Get()}, IID_ITBPROJECTMANAGER, changedBy);
}

}  // namespace TBProjectCmdUtils
