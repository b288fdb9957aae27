/*
 * Answers which document and which layout view are in front by asking the DocumentManager, and
 * keeps no state of its own. The view is looked up by the front document's database, so both
 * answers follow the same document.
 */
#include "layout/ILayoutUIUtils.h"

#include "layout/DocumentManager.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

class LayoutUIUtils : public CPMUnknown<ILayoutUIUtils> {
public:
    explicit LayoutUIUtils(IPMUnknown* boss) : CPMUnknown<ILayoutUIUtils>(boss) {}

    IDocument* QueryFrontDocument() const override { return DocumentManager::Get().QueryFrontDocument(); }
    IPMUnknown* QueryFrontLayoutView() const override
    {
        DocumentManager& manager = DocumentManager::Get();
        return manager.QueryLayoutView(manager.GetFrontDocument().GetDataBase());
    }
};

}  // namespace

REGISTER_HOST_IMPLEMENTATION(LayoutUIUtils, kLayoutUIUtilsImpl)
