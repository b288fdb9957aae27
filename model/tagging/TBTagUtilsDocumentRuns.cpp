// Runs of one processor over a whole document: record keys exchanged from a lookup file or
// composed from fields, the
// tag report, page-level formatting, the space usage report and the record extents.

#include "TBTagUtils.h"

#include "TBPageLevelFormattingTagProcessor.h"

#include "ITBDSV.h"
#include "ITBProject.h"
#include "ITBReports.h"
#include "TBError.h"
#include "TBFrameProcessorManager.h"
#include "TBKeyExchangeTagProcessor.h"
#include "TBKeyExchangeTagProcessor2.h"
#include "TBTextUtils.h"

#include "commands/CmdUtils.h"
#include "commands/ICommandSequence.h"
#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

namespace {

// Stories first, then frames.
void DocumentRunWalk(const UIDRef& document, TBTagProcessor& processor)
{
    TBTextUtils::ProcessAllDocumentStories(document, &processor);
    TBFrameProcessorManager(document).ProcessFrames(&processor);
}

}  // namespace

bool16 TBTagUtils::ExchangeTags(const UIDRef& document, const IDFile& keyLookup, const IDFile& log)
{
    if (!IsUsableDocument(document)) return kFalse;
    TBKeyExchangeTagProcessor processor(document, keyLookup, log);
    DocumentRunWalk(document, processor);
    return processor.IsReady();
}

bool16 TBTagUtils::ChangeKeys(const UIDRef& document, const UIDRef& project, const Keys& oldKeyFieldNames,
                              bool16 keepGoing, const IDFile* log)
{
    if (!IsUsableDocument(document)) return kFalse;
    TBKeyExchangeTagProcessor2 processor(document, project, oldKeyFieldNames, keepGoing, log);
    DocumentRunWalk(document, processor);
    return kTrue;
}

bool16 TBTagUtils::ReportTags(const UIDRef& document, const IDFile& report, bool16 visibleLayersOnly)
{
    if (!IsUsableDocument(document)) return kFalse;
    Utils<ITBReports> reports;
    if (!reports) throw TBError(__FILE__, __LINE__);
    return reports->ReportDocumentTags(document, report, visibleLayersOnly);
}

int32 TBTagUtils::ProcessPageLevelFormattingTagProcessor(ITBProductGroupWrapper* wrapper, const UIDRef& dsv,
                                                         const UIDRef& document)
{
    InterfacePtr<ITBDSV> view(dsv, IID_ITBDSV);
    if (!IsUsableDocument(document) || !view || !InterfacePtr<IDocument>(document, IID_IDOCUMENT)) return 0;
    TBPageLevelFormattingTagProcessor processor(wrapper, document, view);
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    if (sequence) sequence->SetName(PMString("Update Page Level Formatted Fields", PMString::kDontTranslateDuringCall));
    // Recorded in the first walk, decided page by page, written in the second.
    processor.SetPass(1);
    TBTextUtils::ProcessAllDocumentStories(document, &processor);
    processor.SetPass(2);
    processor.WorkOutNewContent();
    TBTextUtils::ProcessAllDocumentStories(document, &processor);
    processor.RemoveOverridesForDeletedItems();
    CmdUtils::EndCommandSequence(sequence);
    return 0;
}

bool16 TBTagUtils::ReportSpaceUsage(const UIDRef& document, PMString&)
{
    if (!IsUsableDocument(document) || !InterfacePtr<IDocument>(document, IID_IDOCUMENT)) return kFalse;
    NotAvailable("ReportSpaceUsage (TBSpaceAnalysisTagProcessor)");
}

int32 TBTagUtils::ComputeDURNALExtents(const UIDRef& document, ITBProject* project, const PMString&)
{
    if (!IsUsableDocument(document) || !project) return 0;
    NotAvailable("ComputeDURNALExtents (TBSpaceAnalysisTagProcessor_DURNAL)");
}
