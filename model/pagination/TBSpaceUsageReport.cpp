// The space usage report on the utility boss: one analysis over the document's stories and
// frames, written, then posted.

#include "ITBSpaceUsageReport.h"
#include "ITBTextUtils.h"
#include "TBFrameProcessorManager.h"
#include "TBSpaceAnalysisTagProcessor.h"

#include "base/PMString.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

namespace {

class TBSpaceUsageReport : public CPMUnknown<ITBSpaceUsageReport> {
public:
    explicit TBSpaceUsageReport(IPMUnknown* boss) : CPMUnknown<ITBSpaceUsageReport>(boss) {}

    bool16 ReportSpaceUsage(const UIDRef& document, PMString* errorText) override
    {
        if (!document.GetDataBase() || !document.GetUID().IsValid()) return kFalse;
        if (!InterfacePtr<IDocument>(document, IID_IDOCUMENT)) return kFalse;
        Utils<ITBTextUtils> text;
        if (!text) return kFalse;
        const TBFrameProcessorManager frames(document);
        TBSpaceAnalysisTagProcessor analysis(document);
        text->ProcessAllDocumentStories(document, &analysis);
        frames.ProcessFrames(&analysis);
        // A report that was not written whole is not sent: the address would get the last
        // run's file, or a torn one.
        if (!analysis.Collate()) return kFalse;
        return analysis.PostReport(errorText);
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBSpaceUsageReport, kTBSpaceUsageReportImpl)
