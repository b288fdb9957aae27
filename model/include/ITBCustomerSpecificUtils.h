#pragma once
// Image fields placed into running text, on the utility boss: each image the field lists
// becomes an inline graphic of the story, in list order, between the field's markers when
// tagged. The customer-specific processing offers it to the placing, the update and the
// document check of fields. Stateless; the changes are host commands of the caller's
// sequence.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "objectmodel/IPMUnknown.h"

class ITBField;
class ITBProject;
class ITBRecord;
class ITBTagBoundsAttrData;
class ITextModel;
class PMString;
class RangeData;

class ITBCustomerSpecificUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBCUSTOMERSPECIFICUTILS;

    // Replaces `range` with one inline per image of the field and, with `tag`, marks them as
    // the field. All of it is one step that is undone when anything fails: a non-zero result
    // is the tagging's code, an image that cannot be inserted throws TBError (with `error`
    // filled when a command failed).
    virtual int32 InsertInlineImageField(ITextModel* story, const RangeData& range, ITBProject* project,
                                         ITBRecord* record, ITBField* field, bool16 tag, PMString& error) const = 0;
    // Rebuilds the inlines between a field's markers unless the marker already names this
    // record and field and the inlines show its images. `changed` (and the answer) tell
    // whether they were rebuilt; a failure while rebuilding throws TBError.
    virtual bool16 UpdateInlineImageField(ITBTagBoundsAttrData* startMarker, ITextModel* story, const RangeData& range,
                                          ITBProject* project, ITBRecord* record, ITBField* field, bool16* changed,
                                          PMString& error) const = 0;
    // The range holds one inline per image of the field, each showing its image, linked and
    // up to date; always true for a field kept out of the document check.
    virtual bool16 InlineImageFieldContentMatches(ITextModel* story, const RangeData& range, ITBProject* project,
                                                  ITBRecord* record, ITBField* field) const = 0;
    // One inline at the range's start showing the image the field reads as now (a field
    // content context selects which). A non-empty `command` is stored on the frame as its
    // computed-field command, for updates to compute the image again. Answers 0; every
    // failure is thrown.
    virtual int32 Corlander_InsertImage(ITextModel* story, const RangeData& range, ITBProject* project,
                                        ITBRecord* record, ITBField* field, PMString& error,
                                        const PMString* command) const = 0;
};
