#include "TBUIProductDataExchangeHandler.h"

#include "TBUIID.h"
#include "drawing/CDataExchangeHandlerFor.h"
#include "drawing/CDragDropTargetFlavorHelper.h"
#include "drawing/DataObjectIterator.h"
#include "drawing/DrawingIDs.h"
#include "drawing/IDragDropController.h"
#include "objectmodel/Boss.h"
#include "objectmodel/CServiceProvider.h"
#include "objectmodel/InterfaceFactory.h"
#include "user/CAlert.h"

namespace {

using TBUITableDragFlavors::kImageFlavor;
using TBUITableDragFlavors::kProductFlavor;

ErrorCode NotAvailable(const char* what)
{
    CAlert::ErrorAlert(PMString(what, PMString::kDontTranslateDuringCall));
    return kFailure;
}

class TBUIProductDataExchangeHandler : public CDataExchangeHandlerFor {
public:
    explicit TBUIProductDataExchangeHandler(IPMUnknown* boss) : CDataExchangeHandlerFor(boss, kProductFlavor) {}

    ErrorCode Internalize(IPMDataObject*) override
    {
        return NotAvailable("TBUIProductDataExchangeHandler::Internalize is not available yet");
    }
};

class TBUIImageDataExchangeHandler : public CDataExchangeHandlerFor {
public:
    explicit TBUIImageDataExchangeHandler(IPMUnknown* boss) : CDataExchangeHandlerFor(boss, kImageFlavor) {}

    ErrorCode Internalize(IPMDataObject*) override
    {
        return NotAvailable("TBUIImageDataExchangeHandler::Internalize is not available yet");
    }
};

// One provider class for the handlers (exchange handler service) and the layout's helper
// (flavour helper service): the boss tells which it serves.
class TBUIExchangeHandlerProvider : public CServiceProvider {
public:
    explicit TBUIExchangeHandlerProvider(IPMUnknown* boss) : CServiceProvider(boss) {}

    ServiceID GetServiceID() const override
    {
        const ClassID cls = GetClass(this);
        return cls == kTBUITableDropHelperBoss || cls == kTBUITableDragFlavorHelperBoss
                   ? kDragDropTargetFlavorHelperService
                   : kDataExchangeHandlerService;
    }
};

// A page takes the table's products and images through their handlers.
class TBUITableDropHelper : public CDragDropTargetFlavorHelper {
public:
    explicit TBUITableDropHelper(IPMUnknown* boss) : CDragDropTargetFlavorHelper(boss) {}

    DragDropTargetResponse CouldAcceptTypes(const IDragDropTarget*, DataObjectIterator* items, const IDragDropSource*,
                                            IDragDropController*) const override
    {
        if (!items) return kWontAcceptTargetResponse;
        for (PMFlavor flavor : {kProductFlavor, kImageFlavor}) {
            const DragDropTargetResponse response = items->FlavorExistsWithPriorityInAllObjects(flavor);
            if (response.CanDrop()) return response;
        }
        return kWontAcceptTargetResponse;
    }
    ErrorCode ProcessDragDropCommand(IDragDropTarget*, IDragDropController* controller, const PMPoint&,
                                     const DragDropTargetResponse& response) override
    {
        return controller ? controller->InternalizeDrag(response.fFlavor) : kFailure;
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBUIProductDataExchangeHandler, kTBUIProductDataExchangeHandlerImpl)
REGISTER_IMPLEMENTATION(TBUIImageDataExchangeHandler, kTBUIImageDataExchangeHandlerImpl)
REGISTER_IMPLEMENTATION(TBUIExchangeHandlerProvider, kTBUIExchangeHandlerProviderImpl)
REGISTER_IMPLEMENTATION(TBUITableDropHelper, kTBUITableDropHelperImpl)
