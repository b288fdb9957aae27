#pragma once
// The reports service (see ITBReports).

#include "ITBReports.h"
#include "objectmodel/CPMUnknown.h"

class TBReports : public CPMUnknown<ITBReports> {
public:
    explicit TBReports(IPMUnknown* boss);

    void ReportCommands() const override;
    void ReportDatasourceRecords(const UIDRef& project, bool16 open) const override;
    bool16 ReportDocumentTags(const UIDRef& document, const IDFile& report, bool16 visibleLayersOnly) const override;
    void ReportBookTags(IBook* book) const override;
    void GetFieldNamesUsed(const UIDRef& document, K2Vector<WideString>& names) const override;
    IMultiColumnTextFrame* QueryTextFrameContaining(ITextModel* story, int32 index) const override;
    void GetDocumentName(const UIDRef& document, PMString& name) const override;
    void OpenURLInBrowser(const PMString& url) const override;
    ErrorCode ReportViewToFile(const UIDRef& view, const IDFile& file, eReportFileFormat format) const override;
    ErrorCode ReportViewToCSVFile(const UIDRef& view, const IDFile& file, int16 formatted) const override;
    ErrorCode ReportDatasourceAsXML(const UIDRef& project, const IDFile& file, PMString& error) const override;
    void ReportMergedDocumentData(const K2Vector<UIDRef>& documents) const override;
};
