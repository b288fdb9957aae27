#include "objectmodel/UtilsBoss.h"

#include "objectmodel/ObjectModel.h"
#include "objectmodel/ObjectModelIDs.h"

#include <utility>

namespace {

// One reference, held until ResetUtilsBoss. Never released at exit: the implementations
// may live in plug-in libraries that are already gone by then.
const IPMUnknown* gUtilsBoss = nullptr;

}  // namespace

IPMUnknown* UtilsBoss::QueryUtils(PMIID iid)
{
    if (!gUtilsBoss) gUtilsBoss = CreateObject(kUtilsBoss, IID_IBOSS);
    return gUtilsBoss ? gUtilsBoss->QueryInterface(iid) : nullptr;
}

void ResetUtilsBoss()
{
    if (const IPMUnknown* boss = std::exchange(gUtilsBoss, nullptr)) boss->Release();
}
