/*
 * Reports the data links of a document, taking marked text through ProcessTag and tagged frames
 * through ProcessAdornedFrame. Both apply the layer filter when it is on, gather the link's
 * strings and meet in ReportTag, which picks the destination: the log first, then the text file,
 * else the list of field names. The constructor settles fLog and fOutputOpen, so the mode stays
 * the same for the processor's whole life. The text path goes on through WriteLine, which adds the
 * link's status, to WriteString, which encodes and flushes. Page and name lookups are delegated to
 * TBCustomReportTagProcessor.
 */
#include "TBDocumentReportTagProcessor.h"

#include "TBCustomReportTagProcessor.h"
#include "TBReportAttributes.h"

#include "ITBField.h"
#include "ITBGraphicUtils.h"
#include "ITBLayoutUtils.h"
#include "ITBLogFile.h"
#include "ITBPageItemData.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBRecord.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextUtils.h"
#include "TBProjectRecordHelper.h"
#include "TBUntranslatable.h"

#include "base/GlobalTime.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The result is empty when there is no session, workspace or manager, so callers test it before
// use.
InterfacePtr<ITBProjectManager> QueryWorkspaceProjectManager()
{
    ISession* session = GetExecutionContextSession();
    if (!session) return InterfacePtr<ITBProjectManager>();
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    if (!workspace) return InterfacePtr<ITBProjectManager>();
    return InterfacePtr<ITBProjectManager>(workspace, IID_ITBPROJECTMANAGER);
}

// The document at the root of the item's database: layers are the document's.
UIDRef DocumentOf(IDataBase* db)
{
    return db ? UIDRef(db, db->GetRootUID()) : UIDRef::gNull;
}

// Whether the layer of that name is known to be hidden; a layer that cannot be judged is not.
bool16 IsHidden(const UIDRef& document, const PMString& layer)
{
    if (layer.IsEmpty()) return kFalse;
    Utils<ITBLayoutUtils> layout;
    bool16 visible = kTrue;
    // Hidden needs both a successful lookup and a false answer; visible starts as kTrue, and a
    // failed LayerVisible leaves the link in the report.
    return layout && layout->LayerVisible(document, layer, visible) && !visible ? kTrue : kFalse;
}

// Whether the link still finds its data: the data source (opened from the workspace when it
// is not open), the record, the field, and the record not marked deleted.
const char* StatusOf(ITBProjectManager* manager, const PMString& project, const PMString& key, const PMString& field)
{
    // The manager is used unchecked here; WriteLine tests it before calling.
    InterfacePtr<ITBProject> source(manager->QueryProjectByName(project, 1));
    if (!source) return "Datasource Unavailable";
    ITBRecord* record = source->FindRecord(key);
    // The order of the tests decides the word: a deleted record that also lacks the field is
    // reported as "Missing From Datasource", not as "Marked As Deleted".
    if (!record || !record->GetFieldByName(field)) return "Missing From Datasource";
    return record->GetSynchroniseStatus() == ITBRecord::kDeleted ? "Marked As Deleted" : "Active";
}

}  // namespace

TBDocumentReportTagProcessor::TBDocumentReportTagProcessor(const UIDRef& document, const IDFile& report,
                                                           int16 visibleLayersOnly)
    : fFile(report), fDocument(document), fVisibleLayersOnly(visibleLayersOnly)
{
    // Opening with trunc discards an earlier report at this path. On failure fOutputOpen stays 0,
    // which is what makes ReportTag fall through to collecting names.
    fStream.open(report.GetPath(), std::ios::binary | std::ios::trunc);
    if (!fStream.is_open()) return;
    fOutputOpen = 1;
    IDataBase* db = document.GetDataBase();
    const PMString path = db && db->HasFile() ? PMString(db->GetFile().string(), PMString::kDontTranslateDuringCall)
                                              : Untranslatable("Not Saved");
    GlobalTime now;
    now.CurrentTime();
    PMString date, time;
    now.DateToString(date, kFalse);
    now.TimeToString(time);
    const std::string rule(75, '=');
    WriteString(rule.c_str(), 0);
    WriteString("\nDocument           : ", 0);
    WriteString(path, 0);
    WriteString("\nDate               : ", 0);
    WriteString(date, 0);
    WriteString("\nTime               : ", 0);
    WriteString(time, 0);
    WriteString("\n", 0);
    WriteString(rule.c_str(), 0);
    WriteString("\nPage, Data Source, Key, Field Name, Content\n", 0);
}

