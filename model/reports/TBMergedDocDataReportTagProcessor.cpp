/*
 * Gathers facts about every field marker pair and tagged frame in a list of documents, then turns
 * those with missing content or overset text into an error report in the browser. DoProcessor
 * passes this object to the frame walk and the story walk, which call back into
 * ProcessAdornedFrame and ProcessTag. Both build an item and store it through ReportTag, taking
 * the document's name from fDocument, so that member has to be set before either walk starts.
 * Errors are judged later, when BuildOutputFile reads the collected items, and ShowReport writes
 * and opens files only if it made an entry.
 */
#include "TBMergedDocDataReportTagProcessor.h"

#include "TBGraphicUtils.h"
#include "TBLogFile.h"

#include "ITBField.h"
#include "ITBPageItemData.h"
#include "ITBTagBoundsAttrData.h"
#include "TBFrameProcessorManager.h"
#include "TBProjectRecordHelper.h"
#include "TBTextUtils.h"
#include "TBUntranslatable.h"

#include "base/IDFile.h"
#include "base/WideString.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IPageList.h"
#include "layout/ISpreadList.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "text/ITextModel.h"

#include <array>

namespace {

// Serves as the log's title and as the base name of the XML and HTML files, so its text has to
// stay usable as a file name.
constexpr const char* kReportTitle = "Merged Document Data Error Report";
// Has to equal the text the second stylesheet splits values at; if only one of them changed, the
// searched paths would run together in one cell.
constexpr const char* kBreak = "_BR_";

// What makes two errors the same, part by part: a key joined into one text would take page
// "1" with field "0A" for page "10" with field "A".
using ErrorKey = std::array<PMString, 5>;

// Parts are compared by position and without regard to letter case, so "Title" and "TITLE" in the
// same field name give one error.
bool SameKey(const ErrorKey& a, const ErrorKey& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (!a[i].IsEqual(b[i], false)) return false;
    return true;
}

}  // namespace

// Items from all documents pile up in fItems and go into one report at the end. They are kept
// afterwards for GetItems, so a further call adds to them unless Tidy is called first.
void TBMergedDocDataReportTagProcessor::DoProcessor(K2Vector<UIDRef> documents)
{
    if (documents.empty()) return;
    for (const UIDRef& document : documents) {
        InterfacePtr<IDocument> isDocument(document, IID_IDOCUMENT);
        if (!isDocument) continue;
        fDocument = document;
        TBFrameProcessorManager(document).ProcessFrames(this);
        TBTextUtils::ProcessAllDocumentStories(document, this);
    }
    // The walks are over, so no document is current; an item made after this would get an empty
    // document name.
    fDocument = UIDRef();
    ShowReport();
}

void TBMergedDocDataReportTagProcessor::ShowReport()
{
    TBLogFile log(Untranslatable(kReportTitle));
    if (!BuildOutputFile(&log)) return;
    // The second stylesheet shows the searched paths joined by "_BR_" on lines of their own.
    // The report first: it makes the reports folder, which the stylesheet's write does not.
    const PMString stylesheet = Untranslatable("xslt2.xml");
    log.SetXSLTFileName(stylesheet);
    PMString xml = Untranslatable(kReportTitle);
    xml.Append(".xml");
    if (!log.WriteToWorkspaceReportsFolderBasic(xml) || !log.WriteXSLT2ToWorkspaceReportsFolder()) return;
    PMString html = Untranslatable(kReportTitle);
    html.Append(".html");
    log.OpenInBrowser(xml, stylesheet, html);
}

