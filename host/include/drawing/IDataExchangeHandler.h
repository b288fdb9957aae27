#pragma once
// Takes the data of one flavour in from a drag (internalising it into its scrap), for a
// target to use. The host finds the handler of a flavour among the providers of
// kDataExchangeHandlerService.

#include "drawing/DragDropTypes.h"
#include "drawing/DrawingIDs.h"
#include "objectmodel/IPMUnknown.h"

class IPMDataObject;

class IDataExchangeHandler : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDATAEXCHANGEHANDLER;

    // Empties the scrap.
    virtual void Clear() = 0;
    virtual bool16 IsEmpty() const = 0;
    virtual PMFlavor GetFlavor() const = 0;
    virtual DataExchangeResponse CanInternalizeData(IPMDataObject* item) const = 0;
    virtual bool16 CanConvertExternalFlavor(PMFlavor external) const = 0;
    // Takes the item's data of the handler's flavour into the scrap. A failure changes
    // nothing and answers why.
    virtual ErrorCode Internalize(IPMDataObject* item) = 0;
    // What the last Internalize took in.
    virtual const FlavorData& GetScrap() const = 0;
};
