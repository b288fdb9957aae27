#include "layout/StackingOrder.h"

#include "layout/AncestorWalk.h"
#include "layout/IHierarchy.h"
#include "layout/IMasterSpreadList.h"
#include "layout/ISpreadList.h"

#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <vector>

namespace {

// Where an item lies in its document's stacking order: the rank of its tree's top (spread
// list, master spread list, neither), its index there, then its child index at every level
// down. A parent's path is a prefix of its children's.
std::vector<int64> StackingPath(const IHierarchy* item)
{
    std::vector<int64> path;
    UID below = ::GetUID(item);
    UID top = below;
    for (AncestorWalk up(item); up; up.Next()) {
        path.push_back(up.Get()->GetChildIndex(below));
        below = top = up.GetUID();
    }
    IDataBase* db = ::GetDataBase(item);
    InterfacePtr<ISpreadList> spreads(db, db->GetRootUID(), IID_ISPREADLIST);
    InterfacePtr<IMasterSpreadList> masters(db, db->GetRootUID(), IID_IMASTERSPREADLIST);
    const int32 spread = spreads ? spreads->GetSpreadIndex(top) : -1;
    const int32 master = masters ? masters->GetMasterSpreadIndex(top) : -1;
    if (spread >= 0)
        path.insert(path.end(), {spread, 0});
    else if (master >= 0)
        path.insert(path.end(), {master, 1});
    else
        path.insert(path.end(), {static_cast<int64>(top.Get()), 2});
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

namespace StackingOrder {

bool16 IsBehind(const IHierarchy* item, const IHierarchy* other)
{
    if (!item || !other || !::GetDataBase(item) || ::GetDataBase(item) != ::GetDataBase(other)) return kFalse;
    const std::vector<int64> mine = StackingPath(item), theirs = StackingPath(other);
    return std::lexicographical_compare(mine.begin(), mine.end(), theirs.begin(), theirs.end()) ? kTrue : kFalse;
}

}  // namespace StackingOrder
