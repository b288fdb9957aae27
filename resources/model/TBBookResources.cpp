// Book-wide runs: the chapter utilities on the utility boss, the book's own update option
// and the texts the runs show.

#include "TBID.h"
#include "TBResourceParts.h"
#include "links/LinksIDs.h"
#include "objectmodel/ObjectModelIDs.h"

namespace {

// Puts the chapter utilities on the utility boss and an integer on the book boss, then adds the
// texts. The pushes only append to r, so they do not depend on one another's order.
void AddBookResources(PlugInResources& r)
{
    r.fAddIns.push_back({kUtilsBoss, {{IID_ITBBOOKUTILS, kTBBookUtilsImpl}}});
    // The integer uses the general kPersistIntDataImpl under an ID of its own, so code must ask
    // the book for IID_ITBBOOKUPDATERULESETS and not for IID_IINTDATA.
    r.fAddIns.push_back({kBookBoss, {{IID_ITBBOOKUPDATERULESETS, kPersistIntDataImpl}}});
    // The ~1 marks where the chapters are listed. Chapters that did not open have two texts, the
    // second adding what that means for record page numbers.
    AddTBStrings(r, {
                        {"0x53500kTBUpdatingBookKey", "Updating book"},
                        {"0x53500kTBRemoveFurnitureFromBookStringKey",
                         "Some pages of the book override master furniture. Remove the overridden furniture from "
                         "every document of the book?"},
                        {"0x53500kTBNoMasterDocumentInBookKey",
                         "The book's master document could not be opened: no formatting rules were synchronised."},
                        {"0x53500kTBBookChaptersNotOpenedKey",
                         "These chapters could not be opened and were left as they are: ~1."},
                        {"0x53500kTBBookPageNumbersChaptersNotOpenedKey",
                         "These chapters could not be opened and were left as they are: ~1. Records placed in no "
                         "other chapter keep the page numbers they had."},
                        {"0x53500kTBBookChaptersNotSavedKey",
                         "These chapters could not be saved and stay open, with their changes, for you to save: ~1."},
                    });
}

}  // namespace

TB_RESOURCE_PART(AddBookResources)
