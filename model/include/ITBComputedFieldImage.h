#pragma once
// A field's image placed as an inline graphic in text, carrying the command that computes
// it (on the utility boss). The general utility service hands its operation of the same
// name on to here.

#include "TBID.h"

#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBField;
class ITBProject;
class ITBRecord;
class ITextModel;
class PMString;
class RangeData;

class ITBComputedFieldImage : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBCOMPUTEDFIELDIMAGE;

    // 0 when the image stands inline at the start of `range`; otherwise the insertion is
    // taken back whole, an error alert is shown and 1 is answered.
    virtual ErrorCode InsertComputedFieldImage(ITextModel* story, const RangeData& range, ITBProject* project,
                                               ITBRecord* record, ITBField* field, const PMString& command) const = 0;
};
