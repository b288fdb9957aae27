#pragma once
// Inline image fields as the stateless service on the utility boss (ITBCustomerSpecificUtils),
// for the subsystems that place, update and check fields. The work is
// TBCustomerSpecificUtils's.

#include "ITBCustomerSpecificUtils.h"
#include "objectmodel/CPMUnknown.h"

class TBCustomerSpecificUtilsService : public CPMUnknown<ITBCustomerSpecificUtils> {
public:
    explicit TBCustomerSpecificUtilsService(IPMUnknown* boss) : CPMUnknown<ITBCustomerSpecificUtils>(boss) {}

    int32 InsertInlineImageField(ITextModel* story, const RangeData& range, ITBProject* project, ITBRecord* record,
                                 ITBField* field, bool16 tag, PMString& error) const override;
    bool16 UpdateInlineImageField(ITBTagBoundsAttrData* startMarker, ITextModel* story, const RangeData& range,
                                  ITBProject* project, ITBRecord* record, ITBField* field, bool16* changed,
                                  PMString& error) const override;
    bool16 InlineImageFieldContentMatches(ITextModel* story, const RangeData& range, ITBProject* project,
                                          ITBRecord* record, ITBField* field) const override;
    int32 Corlander_InsertImage(ITextModel* story, const RangeData& range, ITBProject* project, ITBRecord* record,
                                ITBField* field, PMString& error, const PMString* command) const override;
};
