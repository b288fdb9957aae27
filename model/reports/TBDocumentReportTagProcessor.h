#pragma once
// The links of a document listed for the user: every field marker pair and tagged frame with
// its page, data source, key, field and content. Written one of three ways, chosen by what it
// was given: into a log document (an entry of six pairs per link, and the document's name when
// asked); into a UTF-8 text file under a header, each line ending in a word that says whether
// the link still finds its data; or, with neither, only the names of the fields met, each
// once, first met first. Asked to, it leaves out links on hidden layers. The location rules
// (the frame showing an index, the page, the document's name) are the custom report's.

#include "TBTagProcessor.h"

#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/WideString.h"

#include <fstream>

class IMultiColumnTextFrame;
class ITBLogFile;
class ITextModel;

class TBDocumentReportTagProcessor : public TBTagProcessor {
public:
    // The text file: made anew with its header. When it cannot be made nothing is written
    // and the processor only collects field names.
    TBDocumentReportTagProcessor(const UIDRef& document, const IDFile& report, int16 visibleLayersOnly);
    // Into the log (not owned; it outlives the processor), or only collecting for nil.
    TBDocumentReportTagProcessor(const UIDRef& document, ITBLogFile* log);

    void SetReportDocumentName(int16 on) { fReportDocumentName = on; }
    void SetBookMode(bool16 book) { SetReportDocumentName(book ? 1 : 0); }
    void SetDocument(const UIDRef& document) { fDocument = document; }
    // The text file could be made.
    int16 IsOutputOpen() const { return fOutputOpen; }
    bool16 IsFileOpened() const { return fOutputOpen ? kTrue : kFalse; }
    const K2Vector<WideString>& GetFieldNames() const { return fFieldNames; }

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessTable(ITableModel*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

    // One link in the processor's mode.
    void ReportTag(const PMString& page, const PMString& project, const PMString& key, const PMString& field,
                   const PMString& content, const PMString& notes);

    void WriteString(const PMString& text, int16 quote);
    void WriteString(const char* text, int16 quote);
    static void QuoteUpString(const PMString& in, PMString& out);

    int32 GetPageString(ITextModel* story, int32 index, PMString& page) const;
    int32 GetPageString(const UIDRef& item, PMString& page) const;
    // The text frame showing the text index (one reference for the caller); nil when no
    // frame shows it (overset text, or an index of another thread).
    static IMultiColumnTextFrame* QueryTextFrameContaining(ITextModel* story, int32 index);
    // The document's display name: its name once it has a file, else "Not Saved".
    static void GetDocumentName(const UIDRef& document, PMString& name);

private:
    bool16 IsOnHiddenLayer(const UIDRef& frame) const;
    bool16 IsOnHiddenLayer(ITextModel* story, int32 start, int32 length) const;
    void WriteLine(const PMString& page, const PMString& project, const PMString& key, const PMString& field,
                   const PMString& content);

    IDFile fFile;
    std::ofstream fStream;
    int16 fOutputOpen = 0;
    ITBLogFile* fLog = nullptr;
    UIDRef fDocument;
    int16 fReportDocumentName = 0;
    K2Vector<WideString> fFieldNames;
    int16 fVisibleLayersOnly = 0;
};
