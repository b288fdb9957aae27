// The custom relink: link data collected and applied for the relink dialog, and a script
// (from a file or as text) run over a document or one item in a dry run, then applied.

#include "TBTagUtils.h"

#include "ITBDocumentRuns.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBCustomRelinkTagProcessor.h"
#include "TBError.h"
#include "TBTextUtils.h"

#include "base/IDFile.h"
#include "database/IDataBase.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

namespace {

using Links = TBRefCountedList<TBCustomRelinkTagData>;

// Frames first, then the stories.
void RelinkWalk(const UIDRef& document, TBCustomRelinkTagProcessor& processor)
{
    TBTagUtils::DocumentRuns()->ProcessFrames(document, &processor);
    TBTextUtils::ProcessAllDocumentStories(document, &processor);
}

// The target is the document when it is its database's root, else one page item or story.
void RelinkTarget(const UIDRef& target, TBCustomRelinkTagProcessor& processor)
{
    if (target.GetUID() == target.GetDataBase()->GetRootUID()) {
        RelinkWalk(target, processor);
        return;
    }
    Utils<ITBUtils> utilities;
    if (utilities) utilities->DoTagProcessor(UIDList(target), &processor, kFalse);
}

// A dry run of the script over the target, whose error (when any) is `error`, and the
// links it worked out.
Links DryRun(ITBProject* project, const UIDRef& target, const PMString& script, PMString& error)
{
    Links none;
    TBCustomRelinkTagProcessor dryRun(project, TBCustomRelinkTagProcessor::eDryRunLinkChanges, none, script, 0);
    dryRun.SetScriptedRun(1);
    RelinkTarget(target, dryRun);
    error = dryRun.GetError();
    return dryRun.GetLinks();
}

void Apply(ITBProject* project, const UIDRef& target, Links& links, const PMString& script)
{
    TBCustomRelinkTagProcessor apply(project, TBCustomRelinkTagProcessor::eApplyLinkChanges, links, script, 0);
    apply.SetScriptedRun(1);
    RelinkTarget(target, apply);
}

}  // namespace

void TBTagUtils::DoCollectCustomRelinkTagData(ITBProject* project, const UIDRef& document, Links& list)
{
    if (!IsUsableDocument(document)) return;
    TBCustomRelinkTagProcessor collect(project, TBCustomRelinkTagProcessor::eCollectingLinkInformation, list,
                                       PMString(), 0);
    RelinkWalk(document, collect);
    list = collect.GetLinks();
}

void TBTagUtils::DoCustomRelink(ITBProject* project, const UIDRef& document, Links& list, int16 dryRun,
                                const PMString& script, int32 total)
{
    if (!IsUsableDocument(document)) return;
    TBCustomRelinkTagProcessor processor(
        project,
        dryRun ? TBCustomRelinkTagProcessor::eDryRunLinkChanges : TBCustomRelinkTagProcessor::eApplyLinkChanges, list,
        script, total);
    RelinkWalk(document, processor);
    list = processor.GetLinks();
}

// A script that fails on any link relinks nothing: the user learns of the last failure and
// the document stays as it was, so that no half of a relink is left to sort out by hand.
void TBTagUtils::DoCustomRelinkMenuOption(ITBProject* project, const UIDRef& document, const IDFile& file)
{
    TBAbortableCmdSequenceContext sequence(kSuccess);
    Utils<ITBUtils> utils;
    if (!utils) throw TBError(__FILE__, __LINE__);
    PMString script;
    if (!utils->LoadLuaFile(file, script)) return;
    if (!IsUsableDocument(document)) return;
    PMString error;
    Links links = DryRun(project, document, script, error);
    if (!error.IsEmpty()) {
        error.SetTranslatable(kFalse);
        CAlert::ErrorAlert(error);
        return;
    }
    Apply(project, document, links, script);
}

bool16 TBTagUtils::DoCustomRelink(ITBProject* project, const UIDRef& target, const PMString& script, PMString& error)
{
    // A script asking for nothing to be relinked hears so; a quiet "done" would read as a
    // relink that found nothing to change.
    if (!target.GetDataBase() || target.GetUID() == kInvalidUID) {
        error = PMString("0x53500kTBCustomRelinkNoTargetKey");
        error.Translate();
        error.SetTranslatable(kFalse);
        return kTrue;
    }
    TBAbortableCmdSequenceContext sequence(kSuccess);
    PMString failure;
    Links links = DryRun(project, target, script, failure);
    if (!failure.IsEmpty()) {
        error = failure;
        return kTrue;
    }
    Apply(project, target, links, script);
    return kFalse;
}
