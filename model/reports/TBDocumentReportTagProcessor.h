#pragma once
// The document's tag report: a text file with a header (a rule of 75 "=", the document, date
// and time, the column line) and one line per field marker pair and tagged frame met, with
// its page, data source, key, field and content. Asked to, it leaves out tags on hidden
// layers. Also the frame lookup other subsystems share.

#include "TBTagProcessor.h"

#include "base/BaseTypes.h"
#include "base/IDFile.h"
#include "base/K2Vector.h"
#include "base/WideString.h"

#include <fstream>
#include <string>

class IMultiColumnTextFrame;
class ITBLogFile;
class ITextModel;

class TBDocumentReportTagProcessor : public TBTagProcessor {
public:
    TBDocumentReportTagProcessor(const UIDRef& document, const IDFile& report, bool16 visibleLayersOnly);
    // Writes one "entry" per tag into the log instead (not owned; it outlives the processor).
    // In book mode every entry names its document. Without a log nothing is written: the
    // processor only keeps the names of the fields met, each once, first met first.
    TBDocumentReportTagProcessor(const UIDRef& document, ITBLogFile* log);

    void SetDocument(const UIDRef& document) { fDocument = document; }
    void SetBookMode(bool16 book) { fBookMode = book; }

    bool16 ProcessTag(ITextModel* story, int32 start, int32 length, ITBTagBoundsAttrData* startMarker,
                      ITBTagBoundsAttrData* endMarker, bool16 insideRange) override;
    bool16 ProcessAdornedStory(ITextModel*, int32, ITBPageItemData*) override { return kTrue; }
    bool16 ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data) override;

    // The report file could be created.
    bool16 IsFileOpened() const { return fFileOpened; }
    // The fields met, when the processor has neither log nor file.
    const K2Vector<WideString>& GetFieldNames() const { return fFieldNames; }

    // The text frame showing the text index (one reference for the caller); nil when no
    // frame shows it (overset text, or an index of another thread).
    static IMultiColumnTextFrame* QueryTextFrameContaining(ITextModel* story, int32 index);
    // The document's display name: its name once it has a file, else "Not Saved".
    static void GetDocumentName(const UIDRef& document, PMString& name);

private:
    void WriteLine(const std::string& page, const PMString& source, const PMString& key, const PMString& field,
                   const std::string& content);
    void KeepFieldName(const PMString& field);

    UIDRef fDocument;
    ITBLogFile* fLog = nullptr;
    bool16 fBookMode = kFalse;
    std::ofstream fReport;
    bool16 fFileOpened = kFalse;
    bool16 fVisibleLayersOnly = kFalse;
    bool16 fNamesOnly = kFalse;
    K2Vector<WideString> fFieldNames;
};
