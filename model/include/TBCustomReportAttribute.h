#pragma once
// One link between a document and the data: a field marker pair in a story, or a tagged
// frame, as reports list it and as a script's LINK object reads it. A plain value: whoever
// makes one with new deletes it. The operations are virtual so that a record that computes a
// value of its own takes part in Copy, and so is the destructor, so such a record can be
// deleted through this type.

#include "base/PMString.h"
#include "base/UID.h"

class TBCustomReportAttribute {
public:
    TBCustomReportAttribute() = default;
    virtual ~TBCustomReportAttribute() = default;
    TBCustomReportAttribute(const TBCustomReportAttribute&) = default;
    TBCustomReportAttribute& operator=(const TBCustomReportAttribute&) = default;
    // `tagLength` counts both markers: the linked text is the tagLength - 2 characters from
    // textStart + 1. A frame link has no story and zero text values.
    TBCustomReportAttribute(const PMString& pageNumber, const PMString& projectName, const PMString& key,
                            const PMString& fieldName, const PMString& content, const PMString& notes,
                            const PMString& spread, int16 isText, int32 textStart, int32 tagLength, int16 overset,
                            int16 outOfDate, int32 textLength, const UIDRef& frame, const UIDRef& story)
        : fPageNumber(pageNumber),
          fProjectName(projectName),
          fKey(key),
          fFieldName(fieldName),
          fContent(content),
          fNotes(notes),
          fSpread(spread),
          fIsText(isText),
          fTextStart(textStart),
          fTagLength(tagLength),
          fOverset(overset),
          fOutOfDate(outOfDate),
          fTextLength(textLength),
          fFrame(frame),
          fStory(story)
    {
    }

    // The page's name; "OM" in overset text; empty off the pages.
    virtual const PMString& GetPageNumber() const { return fPageNumber; }
    virtual void SetPageNumber(const PMString& value) { fPageNumber = value; }
    virtual const PMString& GetProjectName() const { return fProjectName; }
    virtual void SetProjectName(const PMString& value) { fProjectName = value; }
    virtual const PMString& GetKey() const { return fKey; }
    virtual void SetKey(const PMString& value) { fKey = value; }
    virtual const PMString& GetFieldName() const { return fFieldName; }
    virtual void SetFieldName(const PMString& value) { fFieldName = value; }
    // The text between the markers, or the path of the graphic placed in the frame.
    virtual const PMString& GetContent() const { return fContent; }
    virtual void SetContent(const PMString& value) { fContent = value; }
    // Text: the field's formatted content in the data source; frames: a remark on the path.
    virtual const PMString& GetNotes() const { return fNotes; }
    virtual void SetNotes(const PMString& value) { fNotes = value; }
    // The spread's number from 1; "0" when it cannot be found.
    virtual const PMString& GetSpread() const { return fSpread; }
    virtual void SetSpread(const PMString& value) { fSpread = value; }
    virtual int16 IsText() const { return fIsText; }
    virtual void SetIsText(int16 value) { fIsText = value; }
    virtual int32 GetTextStart() const { return fTextStart; }
    virtual void SetTextStart(int32 value) { fTextStart = value; }
    virtual int32 GetTagLength() const { return fTagLength; }
    virtual void SetTagLength(int32 value) { fTagLength = value; }
    virtual int16 IsOverset() const { return fOverset; }
    virtual void SetOverset(int16 value) { fOverset = value; }
    virtual int16 IsOutOfDate() const { return fOutOfDate; }
    virtual void SetOutOfDate(int16 value) { fOutOfDate = value; }
    // The length of the whole story.
    virtual int32 GetTextLength() const { return fTextLength; }
    virtual void SetTextLength(int32 value) { fTextLength = value; }
    // The tagged frame; for text, the story's first text frame.
    virtual UIDRef GetFrame() const { return fFrame; }
    virtual void SetFrame(UIDRef value) { fFrame = value; }
    virtual UIDRef GetStory() const { return fStory; }
    virtual void SetStory(UIDRef value) { fStory = value; }
    // Takes every value of `other` (nothing for nil), each read and stored through the
    // operations above.
    virtual void Copy(const TBCustomReportAttribute* other)
    {
        if (!other) return;
        SetPageNumber(other->GetPageNumber());
        SetProjectName(other->GetProjectName());
        SetKey(other->GetKey());
        SetFieldName(other->GetFieldName());
        SetContent(other->GetContent());
        SetNotes(other->GetNotes());
        SetSpread(other->GetSpread());
        SetIsText(other->IsText());
        SetTextStart(other->GetTextStart());
        SetTagLength(other->GetTagLength());
        SetOverset(other->IsOverset());
        SetOutOfDate(other->IsOutOfDate());
        SetTextLength(other->GetTextLength());
        SetFrame(other->GetFrame());
        SetStory(other->GetStory());
    }

private:
    PMString fPageNumber;
    PMString fProjectName;
    PMString fKey;
    PMString fFieldName;
    PMString fContent;
    PMString fNotes;
    PMString fSpread;
    int16 fIsText = 0;
    int32 fTextStart = 0;
    int32 fTagLength = 0;
    int16 fOverset = 0;
    int16 fOutOfDate = 0;
    int32 fTextLength = 0;
    UIDRef fFrame;
    UIDRef fStory;
};
