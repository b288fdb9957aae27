#pragma once
// The reports service on the utility boss: a document's links, a data source's records and a
// panel's view written as report documents into the workspace's reports folder in the format
// the "ReportFormat" setting chooses and opened; the command-language references; the view
// and data source exports; the marks every report puts on fields. After these, the services
// later subsystems and the neighbours ask of the reports: the merged-document report, the
// custom report walk, the text tag report, where text is shown, a document's display name and
// the browser. The slots keep their order: the user-interface plug-in calls through this table.

#include "TBCustomReportAttribute.h"
#include "TBID.h"
#include "base/BaseTypes.h"
#include "base/K2Vector.h"
#include "base/WideString.h"
#include "objectmodel/IPMUnknown.h"

#include <vector>

class IBook;
class IDFile;
class IMultiColumnTextFrame;
class ITBField;
class ITBLogFile;
class ITBXMLNode;
class ITextModel;
class PMString;
class UIDRef;

class ITBReports : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBREPORTS;

    // What ReportViewToFile writes: the XML form for kViewAsXML, comma-separated text for any
    // other value.
    enum eReportFileFormat : int32 { kViewAsCSV = 0, kViewAsXML = 1 };

    // The document's links (one entry per field marker pair and tagged frame, stories first)
    // in the format `project`'s setting chooses, named after the document's display name: into
    // the reports folder without `file`, else into `file`; opened when `open` is 1. kFailure
    // for a reference that is no document and for a write that failed.
    virtual ErrorCode ReportDocumentTags(const UIDRef& document, const UIDRef& project, int16 open,
                                         IDFile* file) const = 0;
    // The project's records, one entry per record with its state and one pair per field with
    // its formatted content, named after the last part of the project's name; opened when
    // `open` is 1. Nothing for a reference that names no project.
    virtual void ReportDatasourceRecords(const UIDRef& project, int16 open) const = 0;
    // The records of the view as its panel groups them (collapsed groups too), each with the
    // view's visible columns in column order, named after the view; the format is `project`'s.
    // Nothing for a reference that is no view.
    virtual void ReportViewRecords(const UIDRef& view, const UIDRef& project, int16 open) const = 0;
    // The reference of the field commands, as "Commands.xml", opened.
    virtual void ReportEmbeddedCommands() const = 0;
    // The reference of the Lua commands.
    virtual void ReportLUACommands() const = 0;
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
    // "placecount" and "docstate" on `pair`, a key/value element of `log`, for a field placed
    // at least once.
    virtual void AddFieldAttributes(ITBLogFile* log, ITBXMLNode* pair, ITBField* field) const = 0;

    // Checks the documents for tagged fields without content and fields in overset text and,
    // when there is any, shows them as the "Merged Document Data Error Report" in the
    // browser. No error: nothing is written or shown. References that are no documents are
    // passed over.
    virtual void ReportMergedDocumentData(const K2Vector<UIDRef>& documents) const = 0;
    // The links of the document, frames first, then stories, one record each; with
    // `selectedOnly` only those inside the current selection. False, with `links` empty, for a
    // reference that is no document and, with `selectedOnly`, when there is no selection to ask.
    virtual bool16 GetCustomReportLinks(const UIDRef& document, bool16 selectedOnly,
                                        std::vector<TBCustomReportAttribute>& links) const = 0;

    // The document's tag report as a text file `report`: one line per field marker pair and
    // tagged frame, stories first, then frames; with `visibleLayersOnly` the tags on hidden
    // layers are left out. Whether the file could be created.
    virtual bool16 ReportDocumentTags(const UIDRef& document, const IDFile& report, bool16 visibleLayersOnly) const = 0;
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
};
