/*
 * Finds a filter by the name in the command's string, takes it out of the view's filter list and
 * deletes its object from the view's database. DoNotify then tells the view's observers through
 * the shared helper.
 */
#include "TBDSVDeleteFilterCmd.h"

#include "ITBDSVFilter.h"
#include "ITBDSVFilterList.h"
#include "TBDSVCommandUtils.h"
#include "TBID.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IStringData.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBDSVDeleteFilterCmd, kTBDSVDeleteFilterCmdImpl)

TBDSVDeleteFilterCmd::TBDSVDeleteFilterCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBDSVDeleteFilterCmd::Do()
{
    IDataBase* db = TBDSVCommandUtils::GetView(this).GetDataBase();
    InterfacePtr<ITBDSVFilterList> list(TBDSVCommandUtils::QueryViewPart<ITBDSVFilterList>(this));
    InterfacePtr<IStringData> name(this, IID_ISTRINGDATA);
    // A missing view, list or string gives a nil filter here, as an unknown name should, so the
    // test below handles them together.
    InterfacePtr<ITBDSVFilter> named(db && list && name ? list->QueryByName(name->Get()) : nullptr);
    const UIDRef filter = named ? ::GetUIDRef(named) : UIDRef();
    // A filter living in another database than the view's is not the list's to delete.
    if (!named || filter.GetUID() == kInvalidUID || filter.GetDataBase() != db) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    // Lets go of the filter before its object is deleted; `filter` still has the UID.
    named.reset();
    // Out of the list first, so that the list does not name a UID that is already deleted.
    list->Remove(filter.GetUID());
    db->DeleteUID(filter.GetUID());
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void TBDSVDeleteFilterCmd::DoNotify()
{
    TBDSVCommandUtils::NotifyView(this, kTBDSVFilterDeletedMessage, IID_ITBDSVFILTERLIST);
}
