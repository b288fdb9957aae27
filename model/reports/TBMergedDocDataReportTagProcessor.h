#pragma once
// The check of merged documents for data problems: one item per field marker in text and per
// tagged frame, and at the end a report of the items whose content is missing or whose story
// is overset, shown in the browser. Nothing is written or shown when there is no error.

#include "TBTagProcessor.h"

#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UID.h"

#include <memory>
#include <vector>

class ITBLogFile;

// What the check keeps of one field marker pair or tagged frame.
struct TBMergedDocDataReportAttribute {
    PMString fPageNumber;
    PMString fProjectName;
    PMString fKey;
    PMString fFieldName;
    // The text between the markers, or the path of the graphic placed in the frame.
    PMString fContent;
    // The field's formatted content (text), or where the field says the image is (frame).
    PMString fNotes;
    PMString fSpread;
    int16 fIsText = 0;
    int32 fTextStart = 0;
    int32 fTagLength = 0;
    int16 fOverset = 0;
    int16 fOutOfDate = 0;
    int32 fTextLength = 0;
    UIDRef fFrame;
    PMString fDocumentName;
    int16 fPathFound = 0;
    // The image locations searched for the field, each once, joined by "_BR_".
    PMString fSearchedPaths;
};

class TBMergedDocDataReportTagProcessor : public TBTagProcessor {
public:
    TBMergedDocDataReportTagProcessor() = default;
    ~TBMergedDocDataReportTagProcessor() override { Tidy(); }

    // Walks every document of the list (frames, then stories) and shows the report.
    void DoProcessor(K2Vector<UIDRef> documents);
    // Writes and opens the report when at least one item is an error.
    void ShowReport();
    // One entry per error, a repeated error (same error, document, page, field and content,
    // letter case aside) once. True when any entry was written.
    bool16 BuildOutputFile(ITBLogFile* log) const;
    void ReportTag(const TBMergedDocDataReportAttribute& item);
    // Lets go of every collected item; the number there were.
    int32 Tidy();
    const std::vector<std::unique_ptr<TBMergedDocDataReportAttribute>>& GetItems() const { return fItems; }

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessUnadornedFrame(const UIDRef&) override { return kTrue; }

    // The document's name; empty for a reference that is no document.
    static void GetDocumentName(const UIDRef& document, PMString& name);
    // The page string of the page the frame lies on; empty on the pasteboard.
    static void GetPageString(const UIDRef& frame, PMString& page);
    // The position of the frame's spread counted from 1; "0" when none holds it.
    static void GetSpreadString(const UIDRef& frame, PMString& spread);

private:
    UIDRef fDocument;
    std::vector<std::unique_ptr<TBMergedDocDataReportAttribute>> fItems;
};