bool16 TBMergedDocDataReportTagProcessor::BuildOutputFile(ITBLogFile* log) const
{
    if (!log) return kFalse;
    std::vector<ErrorKey> written;
    for (const auto& item : fItems) {
        PMString content = item->fContent;
        PMString error;
        // Empty content is the first error. A frame then shows the places searched for its image
        // in the Content column, while a text item has no such list and leaves the column empty.
        if (content.IsEmpty()) {
            error = Untranslatable("Missing Content");
            if (!item->fIsText) content = item->fSearchedPaths;
        }
        // An item can have both faults and still takes one row, reading "Missing Content, Overset
        // Text".
        if (item->fOverset) {
            if (!error.IsEmpty()) error.Append(", ");
            error.Append("Overset Text");
        }
        if (error.IsEmpty()) continue;
        // Built after the content was replaced, so two frames on one page with the same field but
        // different searched paths stay separate errors.
        ErrorKey key{error, item->fDocumentName, item->fPageNumber, item->fFieldName, content};
        bool seen = false;
        for (const ErrorKey& earlier : written) seen = seen || SameKey(earlier, key);
        if (seen) continue;
        written.push_back(key);

        log->NewEntry(nullptr);
        const char* keys[] = {"Error", "Document", "Page Number", "Field", "Content"};
        const PMString* values[] = {&error, &item->fDocumentName, &item->fPageNumber, &item->fFieldName, &content};
        // The two arrays match by position, and each entry gets the same keys in the same order
        // because the stylesheet takes its column headings from a single entry. The docstate value
        // becomes the cell's class, which the second stylesheet colours as an error.
        for (size_t i = 0; i < std::size(keys); ++i) {
            ITBXMLNode* pair = log->AppendToEntry(keys[i], Untranslatable(*values[i]));
            if (pair) log->SetAttribute("docstate", "error", pair);
        }
    }
    return written.empty() ? kFalse : kTrue;
}

void TBMergedDocDataReportTagProcessor::ReportTag(const TBMergedDocDataReportAttribute& item)
{
    fItems.push_back(std::make_unique<TBMergedDocDataReportAttribute>(item));
}

int32 TBMergedDocDataReportTagProcessor::Tidy()
{
    const auto count = static_cast<int32>(fItems.size());
    fItems.clear();
    return count;
}

bool16 TBMergedDocDataReportTagProcessor::ProcessTag(ITextModel* story, int32 start, int32 length,
                                                     ITBTagBoundsAttrData* startMarker, ITBTagBoundsAttrData*, bool16)
{
    if (!story || !startMarker) return kFalse;
    TBMergedDocDataReportAttribute item;
    item.fProjectName = startMarker->GetProjectName();
    item.fKey = startMarker->GetUniqueIdentifier();
    item.fFieldName = startMarker->GetFieldName();
    // The range includes one marker character at each end. With start 10 and length 7, the five
    // characters from 11 are read; a length of 2 holds only the markers, so the content stays
    // empty and is reported as missing.
    if (length > 2) {
        const std::unique_ptr<WideString> text(GetTextContent(story, start + 1, length - 2));
        if (text) item.fContent = Untranslatable(PMString(*text));
    }
    TBProjectRecordHelper resolved;
    // A field that can't be resolved still yields an item, only without notes and not flagged out
    // of date.
    if (resolved.Initialise(item.fProjectName, item.fKey, item.fFieldName, 0)) {
        item.fNotes = resolved.GetField()->GetFormattedContent();
        item.fOutOfDate = resolved.GetField()->GetDocState() == ITBField::kDocStateContentDiffers ? 1 : 0;
    }
    item.fIsText = 1;
    item.fTextStart = start;
    item.fTagLength = length;
    // Overset is asked of the whole story, so every marker in an overset story is flagged,
    // wherever it stands.
    item.fOverset = TBTextUtils::IsTextFrameOverset(story) ? 1 : 0;
    item.fTextLength = TBTextUtils::GetTextLength(story);
    item.fFrame = TBTextUtils::GetSplineItem(story);
    GetPageString(item.fFrame, item.fPageNumber);
    GetSpreadString(item.fFrame, item.fSpread);
    GetDocumentName(fDocument, item.fDocumentName);
    ReportTag(item);
    return kTrue;
}

