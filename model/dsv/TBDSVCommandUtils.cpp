#include "TBDSVCommandUtils.h"

#include "ITBDSVCache.h"
#include "ITBDSVUtils.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "TBDSVTableStateKeeper.h"
#include "TBID.h"
#include "commands/ICommand.h"
#include "session/ISubject.h"
#include "session/SessionIDs.h"

namespace TBDSVCommandUtils {

UIDRef GetView(const ICommand* command)
{
    const UIDList& items = command->GetItemListReference();
    if (items.Length() == 0) return UIDRef();
    return items.GetRef(0);
}

void NotifyView(ICommand* command, MessageID change, PMIID protocol)
{
    InterfacePtr<ISubject> subject(QueryViewPart<ISubject>(command, IID_ISUBJECT));
    if (!subject) return;
    subject->Change(change, protocol, command);
}

void RebuildRows(IPMUnknown* view, Change change)
{
    InterfacePtr<ITBDSVUtils> utils(view, IID_ITBDSVUTILS);
    if (!utils) return;
    switch (change) {
    case Change::kSort: utils->ApplySort(); break;
    case Change::kGrouping: utils->ApplyGrouping(); break;
    case Change::kStatusFilters: utils->ApplyAdvancedFilter(); break;
    case Change::kFilter: utils->ApplyFilter(); break;
    case Change::kCachedRows: {
        // A cache in use holds the rows the view showed when it was saved, none for a view
        // that was emptied: kept for good or for a refill, those are the rows the step
        // restores. Without one the view shows the project's records.
        InterfacePtr<ITBDSVCache> cache(view, IID_ITBDSVCACHE);
        InterfacePtr<ITBProject> project(utils->QueryProject());
        InterfacePtr<ITBRecordList> records(cache && cache->IsActive() ? cache->QueryCachedProducts()
                                            : project                     ? project->QueryDisplayRecords()
                                                                          : nullptr);
        if (records) {
            TBDSVTableStateKeeper keeper(utils, 1, 1, 1);
            utils->PopulateWith(records, 1, 1, 1, 0);
        }
        utils->Draw();
        break;
    }
    case Change::kColumns:
        utils->RebuildColumns();
        utils->Draw();
        break;
    }
}

}  // namespace TBDSVCommandUtils
