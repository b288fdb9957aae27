#pragma once
// The rule commands announce their changes on the document's subject, and changes of page
// items' rule data on the subject of the document's workspace.

#include "base/UID.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"

inline void NotifyRulesModelChange(const UIDList& items, MessageID change, PMIID protocol, void* command)
{
    IDataBase* db = items.GetDataBase();
    if (!db) return;
    InterfacePtr<ISubject> subject(UIDRef(db, db->GetRootUID()), IID_ISUBJECT);
    if (subject) subject->ModelChange(change, protocol, command);
}

// Nothing is announced for an empty item list, or where the document has no workspace.
inline void NotifyPageItemDataChange(const UIDList& items, MessageID change, void* command)
{
    IDataBase* db = items.GetDataBase();
    if (!db || items.IsEmpty()) return;
    InterfacePtr<IDocument> document(db, db->GetRootUID(), IID_IDOCUMENT);
    InterfacePtr<ISubject> workspace(document ? document->GetDocWorkSpace() : UIDRef(), IID_ISUBJECT);
    if (workspace) workspace->Change(change, IID_IPAGEITEMCHANGE_PROTOCOL, command);
}

inline void NotifySessionChange(MessageID change, PMIID protocol, void* command)
{
    ISession* session = GetExecutionContextSession();
    InterfacePtr<ISubject> subject(session, IID_ISUBJECT);
    if (subject) subject->Change(change, protocol, command);
}
