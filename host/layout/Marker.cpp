// An interface that says something by being there (IID_ITEXTCONTENTMARKER, IID_IPAGEMARKER).

#include "layout/LayoutIDs.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class Marker : public CPMUnknown<IPMUnknown> {
public:
    explicit Marker(IPMUnknown* boss) : CPMUnknown<IPMUnknown>(boss) {}
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(Marker, kMarkerImpl)
