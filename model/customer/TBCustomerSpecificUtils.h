#pragma once
// Image fields placed into running text: each image the field lists becomes an inline
// graphic of the story, in list order, between the field's markers when tagged.

#include "base/BaseTypes.h"
#include "base/PMString.h"

class ITBField;
class ITBProject;
class ITBRecord;
class ITBTagBoundsAttrData;
class ITextModel;
class RangeData;
class UIDRef;

class TBCustomerSpecificUtils {
public:
    TBCustomerSpecificUtils() = delete;

    // Replaces `range` with one inline per image of the field and, with `tag`, marks them as
    // the field. All of it is one step that is undone when anything fails: a non-zero result
    // is the tagging's code, an image that cannot be inserted throws TBError (with `error`
    // filled when a command failed).
    static int32 InsertInlineImageField(ITextModel* story, const RangeData& range, ITBProject* project,
                                        ITBRecord* record, ITBField* field, bool16 tag, PMString& error);

    // Rebuilds the inlines between a field's markers unless the marker already names this
    // record and field and the inlines show its images. `changed` (and the answer) tell
    // whether they were rebuilt; a failure while rebuilding throws TBError.
    static bool16 UpdateInlineImageField(ITBTagBoundsAttrData* startMarker, ITextModel* story, const RangeData& range,
                                         ITBProject* project, ITBRecord* record, ITBField* field, bool16* changed,
                                         PMString& error);
    // The range holds one inline per image of the field, each showing its image, linked and
    // up to date; always true for a field kept out of the document check.
    static bool16 InlineImageFieldContentMatches(ITextModel* story, const RangeData& range, ITBProject* project,
                                                 ITBRecord* record, ITBField* field);
    // The graphic frame shows the image the field reads as now, not its substitute, from a
    // link that is there and current.
    static bool16 InlineImageMatches(const UIDRef& frame, ITBProject* project, ITBRecord* record, ITBField* field);

    // One inline at the range's start showing the image the field reads as now (a field
    // content context selects which). A non-empty `command` is stored on the frame as its
    // computed-field command, for updates to compute the image again. Answers 0; every
    // failure is thrown.
    static int32 Corlander_InsertImage(ITextModel* story, const RangeData& range, ITBProject* project,
                                       ITBRecord* record, ITBField* field, PMString& error,
                                       const PMString* command = nullptr);
};
