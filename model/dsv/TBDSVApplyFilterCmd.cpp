#include "TBDSVApplyFilterCmd.h"

#include "ITBDSV.h"
#include "ITBDSVCache.h"
#include "ITBDSVFilter.h"
#include "TBDSVCommandUtils.h"
#include "TBDSVFilterRowsInvalHandler.h"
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
    InterfacePtr<ITBDSVFilter> wanted(this, IID_ITBDSVFILTER);
    InterfacePtr<ITBDSVFilter> current(TBDSVCommandUtils::QueryViewPart<ITBDSVFilter>(this));
    InterfacePtr<IBoolData> apply(this, IID_IBOOLDATA);
    InterfacePtr<ITBDSV> view(current, IID_ITBDSV);
    // A filter to be applied where there are no rows to filter is refused before the
    // current filter changes.
    if (!wanted || !current || !apply || (apply->Get() && !view)) {
        ErrorUtils::PMSetGlobalErrorCode(kFailure);
        return;
    }
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    current->Clone(wanted);
    if (!apply->Get()) return;
    if (TBDSVFilterRowsInvalHandler* rows = TBDSVFilterRowsInvalHandler::Get(TBDSVCommandUtils::GetView(this)))
        rows->AddView(TBDSVCommandUtils::GetView(this));
    // A filter over the entire data source looks beyond the records the view was narrowed to.
    InterfacePtr<ITBDSVCache> cache(view, IID_ITBDSVCACHE);
    if (cache && cache->IsPermanent() && current->GetSearchEntire()) cache->Flush();
    TBDSVCommandUtils::RebuildRows(view, TBDSVCommandUtils::Change::kFilter);
}

void TBDSVApplyFilterCmd::DoNotify()
{
    InterfacePtr<ITBDSVFilter> current(TBDSVCommandUtils::QueryViewPart<ITBDSVFilter>(this));
    if (!current) return;
    TBDSVCommandUtils::NotifyView(this, kTBDSVFilterAppliedMessage, IID_ITBDSVFILTER);
}
