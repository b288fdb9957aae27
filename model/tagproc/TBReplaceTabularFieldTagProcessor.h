#pragma once
// Re-points the placed children of one tabular field of one data source: field markers and
// tagged frames whose child IDs match the old ones (an empty old ID matches any) take the
// new ones (an empty new ID keeps the present one), with their placed counts moved from the
// old command to the new and, in text, the field's content placed again. Each tag changes in
// a step of its own or stays; tags on locked layers, in locked stories and locked fields stay.

#include "TBTagProcessor.h"

#include "ITBProject.h"

#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"

class TBProjectRecordHelper;

class TBReplaceTabularFieldTagProcessor : public TBTagProcessor {
public:
    // `first` and `second` are the IDs in the order of ITBTextMarkers::GetTabularFieldIDs.
    TBReplaceTabularFieldTagProcessor(ITBProject* project, const PMString& fieldName, const PMString& oldFirstID,
                                      const PMString& oldSecondID, const PMString& newFirstID,
                                      const PMString& newSecondID);

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* tag) override;

private:
    // The tag names this field of this data source (names ignoring case) and resolves to a
    // tabular field.
    bool Matches(const PMString& projectName, const PMString& key, const PMString& fieldName,
                 TBProjectRecordHelper& names) const;
    // The old IDs match; `first` and `second` then hold the new ones.
    bool Replace(PMString& first, PMString& second) const;

    InterfacePtr<ITBProject> fProject;
    PMString fFieldName;
    PMString fOldFirstID, fOldSecondID, fNewFirstID, fNewSecondID;
    PMString fProjectName;
};
