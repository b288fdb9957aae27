// The custom relink: link data collected and applied for the relink dialog, and a script
// (from a file or as text) run over a document or one item in a dry run, then applied.

#include "TBTagUtils.h"

#include "ITBCustomRelink.h"
#include "ITBUtils.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"

#include "base/IDFile.h"
#include "database/IDataBase.h"
#include "objectmodel/Utils.h"
#include "user/CAlert.h"

namespace {

using Links = TBRefCountedList<TBCustomRelinkTagData>;

// The passes are the customer-specific processing's. A build without it cannot relink, and
// says so rather than pass for a relink that found nothing to change.
PMString RelinkUnavailable()
{
    return TBError(__FILE__, __LINE__).GetErrorText();
}

// The target is the document when it is its database's root, else one page item or story.
Links RelinkTarget(const ITBCustomRelink& relink, ITBProject* project, ITBCustomRelink::ePass pass, Links& links,
                   const PMString& script, const UIDRef& target, PMString& error)
{
    if (target.GetUID() == target.GetDataBase()->GetRootUID())
        return relink.RunPassOverDocument(project, pass, links, script, 0, 1, target, error);
    return relink.RunPassOverItem(project, pass, links, script, 0, 1, target, error);
}

// A dry run of the script over the target, whose error (when any) is `error`, and the
// links it worked out.
Links DryRun(const ITBCustomRelink& relink, ITBProject* project, const UIDRef& target, const PMString& script,
             PMString& error)
{
    Links none;
    return RelinkTarget(relink, project, ITBCustomRelink::kDryRunLinkChanges, none, script, target, error);
}

void Apply(const ITBCustomRelink& relink, ITBProject* project, const UIDRef& target, Links& links,
           const PMString& script)
{
    PMString ignored;
    RelinkTarget(relink, project, ITBCustomRelink::kApplyLinkChanges, links, script, target, ignored);
}

}  // namespace

void TBTagUtils::DoCollectCustomRelinkTagData(ITBProject* project, const UIDRef& document, Links& list)
{
    if (!IsUsableDocument(document)) return;
    Utils<ITBCustomRelink> relink;
    if (!relink) {
        CAlert::ErrorAlert(RelinkUnavailable());
        return;
    }
    PMString ignored;
    list = relink->RunPassOverDocument(project, ITBCustomRelink::kCollectLinkInformation, list, PMString(), 0, 0,
                                       document, ignored);
}

void TBTagUtils::DoCustomRelink(ITBProject* project, const UIDRef& document, Links& list, int16 dryRun,
                                const PMString& script, int32 total)
{
    if (!IsUsableDocument(document)) return;
    Utils<ITBCustomRelink> relink;
    if (!relink) {
        CAlert::ErrorAlert(RelinkUnavailable());
        return;
    }
    PMString ignored;
    list = relink->RunPassOverDocument(
        project, dryRun ? ITBCustomRelink::kDryRunLinkChanges : ITBCustomRelink::kApplyLinkChanges, list, script, total,
        0, document, ignored);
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
    Utils<ITBCustomRelink> relink;
    if (!relink) {
        CAlert::ErrorAlert(RelinkUnavailable());
        return;
    }
    PMString error;
    Links links = DryRun(*relink.get(), project, document, script, error);
    if (!error.IsEmpty()) {
        error.SetTranslatable(kFalse);
        CAlert::ErrorAlert(error);
        return;
    }
    Apply(*relink.get(), project, document, links, script);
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
    Utils<ITBCustomRelink> relink;
    if (!relink) {
        error = RelinkUnavailable();
        return kTrue;
    }
    TBAbortableCmdSequenceContext sequence(kSuccess);
    PMString failure;
    Links links = DryRun(*relink.get(), project, target, script, failure);
    if (!failure.IsEmpty()) {
        error = failure;
        return kTrue;
    }
    Apply(*relink.get(), project, target, links, script);
    return kFalse;
}
