#include "TBReports.h"

#include "TBEmbeddedCommandParser.h"

#include "TBDocumentReportTagProcessor.h"
#include "TBLogFile.h"
#include "TBMergedDocDataReportTagProcessor.h"
#include "TBOpenURLInBrowser.h"
#include "TBReportForBook.h"

#include "ITBField.h"
#include "ITBProject.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBFrameProcessorManager.h"
#include "TBTextUtils.h"
#include "base/IDFile.h"
#include "base/UID.h"
#include "links/IBook.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

#include <string>

TBReports::TBReports(IPMUnknown* boss) : CPMUnknown<ITBReports>(boss) {}

void TBReports::ReportCommands() const
{
    TBEmbeddedCommandParser::ReportCommands();
}

void TBReports::ReportDatasourceRecords(const UIDRef& projectRef, bool16 open) const
{
    InterfacePtr<ITBProject> project(projectRef, IID_ITBPROJECT);
    InterfacePtr<ITBRecordList> records(projectRef, IID_ITBRECORDLIST);
    if (!project || !records) return;
    const auto text = [](const PMString& value) {
        PMString untranslated(value);
        untranslated.SetTranslatable(kFalse);
        return untranslated;
    };
    TBLogFile report(text(project->GetProjectName()));
    for (ITBRecord* record : *records) {
        if (!record) continue;
        report.NewEntry(nullptr);
        report.AppendToEntry(text(PMString("Key")), text(record->GetUniqueIdentifier()));
        for (int16 i = 0; i < record->GetNumberOfFields(); ++i)
            if (const ITBField* field = record->GetFieldByIndex(i))
                report.AppendToEntry(text(field->GetName()), text(field->GetContent()));
    }
    // A sub-project's or folder's name must not reach outside the reports folder.
    std::string name = project->GetProjectName().GetUTF8String();
    for (char& c : name)
        if (c == '/' || c == ':' || c == '\\') c = '-';
    if (!name.empty() && name[0] == '.') name[0] = '_';
    PMString fileName(name, PMString::kDontTranslateDuringCall);
    fileName.Append(" Records.xml");
    fileName.SetTranslatable(kFalse);
    if (report.WriteToWorkspaceReportsFolder(fileName) && open) report.OpenInBrowser();
}

bool16 TBReports::ReportDocumentTags(const UIDRef& document, const IDFile& report, bool16 visibleLayersOnly) const
{
    TBDocumentReportTagProcessor processor(document, report, visibleLayersOnly);
    TBTextUtils::ProcessAllDocumentStories(document, &processor);
    TBFrameProcessorManager(document).ProcessFrames(&processor);
    return processor.IsFileOpened();
}

void TBReports::ReportBookTags(IBook* book) const
{
    if (!book) return;
    const PMString name = book->GetBookTitleName();
    TBLogFile log(name);
    TBDocumentReportTagProcessor processor(UIDRef(), &log);
    processor.SetBookMode(kTrue);
    {
        TBReportForBook run(book, &processor);
        run.Process();
    }
    PMString fileName(name);
    fileName.Append(".xml");
    if (log.WriteToWorkspaceReportsFolder(fileName)) log.OpenInBrowser();
}

void TBReports::GetFieldNamesUsed(const UIDRef& document, K2Vector<WideString>& names) const
{
    TBDocumentReportTagProcessor processor(document, nullptr);
    TBTextUtils::ProcessAllDocumentStories(document, &processor);
    TBFrameProcessorManager(document).ProcessFrames(&processor);
    names = processor.GetFieldNames();
}

IMultiColumnTextFrame* TBReports::QueryTextFrameContaining(ITextModel* story, int32 index) const
{
    return TBDocumentReportTagProcessor::QueryTextFrameContaining(story, index);
}

void TBReports::GetDocumentName(const UIDRef& document, PMString& name) const
{
    TBDocumentReportTagProcessor::GetDocumentName(document, name);
}

void TBReports::OpenURLInBrowser(const PMString& url) const
{
    ::OpenURLInBrowser(url);
}

void TBReports::ReportMergedDocumentData(const K2Vector<UIDRef>& documents) const
{
    TBMergedDocDataReportTagProcessor processor;
    processor.DoProcessor(documents);
}

REGISTER_IMPLEMENTATION(TBReports, kTBReportsImpl)
