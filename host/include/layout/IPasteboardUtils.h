#pragma once
// Where things lie on the pasteboard, on the utility boss. The document's spreads lie one
// below the other, the first at the origin, each taking its pages' height and 36 points of
// pasteboard above and below.

#include "base/PMPoint.h"
#include "base/UID.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/IPMUnknown.h"

class IDataBase;

class IPasteboardUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPASTEBOARDUTILS;

    // The spread (of the document's spread list) whose pasteboard bounds lie nearest to
    // `point` (in pasteboard coordinates; a spread holding it is nearest); the first of
    // equally near ones. UIDRef::gNull for a document without spreads.
    virtual UIDRef GetSpreadNearestPoint(IDataBase* db, const PMPoint& point) const = 0;
};
