#include "TBDSVApplyFilterCmd.h"

#include "ITBDSV.h"
#include "ITBDSVFilter.h"
#include "TBDSVCommandUtils.h"
#include "TBID.h"
#include "commands/ErrorUtils.h"
#include "objectmodel/IBoolData.h"
#include "objectmodel/InterfaceFactory.h"

REGISTER_IMPLEMENTATION(TBDSVApplyFilterCmd, kTBDSVApplyFilterCmdImpl)

TBDSVApplyFilterCmd::TBDSVApplyFilterCmd(IPMUnknown* boss) : Command(boss)
{
    SetUndoability(kRegularUndo);
}

void TBDSVApplyFilterCmd::Do()
{
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    InterfacePtr<ITBDSVFilter> wanted(this, IID_ITBDSVFILTER);
    InterfacePtr<ITBDSVFilter> current(TBDSVCommandUtils::QueryViewPart<ITBDSVFilter>(this));
    InterfacePtr<IBoolData> apply(this, IID_IBOOLDATA);
    if (!wanted || !current || !apply) return;
    current->Clone(wanted);
    InterfacePtr<ITBDSV> view(current, IID_ITBDSV);
    if (!view || !apply->Get()) return;
    TBDSVCommandUtils::RebuildRows(view);
}

void TBDSVApplyFilterCmd::DoNotify()
{
    InterfacePtr<ITBDSVFilter> current(TBDSVCommandUtils::QueryViewPart<ITBDSVFilter>(this));
    if (!current) return;
    TBDSVCommandUtils::NotifyView(this, kTBDSVFilterAppliedMessage, IID_ITBDSVFILTER);
}
