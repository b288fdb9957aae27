/*
 * Builds reports by walking documents, records or view rows and filling a log document, which is
 * then written out. The document, data source and view reports take their format from the project,
 * and that one string decides both the file extension and the log's output format. Tag reports run
 * a processor over a document's stories and frames; the same walks also serve calls that only hand
 * back links or field names. Records and fields are marked through TBReportAttributes, so the
 * forms of report agree. The command reports are passed straight on to their own classes.
 */
#include "TBReports.h"

#include "TBEmbeddedCommandParser.h"
#include "TBLUACommandProcessor.h"

#include "TBCustomReportTagProcessor.h"
#include "TBDocumentReportTagProcessor.h"
#include "TBLogFile.h"
#include "TBMergedDocDataReportTagProcessor.h"
#include "TBOpenURLInBrowser.h"
#include "TBReportAttributes.h"
#include "TBReportForBook.h"

#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVUtils.h"
#include "ITBField.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "ITBTableController.h"
#include "ITBUserDataProviderData.h"
#include "TBFrameProcessorManager.h"
#include "TBGroupRow.h"
#include "TBID.h"
#include "TBTableRow.h"
#include "TBTextUtils.h"
#include "TBUntranslatable.h"

#include "base/IDFile.h"
#include "base/UID.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "links/IBook.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

namespace {

// Both halves are needed: a database with an invalid UID names no object, and a UID means nothing
// without its database.
bool IsReference(const UIDRef& ref)
{
    return ref.GetDataBase() && ref.GetUID() != kInvalidUID;
}

// Writes into the reports folder under the title with the extension; opens when asked.
bool16 WriteAndOpen(TBLogFile& log, const PMString& title, const PMString& extension, int16 open)
{
    // The title is copied because Append changes the string: "Stock" with ".csv" gives
    // "Stock.csv".
    PMString name(title);
    name.Append(extension);
    if (!log.WriteToWorkspaceReportsFolder(Untranslatable(name))) return kFalse;
    // Only the value 1 opens the report. The result speaks for the writing alone; what comes of
    // the opening is not passed back.
    if (open == 1) log.OpenFileWithApp();
    return kTrue;
}

}  // namespace

TBReports::TBReports(IPMUnknown* boss) : CPMUnknown<ITBReports>(boss) {}

bool16 TBReports::GetReportFormat(const UIDRef& project, PMString& format) const
{
    // Set before the checks because the reports here use the format without looking at the result.
    // A view reported with no project therefore still gets "browser".
    format = Untranslatable("browser");
    if (!IsReference(project)) return kFalse;
    InterfacePtr<ITBUserDataProviderData> data(project, IID_ITBUSERDATAPROVIDERDATA);
    if (!data) return kFalse;
    return data->GetReportFormat(format);
}

void TBReports::GetReportFileExt(const PMString& format, PMString& extension)
{
    // Has to stay in step with GetReportFileFormat. "browser" and "xml" share the extension ".xml"
    // and differ only in the output format, while "excel" and "csv" differ in both.
    if (format == "excel")
        extension = Untranslatable(".xlsx");
    else if (format == "csv")
        extension = Untranslatable(".csv");
    else
        extension = Untranslatable(".xml");
}

int32 TBReports::GetReportFileFormat(const PMString& format)
{
    if (format == "excel") return ITBLogFile::kExcel;
    if (format == "csv") return ITBLogFile::kCSV;
    if (format == "xml") return ITBLogFile::kXML;
    return ITBLogFile::kBrowser;
}

ErrorCode TBReports::ReportDocumentTags(const UIDRef& document, const UIDRef& project, int16 open, IDFile* file) const
{
    if (!IsReference(document)) return kFailure;
    // A reference of another kind would be walked as a single item and reported as a document.
    if (!InterfacePtr<IDocument>(document, IID_IDOCUMENT)) return kFailure;
    PMString name;
    // The name serves twice, as the title of the log and, without a target file, as the name of
    // the report in the reports folder.
    TBDocumentReportTagProcessor::GetDocumentName(document, name);
    PMString format;
    GetReportFormat(project, format);
    PMString extension;
    GetReportFileExt(format, extension);

    TBLogFile log(Untranslatable(name));
    log.SetOutputFormat(GetReportFileFormat(format));
    {
        // The inner block ends the processor before the log is written, so nothing still holds the
        // log's address or can add to it by then.
        TBDocumentReportTagProcessor processor(document, &log);
        TBTextUtils::ProcessAllDocumentStories(document, &processor);
        TBFrameProcessorManager(document).ProcessFrames(&processor);
    }
    if (!file) return WriteAndOpen(log, name, extension, open) ? kSuccess : kFailure;
    // A file of the caller's is not the reports folder's: the log document opens only what it
    // wrote there, so nothing is shown.
    return log.Write(*file, kTrue, kFalse) ? kSuccess : kFailure;
}

