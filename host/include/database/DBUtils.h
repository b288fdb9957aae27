#pragma once
// Free functions over databases, with the host's spelling.

#include "base/UID.h"

class IDataBase;
class IInvalHandler;

namespace DBUtils {
bool IsValidDataBase(const IDataBase* db);
void AttachInvalHandler(IDataBase* db, IInvalHandler* handler, uint32 id);
IInvalHandler* GetInvalHandler(IDataBase* db, uint32 id);
void DetachInvalHandler(IDataBase* db, uint32 id);
// Asks to collect invalidations for the step now open on `db`. Refused (false) when no
// step is open or the database's undo support is off; then nothing is kept.
bool StartCollectingInvals(IDataBase* db, IInvalHandler* handler);
}  // namespace DBUtils
