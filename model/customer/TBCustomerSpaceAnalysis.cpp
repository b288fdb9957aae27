// The customers' space analyses on the utility boss: one processor per request, fed by the
// document's story and frame walks, then collated.

#include "ITBCustomerSpaceAnalysis.h"
#include "TBFrameProcessorManager.h"
#include "TBSpaceAnalysisTagProcessor_HARTOWE.h"
#include "TBSpaceAnalysisTagProcessor_ZELK.h"
#include "TBTextUtils.h"

#include "base/PMString.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"

namespace {

class TBCustomerSpaceAnalysis : public CPMUnknown<ITBCustomerSpaceAnalysis> {
public:
    explicit TBCustomerSpaceAnalysis(IPMUnknown* boss) : CPMUnknown<ITBCustomerSpaceAnalysis>(boss) {}

    bool16 ReportSpaceUsage(const UIDRef& document, const PMString& variant) override
    {
        if (!document.GetDataBase() || !document.GetUID().IsValid()) return kFalse;
        if (!InterfacePtr<IDocument>(document, IID_IDOCUMENT)) return kFalse;
        if (variant == PMString("HARTOWE", PMString::kDontTranslateDuringCall)) {
            TBSpaceAnalysisTagProcessor_HARTOWE blocks(document);
            Walk(document, blocks);
            // A cancelled save wrote nothing and says so, without a message.
            return blocks.Collate() && blocks.PostReport() ? kTrue : kFalse;
        }
        if (variant == PMString("ZELK", PMString::kDontTranslateDuringCall)) {
            TBSpaceAnalysisTagProcessor_ZELK offers(document);
            Walk(document, offers);
            return offers.Collate() && offers.PostReport() ? kTrue : kFalse;
        }
        return kFalse;
    }

private:
    static void Walk(const UIDRef& document, ITBTagProcessor& processor)
    {
        TBTextUtils::ProcessAllDocumentStories(document, &processor);
        const TBFrameProcessorManager frames(document);
        frames.ProcessFrames(&processor);
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBCustomerSpaceAnalysis, kTBCustomerSpaceAnalysisImpl)
