#pragma once
// The reports service (see ITBReports). It keeps nothing between calls: each report builds
// its log document, writes it and lets it go.

#include "ITBReports.h"
#include "objectmodel/CPMUnknown.h"

class ITBDSVFieldViewList;
class ITBRecord;
class TBTableRow;

class TBReports : public CPMUnknown<ITBReports> {
public:
    explicit TBReports(IPMUnknown* boss);

    ErrorCode ReportDocumentTags(const UIDRef& document, const UIDRef& project, int16 open,
                                 IDFile* file) const override;
    void ReportDatasourceRecords(const UIDRef& project, int16 open) const override;
    void ReportViewRecords(const UIDRef& view, const UIDRef& project, int16 open) const override;
    void ReportEmbeddedCommands() const override;
    void ReportLUACommands() const override;
    ErrorCode ReportViewToFile(const UIDRef& view, const IDFile& file, eReportFileFormat format) const override;
    ErrorCode ReportViewToCSVFile(const UIDRef& view, const IDFile& file, int16 formatted) const override;
    ErrorCode ReportDatasourceAsXML(const UIDRef& project, const IDFile& file, PMString& error) const override;
    void AddFieldAttributes(ITBLogFile* log, ITBXMLNode* pair, ITBField* field) const override;

    void ReportMergedDocumentData(const K2Vector<UIDRef>& documents) const override;
    bool16 GetCustomReportLinks(const UIDRef& document, bool16 selectedOnly,
                                std::vector<TBCustomReportAttribute>& links) const override;

    bool16 ReportDocumentTags(const UIDRef& document, const IDFile& report, bool16 visibleLayersOnly) const override;
    void ReportBookTags(IBook* book) const override;
    void GetFieldNamesUsed(const UIDRef& document, K2Vector<WideString>& names) const override;
    IMultiColumnTextFrame* QueryTextFrameContaining(ITextModel* story, int32 index) const override;
    void GetDocumentName(const UIDRef& document, PMString& name) const override;
    void OpenURLInBrowser(const PMString& url) const override;

    // "browser" unless the project's data source settings give the "ReportFormat" setting;
    // whether they did.
    bool16 GetReportFormat(const UIDRef& project, PMString& format) const;
    // From the format, compared exactly: "excel" ".xlsx", "csv" ".csv", anything else ".xml".
    static void GetReportFileExt(const PMString& format, PMString& extension);
    // The log document's output format: "excel" a spreadsheet, "csv" comma-separated values,
    // "xml" XML as text, anything else the page in the browser.
    static int32 GetReportFileFormat(const PMString& format);
    // "state" on `entry` from the record's last synchronisation.
    void AddRecordAttributes(ITBLogFile* log, ITBXMLNode* entry, ITBRecord* record) const;
    // A panel row under `parent` (the current collection for nil): a group as a collection
    // named by its value holding all its rows, expanded or not; a record as an entry with its
    // state and a pair for each visible column the record has a field of. Other rows are left
    // out.
    void AddGroupOrRecord(ITBDSVFieldViewList* columns, const TBTableRow* row, ITBLogFile* log,
                          ITBXMLNode* parent) const;
};
