/*
 * Runs auto pickup over every story of the document behind the selection, inside one command
 * sequence. One pickup object serves all stories, after which the project manager is synchronised
 * with the document. A TBError thrown on the way is turned into an error code by
 * TBSelectionSuiteFailure.
 */
#include "TBDefaultSelectionSuiteCSB.h"

#include "ITBAutoPickup.h"
#include "ITBProjectManager.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBError.h"
#include "TBSelectionSuiteFailure.h"

#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"

ErrorCode TBDefaultSelectionSuiteCSB::AutoPickup(ITBProject* project, const PMString& pickupText1,
                                                 const PMString& pickupText2, int16 flag) const
{
    // The sequence starts out as failed, so an early return or an exception needs no handling of
    // its own to leave it that way.
    TBAbortableCmdSequenceContext sequence(kFailure);
    sequence.SetName(PMString("0x53500kTBAutoPickupActionTextKey"));
    try {
        InterfacePtr<IUIDData> selectionDocument(this, IID_IUIDDATA);
        // With no selection document the null reference yields no story list, and the check below
        // returns kFailure.
        const UIDRef document = selectionDocument ? selectionDocument->Get() : UIDRef::gNull;
        InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
        // One pickup for the request, so that a pattern it cannot use is reported once.
        InterfacePtr<ITBAutoPickup> pickup(
            static_cast<ITBAutoPickup*>(CreateObject(kTBAutoPickupBoss, IID_ITBAUTOPICKUP)));
        if (!project || !stories || !pickup) return kFailure;
        ErrorCode result = kSuccess;
        for (int32 i = 0; i < stories->GetAllTextModelCount(); ++i) {
            InterfacePtr<ITextModel> story(stories->GetNthTextModelUID(i), IID_ITEXTMODEL);
            if (!story) continue;
            // A failing story does not stop the loop. If the second of three fails, the third is
            // still processed and the method returns kFailure at the end. The range covers the
            // whole story, from 0 to its total length.
            if (pickup->Pickup(pickupText1, pickupText2, flag, project, story, RangeData(0, story->TotalLength())) !=
                kSuccess)
                result = kFailure;
        }
        InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
        if (!manager) return kFailure;
        manager->NewSynchroniseWithDocument(document);
        sequence.SetState(kSuccess);
        return result;
    } catch (const TBError& error) {
        return TBSelectionSuiteFailure::Report(error);
    }
}

REGISTER_IMPLEMENTATION(TBDefaultSelectionSuiteCSB, kTBDefaultSelectionSuiteCSBImpl)
