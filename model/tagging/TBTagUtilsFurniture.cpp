// Page furniture filled with the first or last product of its page, spread or document.

#include "TBTagUtils.h"

#include "ITBDocumentRuns.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "TBPreferences.h"

#include "commands/CmdUtils.h"
#include "layout/IDocument.h"
#include "layout/IPageList.h"
#include "objectmodel/InterfacePtr.h"
#include "session/ISession.h"

// Refills furniture over a document and then, when tagging and tracking are on, has the projects
// synchronise with it, since the refill may change what is placed. Page indexes become page UIDs
// before they reach the run. The synchronisation checks the document itself, so it can also be
// called alone.
void TBTagUtils::UpdateFurniture(const UIDRef& document, int32 firstPage, int32 lastPage,
                                 const K2Vector<int32>* pages, const bool16* removeOverridden)
{
    if (!IsUsableDocument(document)) return;
    InterfacePtr<IDocument> doc(document, IID_IDOCUMENT);
    if (!doc) return;
    CmdUtils::SequenceContext sequence(PMString("0x92100kTBPaginationUpdateFurnitureMenuNameKey"));
    UIDList pageList(document.GetDataBase());
    // No list and an empty list differ: without one the run gets nullptr, while a list whose
    // indexes all miss still hands over a list of no pages.
    if (pages) {
        InterfacePtr<IPageList> pageOrder(document, IID_IPAGELIST);
        for (int32 index : *pages)
            if (pageOrder && pageOrder->GetNthPageUID(index).IsValid()) pageList.Append(pageOrder->GetNthPageUID(index));
    }
    DocumentRuns()->UpdateFurniture(document, firstPage, lastPage, pages ? &pageList : nullptr, removeOverridden);
    // Still within the command sequence opened above, which stays open until this method returns.
    if (TBPreferences::IsTaggingAndTracking()) DoSynchroniseAllProjects(document);
}

void TBTagUtils::DoSynchroniseAllProjects(const UIDRef& document)
{
    if (!IsUsableDocument(document)) return;
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!manager) return;
    for (int32 i = 0; i < manager->CountProjects(); ++i) {
        InterfacePtr<ITBProjectUtils> utilities(manager->GetProjectByIndex(i), IID_ITBPROJECTUTILS);
        // A project without utilities is passed over; the ones after it are still synchronised.
        if (!utilities) continue;
        utilities->NewSynchroniseWithDocument(document);
        utilities->RedrawDSVs(32);
    }
}
