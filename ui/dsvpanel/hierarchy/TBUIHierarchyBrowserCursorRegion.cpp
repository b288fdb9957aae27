// The hierarchy browser's cursor region: the widget's box, answered by the browser's own
// cursor provider, so that no cursor of a widget holding it shows over the browser.

#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "ui/CCursorRegion.h"

namespace {

class TBUIHierarchyBrowserCursorRegion : public CCursorRegion {
public:
    explicit TBUIHierarchyBrowserCursorRegion(IPMUnknown* boss) : CCursorRegion(boss) {}
};

}  // namespace

REGISTER_IMPLEMENTATION(TBUIHierarchyBrowserCursorRegion, kTBUIHierarchyBrowserCursorRegionImpl)
