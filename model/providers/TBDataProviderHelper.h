#pragma once
// The registry of data providers: the service providers registered under
// kTBDataProviderService whose objects answer ITBDataProvider, walked in registration order.

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objectmodel/IDs.h"

namespace TBDataProviderHelper {
// The class of the first provider whose internal name is exactly `name` (case counts);
// false, `id` untouched, when there is none or no service registry.
bool16 GetDataProviderClassID(const PMString& name, ClassID& id);
// Appends every provider's internal name to `names` and its display name to
// `displayNames`, keeping the lists parallel; "Lua" and "LUA" are left out of both.
void GetProviderNames(K2Vector<PMString>& names, K2Vector<PMString>& displayNames);
}  // namespace TBDataProviderHelper
