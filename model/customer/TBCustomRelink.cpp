#include "TBCustomRelink.h"

#include "ITBUtils.h"
#include "TBCustomRelinkTagProcessor.h"
#include "TBFrameProcessorManager.h"
#include "TBTextUtils.h"

#include "base/UID.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/Utils.h"

REGISTER_IMPLEMENTATION(TBCustomRelink, kTBCustomRelinkImpl)

namespace {

static_assert(static_cast<int32>(ITBCustomRelink::kCollectLinkInformation) ==
                  TBCustomRelinkTagProcessor::eCollectingLinkInformation &&
              static_cast<int32>(ITBCustomRelink::kDryRunLinkChanges) ==
                  TBCustomRelinkTagProcessor::eDryRunLinkChanges &&
              static_cast<int32>(ITBCustomRelink::kApplyLinkChanges) == TBCustomRelinkTagProcessor::eApplyLinkChanges);

// The processor's outcome once its walk is done.
ITBCustomRelink::Links Outcome(TBCustomRelinkTagProcessor& processor, PMString& error)
{
    error = processor.GetError();
    return processor.GetLinks();
}

}  // namespace

ITBCustomRelink::Links TBCustomRelink::RunPassOverDocument(ITBProject* project, ePass pass, Links& links,
                                                           const PMString& script, int32 total, int16 scripted,
                                                           const UIDRef& document, PMString& error) const
{
    TBCustomRelinkTagProcessor processor(project, static_cast<TBCustomRelinkTagProcessor::eMode>(pass), links, script,
                                         total);
    processor.SetScriptedRun(scripted);
    TBFrameProcessorManager(document).ProcessFrames(&processor);
    TBTextUtils::ProcessAllDocumentStories(document, &processor);
    return Outcome(processor, error);
}

ITBCustomRelink::Links TBCustomRelink::RunPassOverItem(ITBProject* project, ePass pass, Links& links,
                                                       const PMString& script, int32 total, int16 scripted,
                                                       const UIDRef& item, PMString& error) const
{
    TBCustomRelinkTagProcessor processor(project, static_cast<TBCustomRelinkTagProcessor::eMode>(pass), links, script,
                                         total);
    processor.SetScriptedRun(scripted);
    Utils<ITBUtils> utilities;
    if (utilities) utilities->DoTagProcessor(UIDList(item), &processor, kFalse);
    return Outcome(processor, error);
}
