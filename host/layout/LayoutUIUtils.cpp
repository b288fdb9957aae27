#include "layout/ILayoutUIUtils.h"

#include "layout/DocumentManager.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class LayoutUIUtils : public CPMUnknown<ILayoutUIUtils> {
public:
    explicit LayoutUIUtils(IPMUnknown* boss) : CPMUnknown<ILayoutUIUtils>(boss) {}

    IDocument* QueryFrontDocument() const override { return DocumentManager::Get().QueryFrontDocument(); }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(LayoutUIUtils, kLayoutUIUtilsImpl)
