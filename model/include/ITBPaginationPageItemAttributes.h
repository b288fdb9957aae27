#pragma once
// The page-item attributes of the companion pagination module. Only a page item of a host
// with that module installed offers them; callers that find none go on as if no attribute
// were set. Declared as far as the plug-ins read them.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

class ITBPaginationPageItemAttributes : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBPAGINATIONPAGEITEMATTRIBUTES;

    // Attribute numbers the plug-ins read.
    enum eStringAttribute : int32 {
        // Empty or "0x53500kTBPaginationIncludeInCollisionDetectionYesStringKey" when the
        // item is one other items must not overlap; any other value opts it out.
        kIncludeInCollisionDetection = 49,
    };

    // The string attribute `index`; empty when it is not set.
    virtual PMString GetStringAttribute(int32 index) const = 0;
};
