#pragma once
// The links of a document for custom reports: one TBCustomReportAttribute per field marker
// pair and per tagged frame, with where it is shown (page, spread), what it shows and its
// state. Scripts read the list after a walk; it can be narrowed to the current selection.
// Written out only when the creator attaches a log document or a text file. Also the location
// rules the document report shares: a page's name, a spread's number, the frame of an index.

#include "TBTagProcessor.h"

#include "TBCustomReportAttribute.h"

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "base/UID.h"

#include <fstream>
#include <utility>
#include <vector>

class IDFile;
class IMultiColumnTextFrame;
class ITBLogFile;
class ITextModel;

class TBCustomReportTagProcessor : public TBTagProcessor {
public:
    using AttributeList = std::vector<TBCustomReportAttribute*>;

    explicit TBCustomReportTagProcessor(const UIDRef& document);
    ~TBCustomReportTagProcessor() override;
    TBCustomReportTagProcessor(const TBCustomReportTagProcessor&) = delete;
    TBCustomReportTagProcessor& operator=(const TBCustomReportTagProcessor&) = delete;

    int32 GetAttributeCount() const { return static_cast<int32>(fAttributes.size()); }
    // Nil out of range or where the list holds none.
    TBCustomReportAttribute* GetAttribute(int32 index) const;

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;
    bool16 ProcessUnadornedFrame(const UIDRef&) override { return kTrue; }
    void PreProcessStory(const UIDRef& story) override;
    void PostProcessStory(const UIDRef& story) override;

    void ReportTag(const PMString& page, const PMString& projectName, const PMString& key, const PMString& fieldName,
                   const PMString& content, const PMString& notes, const PMString& spread, int16 isText, int32 start,
                   int32 tagLength, int16 overset, int16 outOfDate, int32 textLength, const UIDRef& frame,
                   const UIDRef& story);

    void Tidy();
    static void FreeList(AttributeList& list);
    static void CopyAttributesList(const AttributeList& from, AttributeList& to);
    // Whether `list` holds the same link: the same frame and, for text, the same range of
    // the same story.
    static bool16 FindInCustomReportAttributeList(const TBCustomReportAttribute* record, const AttributeList& list);
    // Copies into `list` the records of frames anchored in the text record's story (each
    // once); how many were added.
    int32 AddAnchoredBoxes(const TBCustomReportAttribute* record, AttributeList& list) const;
    // Keeps copies of the records inside the current selection only: links wholly inside a
    // text selection and the frames anchored in it, or the selected frames with the frames
    // anchored in their text. False, with the list emptied, without a selection to ask.
    bool16 FilterContentToSelectedOnly();

    // The name of the page showing the index ("OM" in overset text) or the item, empty off
    // the pages; the page's index in the document, or -1.
    int32 GetPageString(ITextModel* story, int32 index, PMString& page) const;
    int32 GetPageString(const UIDRef& item, PMString& page) const;
    // The spread's number from 1: 1 found; else "0" (or "OM" for an index in overset text)
    // with 0 or -1.
    int32 GetSpreadString(const UIDRef& item, PMString& spread) const;
    int32 GetSpreadString(ITextModel* story, int32 index, PMString& spread) const;
    // Whether no frame shows the start marker or none shows the end marker.
    static bool16 IsLinkOverset(ITextModel* story, int32 start, int32 length);
    // The text frame showing the index (one reference for the caller); nil in overset text.
    static IMultiColumnTextFrame* QueryTextFrameContaining(ITextModel* story, int32 index);
    // The item holding `item` (for a frame anchored in text: its anchor); null without one.
    static UIDRef GetParentFrame(const UIDRef& item);
    // The document's display name: its name once it has a file, else "Not Saved"; empty for
    // a reference that is no document.
    static void GetDocumentName(const UIDRef& document, PMString& name);
    // What a tagged frame shows: the path of the graphic placed in it (empty for none), a
    // note when its field names another path, whether the field is out of date, and its
    // content item (null for none). False for a frame without graphic frame data.
    static bool16 GetFrameLink(const UIDRef& frame, ITBPageItemData* data, PMString& placed, PMString& notes,
                               int16& outOfDate, UIDRef& content);

    // Output, none by default. The log document is not owned; the file is written as UTF-8.
    void SetReportLog(ITBLogFile* log) { fLog = log; }
    bool16 SetOutputFile(const IDFile& file);
    void SetReportDocumentName(int16 on) { fReportDocumentName = on; }
    // An entry per record, in list order: "Page Number", "Datasource", "Key", "Field",
    // "Content" (marked with the field's placed count and state), "Notes", and "Document"
    // when asked. Nothing without a log document.
    void BuildOutputFile();
    // Writes the text, quoted when `quote` says, to the attached file.
    void WriteString(const PMString& text, int16 quote);
    void WriteString(const char* text, int16 quote);
    // `in` in double quotes, its double quotes doubled, when it holds a line break, a comma,
    // an apostrophe or a double quote; else as it is.
    static void QuoteUpString(const PMString& in, PMString& out);

private:
    // The frame of the walked story showing `index` (-1 in overset text), from one
    // composition of the story: a walk asks about every marker and changes nothing, and a
    // composition per question made a walk of one long story take minutes.
    int32 WalkedFrameIndex(ITextModel* story, int32 index);
    // IsLinkOverset and GetPageString for the walked story, answered the same way.
    bool16 IsWalkedLinkOverset(ITextModel* story, int32 start, int32 length);
    int32 GetWalkedPageString(ITextModel* story, int32 index, PMString& page);

    UIDRef fDocument;
    UIDRef fWalkedStory;
    // (start, span) of what each frame of the walked story shows, in frame list order.
    std::vector<std::pair<int32, int32>> fWalkedRanges;
    AttributeList fAttributes;
    std::ofstream fStream;
    ITBLogFile* fLog = nullptr;
    int16 fReportDocumentName = 0;
};
