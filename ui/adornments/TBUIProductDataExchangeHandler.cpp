#include "TBUIProductDataExchangeHandler.h"

#include "TBUIID.h"
#include "drawing/CDataExchangeHandlerFor.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"

namespace {

using TBUITableDragFlavors::kDataSourceFlavor;
using TBUITableDragFlavors::kImageFlavor;
using TBUITableDragFlavors::kProductFlavor;
using TBUITableDragFlavors::kRuleFlavor;
using TBUITableDragFlavors::kRuleSetFlavor;

// What the five have in common: a fixed flavour, and never empty, since what is dragged is
// read from the source panel and not from the handler's scrap.
class TBUIFlavorExchangeHandler : public CDataExchangeHandlerFor {
public:
    TBUIFlavorExchangeHandler(IPMUnknown* boss, PMFlavor flavor) : CDataExchangeHandlerFor(boss, flavor) {}

    bool16 IsEmpty() const override { return kFalse; }
};

class TBUIProductDataExchangeHandler : public TBUIFlavorExchangeHandler {
public:
    explicit TBUIProductDataExchangeHandler(IPMUnknown* boss) : TBUIFlavorExchangeHandler(boss, kProductFlavor) {}
};

class TBUIImageDataExchangeHandler : public TBUIFlavorExchangeHandler {
public:
    explicit TBUIImageDataExchangeHandler(IPMUnknown* boss) : TBUIFlavorExchangeHandler(boss, kImageFlavor) {}
};

class TBUIRuleSetDataExchangeHandler : public TBUIFlavorExchangeHandler {
public:
    explicit TBUIRuleSetDataExchangeHandler(IPMUnknown* boss) : TBUIFlavorExchangeHandler(boss, kRuleSetFlavor) {}
};

class TBUIDataSourceDataExchangeHandler : public TBUIFlavorExchangeHandler {
public:
    explicit TBUIDataSourceDataExchangeHandler(IPMUnknown* boss) : TBUIFlavorExchangeHandler(boss, kDataSourceFlavor)
    {
    }
};

// Rules are taken in from any dragged item, whatever it promises, and from any external
// flavour: the rules panel's targets read the dragged rules from the panel itself.
class TBUIRuleDataExchangeHandler : public TBUIFlavorExchangeHandler {
public:
    explicit TBUIRuleDataExchangeHandler(IPMUnknown* boss) : TBUIFlavorExchangeHandler(boss, kRuleFlavor) {}

    DataExchangeResponse CanInternalizeData(IPMDataObject*) const override { return {kTrue, kRuleFlavor, 0, 0}; }
    bool16 CanConvertExternalFlavor(PMFlavor) const override { return kTrue; }
};

// One provider class for the handlers (exchange handler service) and the layout's helper
// (flavour helper service): the boss tells which it serves.
class TBUIExchangeHandlerProvider : public CServiceProvider {
public:
    explicit TBUIExchangeHandlerProvider(IPMUnknown* boss) : CServiceProvider(boss) {}

    ServiceID GetServiceID() const override
    {
        const ClassID cls = GetClass(this);
        return cls == kTBUITableDragFlavorHelperBoss || cls == kTBUILayoutDragFlavorHelperBoss ||
                       cls == kTBUIRuleDragFlavorHelperBoss || cls == kTBUIRuleSetDragFlavorHelperBoss
                   ? kDragDropTargetFlavorHelperService
                   : kDataExchangeHandlerService;
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBUIProductDataExchangeHandler, kTBUIProductDataExchangeHandlerImpl)
REGISTER_IMPLEMENTATION(TBUIImageDataExchangeHandler, kTBUIImageDataExchangeHandlerImpl)
REGISTER_IMPLEMENTATION(TBUIExchangeHandlerProvider, kTBUIExchangeHandlerProviderImpl)
REGISTER_IMPLEMENTATION(TBUIRuleDataExchangeHandler, kTBUIRuleDataExchangeHandlerImpl)
REGISTER_IMPLEMENTATION(TBUIRuleSetDataExchangeHandler, kTBUIRuleSetDataExchangeHandlerImpl)
REGISTER_IMPLEMENTATION(TBUIDataSourceDataExchangeHandler, kTBUIDataSourceDataExchangeHandlerImpl)
