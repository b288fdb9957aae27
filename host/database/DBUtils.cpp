/*
 * Thin entry points that pass calls on to the database or the journal. The handler calls tolerate
 * a null database, and validity is answered by DataBase::From, which looks the pointer up without
 * dereferencing it.
 */
#include "database/DBUtils.h"

#include "database/ChangeJournal.h"
#include "DataBase.h"

namespace DBUtils {

bool IsValidDataBase(const IDataBase* db)
{
    return DataBase::From(db) != nullptr;
}

void AttachInvalHandler(IDataBase* db, IInvalHandler* handler, uint32 id)
{
    if (db) db->AttachInvalHandler(handler, id);
}

IInvalHandler* GetInvalHandler(IDataBase* db, uint32 id)
{
    return db ? db->GetInvalHandler(id) : nullptr;
}

void DetachInvalHandler(IDataBase* db, uint32 id)
{
    if (db) db->DetachInvalHandler(id);
}

bool StartCollectingInvals(IDataBase* db, IInvalHandler* handler)
{
    return ChangeJournal::Get().StartCollecting(db, handler);
}

}  // namespace DBUtils
