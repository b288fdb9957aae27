// Hooks to the companion publishing module. The module's results are not the project's
// business: only whether it already holds the publication decides between update and
// publish, and every hook answers 0.

#include "TBProject.h"

#include "IMeridaneOptions.h"
#include "IMeridanePublisher.h"
#include "base/PMString.h"
#include "objectmodel/InterfacePtr.h"

bool16 TBProject::IsMeridaneLoaded() const
{
    InterfacePtr<IMeridaneOptions> options(this, IMeridaneOptions::kDefaultIID);
    return options ? kTrue : kFalse;
}

ErrorCode TBProject::DoPublishOnSynchronizeIfNeeded(const PMString& name)
{
    if (!IsMeridaneLoaded()) return kSuccess;
    InterfacePtr<IMeridaneOptions> options(this, IMeridaneOptions::kDefaultIID);
    if (!options || !options->GetPublishOnSynchronize()) return kSuccess;
    return DoPublishToMeridane(name);
}

ErrorCode TBProject::DoPublishToMeridane(const PMString& name)
{
    if (!IsMeridaneLoaded()) return kSuccess;
    InterfacePtr<IMeridanePublisher> publisher(this, IMeridanePublisher::kDefaultIID);
    if (!publisher) return kSuccess;
    PMString published;
    if (publisher->GetPublishedName(published) == 0 && published == name)
        publisher->UpdatePublished();
    else
        publisher->Publish();
    return kSuccess;
}

ErrorCode TBProject::DoDeleteFromMeridane()
{
    if (!IsMeridaneLoaded()) return kSuccess;
    InterfacePtr<IMeridanePublisher> publisher(this, IMeridanePublisher::kDefaultIID);
    if (publisher) publisher->DeletePublished();
    return kSuccess;
}
