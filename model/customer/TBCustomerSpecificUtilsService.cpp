/*
 * Passes each call unchanged to the static method of the same name in TBCustomerSpecificUtils. It
 * holds no state, so its methods can be called in any order.
 */
#include "TBCustomerSpecificUtilsService.h"

#include "TBCustomerSpecificUtils.h"

#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBCustomerSpecificUtilsService, kTBCustomerSpecificUtilsServiceImpl)

int32 TBCustomerSpecificUtilsService::InsertInlineImageField(ITextModel* story, const RangeData& range,
                                                             ITBProject* project, ITBRecord* record, ITBField* field,
                                                             bool16 tag, PMString& error) const
{
    // Nothing is caught here: callers must expect a TBError as well as a non-zero code.
    return TBCustomerSpecificUtils::InsertInlineImageField(story, range, project, record, field, tag, error);
}

bool16 TBCustomerSpecificUtilsService::UpdateInlineImageField(ITBTagBoundsAttrData* startMarker, ITextModel* story,
                                                              const RangeData& range, ITBProject* project,
                                                              ITBRecord* record, ITBField* field, bool16* changed,
                                                              PMString& error) const
{
    // The answer is true only when the inlines were rebuilt, so false also stands for a field that
    // needed no change.
    return TBCustomerSpecificUtils::UpdateInlineImageField(startMarker, story, range, project, record, field, changed,
                                                           error);
}

bool16 TBCustomerSpecificUtilsService::InlineImageFieldContentMatches(ITextModel* story, const RangeData& range,
                                                                      ITBProject* project, ITBRecord* record,
                                                                      ITBField* field) const
{
    return TBCustomerSpecificUtils::InlineImageFieldContentMatches(story, range, project, record, field);
}

int32 TBCustomerSpecificUtilsService::Corlander_InsertImage(ITextModel* story, const RangeData& range,
                                                            ITBProject* project, ITBRecord* record, ITBField* field,
                                                            PMString& error, const PMString* command) const
{
    // The image inserted is the one the caller's open field content context selects; none is set
    // up here. The command sequence that would undo a failed insertion is the caller's too.
    return TBCustomerSpecificUtils::Corlander_InsertImage(story, range, project, record, field, error, command);
}
