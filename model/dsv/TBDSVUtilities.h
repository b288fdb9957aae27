#pragma once
// ITBDSVUtilities on the utility boss; keeps no state.

#include "ITBDSVUtilities.h"
#include "objectmodel/CPMUnknown.h"

class TBDSVUtilities : public CPMUnknown<ITBDSVUtilities> {
public:
    explicit TBDSVUtilities(IPMUnknown* boss);

    void GetProjectDSVs(const UIDRef& project, UIDList& views) const override;
    PMString GetUniqueDSVName(const PMString& name) const override;
    bool16 FieldMatches(ITBProject* project, ITBRecord* record, ITBField* field, ITBDSVFilter::eOperand operand,
                        ITBField* other) const override;
    bool16 FieldMatches(ITBProject* project, ITBRecord* record, ITBField* field, ITBDSVFilter::eOperand operand,
                        const PMString& value) const override;
};