void TBReports::ReportDatasourceRecords(const UIDRef& projectRef, int16 open) const
{
    if (!IsReference(projectRef)) return;
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
    InterfacePtr<ITBProjectManager> manager(workspace, IID_ITBPROJECTMANAGER);
    InterfacePtr<ITBProject> project(projectRef, IID_ITBPROJECT);
    InterfacePtr<ITBFieldDefinitionList> definitions(projectRef, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBRecordList> records(projectRef, IID_ITBRECORDLIST);
    // Tested together, before a log exists, so a project that lacks one of these interfaces leaves
    // no half-made report behind.
    if (!workspace || !manager || !project || !definitions || !records) return;

    PMString format;
    GetReportFormat(projectRef, format);
    PMString extension;
    GetReportFileExt(format, extension);
    PMString folders;
    PMString title;
    // The project name can carry folders in front; only the last part becomes the title and the
    // file name.
    manager->GetPathedProjectNameParts(project->GetProjectName(), folders, title);
    title = Untranslatable(title);

    TBLogFile log(title);
    log.SetOutputFormat(GetReportFileFormat(format));
    for (int32 r = 0; r < records->Length(); ++r) {
        ITBRecord* record = records->GetAt(r);
        // A nil record is a gap and is passed over, whereas a nil field further down marks the end
        // of the record's fields.
        if (!record) continue;
        // The entry has to come before its pairs: AppendToEntry is not told an entry and adds to
        // the log's current one.
        ITBXMLNode* entry = log.NewEntry(nullptr);
        AddRecordAttributes(&log, entry, record);
        // The loop asks for no count; it runs until the record has no field at the index. A record
        // with three fields is asked for indexes 0 to 3 and stops at 3.
        for (int16 f = 0;; ++f) {
            ITBField* field = record->GetFieldByIndex(f);
            if (!field) break;
            ITBXMLNode* pair =
                log.AppendToEntry(Untranslatable(field->GetName()), Untranslatable(field->GetFormattedContent()));
            AddFieldAttributes(&log, pair, field);
        }
    }
    WriteAndOpen(log, title, extension, open);
}

void TBReports::ReportViewRecords(const UIDRef& view, const UIDRef& project, int16 open) const
{
    // The rows come from the view's table controller, so the report follows the order in which the
    // table holds them. The project is used only for the format.
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    InterfacePtr<ITBDSVFieldViewList> columns(view, IID_ITBDSVFIELDVIEWLIST);
    if (!utils || !columns) return;
    InterfacePtr<ITBTableController> table(utils->QueryTableController());
    if (!table) return;

    PMString format;
    GetReportFormat(project, format);
    PMString extension;
    GetReportFileExt(format, extension);
    const PMString title = Untranslatable(utils->GetName());

    TBLogFile log(title);
    log.SetOutputFormat(GetReportFileFormat(format));
    for (int32 i = 0; i < table->GetNumberOfRows(); ++i) {
        const TBTableRow* row = table->GetRow(i);
        // A nil row ends the walk instead of being skipped, but what was gathered up to then is
        // still written.
        if (!row) break;
        // A row inside a group is written with its group, all of whose rows are written.
        if (!row->GetParent()) AddGroupOrRecord(columns, row, &log, nullptr);
    }
    WriteAndOpen(log, title, extension, open);
}

void TBReports::AddGroupOrRecord(ITBDSVFieldViewList* columns, const TBTableRow* row, ITBLogFile* log,
                                 ITBXMLNode* parent) const
{
    if (!columns || !row || !log) return;
    // Groups are told apart by their class and dealt with before the row type is looked at, so the
    // type test below decides only about rows that are no groups.
    if (const auto* group = dynamic_cast<const TBGroupRow*>(row)) {
        ITBXMLNode* collection = log->NewEntriesCollection(parent);
        if (!collection) return;
        log->SetAttribute("name", Untranslatable(group->GetGroupValue()), collection);
        // The new collection becomes the parent of the children, so nesting is kept to any depth:
        // group A holding group B with two records gives a collection A, in it a collection B, and
        // in that two entries.
        for (const TBTableRow* child : group->GetChildren()) AddGroupOrRecord(columns, child, log, collection);
        return;
    }
    if (row->GetRowType() != TBTableRow::kPlainRow) return;
    ITBRecord* record = row->GetRowRecord();
    // A row of no record (a placeholder) has nothing to report.
    if (!record) return;
    ITBXMLNode* entry = log->NewEntry(parent);
    AddRecordAttributes(log, entry, record);
    // The columns set the order of the pairs, and a column that is hidden or has no field in this
    // record leaves no empty pair. With four columns, one hidden and one without a field, the
    // entry gets two pairs.
    for (int32 c = 0; c < columns->Length(); ++c) {
        const ITBDSVFieldView* column = columns->GetByIndex(c);
        if (!column || !column->GetVisible()) continue;
        ITBField* field = record->GetFieldByName(column->GetName());
        if (!field) continue;
        ITBXMLNode* pair =
            log->AppendToEntry(Untranslatable(field->GetName()), Untranslatable(field->GetFormattedContent()));
        AddFieldAttributes(log, pair, field);
    }
}

void TBReports::ReportEmbeddedCommands() const
{
    TBEmbeddedCommandParser::ReportCommands();
}

void TBReports::ReportLUACommands() const
{
    TBLUACommandProcessor::ReportCommands();
}

void TBReports::AddFieldAttributes(ITBLogFile* log, ITBXMLNode* pair, ITBField* field) const
{
    TBReportAttributes::AddFieldAttributes(log, pair, field);
}

void TBReports::AddRecordAttributes(ITBLogFile* log, ITBXMLNode* entry, ITBRecord* record) const
{
    TBReportAttributes::AddRecordAttributes(log, entry, record);
}

void TBReports::ReportMergedDocumentData(const K2Vector<UIDRef>& documents) const
{
    // No log is made here; the processor takes the whole list of documents in one call and nothing
    // comes back to the caller.
    TBMergedDocDataReportTagProcessor processor;
    processor.DoProcessor(documents);
}

bool16 TBReports::GetCustomReportLinks(const UIDRef& document, bool16 selectedOnly,
                                       std::vector<TBCustomReportAttribute>& links) const
{
    // Emptied first, so that a caller who gets kFalse never finds links of an earlier call in the
    // list.
    links.clear();
    if (!IsReference(document) || !InterfacePtr<IDocument>(document, IID_IDOCUMENT)) return kFalse;
    TBCustomReportTagProcessor processor(document);
    TBFrameProcessorManager(document).ProcessFrames(&processor);
    TBTextUtils::ProcessAllDocumentStories(document, &processor);
    // The filter can only run after both walks, as it works on what they gathered. It is not
    // called at all unless asked for, and when it reports false the list stays empty.
    if (selectedOnly && !processor.FilterContentToSelectedOnly()) return kFalse;
    // The links are copied out because the processor is local and ends with this call.
    for (int32 i = 0; i < processor.GetAttributeCount(); ++i)
        if (const TBCustomReportAttribute* link = processor.GetAttribute(i)) links.push_back(*link);
    return kTrue;
}

bool16 TBReports::ReportDocumentTags(const UIDRef& document, const IDFile& report, bool16 visibleLayersOnly) const
{
    // This form gives the processor the target file itself: there is no log document and no
    // project format. The result tells whether that file was opened, not whether tags were found.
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
    // Starts with an empty reference because there is no single document; the run sets each
    // chapter before walking it. Book mode has to be on before the run begins.
    TBDocumentReportTagProcessor processor(UIDRef(), &log);
    processor.SetBookMode(kTrue);
    {
        // The run borrows the processor and the processor borrows the log, so they are declared in
        // the order log, processor, run and end in the reverse order.
        TBReportForBook run(book, &processor);
        run.Process();
    }
    // A book is reported without a project, so no format setting is read and the extension is
    // fixed.
    PMString fileName(name);
    fileName.Append(".xml");
    if (log.WriteToWorkspaceReportsFolder(fileName)) log.OpenInBrowser();
}

void TBReports::GetFieldNamesUsed(const UIDRef& document, K2Vector<WideString>& names) const
{
    // Without a log the walks serve only to collect names, and no file is written. The list the
    // caller passed in is replaced, not added to.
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

REGISTER_IMPLEMENTATION(TBReports, kTBReportsImpl)
