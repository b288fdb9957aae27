#pragma once
// One link between a document and the data: a field marker pair in a story (or a tagged
// frame), as reports list it and as a script's LINK object reads it. A plain value.

#include "base/PMString.h"
#include "base/UID.h"

class TBCustomReportAttribute {
public:
    TBCustomReportAttribute() = default;
    TBCustomReportAttribute(const PMString& pageNumber, const PMString& projectName, const PMString& key,
                            const PMString& fieldName, const PMString& content, const PMString& computed,
                            const PMString& spread, int16 isText, int32 textStart, int32 textEnd, int16 overset,
                            int16 outOfDate, int32 textLength, const UIDRef& frame, const UIDRef& story)
        : fPageNumber(pageNumber), fProjectName(projectName), fKey(key), fFieldName(fieldName), fContent(content),
          fComputed(computed), fSpread(spread), fIsText(isText), fTextStart(textStart), fTextEnd(textEnd),
          fOverset(overset), fOutOfDate(outOfDate), fTextLength(textLength), fFrame(frame), fStory(story)
    {
    }

    const PMString& GetPageNumber() const { return fPageNumber; }
    const PMString& GetProjectName() const { return fProjectName; }
    const PMString& GetKey() const { return fKey; }
    const PMString& GetFieldName() const { return fFieldName; }
    const PMString& GetContent() const { return fContent; }
    const PMString& GetComputed() const { return fComputed; }
    const PMString& GetSpread() const { return fSpread; }
    int16 GetIsText() const { return fIsText; }
    int32 GetTextStart() const { return fTextStart; }
    int32 GetTextEnd() const { return fTextEnd; }
    int16 GetOverset() const { return fOverset; }
    int16 GetOutOfDate() const { return fOutOfDate; }
    int32 GetTextLength() const { return fTextLength; }
    const UIDRef& GetFrame() const { return fFrame; }
    const UIDRef& GetStory() const { return fStory; }

private:
    PMString fPageNumber;
    PMString fProjectName;
    PMString fKey;
    PMString fFieldName;
    PMString fContent;
    PMString fComputed;
    PMString fSpread;
    int16 fIsText = 0;
    int32 fTextStart = 0;
    int32 fTextEnd = 0;
    int16 fOverset = 0;
    int16 fOutOfDate = 0;
    int32 fTextLength = 0;
    UIDRef fFrame;
    UIDRef fStory;
};
