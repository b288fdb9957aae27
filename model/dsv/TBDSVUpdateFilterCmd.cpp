/*
 * Looks up the filter in the view's list that has the name of the carried one and copies the
 * carried one over it, as a regular undoable step. It adds no filter: an unknown name gives
 * kFailure.
 */
#include "TBDSVUpdateFilterCmd.h"

#include "ITBDSVFilter.h"
#include "ITBDSVFilterList.h"
#include "TBDSVCommandUtils.h"
#include "TBID.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBDSVUpdateFilterCmd, kTBDSVUpdateFilterCmdImpl)

TBDSVUpdateFilterCmd::TBDSVUpdateFilterCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBDSVUpdateFilterCmd::Do()
{
    InterfacePtr<ITBDSVFilter> wanted(this, IID_ITBDSVFILTER);
    InterfacePtr<ITBDSVFilterList> list(TBDSVCommandUtils::QueryViewPart<ITBDSVFilterList>(this));
    // A missing carried filter or list also ends as null here, so one test covers all three cases.
    InterfacePtr<ITBDSVFilter> named(wanted && list ? list->QueryByName(wanted->GetName()) : nullptr);
    if (!named) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    named->Clone(wanted);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

void TBDSVUpdateFilterCmd::DoNotify()
{
    TBDSVCommandUtils::NotifyView(this, kTBDSVFilterUpdatedMessage, IID_ITBDSVFILTERLIST);
}
