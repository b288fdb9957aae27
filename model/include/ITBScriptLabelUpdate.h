#pragma once
// Writing measured page-item geometry into record fields, on the utility boss: a page item
// inside a grouped product whose script label names fields ("<tbscript><update>...")
// gives those fields of every record its group shows its position, size, rotation, image
// size, object style or offset. Only records change.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class UIDRef;

class ITBScriptLabelUpdate : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBSCRIPTLABELUPDATE;

    // Every spread of the document; 0, or the code of the error that stopped the run (an
    // alert told the user, and what was written stays).
    virtual ErrorCode ProcessDocument(const UIDRef& document) const = 0;
};
