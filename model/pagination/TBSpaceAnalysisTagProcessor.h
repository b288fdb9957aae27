#pragma once
// Collects where a document's tagged content sits, for the space usage report: one entry per
// tagged text field (measured by the frame showing its start) and per tagged graphic frame,
// with its spread, page, record key, field and bounds on its page. Collate writes the
// report file from the entries, PostReport sends the file to the address of the options
// file. One processor serves one walk over one document.

#include "TBTagProcessor.h"

#include "base/K2Vector.h"
#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/UID.h"

class IDFile;
class IParcel;
class IPMStream;
class IXMLOutStream;

class SpaceEntry {
public:
    SpaceEntry(int32 spreadIndex, int32 pageIndex, const UIDRef& item, const PMString& dataSource, const PMString& key,
               const PMString& fieldName, bool16 isGraphic, const PMString& pageString, const PMString& imageFileName);
    SpaceEntry(const SpaceEntry&) = default;
    SpaceEntry& operator=(const SpaceEntry&) = default;

    bool16 fIsGraphic;
    int32 fSpreadIndex;  // in the document's spread list, from 0
    int32 fPageIndex;    // in the document's page list, from 0; -1 on no page
    UIDRef fItem;        // the tagged frame, or the frame showing a text field's start
    PMString fDataSource;
    PMString fKey;
    PMString fFieldName;
    PMRect fBounds;  // points from the page's top-left corner: left, top, right, bottom
    PMString fPageString;
    PMString fImageFileName;  // a graphic frame's linked file, without its folder
};

// True when `a` sorts before `b` (both SpaceEntry pointers): by spread, page, data source,
// item, key and field. Names are ordered case-blind first, and only names equal but for case
// by their exact form, so that the order is one the sort can rely on.
bool CompareProc(const void* a, const void* b);

class TBSpaceAnalysisTagProcessor : public TBTagProcessor {
public:
    explicit TBSpaceAnalysisTagProcessor(const UIDRef& document);
    ~TBSpaceAnalysisTagProcessor() override;

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    // Records a tagged graphic frame that lies on a page; answers false in every case.
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;
    void PreProcessStory(const UIDRef&) override {}

    // Writes the report file from the entries, sorted. True only when the whole report
    // reached the file; otherwise the file keeps what it held before and an alert said why.
    virtual bool16 Collate();
    // A length in points in inches; -1 without the measurement system's inch unit.
    virtual float ConvertToInches(const PMReal& points) const;
    // Sends the report file to the options file's address. True when posted.
    virtual bool16 PostReport(PMString* errorText);
    // The report file in the workspace's reports folder (made when missing): 0, or 2 and
    // `file` untouched without a workspace folder.
    virtual ErrorCode GetReportOutFile(IDFile& file);
    // The options file beside it, also as its full host path.
    virtual ErrorCode GetReportOutOptionsFile(PMString& path, IDFile& file);
    // The address the options file names; false, after an alert, when it names none.
    virtual bool16 GetOptions(PMString& url);

    // The page item showing the story's index: the text frame's spline; null reference
    // when none does.
    UIDRef QueryTextFrameUIDRef(ITextModel* story, int32 index) const;
    // The parcel showing the index (one reference), or null.
    static IParcel* QueryParcelContaining(ITextModel* story, int32 index);
    // Stores a copy of the entry with its bounds made relative to `pageBounds`, unless an
    // entry of the same item, key and field is stored: then false.
    bool16 Add(const SpaceEntry& entry, PMRect& pageBounds);
    void AddToUsedPageList(const SpaceEntry& entry);
    void AddEmptyPagesNode(IXMLOutStream* stream);

    // The report's line of the document: its file's path, its page count and the name of its
    // first page, each value quoted and escaped.
    static void WriteDocumentLine(IXMLOutStream* stream, const PMString& location, int32 pageCount,
                                  const PMString& startPage);

    const K2Vector<SpaceEntry*>& GetEntries() const { return fEntries; }
    const K2Vector<int32>& GetUsedPages() const { return fUsedPages; }

private:
    // The lookups both recorders share: spread and page indices, page string and page
    // bounds of the item. False when the item's document structure cannot be had; a page
    // index of -1 when the item lies on no page.
    bool16 LocateItem(const UIDRef& item, int32& spreadIndex, int32& pageIndex, PMString& pageString,
                      PMRect& pageBounds, bool16& onPage) const;
    // The document and user lines; false, after the document line, without the user's name.
    bool16 WriteDocumentAndUser(IXMLOutStream* stream);
    void WriteRecords(IXMLOutStream* stream);
    void WriteInches(IXMLOutStream* stream, const char* name, const PMReal& points);
    bool16 ReadReport(IDFile& report, K2Vector<char>& bytes, PMString* errorText);

    UIDRef fDocument;
    K2Vector<SpaceEntry*> fEntries;
    K2Vector<int32> fUsedPages;
};
