/*
 * Creates a filter object in the view's database, copies the carried filter into it and enters it
 * in the view's filter list. The limit, the name and the database are checked before anything is
 * created, so a refusal at those points leaves the database unchanged. Observers of the view are
 * told in DoNotify.
 */
#include "TBDSVNewFilterCmd.h"

#include "ITBDSVFilter.h"
#include "ITBDSVFilterList.h"
#include "TBDSVCommandUtils.h"
#include "TBID.h"
#include "commands/ErrorUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBDSVNewFilterCmd, kTBDSVNewFilterCmdImpl)

TBDSVNewFilterCmd::TBDSVNewFilterCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBDSVNewFilterCmd::Do()
{
    InterfacePtr<ITBDSVFilter> wanted(this, IID_ITBDSVFILTER);
    InterfacePtr<ITBDSVFilterList> list(TBDSVCommandUtils::QueryViewPart<ITBDSVFilterList>(this));
    if (!wanted || !list) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    // At or above the limit, not only at it: a list that got past it by other means must
    // not grow further.
    if (list->Length() >= ITBDSVFilterList::kMaxFilters) {
        const PMString message("0x53500kTBMaximumFiltersReachedKey");
        ErrorUtils::PMSetGlobalErrorCode(kFailure, &message);
        return;
    }
    // Names identify filters in the list, so a second one of the same name is refused, here
    // without a message of its own.
    InterfacePtr<ITBDSVFilter> sameName(list->QueryByName(wanted->GetName()));
    IDataBase* db = TBDSVCommandUtils::GetView(this).GetDataBase();
    if (sameName || !db) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    const UID uid = db->NewUID(kTBDSVFilterBoss);
    InterfacePtr<ITBDSVFilter> created;
    if (uid != kInvalidUID) created = InterfacePtr<ITBDSVFilter>(db, uid, IID_ITBDSVFILTER);
    if (!created) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    // The copy is filled before it is inserted, so the list does not receive a filter that still
    // lacks its name.
    created->Clone(wanted);
    list->Insert(uid);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void TBDSVNewFilterCmd::DoNotify()
{
    TBDSVCommandUtils::NotifyView(this, kTBDSVFilterAddedMessage, IID_ITBDSVFILTERLIST);
}
