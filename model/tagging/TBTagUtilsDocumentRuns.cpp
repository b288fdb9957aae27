// Runs of one processor over a whole document: record keys exchanged from a lookup file or
// composed from fields, the
// tag report, page-level formatting, the space usage report and the record extents.

#include "TBTagUtils.h"

#include "ITBCustomerSpaceAnalysis.h"
#include "ITBDSV.h"
#include "ITBDocumentRuns.h"
#include "ITBProject.h"
#include "ITBReports.h"
#include "ITBSpaceUsageReport.h"
#include "TBCustomerVariant.h"
#include "TBError.h"
#include "ITBTagProcessorFactory.h"
#include "TBTextUtils.h"

#include "layout/IDocument.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <memory>

namespace {

// Stories first, then frames.
void DocumentRunWalk(const UIDRef& document, ITBTagProcessor& processor)
{
    TBTextUtils::ProcessAllDocumentStories(document, &processor);
    TBTagUtils::DocumentRuns()->ProcessFrames(document, &processor);
}

}  // namespace

bool16 TBTagUtils::ExchangeTags(const UIDRef& document, const IDFile& keyLookup, const IDFile& log)
{
    if (!IsUsableDocument(document)) return kFalse;
    return DocumentRuns()->ExchangeKeys(document, keyLookup, log);
}

bool16 TBTagUtils::ChangeKeys(const UIDRef& document, const UIDRef& project, const Keys& oldKeyFieldNames,
                              bool16 keepGoing, const IDFile* log)
{
    if (!IsUsableDocument(document)) return kFalse;
    const std::unique_ptr<ITBTagProcessor> processor(
        TagProcessors()->NewKeyChanger(document, project, oldKeyFieldNames, keepGoing, log));
    DocumentRunWalk(document, *processor);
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
    DocumentRuns()->ApplyPageLevelFormatting(wrapper, document, view);
    return 0;
}

bool16 TBTagUtils::ReportSpaceUsage(const UIDRef& document, PMString&)
{
    if (!IsUsableDocument(document) || !InterfacePtr<IDocument>(document, IID_IDOCUMENT)) return kFalse;
    // Read for every document, so each document of a book run gets the variant chosen then.
    const TBCustomerVariant::eVariant variant = TBCustomerVariant::Current();
    if (variant == TBCustomerVariant::kHartowe || variant == TBCustomerVariant::kZelk) {
        Utils<ITBCustomerSpaceAnalysis> customer;
        if (!customer) throw TBError(__FILE__, __LINE__);
        const char* name = variant == TBCustomerVariant::kHartowe ? "HARTOWE" : "ZELK";
        return customer->ReportSpaceUsage(document, PMString(name, PMString::kDontTranslateDuringCall));
    }
    Utils<ITBSpaceUsageReport> report;
    if (!report) throw TBError(__FILE__, __LINE__);
    // The menu and the book run want every failure shown, not handed back.
    return report->ReportSpaceUsage(document, nullptr);
}

int32 TBTagUtils::ComputeDURNALExtents(const UIDRef& document, ITBProject* project, const PMString& fieldName)
{
    // Nothing measured is no success: the caller is told, not handed 0.
    if (!IsUsableDocument(document) || !project) return 2;
    Utils<ITBCustomerSpaceAnalysis> customer;
    if (!customer) throw TBError(__FILE__, __LINE__);
    return customer->ComputeDURNALExtents(document, project, fieldName);
}
