// The hierarchy browser's cursor: the host's default everywhere over it, whatever the keys
// held. Its column edges show no resize cursor until a drag on one begins (the drag takes
// the host's resize cursor for its time).

#include "TBUIID.h"
#include "objectmodel/InterfaceFactory.h"
#include "ui/CCursorProvider.h"

namespace {

class TBUIHierarchyBrowserCursorProvider : public CCursorProvider {
public:
    explicit TBUIHierarchyBrowserCursorProvider(IPMUnknown* boss) : CCursorProvider(boss) {}

    CursorSpec GetCursor(IPMUnknown*, const PMPoint&, uint32) override { return kDefaultCursor; }
    int32 UpdateCursorOnMouseMove() override { return 1; }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBUIHierarchyBrowserCursorProvider, kTBUIHierarchyBrowserCursorProviderImpl)
