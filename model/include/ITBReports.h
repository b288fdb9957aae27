#pragma once
// The reports service on the utility boss: references and reports written as XML files into
// the workspace's reports folder and opened, and what the reports know that other subsystems
// share: where text is shown, a document's display name and the browser. Only the reports
// built so far are declared.

#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

class IBook;
class IDFile;
class IMultiColumnTextFrame;
class ITextModel;
class PMString;
class UIDRef;

class ITBReports : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBREPORTS;

    // The reference of the field commands users can call, as "Commands.xml", opened.
    virtual void ReportCommands() const = 0;
    // The report of the project's records (one entry per record: its key, then each field
    // by name with its content) as "<project> Records.xml", opened when `open` says; nothing
    // for a reference that names no project.
    virtual void ReportDatasourceRecords(const UIDRef& project, bool16 open) const = 0;

    // The document's tag report as a text file `report`: one line per field marker pair and
    // tagged frame, stories first, then frames; with `visibleLayersOnly` the tags on hidden
    // layers are left out. Whether the file could be created.
    virtual bool16 ReportDocumentTags(const UIDRef& document, const IDFile& report,
                                      bool16 visibleLayersOnly) const = 0;
    // The tag report of every document of the book, each entry naming its document, as
    // "<book title>.xml" in the workspace's reports folder, opened once written.
    virtual void ReportBookTags(IBook* book) const = 0;
    // The names of the fields the document's markers and tagged frames show, each once,
    // first met first: stories first, then frames. Nothing is written.
    virtual void GetFieldNamesUsed(const UIDRef& document, K2Vector<WideString>& names) const = 0;

    // The text frame showing the text index (one reference for the caller); nil when no
    // frame shows it (overset text, or an index of another thread).
    virtual IMultiColumnTextFrame* QueryTextFrameContaining(ITextModel* story, int32 index) const = 0;
    // The document's display name: its name once it has a file, else "Not Saved".
    virtual void GetDocumentName(const UIDRef& document, PMString& name) const = 0;
    // Opens a web or file address in the application the system has for HTML files. A text
    // that is no address (no scheme) is ignored without a report.
    virtual void OpenURLInBrowser(const PMString& url) const = 0;

    // What ReportViewToFile writes: the XML form for kViewAsXML, comma-separated text for any
    // other value.
    enum eReportFileFormat : int32 { kViewAsCSV = 0, kViewAsXML = 1 };
    // The view's records written to `file`, nothing shown. Comma-separated: a heading line of
    // the first record's field names, then every field of every record, raw, line breaks as
    // spaces; a view without records gives an empty file. XML: the log document's root with
    // one "record" per record holding one "field" per visible column. kFailure, and the file
    // as it was, for a reference that is no view or a write that failed.
    virtual ErrorCode ReportViewToFile(const UIDRef& view, const IDFile& file, eReportFileFormat format) const = 0;
    // The visible columns of the view's records as comma-separated text in `file`: a heading
    // line of the fields' names, then each record's contents, formatted or raw, line breaks
    // kept inside the quotes. kFailure, and the file as it was, for no view, no records or a
    // write that failed.
    virtual ErrorCode ReportViewToCSVFile(const UIDRef& view, const IDFile& file, int16 formatted) const = 0;
    // The project's data source in its own XML form, written by its data provider, in `file`.
    // The provider's own code and `error` text when it could not save itself; kFailure, and
    // the file as it was, for no project or provider or a write that failed.
    virtual ErrorCode ReportDatasourceAsXML(const UIDRef& project, const IDFile& file, PMString& error) const = 0;
    // Checks the documents for tagged fields without content and fields in overset text and,
    // when there is any, shows them as the "Merged Document Data Error Report" in the
    // browser. No error: nothing is written or shown. References that are no documents are
    // passed over.
    virtual void ReportMergedDocumentData(const K2Vector<UIDRef>& documents) const = 0;
};
