#pragma once
// The host's Open and Place ask this import provider about saved data source panel files:
// XML that begins with the panels' own declaration and names the product within its first
// 511 bytes. Opening one needs the data source panels, which this build does not have yet:
// the import then fails with a message instead of placing anything.

#include "links/IImportProvider.h"
#include "objectmodel/CPMUnknown.h"

class TBPanelImportFilter : public CPMUnknown<IImportProvider> {
public:
    // The declaration a saved panel file begins with, exactly (55 bytes).
    static constexpr const char* kMagicToken = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";

    explicit TBPanelImportFilter(IPMUnknown* boss) : CPMUnknown<IImportProvider>(boss) {}

    int32 CanImportThisStream(IPMStream* stream) override;
    PMString GetFormatName(IPMStream* stream) override;
    ErrorCode ImportThis(IDataBase* db, IPMStream* stream, K2::UIFlags uiFlags, UIDRef* imported,
                         bool16* linkable) override;
};