bool16 TBMergedDocDataReportTagProcessor::ProcessAdornedFrame(const UIDRef& frame, ITBPageItemData* data)
{
    if (!data || data->GetType() == ITBPageItemData::kUntagged) return kFalse;
    TBMergedDocDataReportAttribute item;
    GetPageString(frame, item.fPageNumber);
    InterfacePtr<IGraphicFrameData> graphicFrame(frame, IID_IGRAPHICFRAMEDATA);
    if (!graphicFrame) return kFalse;
    UIDRef content;
    // Without a placed graphic fContent stays empty, which BuildOutputFile later takes as missing
    // content.
    if (!graphicFrame->IsTextFrame() && TBGraphicUtils::GetContentUIDRef(frame, content)) {
        PMString placed;
        if (TBGraphicUtils::GetGraphicPath(frame, placed)) item.fContent = Untranslatable(placed);
    }
    item.fProjectName = data->GetProjectName();
    item.fKey = data->GetUniqueIdentifier();
    item.fFieldName = data->GetFieldName();

    PMString imagePath;
    bool16 found = kFalse;
    TBProjectRecordHelper resolved;
    if (resolved.Initialise(item.fProjectName, item.fKey, item.fFieldName, 0)) {
        IDFile file;
        int16 substitute = 0;
        K2Vector<PMString> searched;
        found = resolved.GetField()->GetImagePath(resolved.GetProject(), resolved.GetRecord(), file, &substitute,
                                                  &searched, &imagePath);
        // A location searched twice is listed once, where it was first searched.
        PMString joined;
        // Searching A, B and A again gives "A_BR_B". Empty paths are skipped, so no separator
        // stands without a path on both sides.
        for (size_t i = 0; i < searched.size(); ++i) {
            bool repeated = false;
            for (size_t j = 0; j < i && !repeated; ++j) repeated = searched[j] == searched[i];
            if (repeated || searched[i].IsEmpty()) continue;
            if (!joined.IsEmpty()) joined.Append(kBreak);
            joined.Append(searched[i]);
        }
        item.fSearchedPaths = Untranslatable(joined);
        item.fOutOfDate = resolved.GetField()->GetDocState() == ITBField::kDocStateContentDiffers ? 1 : 0;
    }
    item.fPathFound = found ? 1 : 0;
    if (!found && item.fContent.IsEmpty()) item.fPathFound = 1;
    // The note is made only when the field's path differs from what is placed, including when
    // nothing is placed.
    if (!imagePath.IsEmpty() && !(imagePath == item.fContent)) {
        item.fNotes = Untranslatable("Path specified by field:'");
        item.fNotes.Append(imagePath);
        item.fNotes.Append("'. ");
    }
    GetSpreadString(frame, item.fSpread);
    item.fFrame = frame;
    GetDocumentName(fDocument, item.fDocumentName);
    ReportTag(item);
    return kTrue;
}

void TBMergedDocDataReportTagProcessor::GetDocumentName(const UIDRef& document, PMString& name)
{
    InterfacePtr<IDocument> named(document, IID_IDOCUMENT);
    name = named ? Untranslatable(named->GetName()) : Untranslatable("");
}

void TBMergedDocDataReportTagProcessor::GetPageString(const UIDRef& frame, PMString& page)
{
    // Set first, so every early return below leaves an empty page string instead of the caller's
    // old value.
    page = Untranslatable("");
    IDataBase* db = frame.GetDataBase();
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    InterfacePtr<IPageList> pages(db, db ? db->GetRootUID() : kInvalidUID, IID_IPAGELIST);
    Utils<ILayoutUtils> layout;
    if (!hierarchy || !pages || !layout) return;
    const UID owner = layout->GetOwnerPageUID(hierarchy);
    if (!owner.IsValid()) return;
    pages->GetPageString(owner, &page);
    page.SetTranslatable(kFalse);
}

void TBMergedDocDataReportTagProcessor::GetSpreadString(const UIDRef& frame, PMString& spread)
{
    // Stays "0" if the search finds no match; a match at index 2 gives "3".
    spread = Untranslatable("0");
    IDataBase* db = frame.GetDataBase();
    InterfacePtr<IHierarchy> hierarchy(frame, IID_IHIERARCHY);
    InterfacePtr<ISpreadList> spreads(db, db ? db->GetRootUID() : kInvalidUID, IID_ISPREADLIST);
    if (!hierarchy || !spreads) return;
    const UID holder = hierarchy->GetSpreadUID();
    for (int32 i = 0; i < spreads->GetSpreadCount(); ++i)
        if (spreads->GetNthSpreadUID(i) == holder) {
            spread = Untranslatable(PMString::AsNumber(i + 1));
            return;
        }
}
