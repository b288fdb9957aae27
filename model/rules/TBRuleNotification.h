#pragma once
// The rule commands announce their changes on the document's subject.

#include "base/UID.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISubject.h"

inline void NotifyRulesModelChange(const UIDList& items, MessageID change, PMIID protocol, void* command)
{
    IDataBase* db = items.GetDataBase();
    if (!db) return;
    InterfacePtr<ISubject> subject(UIDRef(db, db->GetRootUID()), IID_ISUBJECT);
    if (subject) subject->ModelChange(change, protocol, command);
}
