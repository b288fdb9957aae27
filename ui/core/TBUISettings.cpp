/*
 * Keeps three user interface settings in memory. Read copies them from the session workspace's
 * preference manager into namespace variables, and the getters answer from those copies without a
 * lookup. A change to the stored settings shows only after another Read.
 */
#include "TBUISettings.h"

#include "ITBPreferenceManager.h"
#include "TBID.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"
#include "session/IWorkspace.h"

namespace {

bool16 gPrintFieldMarkers = kFalse;
PMString gImageFrameLabel;
bool16 gMixedPlacedGroupError = kFalse;

}  // namespace

namespace TBUISettings {

bool16 IsPrintFieldMarkers()
{
    return gPrintFieldMarkers;
}

const PMString& GetImageFrameLabel()
{
    // The reference is to the variable itself, so a later Read changes what its holder sees.
    return gImageFrameLabel;
}

bool16 IsMixedPlacedGroupError()
{
    return gMixedPlacedGroupError;
}

void Read()
{
    ISession* session = GetExecutionContextSession();
    if (!session) return;
    InterfacePtr<IWorkspace> workspace(session->QueryWorkspace());
    InterfacePtr<ITBPreferenceManager> settings(workspace, IID_ITBPREFERENCEMANAGER);
    // Without a preference manager the values held so far stay.
    if (!settings) return;
    const PMString scope("Tabrova");
    // Each read leaves the value alone when its key is absent.
    settings->GetKeyValueAsBool(PMString("PrintFieldMarkers"), gPrintFieldMarkers, scope);
    settings->GetKeyValue(PMString("ImageFrameLabel"), gImageFrameLabel, scope);
    settings->GetKeyValueAsBool(PMString("MixedPlacedGroupError"), gMixedPlacedGroupError, scope);
}

}  // namespace TBUISettings
