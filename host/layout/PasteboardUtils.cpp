/*
 * Finds the spread whose pasteboard lies nearest a point, by measuring the distance to each
 * spread's board in turn. A null database or an empty spread list gives UIDRef::gNull.
 */
#include "layout/IPasteboardUtils.h"

#include "PasteboardLayout.h"
#include "layout/ISpreadList.h"

#include "database/IDataBase.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <algorithm>
#include <cmath>

namespace {

// Zero inside or on the edge of the rectangle. For sides 0 to 100 across and 0 to 50 down, the
// point (103, 54) gives dx 3, dy 4 and distance 5.
double PasteboardDistance(const PMRect& r, const PMPoint& p)
{
    const double dx = std::max({r.Left().GetValue() - p.X().GetValue(), 0.0, p.X().GetValue() - r.Right().GetValue()});
    const double dy = std::max({r.Top().GetValue() - p.Y().GetValue(), 0.0, p.Y().GetValue() - r.Bottom().GetValue()});
    return std::hypot(dx, dy);
}

class PasteboardUtils : public CPMUnknown<IPasteboardUtils> {
public:
    explicit PasteboardUtils(IPMUnknown* boss) : CPMUnknown<IPasteboardUtils>(boss) {}

    UIDRef GetSpreadNearestPoint(IDataBase* db, const PMPoint& point) const override
    {
        InterfacePtr<ISpreadList> spreads(db, db ? db->GetRootUID() : kInvalidUID, IID_ISPREADLIST);
        UIDRef nearest = UIDRef::gNull;
        double best = 0.0;
        for (int32 i = 0; spreads && i < spreads->GetSpreadCount(); ++i) {
            const UIDRef spread(db, spreads->GetNthSpreadUID(i));
            PMRect board = PasteboardLayout::GetPasteboardBounds(spread);
            // The bounds are in the spread's own space; without this move all boards would be
            // measured as if none were stacked below another.
            board.MoveRel(0.0, PasteboardLayout::GetSpreadOffset(spread));
            const double distance = PasteboardDistance(board, point);
            // The null database marks that no spread is taken yet, since best starts at 0 and
            // would refuse them all. On a tie the earlier spread stays.
            if (nearest.GetDataBase() && distance >= best) continue;
            nearest = spread;
            best = distance;
        }
        return nearest;
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(PasteboardUtils, kPasteboardUtilsImpl)