// The layer filter has no setter and stays 0 here, so links on hidden layers are included in this
// mode.
TBDocumentReportTagProcessor::TBDocumentReportTagProcessor(const UIDRef& document, ITBLogFile* log)
    : fLog(log), fDocument(document)
{
}

bool16 TBDocumentReportTagProcessor::IsOnHiddenLayer(ITextModel* story, int32 start, int32 length) const
{
    Utils<ITBTextUtils> text;
    if (!text) return kFalse;
    return IsHidden(DocumentOf(story->GetUIDRef().GetDataBase()), text->GetLayerName(story, start, length));
}

bool16 TBDocumentReportTagProcessor::IsOnHiddenLayer(const UIDRef& frame) const
{
    Utils<ITBLayoutUtils> layout;
    if (!layout) return kFalse;
    return IsHidden(DocumentOf(frame.GetDataBase()), layout->GetLayerName(frame));
}

bool16 TBDocumentReportTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                                ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    if (!story || !startMarker) return kFalse;
    // A skipped link returns kTrue, the same as a reported one; kFalse is kept for missing
    // arguments or a missing project manager.
    if (fVisibleLayersOnly && IsOnHiddenLayer(story, start, length)) return kTrue;
    const PMString project = Untranslatable(startMarker->GetProjectName());
    const PMString key = Untranslatable(startMarker->GetUniqueIdentifier());
    const PMString field = Untranslatable(startMarker->GetFieldName());
    // Collecting names looks nothing up.
    if (!fLog && !fOutputOpen) {
        ReportTag(PMString(), project, key, field, PMString(), PMString());
        return kTrue;
    }
    if (!QueryWorkspaceProjectManager()) return kFalse;
    // The range includes one marker character at each end, which are cut off: start 10 and length
    // 8 read 6 characters from index 11. A length of 2 holds markers only and gives empty content.
    // GetTextContent hands over a string to free, hence the unique_ptr.
    const std::unique_ptr<WideString> text(length > 2 ? GetTextContent(story, start + 1, length - 2) : nullptr);
    const PMString content = Untranslatable(text ? PMString(*text) : PMString());
    PMString page;
    GetPageString(story, start, page);
    PMString notes;
    TBProjectRecordHelper resolved;
    // Content is what the document shows now, while notes take the field's formatted value from
    // the data source, so a log reader can compare the two. A link that does not resolve simply
    // has empty notes.
    if (resolved.Initialise(project, key, field, 0)) notes = Untranslatable(resolved.GetField()->GetFormattedContent());
    ReportTag(page, project, key, field, content, notes);
    return kTrue;
}

bool16 TBDocumentReportTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data)
{
    // Frames without data or without a tag are no links; they count as handled and add no entry.
    if (!data || data->GetType() == ITBPageItemData::kUntagged) return kTrue;
    if (fVisibleLayersOnly && IsOnHiddenLayer(frame)) return kTrue;
    PMString page;
    GetPageString(frame, page);
    PMString placed, notes;
    int16 outOfDate = 0;
    UIDRef content;
    if (!TBCustomReportTagProcessor::GetFrameLink(frame, data, placed, notes, outOfDate, content)) return kFalse;
    Utils<ITBGraphicUtils> graphics;
    bool16 upToDate = kTrue;
    // The remark is added only when the query itself succeeds and answers no. A frame without
    // placed content, or a query that fails, leaves the notes as GetFrameLink filled them.
    if (content != UIDRef::gNull && graphics && graphics->IsLinkAvailableAndUpToDate(content, upToDate) == kSuccess &&
        !upToDate)
        notes.Append("Link is out of date or unavailable. ");
    notes.SetTranslatable(kFalse);
    ReportTag(page, Untranslatable(data->GetProjectName()), Untranslatable(data->GetUniqueIdentifier()),
              Untranslatable(data->GetFieldName()), placed, notes);
    return kTrue;
}

