#pragma once
// Deleting pages and spreads with everything they hold, for the page and spread commands
// (inside their Do, so every change is journaled). Internal to the layout module.

#include "base/UID.h"

#include <vector>

class IDataBase;

namespace SpreadDeleter {
// Document pages: their sections move or go, the items they own go with them, and spreads
// left without pages go with all they hold.
void DeletePages(IDataBase* db, const std::vector<UID>& pages);
// Spreads or master spreads with everything on them. Pages that had a deleted master spread
// applied are left with none.
void DeleteSpreads(IDataBase* db, const std::vector<UID>& spreads);
}  // namespace SpreadDeleter
