#pragma once
// A document's stock swatches, on the utility boss: Utils<ISwatchUtils>().

#include "base/UID.h"
#include "layout/SwatchIDs.h"
#include "objectmodel/IPMUnknown.h"

class IDataBase;

class ISwatchUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISWATCHUTILS;

    // The swatch new items are drawn with: the document's "Black" (SwatchUtils::
    // GetDefaultSwatchUID); kInvalidUID for a document without it or for no document.
    virtual UID GetDefaultSwatchUID(IDataBase* db) const = 0;
};