// Being public, this can be called with strings alone, so the log branch resolves the field again
// instead of relying on what ProcessTag found. Notes reach the log only; the text file and the
// name list ignore them.
void TBDocumentReportTagProcessor::ReportTag(const PMString& page, const PMString& project, const PMString& key,
                                             const PMString& field, const PMString& content, const PMString& notes)
{
    if (fLog) {
        // Pairs attach to the log's current entry, so a new one must exist first; without it they
        // would land on the previous link's entry.
        if (!fLog->NewEntry(nullptr)) return;
        fLog->AppendToEntry("Page Number", page);
        fLog->AppendToEntry("Datasource", project);
        fLog->AppendToEntry("Key", key);
        fLog->AppendToEntry("Field", field);
        ITBXMLNode* shown = fLog->AppendToEntry("Content", content);
        fLog->AppendToEntry("Notes", notes);
        if (fReportDocumentName) {
            PMString name;
            GetDocumentName(fDocument, name);
            fLog->AppendToEntry("Document", name);
        }
        TBProjectRecordHelper resolved;
        // The field's attributes go on the "Content" pair, not on the entry, and are left out when
        // the link cannot be resolved.
        if (resolved.Initialise(project, key, field, 0))
            TBReportAttributes::AddFieldAttributes(fLog, shown, resolved.GetField());
        return;
    }
    if (fOutputOpen) {
        WriteLine(page, project, key, field, content);
        return;
    }
    const WideString name(field);
    // The linear search keeps the names in the order they were met, which a sorted set would lose.
    if (std::find(fFieldNames.begin(), fFieldNames.end(), name) == fFieldNames.end()) fFieldNames.push_back(name);
}

void TBDocumentReportTagProcessor::WriteLine(const PMString& page, const PMString& project, const PMString& key,
                                             const PMString& field, const PMString& content)
{
    InterfacePtr<ITBProjectManager> manager = QueryWorkspaceProjectManager();
    if (!manager) return;
    // The status is worked out before anything is written, and without a manager the line is left
    // out whole, so no partial line results.
    const char* status = StatusOf(manager.get(), project, key, field);
    for (const PMString* value : {&page, &project, &key, &field, &content}) {
        // Values go through the quoting step because data may itself hold commas; the separators
        // and the line end are written raw. The status follows as a sixth value.
        WriteString(*value, 1);
        WriteString(", ", 0);
    }
    WriteString(status, 1);
    WriteString("\n", 0);
}

void TBDocumentReportTagProcessor::WriteString(const PMString& text, int16 quote)
{
    if (!fStream.is_open()) return;
    PMString out;
    if (quote == 1)
        QuoteUpString(text, out);
    else
        out = text;
    // UTF-8 whatever the platform's 8-bit encoding, so every character of the data stays.
    const std::string bytes = out.GetUTF8String();
    fStream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing after each piece puts finished lines in the file while the processor is still
    // alive, at the cost of many small writes.
    fStream.flush();
}

void TBDocumentReportTagProcessor::WriteString(const char* text, int16 quote)
{
    // Literals are marked as not translatable so that header text and status words reach the file
    // unchanged; null is written as empty text.
    WriteString(PMString(text ? text : "", PMString::kDontTranslateDuringCall), quote);
}

void TBDocumentReportTagProcessor::QuoteUpString(const PMString& in, PMString& out)
{
    TBCustomReportTagProcessor::QuoteUpString(in, out);
}

int32 TBDocumentReportTagProcessor::GetPageString(ITextModel* story, int32 index, PMString& page) const
{
    // GetPageString is called on an object there, so a temporary processor with a null document
    // serves for the call; the location comes from the story and index alone.
    return TBCustomReportTagProcessor(UIDRef::gNull).GetPageString(story, index, page);
}

int32 TBDocumentReportTagProcessor::GetPageString(const UIDRef& item, PMString& page) const
{
    return TBCustomReportTagProcessor(UIDRef::gNull).GetPageString(item, page);
}

IMultiColumnTextFrame* TBDocumentReportTagProcessor::QueryTextFrameContaining(ITextModel* story, int32 index)
{
    return TBCustomReportTagProcessor::QueryTextFrameContaining(story, index);
}

void TBDocumentReportTagProcessor::GetDocumentName(const UIDRef& document, PMString& name)
{
    TBCustomReportTagProcessor::GetDocumentName(document, name);
}
