// The customers' space analyses on the utility boss: one processor per request, fed by the
// document's story and frame walks, then collated.

#include "ITBCustomerSpaceAnalysis.h"
#include "ITBProject.h"
#include "ITBProjectHighLevel.h"
#include "ITBProjectManager.h"
#include "TBFrameProcessorManager.h"
#include "TBSpaceAnalysisTagProcessor_DURNAL.h"
#include "TBSpaceAnalysisTagProcessor_HARTOWE.h"
#include "TBSpaceAnalysisTagProcessor_ZELK.h"
#include "TBTextUtils.h"

#include "base/PMString.h"
#include "database/IDataBase.h"
#include "layout/IDocument.h"
#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

namespace {

// Keeps no state between requests: each processor is a local object that lives for one call.
class TBCustomerSpaceAnalysis : public CPMUnknown<ITBCustomerSpaceAnalysis> {
public:
    explicit TBCustomerSpaceAnalysis(IPMUnknown* boss) : CPMUnknown<ITBCustomerSpaceAnalysis>(boss) {}

    // Gives kFalse alike for an invalid document, an unknown variant and a processor that fails to
    // collate or post. The variant name is compared whole, without changing its case.
    bool16 ReportSpaceUsage(const UIDRef& document, const PMString& variant) override
    {
        if (!document.GetDataBase() || !document.GetUID().IsValid()) return kFalse;
        // A valid UID may belong to some other object, so the document interface is asked for
        // before any walk starts.
        if (!InterfacePtr<IDocument>(document, IID_IDOCUMENT)) return kFalse;
        if (variant == PMString("HARTOWE", PMString::kDontTranslateDuringCall)) {
            TBSpaceAnalysisTagProcessor_HARTOWE blocks(document);
            Walk(document, blocks);
            // A cancelled save wrote nothing and says so, without a message.
            return blocks.Collate() && blocks.PostReport() ? kTrue : kFalse;
        }
        // Same order as above: Walk must come before Collate, which works on what the walk
        // gathered, and PostReport is not called when Collate fails.
        if (variant == PMString("ZELK", PMString::kDontTranslateDuringCall)) {
            TBSpaceAnalysisTagProcessor_ZELK offers(document);
            Walk(document, offers);
            return offers.Collate() && offers.PostReport() ? kTrue : kFalse;
        }
        return kFalse;
    }

    // Returns 2 when a check fails before the walk and 0 once the extents have been computed.
    int32 ComputeDURNALExtents(const UIDRef& document, ITBProject* dataSource, const PMString& fieldName) override
    {
        if (!document.GetDataBase() || !document.GetUID().IsValid() || !dataSource) return 2;
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        if (!manager) return 2;
        // Starts as the given data source and stays so when no sub data source has the wanted
        // name.
        InterfacePtr<ITBProject> notices(dataSource, IID_ITBPROJECT);
        if (!IsNamed(dataSource->GetProjectName(), "NOTICES")) {
            InterfacePtr<ITBProjectHighLevel> highLevel(dataSource, IID_ITBPROJECTHIGHLEVEL);
            if (!highLevel) return 2;
            // The last sub data source so named wins.
            for (int32 index = 0; index < highLevel->CountSubProjects(); ++index) {
                InterfacePtr<ITBProject> sub(highLevel->QuerySubProjectByIndex(index));
                // A sub data source is compared by the name part alone, while the given one is
                // compared by its full name.
                if (sub && IsNamed(manager->GetProjectNamePart(sub->GetProjectName()), "NOTICES"))
                    notices = std::move(sub);
            }
        }
        if (!InterfacePtr<IDocument>(document, IID_IDOCUMENT)) return 2;
        TBSpaceAnalysisTagProcessor_DURNAL extents(document);
        Walk(document, extents);
        extents.ComputeRecordExtents(notices, fieldName);
        return 0;
    }

private:
    // Upper-cases a copy, so "Notices" matches too. The second argument must already be in upper
    // case, or nothing can match.
    static bool IsNamed(const PMString& name, const char* upperCase)
    {
        PMString upper = name;
        upper.ToUpper();
        return upper == PMString(upperCase, PMString::kDontTranslateDuringCall);
    }

    // Feeds the stories first and then the frames to one processor, so its results cover both.
    static void Walk(const UIDRef& document, ITBTagProcessor& processor)
    {
        TBTextUtils::ProcessAllDocumentStories(document, &processor);
        const TBFrameProcessorManager frames(document);
        frames.ProcessFrames(&processor);
    }
};

}  // namespace

REGISTER_IMPLEMENTATION(TBCustomerSpaceAnalysis, kTBCustomerSpaceAnalysisImpl)
