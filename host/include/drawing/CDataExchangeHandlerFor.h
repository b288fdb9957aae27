#pragma once
// The base of exchange handlers: one flavour, a scrap of what was taken in. Taking an item
// in copies its data of the flavour; an item that offers the flavour without data leaves an
// empty scrap (the data stays with the source, which the target asks itself).

#include "drawing/IDataExchangeHandler.h"
#include "objectmodel/CPMUnknown.h"

class CDataExchangeHandlerFor : public CPMUnknown<IDataExchangeHandler> {
public:
    CDataExchangeHandlerFor(IPMUnknown* boss, PMFlavor flavor) : CPMUnknown<IDataExchangeHandler>(boss), fFlavor(flavor)
    {
    }

    void Clear() override { fScrap = FlavorData(); }
    bool16 IsEmpty() const override;
    PMFlavor GetFlavor() const override { return fFlavor; }
    DataExchangeResponse CanInternalizeData(IPMDataObject* item) const override;
    bool16 CanConvertExternalFlavor(PMFlavor external) const override { return external == fFlavor; }
    ErrorCode Internalize(IPMDataObject* item) override;
    const FlavorData& GetScrap() const override { return fScrap; }

protected:
    FlavorData fScrap;

private:
    PMFlavor fFlavor;
};
