#pragma once
// The pages of a document that depend on master items, found without asking every page: those
// holding overrides of master items, and those based on a given master spread. Answers are
// pages of the document's spreads or master spreads, each as it stands at the call, in
// ascending UID order. Internal to the layout module.

#include "base/UID.h"

#include <vector>

class IDataBase;

namespace PageMasterIndex {
std::vector<UID> GetPagesWithOverrides(IDataBase* db);
std::vector<UID> GetPagesBasedOn(IDataBase* db, UID masterSpread);
}  // namespace PageMasterIndex
